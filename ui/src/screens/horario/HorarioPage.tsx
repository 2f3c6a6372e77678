// The timetable page: generate, follow the run, see how good the timetable is, and reach the
// editor and the views below it.
import { memo, useMemo } from 'react';
import { Alert, Box, Button, Group, Stack, Text, Tooltip } from '@mantine/core';
import { IconLock, IconPlayerPlayFilled } from '@tabler/icons-react';
import type { DocumentStore } from '../../core/store';
import { useStoreView } from '../../core/useStore';
import type { PageKey } from '../../core/types';
import type { Invoke } from '../../host';
import type { RunNotices } from './generation';
import { PageHeader } from '../shared/PageHeader';
import { MissingPanel } from './MissingPanel';
import { RunningPanel } from './RunningPanel';
import { SummaryPanel } from './SummaryPanel';
import { recalculateLabel } from './summaryTexts';
import { TimetableTabs } from './TimetableTabs';
import { timedCall } from './timing';
import { useGeneration, type Listen } from './useGeneration';

export const PAGE_TITLE = 'Horário';
export const PAGE_DESCRIPTION =
  'Gera o horário de todas as turmas respeitando todas as regras. O resultado é verificado de novo pelo programa antes de ser aceite.';
export const EMPTY_TEXT = 'Ainda não há horário. Clique em "Gerar horário".';
const SHOWN_ERRORS = 5;

export interface HorarioPageProps {
  store: DocumentStore;
  invoke: Invoke;
  ask(question: string): Promise<boolean>;
  listen: Listen;
  notices: RunNotices;
  navigate(page: PageKey): void;
}

export function HorarioPage({ store, invoke, ask, listen, notices, navigate }: HorarioPageProps) {
  const { doc, issues } = useStoreView();
  const run = useGeneration({ store, invoke, ask, listen, notices });
  const errors = useMemo(() => issues.filter((issue) => issue.level === 'error'), [issues]);
  // Recounted once per version of the document.
  const summary = useMemo(() => {
    if (!doc) return null;
    const reply = timedCall('resumo', () => store.query('timetable.summary', {}));
    return reply.ok ? reply.value : null;
  }, [store, doc]);
  if (!doc) return null;

  const timetable = doc.timetable ?? null;
  const locked = summary?.lockedCount ?? 0;
  const blocked = errors.length > 0;

  return (
    <Box p="lg" maw={1250}>
      <Stack gap="md">
        <Header
          running={run.running}
          hasTimetable={timetable !== null}
          locked={locked}
          blocked={blocked}
          start={run.start}
        />

        {blocked && !run.running ? (
          <Alert color="red" title={`Há ${errors.length} erro(s) nos dados`}>
            <Stack gap={2}>
              {errors.slice(0, SHOWN_ERRORS).map((issue, index) => (
                <Text key={index} size="sm">{`• ${issue.message}`}</Text>
              ))}
              <Group mt={6}>
                <Button size="compact-xs" variant="light" color="red" onClick={() => navigate('verificacao')}>
                  Ver todos na Verificação
                </Button>
              </Group>
            </Stack>
          </Alert>
        ) : null}

        {run.running ? (
          <RunningPanel
            progressText={run.progressText}
            stopping={run.stopping}
            elapsed={run.elapsed}
            timeLimit={doc.rules.timeLimit}
            onStop={run.stop}
          />
        ) : null}

        {timetable && summary && !run.running ? (
          <>
            <SummaryPanel timetable={timetable} summary={summary} />
            {summary.missing.length > 0 ? (
              <MissingPanel summary={summary} provenMinimum={timetable.provenMinimum} />
            ) : null}
            <TimetableTabs store={store} />
          </>
        ) : null}

        {!timetable && !run.running && !blocked ? (
          <Text c="dimmed" ta="center" py="xl">
            {EMPTY_TEXT}
          </Text>
        ) : null}
      </Stack>
    </Box>
  );
}

// The heading and its two buttons redraw only when what they show changes, not with every edit.
const Header = memo(function Header({
  running,
  hasTimetable,
  locked,
  blocked,
  start,
}: {
  running: boolean;
  hasTimetable: boolean;
  locked: number;
  blocked: boolean;
  start(keepLocked: boolean): void;
}) {
  return (
    <PageHeader
      title={PAGE_TITLE}
      description={PAGE_DESCRIPTION}
      actions={
        running ? null : (
          <>
            {hasTimetable && locked >= 1 ? (
              <Tooltip label="Mantém as aulas trancadas e recalcula as restantes">
                <Button variant="light" leftSection={<IconLock size={16} />} disabled={blocked} onClick={() => start(true)}>
                  {recalculateLabel(locked)}
                </Button>
              </Tooltip>
            ) : null}
            <Button leftSection={<IconPlayerPlayFilled size={16} />} disabled={blocked} onClick={() => start(false)}>
              {hasTimetable ? 'Gerar novo horário' : 'Gerar horário'}
            </Button>
          </>
        )
      }
    />
  );
});
