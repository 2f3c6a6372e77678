// The red bin at the end of a deletable row. Props: `label` (accessible name, also the
// tooltip unless `tooltip` is given), `onClick`, `disabled`, `tooltip`, `size`.
// The tooltip is the browser's own title, and the button is drawn from plain elements with
// the look of Mantine's subtle red ActionIcon: a table of a few hundred rows then builds no
// floating tooltip and no Mantine component per row.
import { ActionIcon, UnstyledButton } from '@mantine/core';
import type { CSSProperties } from 'react';
import { TrashIcon } from './lineIcons';
import shared from './shared.module.css';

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
  if (!disabled) {
    // One element with its icon: the toolkit's icon button declares a dozen variables per element.
    return (
      <button
        type="button"
        className={`mantine-focus-auto mantine-active ${UnstyledButton.classes.root} ${shared.binButton}`}
        data-size={size}
        aria-label={label}
        title={tooltip ?? label}
        onClick={onClick}
      >
        <TrashIcon size={size === 'xs' ? 14 : 17} stroke={1.6} />
      </button>
    );
  }
  // A disabled button gets no pointer events; the wrapper keeps its tooltip.
  return (
    <span style={{ display: 'inline-flex' }} title={tooltip ?? label}>
      <button
        type="button"
        className={ROOT}
        data-variant="subtle"
        data-size={size}
        data-disabled
        disabled
        style={STYLES[size]}
        aria-label={label}
        onClick={onClick}
      >
        <span className={ActionIcon.classes.icon}>
          <TrashIcon size={size === 'xs' ? 14 : 17} stroke={1.6} />
        </span>
      </button>
    </span>
  );
}
