// A text field committed when the user leaves it.
//
// It edits a local copy of `value`; `onCommit(text)` receives the typed text only when the
// field is left (blur, Enter or Tab) with a text that differs from `value` and passes `rule`.
// While `rule` returns a message the message shows under the field; leaving then brings back
// the stored text and stores nothing. Escape leaves without committing. When `value` changes
// from elsewhere (undo, redo, another screen) the field shows the new value. `typing`
// transforms the text as it is typed (upper case of a class letter); trimming and upper case
// of what is stored are the core's.
//
// Other props: `label`, `aria-label`, `placeholder`, `description`, `maxLength`, `width`,
// `size`, `disabled`, `rightSection`, `data-*`.
//
//   <TextField aria-label="Código" value={s.code} rule={required}
//              onCommit={(code) => apply({ type: 'subject.set', id: s.id, field: 'code', value: code })} />
import { TextInput, type TextInputProps } from '@mantine/core';
import { useRef, useState, type KeyboardEvent } from 'react';

export interface TextFieldProps
  extends Omit<TextInputProps, 'value' | 'onChange' | 'onBlur' | 'error' | 'defaultValue'> {
  value: string;
  onCommit(text: string): void;
  rule?: (text: string) => string | null;
  typing?: (text: string) => string;
  width?: number | string;
}

export function TextField({ value, onCommit, rule, typing, width, onKeyDown, style, ...rest }: TextFieldProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const [seen, setSeen] = useState(value);
  const cancelled = useRef(false);
  if (seen !== value) {
    // The stored text changed underneath (undo, another screen): show it.
    setSeen(value);
    setDraft(null);
  }

  const shown = draft ?? value;
  const message = draft !== null && rule ? rule(draft) : null;

  const leave = () => {
    if (cancelled.current) {
      cancelled.current = false;
      setDraft(null);
      return;
    }
    if (draft === null) return;
    setDraft(null);
    if (rule && rule(draft) !== null) return;
    if (draft !== value) onCommit(draft);
  };

  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      event.currentTarget.blur();
    } else if (event.key === 'Escape') {
      event.preventDefault();
      cancelled.current = true;
      setDraft(null);
      event.currentTarget.blur();
    }
    onKeyDown?.(event);
  };

  return (
    <TextInput
      {...rest}
      style={width !== undefined ? { width, ...(style as object) } : style}
      value={shown}
      error={message}
      onChange={(event) => {
        cancelled.current = false;
        const text = event.currentTarget.value;
        setDraft(typing ? typing(text) : text);
      }}
      onBlur={leave}
      onKeyDown={keyDown}
    />
  );
}
