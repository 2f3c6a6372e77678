import { Badge, NavLink, ScrollArea, Stack } from '@mantine/core';
import { useMemo } from 'react';
import type { DataIssue, PageKey } from '../core/types';
import { Credit, DeveloperSiteLink } from './Credit';
import { errorCounts } from './errorCounts';
import { PAGES } from './pages';
import classes from './frame.module.css';

export interface NavigationProps {
  current: PageKey;
  issues: readonly DataIssue[];
  onSelect(page: PageKey): void;
}

export function Navigation({ current, issues, onSelect }: NavigationProps) {
  const counts = useMemo(() => errorCounts(issues), [issues]);
  return (
    <nav className={classes.nav} aria-label="Navegação">
      <ScrollArea style={{ flex: 1 }} p={8}>
        {PAGES.map(({ key, label, icon: PageIcon }) => {
          const count = counts[key] ?? 0;
          return (
            <NavLink
              key={key}
              component="button"
              type="button"
              label={label}
              active={key === current}
              aria-current={key === current ? 'page' : undefined}
              className={classes.navEntry}
              leftSection={<PageIcon size={18} />}
              rightSection={
                count > 0 ? (
                  <Badge color="red" size="sm" radius="xl" circle={count < 10} aria-label={count === 1 ? '1 erro' : `${count} erros`}>
                    {count}
                  </Badge>
                ) : null
              }
              onClick={() => onSelect(key)}
              variant="light"
              style={{ borderRadius: 'var(--mantine-radius-md)' }}
              data-page={key}
            />
          );
        })}
      </ScrollArea>
      <Stack gap={2} className={classes.navCredit}>
        <Credit size="xs" />
        <DeveloperSiteLink size="xs" />
      </Stack>
    </nav>
  );
}
