// A whole-number field committed when the user leaves it.
//
// Props: `value` (the stored number, null for none), `min` and `max` (defaults 0 and 999),
// `allowEmpty` (an empty entry stores null), `placeholder` (what an empty entry means, e.g.
// the general limit), `onCommit(n | null)`, plus `aria-label`, `label`, `width`, `center`.
// Leaving (blur, Enter, Tab): an empty entry stores null when allowed and the stored value is
// not already null, else brings the stored value back; a number is rounded, brought into
// min..max and stored when it differs; anything else brings the stored value back. Decimal
// points cannot be typed and there are no step buttons. Escape leaves without committing.
// The field shows the stored value again whenever it changes (undo, redo). Without a label,
// description or styles it is drawn from plain elements (PlainInput).
//
//   <WholeNumberField aria-label="Máx./dia" value={s.maxPerDay} min={1} max={10} allowEmpty
//                     placeholder="padrão" onCommit={(n) => apply({ … value: n })} />
import { TextInput, type TextInputProps } from '@mantine/core';
import type { CSSProperties, KeyboardEvent } from 'react';
import { isDecimalKey, wholeOutcome } from './entries';
import { PlainInput, plainProps, type PlainInputProps, type PlainSize } from './PlainInput';
import { useDraft } from './useDraft';

export interface WholeNumberFieldProps
  extends Omit<TextInputProps, 'value' | 'onChange' | 'onBlur' | 'defaultValue' | 'min' | 'max'> {
  value: number | null;
  min?: number;
  max?: number;
  allowEmpty?: boolean;
  /** A number outside min..max is brought into range ("clamp", the default) or ignored ("keep"). */
  outside?: 'clamp' | 'keep';
  onCommit(value: number | null): void;
  width?: number | string;
  /** Centred digits, as in the plan grid's cells. */
  center?: boolean;
}

export function WholeNumberField({
  value,
  min = 0,
  max = 999,
  allowEmpty = false,
  outside = 'clamp',
  onCommit,
  width,
  center,
  onKeyDown,
  style,
  styles,
  ...rest
}: WholeNumberFieldProps) {
  const stored = value === null ? '' : String(value);
  const field = useDraft(value, (typed) => {
    const outcome = wholeOutcome(typed, value, { min, max, allowEmpty, outside });
    if ('store' in outcome) onCommit(outcome.store);
  });

  const shown = field.draft ?? stored;
  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    // No decimals can be typed.
    if (isDecimalKey(event.key)) event.preventDefault();
    else field.onKeyDown(event);
    onKeyDown?.(event);
  };
  if (styles === undefined && plainProps(rest)) {
    return (
      <PlainInput
        inputMode="numeric"
        autoComplete="off"
        {...(rest as Omit<PlainInputProps, 'size'>)}
        size={rest.size as PlainSize | undefined}
        width={width}
        style={style as CSSProperties | undefined}
        centred={center}
        value={shown}
        onChange={(event) => field.type(event.currentTarget.value)}
        onBlur={field.onBlur}
        onKeyDown={keyDown}
      />
    );
  }
  return (
    <TextInput
      inputMode="numeric"
      autoComplete="off"
      {...rest}
      style={width !== undefined ? { width, ...(style as object) } : style}
      styles={center ? { input: CENTRED } : styles}
      value={shown}
      onChange={(event) => field.type(event.currentTarget.value)}
      onBlur={field.onBlur}
      onKeyDown={keyDown}
    />
  );
}

const CENTRED: CSSProperties = { textAlign: 'center', paddingInline: 4 };
