// A colour picker with a text box of the form #rrggbb. `onCommit(hex)` receives the colour
// once the user has finished choosing: left the box (or pressed Enter) with a valid colour
// that differs from `value`, or released the picker or a swatch while the box is not being
// typed in. An invalid text brings `value` back; Escape too.
//
// Props: `value`, `onCommit`, `label`, `aria-label`, `width`, `size`, `lazy`.
// `lazy` (for tables): the field is a plain box with the colour's swatch until the user clicks
// or tabs into it, and only then becomes the real picker, focused, with its dropdown.
import { ColorInput, ColorSwatch, type ColorInputProps } from '@mantine/core';
import { useRef, useState, type CSSProperties } from 'react';
import { PlainInput, type PlainSize } from './PlainInput';
import { useDraft } from './useDraft';

const HEX = /^#[0-9a-fA-F]{6}$/;

export interface ColourFieldProps extends Omit<ColorInputProps, 'value' | 'onChange' | 'onChangeEnd' | 'onBlur'> {
  value: string;
  onCommit(hex: string): void;
  width?: number | string;
  lazy?: boolean;
}

export function ColourField({ lazy, ...props }: ColourFieldProps) {
  const [active, setActive] = useState(false);
  if (!lazy || active) {
    return <RealColourField {...props} autoFocus={active || props.autoFocus} onLeave={() => setActive(false)} />;
  }
  const size: PlainSize = props.size === 'xs' ? 'xs' : 'sm';
  return (
    <PlainInput
      size={size}
      aria-label={props['aria-label']}
      disabled={props.disabled}
      value={props.value}
      readOnly
      width={props.width}
      style={props.style as CSSProperties | undefined}
      spellCheck={false}
      autoComplete="off"
      leftSection={<Swatch colour={props.value} size={size} />}
      onFocus={() => setActive(true)}
    />
  );
}

const PREVIEW_SIZE: Record<PlainSize, string> = {
  xs: 'calc(1rem * var(--mantine-scale))',
  sm: 'calc(1.125rem * var(--mantine-scale))',
};

/** The colour preview at the left of the box, as the real picker draws it. */
function Swatch({ colour, size }: { colour: string; size: PlainSize }) {
  const swatch = ColorSwatch.classes;
  return (
    <div className={swatch.root} style={{ '--cs-size': PREVIEW_SIZE[size] } as CSSProperties}>
      <span className={swatch.alphaOverlay} />
      <span className={swatch.shadowOverlay} />
      <span className={swatch.colorOverlay} style={{ backgroundColor: colour }} />
      <span className={swatch.childrenOverlay} />
    </div>
  );
}

function RealColourField({
  value,
  onCommit,
  width,
  style,
  onLeave,
  ...rest
}: Omit<ColourFieldProps, 'lazy'> & { onLeave(): void }) {
  const input = useRef<HTMLInputElement | null>(null);
  const commit = (text: string) => {
    if (HEX.test(text) && text.toLowerCase() !== value.toLowerCase()) onCommit(text.toLowerCase());
  };
  const field = useDraft(value, commit);
  return (
    <ColorInput
      format="hex"
      withEyeDropper={false}
      {...rest}
      style={width !== undefined ? { width, ...(style as object) } : style}
      value={field.draft ?? value}
      ref={input}
      onChange={field.type}
      // The box reports every valid prefix while typing ("#224" is a colour); only the picker's
      // release counts as finished, the typed text is stored on leaving.
      onChangeEnd={(hex) => {
        if (document.activeElement !== input.current) commit(hex);
      }}
      onBlur={() => {
        field.onBlur();
        onLeave();
      }}
      onKeyDown={field.onKeyDown}
    />
  );
}
