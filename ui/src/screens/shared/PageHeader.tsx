// The heading every data screen opens with.
//
// Props: `title` (large heading in #3d1c06), optional `description` (muted, at most 760 px
// wide), optional `actions` (the screen's buttons, placed on the right).
//
//   <PageHeader title="Turmas" description="…" actions={<Button>Nova turma</Button>} />
import { Group, Text, Title } from '@mantine/core';
import type { ReactNode } from 'react';
import classes from './shared.module.css';

export interface PageHeaderProps {
  title: string;
  description?: ReactNode;
  actions?: ReactNode;
}

export function PageHeader({ title, description, actions }: PageHeaderProps) {
  return (
    <Group justify="space-between" align="flex-start" wrap="nowrap" gap="md" mb="md" className={classes.pageHeader}>
      <div className={classes.pageHeaderText}>
        <Title order={2} c="#3d1c06">
          {title}
        </Title>
        {description ? (
          <Text c="dimmed" size="sm" maw={760} mt={4}>
            {description}
          </Text>
        ) : null}
      </div>
      {actions ? (
        <Group gap="xs" wrap="nowrap" className={classes.pageHeaderActions}>
          {actions}
        </Group>
      ) : null}
    </Group>
  );
}

/** The padded column a data screen's header and panels sit in. */
export function ScreenBody({ children }: { children: ReactNode }) {
  return <div className={classes.screenBody}>{children}</div>;
}
