// A single-choice list. Props: `data` ({value, label}), `value` (null = none chosen),
// `onChange(value | null)`, `searchable` (typing filters, with or without accents),
// `clearable` (a clear button stores null), `deselectable` (choosing the chosen entry again
// empties it), `placeholder`, `aria-label`, `label`, `width`, `disabled`, `size`,
// `renderLabel` (a text for the input that differs from the option's label).
// A picker that can neither be cleared nor deselected always keeps a choice.
// `lazy` (for long tables): the picker is a plain box showing the chosen label until the user
// clicks or focuses it, and only then becomes the real list, so that a table of a thousand
// rows does not build a thousand lists. The box is one plain input (PlainInput) with the
// list's chevron drawn by the style sheet.
import { Select, type ComboboxItem, type OptionsFilter, type SelectProps } from '@mantine/core';
import { useState, type CSSProperties } from 'react';
import { matchesSearch } from './entries';
import { PlainInput, type PlainSize } from './PlainInput';
import shared from './shared.module.css';

export interface PickerOption {
  value: string;
  label: string;
  disabled?: boolean;
}

export interface PickerProps
  extends Omit<SelectProps, 'data' | 'value' | 'onChange' | 'allowDeselect' | 'filter' | 'clearable'> {
  data: PickerOption[];
  value: string | null;
  onChange(value: string | null): void;
  clearable?: boolean;
  deselectable?: boolean;
  width?: number | string;
  lazy?: boolean;
}

const portugueseFilter: OptionsFilter = ({ options, search }) =>
  (options as ComboboxItem[]).filter((option) => matchesSearch(option.label, search));

export function Picker(props: PickerProps) {
  const [active, setActive] = useState<null | 'mouse' | 'keyboard'>(null);
  if (!props.lazy || active) {
    return (
      <RealPicker
        {...props}
        autoFocus={active !== null || props.autoFocus}
        defaultDropdownOpened={active === 'mouse' || props.defaultDropdownOpened}
        onBlur={(event) => {
          props.onBlur?.(event);
          if (props.lazy) setActive(null);
        }}
      />
    );
  }
  const { data, value, width, style, size, placeholder, disabled } = props;
  const label = data.find((option) => option.value === value)?.label ?? '';
  const boxSize: PlainSize = size === 'xs' ? 'xs' : 'sm';
  return (
    <PlainInput
      readOnly
      pointer
      size={boxSize}
      disabled={disabled}
      aria-label={props['aria-label']}
      title={label || undefined}
      placeholder={typeof placeholder === 'string' ? placeholder : undefined}
      value={label}
      width={width}
      style={style as CSSProperties | undefined}
      className={shared.pickerBox}
      onMouseDown={(event) => {
        event.preventDefault();
        setActive('mouse');
      }}
      onFocus={() => setActive((now) => now ?? 'keyboard')}
    />
  );
}

function RealPicker({ data, value, onChange, clearable, deselectable, width, style, searchable, lazy: _lazy, ...rest }: PickerProps) {
  return (
    <Select
      comboboxProps={{ withinPortal: true, shadow: 'md' }}
      maxDropdownHeight={280}
      nothingFoundMessage="Nada encontrado"
      {...rest}
      searchable={searchable}
      filter={searchable ? portugueseFilter : undefined}
      style={width !== undefined ? { width, ...(style as object) } : style}
      data={data}
      value={value}
      clearable={clearable}
      allowDeselect={Boolean(deselectable)}
      onChange={(next) => {
        if (next === value) return;
        if (next === null && !clearable && !deselectable) return;
        onChange(next);
      }}
    />
  );
}
