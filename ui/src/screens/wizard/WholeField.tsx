import { useState } from 'react';
import { TextInput, type TextInputProps } from '@mantine/core';

/**
 * Reads a typed whole number: rounded and brought into min..max; `null` when the text is not a
 * number, so that the caller decides what a non-number means (keep, 0 or 1).
 */
export function readWhole(text: string, min: number, max: number): number | null {
  const trimmed = text.trim().replace(',', '.');
  if (trimmed === '' || !/^[-+]?\d*\.?\d+$/.test(trimmed)) return null;
  const n = Math.round(Number(trimmed));
  return Math.min(max, Math.max(min, n));
}

interface WholeFieldProps extends Omit<TextInputProps, 'value' | 'onChange'> {
  value: number;
  min: number;
  max: number;
  /** What a non-number stands for; `'keep'` leaves the previous value. */
  otherwise: number | 'keep';
  onValue: (value: number) => void;
}

/**
 * A wizard number box. The value follows the typing at once (the step's figures and the final
 * button update while typing), but the box keeps the typed text until it is left, so clearing
 * it to type "6" does not flash a clamped value in between.
 */
export function WholeField({ value, min, max, otherwise, onValue, ...rest }: WholeFieldProps) {
  const [draft, setDraft] = useState<string | null>(null);

  const take = (text: string) => {
    setDraft(text);
    const n = readWhole(text, min, max);
    const next = n ?? (otherwise === 'keep' ? value : otherwise);
    if (next !== value) onValue(next);
  };

  return (
    <TextInput
      inputMode="numeric"
      {...rest}
      value={draft ?? String(value)}
      onChange={(e) => take(e.currentTarget.value)}
      onBlur={() => setDraft(null)}
      onKeyDown={(e) => {
        if (e.key === 'Enter') setDraft(null);
      }}
    />
  );
}
