// A white panel with an optional title and buttons on its right, as the screens group
// their fields. Props: `title`, `actions`, `maw` (maximum width in px), `children`.
import { Group, Title } from '@mantine/core';
import type { ReactNode } from 'react';
import classes from './shared.module.css';

export interface PanelProps {
  title?: ReactNode;
  actions?: ReactNode;
  maw?: number;
  children?: ReactNode;
  className?: string;
}

export function Panel({ title, actions, maw, children, className }: PanelProps) {
  return (
    <section className={`${classes.panel} ${className ?? ''}`} style={maw ? { maxWidth: maw } : undefined}>
      {title || actions ? (
        <Group justify="space-between" mb="sm" wrap="nowrap">
          {title ? (
            <Title order={4} c="#3d1c06">
              {title}
            </Title>
          ) : (
            <span />
          )}
          {actions}
        </Group>
      ) : null}
      {children}
    </section>
  );
}
