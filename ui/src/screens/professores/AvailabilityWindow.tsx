// "Indisponibilidade — {name}": one grid per shift, a cell per active day and period; a click
// on a cell marks or unmarks it, a click on a day's header does the whole day of that shift.
import { Group, Modal, Stack, Text, Tooltip, UnstyledButton } from '@mantine/core';
import type { Teacher } from '../../core/types';
import { useApply, useDerived, useSchool } from '../shared';
import classes from './availability.module.css';

export function unavailableKey(day: number, shiftId: string, period: number): string {
  return `${day}|${shiftId}|${period}`;
}

export function AvailabilityWindow({ teacher, onClose }: { teacher: Teacher; onClose(): void }) {
  const doc = useSchool();
  const apply = useApply();
  const week = useDerived('calendar.week', {});
  const marked = new Set(teacher.unavailable);
  const days = (week?.activeDays ?? []).map((index) => ({ index, name: doc.days[index].name }));
  const toggle = (keys: string[]) => {
    if (keys.length > 0) apply({ type: 'teacher.toggleUnavailable', id: teacher.id, keys });
  };

  return (
    <Modal opened onClose={onClose} title={`Indisponibilidade — ${teacher.name}`} centered size="auto">
      <Stack gap="md">
        <Text size="sm" c="dimmed" maw={640}>
          Clique num tempo para o marcar como indisponível (vermelho). Clique no nome do dia para marcar ou desmarcar o dia
          inteiro.
        </Text>
        <Group align="flex-start" gap="xl" wrap="nowrap">
          {doc.shifts.map((shift) => {
            const periods = week?.shifts.find((s) => s.id === shift.id)?.periods ?? [];
            return (
              <div key={shift.id}>
                <Text fw={700} size="sm" mb={6}>
                  {shift.name}
                </Text>
                <table className={classes.grid} aria-label={`Indisponibilidade no turno ${shift.name}`}>
                  <thead>
                    <tr>
                      <th />
                      {days.map((day) => (
                        <th key={day.index}>
                          <UnstyledButton
                            className={classes.dayButton}
                            aria-label={`${day.name}, turno ${shift.name}`}
                            onClick={() => toggle(periods.map((p) => unavailableKey(day.index, shift.id, p.index)))}
                          >
                            {day.name.slice(0, 3)}
                          </UnstyledButton>
                        </th>
                      ))}
                    </tr>
                  </thead>
                  <tbody>
                    {periods.map((period) => (
                      <tr key={period.index}>
                        <th scope="row" className={classes.periodLabel}>
                          {`${period.index + 1}.º ${period.start}`}
                        </th>
                        {days.map((day) => {
                          const key = unavailableKey(day.index, shift.id, period.index);
                          const off = marked.has(key);
                          return (
                            <td key={day.index}>
                              <Tooltip label={off ? 'Indisponível' : 'Disponível'} openDelay={400} withinPortal>
                                <UnstyledButton
                                  className={classes.cell}
                                  data-off={off ? 'true' : undefined}
                                  aria-label={`${day.name} ${period.index + 1}.º tempo`}
                                  aria-pressed={off}
                                  onClick={() => toggle([key])}
                                />
                              </Tooltip>
                            </td>
                          );
                        })}
                      </tr>
                    ))}
                  </tbody>
                </table>
              </div>
            );
          })}
        </Group>
      </Stack>
    </Modal>
  );
}
