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
// `size`, `disabled`, `rightSection`, `data-*`. Without a label, description or sections the
// field is drawn from plain elements (PlainInput), so that tables of many fields stay quick.
//
//   <TextField aria-label="Código" value={s.code} rule={required}
//              onCommit={(code) => apply({ type: 'subject.set', id: s.id, field: 'code', value: code })} />
import { TextInput, type TextInputProps } from '@mantine/core';
import type { CSSProperties, KeyboardEvent } from 'react';
import { PlainInput, plainProps, type PlainInputProps, type PlainSize } from './PlainInput';
import { useDraft } from './useDraft';

export interface TextFieldProps
  extends Omit<TextInputProps, 'value' | 'onChange' | 'onBlur' | 'error' | 'defaultValue'> {
  value: string;
  onCommit(text: string): void;
  rule?: (text: string) => string | null;
  typing?: (text: string) => string;
  width?: number | string;
}

export function TextField({ value, onCommit, rule, typing, width, onKeyDown, style, ...rest }: TextFieldProps) {
  const field = useDraft(value, (typed) => {
    if (rule && rule(typed) !== null) return;
    if (typed !== value) onCommit(typed);
  });
  const message = field.draft !== null && rule ? rule(field.draft) : null;

  const shown = field.draft ?? value;
  const change = (event: { currentTarget: HTMLInputElement }) => {
    const text = event.currentTarget.value;
    field.type(typing ? typing(text) : text);
  };
  const keyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    field.onKeyDown(event);
    onKeyDown?.(event);
  };
  if (plainProps(rest)) {
    return (
      <PlainInput
        {...(rest as Omit<PlainInputProps, 'size'>)}
        size={rest.size as PlainSize | undefined}
        width={width}
        style={style as CSSProperties | undefined}
        value={shown}
        error={message}
        onChange={change}
        onBlur={field.onBlur}
        onKeyDown={keyDown}
      />
    );
  }
  return (
    <TextInput
      {...rest}
      style={width !== undefined ? { width, ...(style as object) } : style}
      value={shown}
      error={message}
      onChange={change}
      onBlur={field.onBlur}
      onKeyDown={keyDown}
    />
  );
}
