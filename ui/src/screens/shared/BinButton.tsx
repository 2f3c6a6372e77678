// The red bin at the end of a deletable row. Props: `label` (accessible name, also the
// tooltip unless `tooltip` is given), `onClick`, `disabled`, `tooltip`, `size`.
// The tooltip is the browser's own title, and the button is drawn from plain elements with
// the look of Mantine's subtle red ActionIcon: a table of a few hundred rows then builds no
// floating tooltip and no Mantine component per row.
import { ActionIcon, UnstyledButton } from '@mantine/core';
import type { CSSProperties } from 'react';
import { TrashIcon } from './lineIcons';

export interface BinButtonProps {
  label: string;
  onClick(): void;
  disabled?: boolean;
  tooltip?: string;
  size?: 'xs' | 'sm' | 'md';
}

const ROOT = `mantine-focus-auto mantine-active ${ActionIcon.classes.root} ${UnstyledButton.classes.root}`;

const COLOURS = {
  '--ai-bg': 'transparent',
  '--ai-hover': 'var(--mantine-color-red-light-hover)',
  '--ai-color': 'var(--mantine-color-red-light-color)',
  '--ai-bd': 'calc(0.0625rem * var(--mantine-scale)) solid transparent',
};

const STYLES = {
  xs: { ...COLOURS, '--ai-size': 'var(--ai-size-xs)' } as CSSProperties,
  sm: { ...COLOURS, '--ai-size': 'var(--ai-size-sm)' } as CSSProperties,
  md: { ...COLOURS, '--ai-size': 'var(--ai-size-md)' } as CSSProperties,
};

export function BinButton({ label, onClick, disabled, tooltip, size = 'md' }: BinButtonProps) {
  const button = (
    <button
      type="button"
      className={ROOT}
      data-variant="subtle"
      data-size={size}
      data-disabled={disabled || undefined}
      disabled={disabled}
      style={STYLES[size]}
      aria-label={label}
      title={disabled ? undefined : (tooltip ?? label)}
      onClick={onClick}
    >
      <span className={ActionIcon.classes.icon}>
        <TrashIcon size={size === 'xs' ? 14 : 17} stroke={1.6} />
      </span>
    </button>
  );
  // A disabled button gets no pointer events; a wrapper then keeps its tooltip.
  return disabled ? (
    <span style={{ display: 'inline-flex' }} title={tooltip ?? label}>
      {button}
    </span>
  ) : (
    button
  );
}
