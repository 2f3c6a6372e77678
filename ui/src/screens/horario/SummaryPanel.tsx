import { memo } from 'react';
import { Alert, Badge, Group, Paper, Stack, Text, Tooltip } from '@mantine/core';
import { IconShieldCheck } from '@tabler/icons-react';
import type { Timetable, TimetableSummary } from '../../core/types';
import { engineBadge, generatedLine } from './summaryTexts';

export const STALE_TEXT =
  'Os dados foram alterados depois de o horário ter sido gerado. Gere de novo para os incluir.';
const SHOWN_CONFLICTS = 8;

interface SummaryPanelProps {
  timetable: Timetable;
  summary: TimetableSummary;
}

// Both props are new objects after every edit; most edits change nothing the panel shows.
function sameSummary(a: SummaryPanelProps, b: SummaryPanelProps): boolean {
  const x = a.summary;
  const y = b.summary;
  return (
    (x.missing.length === 0) === (y.missing.length === 0) &&
    x.totals.placed === y.totals.placed &&
    x.totals.total === y.totals.total &&
    x.stale === y.stale &&
    x.conflicts.length === y.conflicts.length &&
    x.conflicts.slice(0, SHOWN_CONFLICTS).every((c, i) => c.message === y.conflicts[i].message) &&
    a.timetable.classGaps === b.timetable.classGaps &&
    engineBadge(a.timetable) === engineBadge(b.timetable) &&
    generatedLine(a.timetable) === generatedLine(b.timetable)
  );
}

export const SummaryPanel = memo(function SummaryPanel({ timetable, summary }: SummaryPanelProps) {
  const complete = summary.missing.length === 0;
  const conflicts = summary.conflicts.length;
  return (
    <Paper withBorder radius="md" p="md" role="region" aria-label="Resumo do horário">
      <Group gap="xs">
        <Badge tt="none" color={complete ? 'green' : 'yellow'} size="lg">
          {complete ? 'Completo' : 'Parcial'}
        </Badge>
        <Badge tt="none" color="blue" variant="light" size="lg">
          {`${summary.totals.placed} / ${summary.totals.total} tempos colocados`}
        </Badge>
        <Tooltip label="Verificação independente feita pelo programa">
          <Badge tt="none" color={conflicts === 0 ? 'green' : 'red'} variant="light" size="lg" leftSection={<IconShieldCheck size={14} />}>
            {conflicts === 0 ? 'Sem conflitos' : `${conflicts} conflito(s)`}
          </Badge>
        </Tooltip>
        <Tooltip label="Tempos vazios no meio do dia das turmas (o ideal é 0)">
          <Badge tt="none" color={timetable.classGaps === 0 ? 'green' : 'orange'} variant="light" size="lg">
            {timetable.classGaps === 0
              ? 'Sem tempos vazios nas turmas'
              : `${timetable.classGaps} tempo(s) vazio(s) nas turmas`}
          </Badge>
        </Tooltip>
        <Badge tt="none" color="gray" variant="light" size="lg">
          {engineBadge(timetable)}
        </Badge>
      </Group>
      <Text size="xs" c="dimmed" mt={6}>
        {generatedLine(timetable)}
      </Text>
      {summary.stale || conflicts > 0 ? (
        <Stack gap={6} mt="sm">
          {summary.stale ? (
            <Alert color="orange" variant="light">
              {STALE_TEXT}
            </Alert>
          ) : null}
          {summary.conflicts.slice(0, SHOWN_CONFLICTS).map((conflict, index) => (
            <Text key={index} size="sm" c="red">{`• ${conflict.message}`}</Text>
          ))}
        </Stack>
      ) : null}
    </Paper>
  );
}, sameSummary);
