// The red bin at the end of a deletable row. Props: `label` (accessible name, also the
// tooltip unless `tooltip` is given), `onClick`, `disabled`, `tooltip`, `size`.
// The tooltip is the browser's own title: a table of a few hundred rows then builds no
// floating tooltip per row.
import { ActionIcon } from '@mantine/core';
import { IconTrash } from '@tabler/icons-react';

export interface BinButtonProps {
  label: string;
  onClick(): void;
  disabled?: boolean;
  tooltip?: string;
  size?: 'xs' | 'sm' | 'md';
}

export function BinButton({ label, onClick, disabled, tooltip, size = 'md' }: BinButtonProps) {
  return (
    // A disabled button gets no pointer events; the wrapper keeps its tooltip.
    <span style={{ display: 'inline-flex' }} title={tooltip ?? label}>
      <ActionIcon variant="subtle" color="red" size={size} aria-label={label} disabled={disabled} onClick={onClick}>
        <IconTrash size={size === 'xs' ? 14 : 17} stroke={1.6} />
      </ActionIcon>
    </span>
  );
}
