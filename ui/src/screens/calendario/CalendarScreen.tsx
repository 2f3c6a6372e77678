// "Calendário e turnos": school days, the shifts with their period timing, general rules.
import { Badge, Button, Checkbox, Group, SimpleGrid, Stack, Text, Tooltip } from '@mantine/core';
import { IconPlus } from '@tabler/icons-react';
import { memo } from 'react';
import type { CalendarWeek, RuleField, Shift, ShiftNumberField } from '../../core/types';
import type { ScreenProps } from '../registry';
import {
  BinButton,
  DataTable,
  PageHeader,
  Panel,
  ScreenBody,
  ScrollFrame,
  TextField,
  WholeNumberField,
  required,
  useApply,
  useDerived,
  useSchool,
  type ColumnHead,
} from '../shared';
import { useStableRecords } from '../shared/stableRecords';

function startRule(text: string): string | null {
  // A valid time is one or two digits, a colon and two digits; the core decides the rest.
  return /^\s*\d{1,2}:\d{2}\s*$/.test(text) && validClock(text) ? null : 'hh:mm';
}

function validClock(text: string): boolean {
  const [h, m] = text.trim().split(':').map(Number);
  return h <= 23 && m <= 59;
}

const SHIFT_NUMBERS: { field: ShiftNumberField; label: string; min: number; max: number; width: number }[] = [
  { field: 'duration', label: 'Duração (min)', min: 10, max: 120, width: 90 },
  { field: 'gap', label: 'Entre tempos (min)', min: 0, max: 60, width: 90 },
  { field: 'periods', label: 'N.º de tempos', min: 1, max: 10, width: 90 },
  { field: 'bigBreakAfter', label: 'Intervalo maior após o tempo n.º', min: 0, max: 9, width: 110 },
  { field: 'bigBreakDuration', label: 'Intervalo maior (min)', min: 0, max: 120, width: 100 },
];

const SHIFT_COLUMNS: ColumnHead[] = [
  { label: 'Turno', width: 150 },
  { label: 'Início', width: 90 },
  ...SHIFT_NUMBERS.map(({ label, width }) => ({ label, width })),
  { label: 'Horário', width: 130 },
  { label: '', name: 'Apagar', width: 44 },
];

const RULES: { field: RuleField; label: string; min: number; max: number; description?: string }[] = [
  {
    field: 'maxPerDayDefault',
    label: 'Máx. tempos da mesma disciplina por dia',
    min: 1,
    max: 10,
    description: 'Sobe automaticamente quando a carga semanal o exige',
  },
  { field: 'teacherMaxPerDay', label: 'Máx. tempos por dia (professor)', min: 1, max: 20 },
  { field: 'teacherMaxPerWeek', label: 'Máx. tempos por semana (professor)', min: 1, max: 60 },
  {
    field: 'maxGapConsecutive',
    label: 'Folga máxima para tempos seguidos (min)',
    min: 0,
    max: 60,
    description: 'Os tempos duplos nunca atravessam o intervalo maior',
  },
  { field: 'timeLimit', label: 'Tempo máximo de cálculo (segundos)', min: 10, max: 3600 },
  { field: 'seed', label: 'Semente (para variantes do horário)', min: 1, max: 999999 },
];

type WeekShift = CalendarWeek['shifts'][number];

const NO_WEEK: WeekShift[] = [];

function SpanBadge({ week }: { week: WeekShift | undefined }) {
  if (!week || week.span === null) {
    return (
      <Badge color="red" variant="filled">
        inválido
      </Badge>
    );
  }
  const lines = week.periods.map((p) => `${p.label}: ${p.start} – ${p.end}`).join('\n');
  return (
    <Tooltip label={<span style={{ whiteSpace: 'pre-line' }}>{lines}</span>} withinPortal openDelay={200}>
      <Badge variant="light" color="brand" style={{ textTransform: 'none' }}>
        {week.span}
      </Badge>
    </Tooltip>
  );
}

interface ShiftRowProps {
  shift: Shift;
  week: WeekShift | undefined;
  used: boolean;
  only: boolean;
}

