// The general board: one row per class, every period of every active day. Thousands of cells
// on a large school, so each one is a plain table cell with its style computed here.
import { memo, useState } from 'react';
import { Group, SegmentedControl, Select, Stack, Text } from '@mantine/core';
import { useVirtualizer } from '@tanstack/react-virtual';
import type { DocumentStore } from '../../core/store';
import type { BoardCellData, BoardData, ClassId, GroupFilter, SchoolDocument } from '../../core/types';
import { ScrollFrame } from '../shared/ScrollFrame';
import classes from './board.module.css';
import { LessonTag, useView, WeekTable } from './viewParts';

// The class names of a cell, in the order the rules apply: outside the shift, then the
// conflict mark, then the subject's colour (set inline, as it comes from the data).
function cellClass(cell: BoardCellData, first: boolean): string {
  let name = classes.cell;
  if (first) name += ` ${classes.dayStart}`;
  if (cell.o) return `${name} ${classes.outside}`;
  if (cell.m) return `${name} ${classes.marked}`;
  if (cell.c) name += ` ${classes.lesson}`;
  return name;
}

interface BoardTableProps {
  board: BoardData;
  onOpenClass(classId: ClassId): void;
}

// Rows are drawn only where the frame shows them (plus a margin): a large school has 120
// classes × 42 periods, and drawing them all makes every tab switch slow.
const ROW_HEIGHT = 21;
const WHOLE_BOARD_ROWS = 40;

export const BoardTable = memo(function BoardTable({ board, onOpenClass }: BoardTableProps) {
  const columns = Array.from({ length: board.columns }, (_, s) => s);
  const [viewport, setViewport] = useState<HTMLDivElement | null>(null);
  const rows = useVirtualizer({
    count: board.rows.length,
    getScrollElement: () => viewport,
    estimateSize: () => ROW_HEIGHT,
    overscan: 12,
    // Before the frame is measured (and in tests without layout) draw a first screenful.
    initialRect: { width: 1200, height: 900 },
  });
  // A short board is drawn whole; only long ones are worth the bookkeeping.
  const items = board.rows.length <= WHOLE_BOARD_ROWS
    ? board.rows.map((_, index) => ({ index, start: index * ROW_HEIGHT, end: (index + 1) * ROW_HEIGHT }))
    : rows.getVirtualItems();
  const total = board.rows.length <= WHOLE_BOARD_ROWS ? board.rows.length * ROW_HEIGHT : rows.getTotalSize();
  const before = items.length > 0 ? items[0].start : 0;
  const after = items.length > 0 ? total - items[items.length - 1].end : 0;
  const span = 1 + board.days.length * board.columns;
  return (
    <ScrollFrame label="Quadro geral" minWidth={120 + board.days.length * board.columns * 34} viewportRef={setViewport}>
      <table
        className={classes.board}
        onClick={(event) => {
          const target = (event.target as HTMLElement).closest('td[data-class]') as HTMLElement | null;
          if (target?.dataset.class) onOpenClass(target.dataset.class as ClassId);
        }}
      >
        <thead>
          <tr>
            <th rowSpan={2} className={classes.corner}>
              Turma
            </th>
            {board.days.map((day) => (
              <th key={day} colSpan={board.columns} className={classes.head}>
                {day}
              </th>
            ))}
          </tr>
          <tr>
            {board.days.map((day) =>
              columns.map((s) => (
                <th key={`${day}${s}`} className={s === 0 ? `${classes.number} ${classes.dayStart}` : classes.number}>
                  {s + 1}
                </th>
              )),
            )}
          </tr>
        </thead>
        <tbody>
          {before > 0 ? (
            <tr aria-hidden="true">
              <td colSpan={span} style={{ height: before, padding: 0, border: 0 }} />
            </tr>
          ) : null}
          {items.map((item) => {
            const row = board.rows[item.index];
            return (
              <tr key={row.classId} style={{ height: ROW_HEIGHT }}>
                <th scope="row" className={classes.name}>
                  {row.name}
                </th>
                {row.cells.map((cell, i) => (
                  <td
                    key={i}
                    className={cellClass(cell, i % board.columns === 0)}
                    style={cell.c && !cell.o && !cell.m ? { background: cell.c } : undefined}
                    title={cell.h}
                    data-class={cell.t ? row.classId : undefined}
                  >
                    {cell.t ?? ''}
                  </td>
                ))}
              </tr>
            );
          })}
          {after > 0 ? (
            <tr aria-hidden="true">
              <td colSpan={span} style={{ height: after, padding: 0, border: 0 }} />
            </tr>
          ) : null}
        </tbody>
      </table>
    </ScrollFrame>
  );
});

