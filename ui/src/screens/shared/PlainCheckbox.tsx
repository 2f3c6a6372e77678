// A checkbox without a label for table cells, drawn from plain elements with the markup and
// classes of Mantine's Checkbox and none of its components: a table of a few hundred rows
// builds no component tree per tick box. Focus, the focus ring, Space and the accessible name
// are the browser's own.
//
//   <PlainCheckbox aria-label="Tempos duplos de MAT" checked={s.double} onChange={(checked) => …} />
import { CheckIcon, Checkbox } from '@mantine/core';
import type { CSSProperties } from 'react';

export interface PlainCheckboxProps {
  'aria-label': string;
  checked: boolean;
  onChange(checked: boolean): void;
  disabled?: boolean;
}

const classes = Checkbox.classes;

// What Checkbox's own root class and its variables give a small filled box in the theme's colour.
const ROOT_VARS = {
  display: 'inline-block',
  '--checkbox-size': 'calc(1.25rem * var(--mantine-scale))',
  '--checkbox-radius': 'var(--mantine-radius-sm)',
  '--checkbox-color': 'var(--mantine-primary-color-filled)',
  '--checkbox-icon-color': 'var(--mantine-color-white)',
} as CSSProperties;

export function PlainCheckbox({ checked, onChange, disabled, ...aria }: PlainCheckboxProps) {
  return (
    <div className={classes.root} style={ROOT_VARS} data-variant="filled" data-label-position="right" data-checked={checked || undefined}>
      <div className={classes.body}>
        <div className={classes.inner} data-label-position="right">
          <input
            {...aria}
            type="checkbox"
            className={`mantine-focus-auto ${classes.input}`}
            data-with-error-styles="true"
            checked={checked}
            disabled={disabled}
            onChange={(event) => onChange(event.currentTarget.checked)}
          />
          <CheckIcon className={classes.icon} />
        </div>
        <div className={classes.labelWrapper} />
      </div>
    </div>
  );
}
