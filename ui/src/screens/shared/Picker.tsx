// A single-choice list. Props: `data` ({value, label}), `value` (null = none chosen),
// `onChange(value | null)`, `searchable` (typing filters, with or without accents),
// `clearable` (a clear button stores null), `deselectable` (choosing the chosen entry again
// empties it), `placeholder`, `aria-label`, `label`, `width`, `disabled`, `size`,
// `renderLabel` (a text for the input that differs from the option's label).
// A picker that can neither be cleared nor deselected always keeps a choice.
// `lazy` (for long tables): the picker is a plain box showing the chosen label until the user
// clicks or focuses it, and only then becomes the real list, so that a table of a thousand
// rows does not build a thousand lists. The box is drawn from plain elements (PlainInput).
import { Combobox, Select, type ComboboxItem, type OptionsFilter, type SelectProps } from '@mantine/core';
import { useState, type CSSProperties } from 'react';
import { matchesSearch } from './entries';
import { PlainInput, type PlainSize } from './PlainInput';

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
      rightSection={<Chevron size={boxSize} />}
      onMouseDown={(event) => {
        event.preventDefault();
        setActive('mouse');
      }}
      onFocus={() => setActive((now) => now ?? 'keyboard')}
    />
  );
}

/** The up-and-down arrows of a closed list, as Mantine's Select draws them. */
function Chevron({ size }: { size: PlainSize }) {
  return (
    <svg
      className={Combobox.classes.chevron}
      data-combobox-chevron="true"
      style={{ '--combobox-chevron-size': `var(--combobox-chevron-size-${size})` } as CSSProperties}
      viewBox="0 0 15 15"
      fill="none"
      xmlns="http://www.w3.org/2000/svg"
      aria-hidden="true"
    >
      <path
        d="M4.93179 5.43179C4.75605 5.60753 4.75605 5.89245 4.93179 6.06819C5.10753 6.24392 5.39245 6.24392 5.56819 6.06819L7.49999 4.13638L9.43179 6.06819C9.60753 6.24392 9.89245 6.24392 10.0682 6.06819C10.2439 5.89245 10.2439 5.60753 10.0682 5.43179L7.81819 3.18179C7.73379 3.0974 7.61933 3.04999 7.49999 3.04999C7.38064 3.04999 7.26618 3.0974 7.18179 3.18179L4.93179 5.43179ZM10.0682 9.56819C10.2439 9.39245 10.2439 9.10753 10.0682 8.93179C9.89245 8.75606 9.60753 8.75606 9.43179 8.93179L7.49999 10.8636L5.56819 8.93179C5.39245 8.75606 5.10753 8.75606 4.93179 8.93179C4.75605 9.10753 4.75605 9.39245 4.93179 9.56819L7.18179 11.8182C7.35753 11.9939 7.64245 11.9939 7.81819 11.8182L10.0682 9.56819Z"
        fill="currentColor"
        fillRule="evenodd"
        clipRule="evenodd"
      />
    </svg>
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