export function GeneralBoardView({ store, doc, onOpenClass }: { store: DocumentStore; doc: SchoolDocument; onOpenClass(id: ClassId): void }) {
  const board = useView(store, doc, 'views.board', {});
  return board ? <BoardTable board={board} onOpenClass={onOpenClass} /> : null;
}

const GENDERS = [
  { value: 'M', label: 'Masculino' },
  { value: 'F', label: 'Feminino' },
  { value: 'X', label: 'Misto' },
];

export function GroupsView({ store, doc, onOpenClass }: { store: DocumentStore; doc: SchoolDocument; onOpenClass(id: ClassId): void }) {
  const [filter, setFilter] = useState<GroupFilter>({});
  const [mode, setMode] = useState<'quadro' | 'turmas'>('quadro');
  const view = useView(store, doc, 'views.groups', { filter, cards: mode === 'turmas' });
  if (!view) return null;
  const { options } = view;
  const set = (key: keyof GroupFilter, value: string | number | undefined) =>
    setFilter((current) => ({ ...current, [key]: value }));
  return (
    <Stack gap="sm">
      <Group align="flex-end" gap="sm">
        <Select
          label="Nível / ciclo"
          w={280}
          clearable
          placeholder="Todos"
          data={options.levels}
          value={filter.level ?? null}
          onChange={(value) => set('level', value ?? undefined)}
        />
        <Select
          label="Classe"
          w={130}
          clearable
          placeholder="Todas"
          data={options.grades.map((g) => ({ value: String(g.value), label: g.label }))}
          value={filter.grade === undefined ? null : String(filter.grade)}
          onChange={(value) => set('grade', value === null ? undefined : Number(value))}
        />
        {options.sections.length > 0 ? (
          <Select
            label="Secção"
            w={130}
            clearable
            placeholder="Todas"
            data={options.sections}
            value={filter.section ?? null}
            onChange={(value) => set('section', value ?? undefined)}
          />
        ) : null}
        {options.genders ? (
          <Select
            label="Género"
            w={150}
            clearable
            placeholder="Todos"
            data={GENDERS}
            value={filter.gender ?? null}
            onChange={(value) => set('gender', value ?? undefined)}
          />
        ) : null}
        <SegmentedControl
          value={mode}
          onChange={(value) => setMode(value as 'quadro' | 'turmas')}
          data={[
            { value: 'quadro', label: 'Quadro geral' },
            { value: 'turmas', label: 'Horário de cada turma' },
          ]}
        />
      </Group>
      <Text>
        <b>{view.description}</b>{' '}
        <Text span c="dimmed">{`— ${view.classIds.length} turma(s)`}</Text>
      </Text>
      {view.classIds.length === 0 ? (
        <Text size="sm" c="dimmed">
          Nenhuma turma corresponde a estes filtros.
        </Text>
      ) : mode === 'quadro' && view.board ? (
        <BoardTable board={view.board} onOpenClass={onOpenClass} />
      ) : (
        (view.cards ?? []).map((card, k) => (
          <div key={k}>
            <Text mb={4}>
              <b>{card.name}</b>{' '}
              <Text span c="dimmed" size="sm">
                {card.detail}
              </Text>
            </Text>
            <WeekTable
              label={`Turma ${card.name}`}
              firstHeader="Tempo"
              firstWidth={100}
              days={card.days}
              rows={card.rows}
              cell={(r, c) => {
                const tag = card.cells[r][c];
                return { content: tag ? <LessonTag tag={tag} onClick={() => card.classId && onOpenClass(card.classId)} /> : null };
              }}
            />
          </div>
        ))
      )}
    </Stack>
  );
}
