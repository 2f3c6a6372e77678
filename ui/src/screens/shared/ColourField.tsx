// A colour picker with a text box of the form #rrggbb. `onCommit(hex)` receives the colour
// once the user has finished choosing: left the box (or pressed Enter) with a valid colour
// that differs from `value`, or released the picker or a swatch while the box is not being
// typed in. An invalid text brings `value` back; Escape too.
//
// Props: `value`, `onCommit`, `label`, `aria-label`, `width`, `size`.
import { ColorInput, type ColorInputProps } from '@mantine/core';
import { useRef } from 'react';
import { useDraft } from './useDraft';

const HEX = /^#[0-9a-fA-F]{6}$/;

export interface ColourFieldProps extends Omit<ColorInputProps, 'value' | 'onChange' | 'onChangeEnd' | 'onBlur'> {
  value: string;
  onCommit(hex: string): void;
  width?: number | string;
}

export function ColourField({ value, onCommit, width, style, ...rest }: ColourFieldProps) {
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
      onBlur={field.onBlur}
      onKeyDown={field.onKeyDown}
    />
  );
}
