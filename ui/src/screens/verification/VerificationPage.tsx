import type { ReactNode } from 'react';
import { Alert, Badge, Box, Button, Group, Paper, Stack, Text, ThemeIcon, Title } from '@mantine/core';
import { IconAlertTriangle, IconCircleCheck, IconCircleX } from '@tabler/icons-react';

import type { DataIssue, PageKey } from '../../core/types';

/** The data screens a finding can point at, with the label of the button that leads there. */
export const ISSUE_PAGE_LABELS: Partial<Record<PageKey, string>> = {
  escola: 'Escola',
  calendario: 'Calendário',
  disciplinas: 'Disciplinas',
  plano: 'Plano de estudos',
  turmas: 'Turmas',
  professores: 'Professores',
  atribuicoes: 'Atribuições',
};

interface VerificationPageProps {
  issues: readonly DataIssue[];
  onNavigate: (page: PageKey) => void;
}

function IssuePanel({
  title,
  color,
  icon,
  issues,
  onNavigate,
}: {
  title: string;
  color: 'red' | 'orange';
  icon: ReactNode;
  issues: readonly DataIssue[];
  onNavigate: (page: PageKey) => void;
}) {
  return (
    <Paper withBorder radius="md" p="md" role="region" aria-label={title} data-testid={`panel-${title}`}>
      <Group gap="xs" mb="sm">
        <ThemeIcon color={color} variant="light" radius="xl" size="md">
          {icon}
        </ThemeIcon>
        <Title order={4}>{title}</Title>
        <Badge color={color} variant="filled" circle={issues.length < 10} data-testid="issue-count">
          {issues.length}
        </Badge>
      </Group>
      <Stack gap={4}>
        {issues.map((issue, index) => (
          <Group
            key={index}
            justify="space-between"
            wrap="nowrap"
            gap="md"
            py={4}
            style={{ borderTop: index > 0 ? '1px solid var(--mantine-color-gray-2)' : undefined }}
          >
            <Text size="sm">{issue.message}</Text>
            <Button
              size="compact-xs"
              variant="light"
              color="gray"
              style={{ flexShrink: 0 }}
              onClick={() => onNavigate(issue.page)}
            >
              {ISSUE_PAGE_LABELS[issue.page] ?? issue.page}
            </Button>
          </Group>
        ))}
      </Stack>
    </Paper>
  );
}

/** The verification page: every finding of the open school, each a step away from its screen. */
export function VerificationPage({ issues, onNavigate }: VerificationPageProps) {
  const errors = issues.filter((issue) => issue.level === 'error');
  const warnings = issues.filter((issue) => issue.level === 'warning');

  return (
    <Stack gap="lg" p="lg">
      <Box>
        <Title order={2} c="#3d1c06">
          Verificação dos dados
        </Title>
        <Text c="dimmed" size="sm" maw={760} mt={4}>
          Antes de gerar o horário, os erros têm de ser corrigidos. Os avisos podem impedir que algumas
          aulas sejam colocadas.
        </Text>
      </Box>
      {issues.length === 0 && (
        <Alert color="green" variant="light" title="Tudo certo" icon={<IconCircleCheck size={20} />}>
          Os dados estão completos e coerentes. Pode avançar para a geração do horário.
        </Alert>
      )}
      {errors.length > 0 && (
        <IssuePanel
          title="Erros"
          color="red"
          icon={<IconCircleX size={16} />}
          issues={errors}
          onNavigate={onNavigate}
        />
      )}
      {warnings.length > 0 && (
        <IssuePanel
          title="Avisos"
          color="orange"
          icon={<IconAlertTriangle size={16} />}
          issues={warnings}
          onNavigate={onNavigate}
        />
      )}
    </Stack>
  );
}
