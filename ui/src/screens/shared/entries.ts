// How typed entries of the commit-on-leave fields are read. Kept apart from the components so
// that the rules can be tested without a page.

export interface WholeRange {
  min: number;
  max: number;
  /** An empty entry stores null (otherwise it brings back the stored value). */
  allowEmpty: boolean;
  /** What a number outside min..max does: brought into range (the default) or ignored. */
  outside?: 'clamp' | 'keep';
}

export const DEFAULT_RANGE: WholeRange = { min: 0, max: 999, allowEmpty: false };

/** What leaving a whole-number field does: store a value (null = empty) or keep the stored one. */
export type WholeOutcome = { store: number | null } | { keep: true };

const NUMBER = /^[-+]?(\d+([.,]\d*)?|[.,]\d+)$/;

/** The typed text as a number, rounded and brought into range; undefined when it is not one. */
export function readWholeEntry(text: string, min: number, max: number): number | undefined {
  const trimmed = text.trim();
  if (!NUMBER.test(trimmed)) return undefined;
  const n = Math.round(Number(trimmed.replace(',', '.')));
  if (!Number.isFinite(n)) return undefined;
  return Math.min(max, Math.max(min, n));
}

export function wholeOutcome(text: string, stored: number | null, range: WholeRange): WholeOutcome {
  if (text.trim() === '') {
    return range.allowEmpty && stored !== null ? { store: null } : { keep: true };
  }
  if (range.outside === 'keep') {
    const raw = readWholeEntry(text, -Infinity, Infinity);
    if (raw === undefined || raw < range.min || raw > range.max) return { keep: true };
  }
  const n = readWholeEntry(text, range.min, range.max);
  if (n === undefined || n === stored) return { keep: true };
  return { store: n };
}

/** Keys that would type a decimal or an exponent into a whole-number field. */
export function isDecimalKey(key: string): boolean {
  return key === '.' || key === ',' || key === 'e' || key === 'E';
}

/** Rule of required texts. */
export function required(text: string): string | null {
  return text.trim() === '' ? 'Obrigatório' : null;
}

// Portuguese search: "educacao" finds "Educação", "ines" finds "Inês".
export function searchKey(text: string): string {
  return text.normalize('NFD').replace(/\p{M}/gu, '').toLocaleLowerCase('pt-PT');
}

export function matchesSearch(label: string, search: string): boolean {
  const wanted = searchKey(search.trim());
  return wanted === '' || searchKey(label).includes(wanted);
}
