// A single-choice list. Props: `data` ({value, label}), `value` (null = none chosen),
// `onChange(value | null)`, `searchable` (typing filters, with or without accents),
// `clearable` (a clear button stores null), `deselectable` (choosing the chosen entry again
// empties it), `placeholder`, `aria-label`, `label`, `width`, `disabled`, `size`,
// `renderLabel` (a text for the input that differs from the option's label).
// A picker that can neither be cleared nor deselected always keeps a choice.
import { Select, type ComboboxItem, type OptionsFilter, type SelectProps } from '@mantine/core';
import { matchesSearch } from './entries';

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
}

const portugueseFilter: OptionsFilter = ({ options, search }) =>
  (options as ComboboxItem[]).filter((option) => matchesSearch(option.label, search));

export function Picker({ data, value, onChange, clearable, deselectable, width, style, searchable, ...rest }: PickerProps) {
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