const ShiftRow = memo(function ShiftRow({ shift, week, used, only }: ShiftRowProps) {
  const apply = useApply();
  const binTip = used ? 'Há turmas neste turno' : only ? 'O único turno não pode ser apagado' : 'Apagar turno';
  return (
    <tr>
      <td>
        <TextField
          aria-label={`Turno ${shift.name}`}
          value={shift.name}
          rule={required}
          onCommit={(value) => apply({ type: 'shift.set', id: shift.id, field: 'name', value })}
        />
      </td>
      <td>
        <TextField
          aria-label={`Início do turno ${shift.name}`}
          value={shift.start}
          rule={startRule}
          onCommit={(value) => apply({ type: 'shift.set', id: shift.id, field: 'start', value })}
        />
      </td>
      {SHIFT_NUMBERS.map(({ field, label, min, max }) => (
        <td key={field}>
          <WholeNumberField
            aria-label={`${label} do turno ${shift.name}`}
            value={shift[field]}
            min={min}
            max={max}
            onCommit={(value) => value !== null && apply({ type: 'shift.set', id: shift.id, field, value })}
          />
        </td>
      ))}
      <td>
        <SpanBadge week={week} />
      </td>
      <td>
        <BinButton
          label={`Apagar turno ${shift.name}`}
          tooltip={binTip}
          disabled={used || only}
          onClick={() => apply({ type: 'shift.remove', id: shift.id })}
        />
      </td>
    </tr>
  );
});

function PeriodLists({ shifts, week }: { shifts: Shift[]; week: CalendarWeek | null }) {
  return (
    <Group align="flex-start" gap="xl" mt="md" wrap="wrap">
      {shifts.map((shift) => {
        const periods = week?.shifts.find((s) => s.id === shift.id)?.periods ?? [];
        return (
          <Stack key={shift.id} gap={2} miw={220}>
            <Text fw={700} size="sm">
              {shift.name}
            </Text>
            {periods.map((p) => (
              <Text key={p.index} size="sm" style={{ whiteSpace: 'pre' }}>
                {`${p.label} — ${p.start} às ${p.end}`}
                {shift.bigBreakAfter > 0 && p.index + 1 === shift.bigBreakAfter
                  ? `  · intervalo de ${shift.bigBreakDuration} min`
                  : ''}
              </Text>
            ))}
          </Stack>
        );
      })}
    </Group>
  );
}

export function CalendarScreen(_: ScreenProps) {
  const doc = useSchool();
  const apply = useApply();
  const week = useDerived('calendar.week', {});
  // The shifts and their week arrive afresh with every change; a row redraws only when its own
  // shift or week changes.
  const shifts = useStableRecords(doc.shifts);
  const weekShifts = useStableRecords(week?.shifts ?? NO_WEEK);
  const usedShifts = new Set(doc.classes.map((c) => c.shiftId));

  return (
    <ScreenBody>
      <PageHeader
        title="Calendário e turnos"
        description="Dias com aulas, horário dos tempos de cada turno e regras gerais do cálculo."
      />
      <Stack gap="md" pb="lg">
        <Panel title="Dias lectivos">
          <Group gap="lg">
            {doc.days.map((day, index) => (
              <Checkbox
                key={day.name}
                label={day.name}
                checked={day.active}
                onChange={(event) => apply({ type: 'day.setActive', index, active: event.currentTarget.checked })}
              />
            ))}
          </Group>
        </Panel>
        <Panel
          title="Turnos"
          actions={
            <Button size="xs" leftSection={<IconPlus size={14} />} onClick={() => apply({ type: 'shift.add' })}>
              Acrescentar turno
            </Button>
          }
        >
          <ScrollFrame label="Turnos" shrink minWidth={900}>
            <DataTable columns={SHIFT_COLUMNS}>
              {shifts.map((shift) => (
                <ShiftRow
                  key={shift.id}
                  shift={shift}
                  week={weekShifts.find((s) => s.id === shift.id)}
                  used={usedShifts.has(shift.id)}
                  only={doc.shifts.length <= 1}
                />
              ))}
            </DataTable>
          </ScrollFrame>
          <PeriodLists shifts={doc.shifts} week={week} />
        </Panel>
        <Panel title="Regras gerais">
          <SimpleGrid cols={{ base: 2, lg: 3 }} spacing="md" verticalSpacing="sm">
            {RULES.map(({ field, label, min, max, description }) => (
              <WholeNumberField
                key={field}
                label={label}
                description={description}
                value={doc.rules[field]}
                min={min}
                max={max}
                onCommit={(value) => value !== null && apply({ type: 'rules.set', field, value })}
              />
            ))}
          </SimpleGrid>
        </Panel>
      </Stack>
    </ScreenBody>
  );
}
