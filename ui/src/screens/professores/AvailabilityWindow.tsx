// "Indisponibilidade — {name}": one grid per shift, a cell per active day and period; a click
// on a cell marks or unmarks it, a click on a day's header does the whole day of that shift.
//
// A click redraws only the cells whose mark changed: the window's frame is drawn once per
// teacher, the grids read the teacher from the store themselves, the cells are memoised, and
// the grids share one tooltip instead of a floating tooltip per cell.
import { Group, Modal, Stack, Text, Tooltip, UnstyledButton } from '@mantine/core';
import { memo, useCallback, useEffect, useMemo, useRef, useState, type MouseEvent } from 'react';
import { createPortal } from 'react-dom';
import type { Teacher, TeacherId } from '../../core/types';
import { useDocumentStore } from '../../core/useStore';
import { useApply, useSchool } from '../shared';
import classes from './availability.module.css';

export function unavailableKey(day: number, shiftId: string, period: number): string {
  return `${day}|${shiftId}|${period}`;
}

const TOOLTIP_DELAY = 400;
const BUTTON_CLASS = `mantine-focus-auto ${UnstyledButton.classes.root} mantine-UnstyledButton-root`;

export interface AvailabilityWindowProps {
  teacherId: TeacherId;
  name: string;
  onClose(): void;
}

export const AvailabilityWindow = memo(function AvailabilityWindow({ teacherId, name, onClose }: AvailabilityWindowProps) {
  return (
    <Modal opened onClose={onClose} title={`Indisponibilidade — ${name}`} centered size="auto">
      <Stack gap="md">
        <Text size="sm" c="dimmed" maw={640}>
          Clique num tempo para o marcar como indisponível (vermelho). Clique no nome do dia para marcar ou desmarcar o dia
          inteiro.
        </Text>
        <Grids teacherId={teacherId} />
      </Stack>
    </Modal>
  );
});

interface Week {
  days: { index: number; name: string }[];
  shifts: { id: string; name: string; periods: { index: number; start: string }[] }[];
}

/** The active days and each shift's periods; they change only with the calendar. */
function useWeek(): Week {
  const doc = useSchool();
  const store = useDocumentStore();
  const { days, shifts } = doc;
  return useMemo(() => {
    const reply = store.query('calendar.week', {});
    const week = reply.ok ? reply.value : null;
    return {
      days: (week?.activeDays ?? []).map((index) => ({ index, name: days[index].name })),
      shifts: shifts.map((shift) => ({
        id: shift.id as string,
        name: shift.name,
        periods: week?.shifts.find((s) => s.id === shift.id)?.periods ?? [],
      })),
    };
  }, [store, days, shifts]);
}

function Grids({ teacherId }: { teacherId: TeacherId }) {
  const doc = useSchool();
  const apply = useApply();
  const week = useWeek();
  const teacher: Teacher | undefined = doc.teachers.find((t) => t.id === teacherId);
  const marked = new Set(teacher?.unavailable ?? []);
  const toggle = useCallback(
    (keys: string[]) => {
      if (keys.length > 0) apply({ type: 'teacher.toggleUnavailable', id: teacherId, keys });
    },
    [apply, teacherId],
  );
  const tip = useSharedTooltip();
  const hovered = tip.target?.getAttribute('data-key');

  return (
    <Group align="flex-start" gap="xl" wrap="nowrap" onMouseOver={tip.onMouseOver} onMouseOut={tip.onMouseOut}>
      {week.shifts.map((shift) => (
        <div key={shift.id}>
          <Text fw={700} size="sm" mb={6}>
            {shift.name}
          </Text>
          <table className={classes.grid} aria-label={`Indisponibilidade no turno ${shift.name}`}>
            <thead>
              <tr>
                <th />
                {week.days.map((day) => (
                  <th key={day.index}>
                    <DayButton
                      label={`${day.name}, turno ${shift.name}`}
                      text={day.name.slice(0, 3)}
                      keys={shift.periods.map((p) => unavailableKey(day.index, shift.id, p.index)).join('\n')}
                      onToggle={toggle}
                    />
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {shift.periods.map((period) => (
                <tr key={period.index}>
                  <th scope="row" className={classes.periodLabel}>
                    {`${period.index + 1}.º ${period.start}`}
                  </th>
                  {week.days.map((day) => {
                    const key = unavailableKey(day.index, shift.id, period.index);
                    return (
                      <Cell
                        key={day.index}
                        cellKey={key}
                        label={`${day.name} ${period.index + 1}.º tempo`}
                        off={marked.has(key)}
                        onToggle={toggle}
                      />
                    );
                  })}
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      ))}
      {tip.target && tip.shown && hovered
        ? createPortal(<CellTooltip target={tip.target} text={marked.has(hovered) ? 'Indisponível' : 'Disponível'} />, document.body)
        : null}
    </Group>
  );
}

const DayButton = memo(function DayButton({
  label,
  text,
  keys,
  onToggle,
}: {
  label: string;
  text: string;
  /** The day's keys in this shift, one a line (a text, so that the memo holds). */
  keys: string;
  onToggle(keys: string[]): void;
}) {
  return (
    <button
      type="button"
      className={`${BUTTON_CLASS} ${classes.dayButton}`}
      aria-label={label}
      onClick={() => onToggle(keys === '' ? [] : keys.split('\n'))}
    >
      {text}
    </button>
  );
});

const Cell = memo(function Cell({
  cellKey,
  label,
  off,
  onToggle,
}: {
  cellKey: string;
  label: string;
  off: boolean;
  onToggle(keys: string[]): void;
}) {
  return (
    <td>
      <button
        type="button"
        className={`${BUTTON_CLASS} ${classes.cell}`}
        data-key={cellKey}
        data-off={off ? 'true' : undefined}
        aria-label={label}
        aria-pressed={off}
        onClick={() => onToggle([cellKey])}
      />
    </td>
  );
});

/** One tooltip for every cell: shown over the cell under the pointer after a pause. */
function useSharedTooltip() {
  const [target, setTarget] = useState<HTMLElement | null>(null);
  const [shown, setShown] = useState(false);
  const current = useRef<HTMLElement | null>(null);
  const timer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(timer.current), []);

  const point = useCallback((cell: HTMLElement | null) => {
    if (cell === current.current) return;
    current.current = cell;
    window.clearTimeout(timer.current);
    setShown(false);
    setTarget(cell);
    if (cell) timer.current = window.setTimeout(() => setShown(true), TOOLTIP_DELAY);
  }, []);
  const onMouseOver = useCallback(
    (event: MouseEvent) => point((event.target as Element).closest?.('button[data-key]') as HTMLElement | null),
    [point],
  );
  const onMouseOut = useCallback(
    (event: MouseEvent) => {
      // Moving onto the next cell: its mouseover takes over.
      if (event.relatedTarget instanceof Element && event.relatedTarget.closest('button[data-key]')) return;
      point(null);
    },
    [point],
  );
  return { target, shown, onMouseOver, onMouseOut };
}

function CellTooltip({ target, text }: { target: HTMLElement; text: string }) {
  const box = target.getBoundingClientRect();
  return (
    <div
      role="tooltip"
      className={`${Tooltip.classes.tooltip} mantine-Tooltip-tooltip`}
      data-fixed="true"
      style={{
        left: box.left + box.width / 2,
        top: box.top - 5,
        transform: 'translate(-50%, -100%)',
        zIndex: 300,
      }}
    >
      {text}
    </div>
  );
}
