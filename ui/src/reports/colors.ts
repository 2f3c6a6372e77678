// School and subject colours as the printed sheets use them.

export interface Rgb {
  r: number;
  g: number;
  b: number;
}

/** "#abc", "abc", "#AABBCC" → components; nothing for anything else. */
export function parseHexColor(text: string | null | undefined): Rgb | null {
  if (text === null || text === undefined || text === '') return null;
  let hex = text.trim();
  if (hex.startsWith('#')) hex = hex.slice(1);
  if (/^[0-9a-fA-F]{3}$/.test(hex)) hex = [...hex].map((d) => d + d).join('');
  if (!/^[0-9a-fA-F]{6}$/.test(hex)) return null;
  return { r: parseInt(hex.slice(0, 2), 16), g: parseInt(hex.slice(2, 4), 16), b: parseInt(hex.slice(4, 6), 16) };
}

function component(value: number): string {
  const whole = Math.min(255, Math.max(0, Math.floor(value + 0.5)));
  return whole.toString(16).padStart(2, '0');
}

export function formatHexColor({ r, g, b }: Rgb): string {
  return `#${component(r)}${component(g)}${component(b)}`;
}

/** Each component moved a share t of the way to white. */
export function lightenColor(color: string | null | undefined, t = 0.8): string | null {
  const rgb = parseHexColor(color);
  if (!rgb) return null;
  const up = (c: number) => c + (255 - c) * t;
  return formatHexColor({ r: up(rgb.r), g: up(rgb.g), b: up(rgb.b) });
}

/** Each component moved a share t of the way to black. */
export function darkenColor(color: string | null | undefined, t = 0.25): string | null {
  const rgb = parseHexColor(color);
  if (!rgb) return null;
  const down = (c: number) => c * (1 - t);
  return formatHexColor({ r: down(rgb.r), g: down(rgb.g), b: down(rgb.b) });
}

export const DEFAULT_PRIMARY = '#4a2511';
export const DEFAULT_ACCENT = '#c8a24a';

/** The school's colour written as #rrggbb, or the default when it is not a colour. */
export function schoolColor(color: string | null | undefined, fallback: string): string {
  const rgb = parseHexColor(color);
  return rgb ? formatHexColor(rgb) : fallback;
}
