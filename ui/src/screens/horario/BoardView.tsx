// The general board: one row per class, every period of every active day. Thousands of cells
// on a large school, so each one is a plain table cell with its class names computed here,
// rows are drawn only where the frame shows them, and each keeps its drawing while in view.
import { memo, useCallback, useMemo, useState, type MouseEvent } from 'react';
import { Group, SegmentedControl, Select, Stack, Text } from '@mantine/core';
import { useVirtualizer, type Rect, type Virtualizer } from '@tanstack/react-virtual';
import type { DocumentStore } from '../../core/store';
import type { BoardData, BoardRowData, ClassId, GroupFilter, SchoolDocument } from '../../core/types';
import { ScrollFrame } from '../shared/ScrollFrame';
import classes from './board.module.css';
import { LessonTag, TitleLine, useView, WeekTable } from './viewParts';

// The class names of a cell, in the order the rules apply: outside the shift, then the
// conflict mark, then the subject's colour (set inline, as it comes from the data).
function cellClass(code: number, marked: boolean, first: boolean): string {
  let name = first ? `${classes.cell} ${classes.dayStart}` : classes.cell;
  if (code < 0) return `${name} ${classes.outside}`;
  if (marked) return `${name} ${classes.marked}`;
  if (code > 0) name += ` ${classes.lesson}`;
  return name;
}

interface RowProps {
  row: BoardRowData;
  kinds: BoardData['kinds'];
  columns: number;
}

// A class's row keeps its drawing while it stays in view: scrolling and the frame's first
// measurements only add and remove rows at the edges.
const BoardRow = memo(function BoardRow({ row, kinds, columns }: RowProps) {
  const marks = row.marks ? new Set(row.marks) : null;
  return (
    <tr style={{ height: ROW_HEIGHT }}>
      <th scope="row" className={classes.name}>
        {row.name}
      </th>
      {row.cells.map((code, i) => {
        const kind = code > 0 ? kinds[code - 1] : null;
        const marked = marks?.has(i) ?? false;
        return (
          <td
            key={i}
            className={cellClass(code, marked, i % columns === 0)}
            style={kind?.c && !marked ? { background: kind.c } : undefined}
            title={kind?.h || undefined}
            data-class={kind?.t ? row.classId : undefined}
          >
            {kind?.t}
          </td>
        );
      })}
    </tr>
  );
});

interface BoardTableProps {
  board: BoardData;
  onOpenClass(classId: ClassId): void;
}

// Rows are drawn only where the frame shows them (plus a margin): a large school has 120
// classes × 42 periods, and drawing them all makes every tab switch slow.
const ROW_HEIGHT = 21;
const WHOLE_BOARD_ROWS = 40;
const OVERSCAN = 3;

// The part of the frame the window can show, from the frame's top down: a tall frame low on
// the page reaches past the window's lower edge, and the rows down there are drawn only once
// the page scrolls to them. (The default measure takes the whole frame.)
function observeShownRect(instance: Virtualizer<HTMLDivElement, Element>, report: (rect: Rect) => void) {
  const frame = instance.scrollElement;
  if (!frame) return;
  const measure = () => {
    const rect = frame.getBoundingClientRect();
    const shown = Math.min(frame.clientHeight, Math.max(0, window.innerHeight - rect.top));
    report({ width: frame.clientWidth, height: Math.round(shown) });
  };
  measure();
  const observer = new ResizeObserver(measure);
  observer.observe(frame);
  // Capturing: the page may scroll in an element rather than the window.
  window.addEventListener('scroll', measure, { capture: true, passive: true });
  window.addEventListener('resize', measure, { passive: true });
  return () => {
    observer.disconnect();
    window.removeEventListener('scroll', measure, { capture: true });
    window.removeEventListener('resize', measure);
  };
}

export const BoardTable = memo(function BoardTable({ board, onOpenClass }: BoardTableProps) {
  const [viewport, setViewport] = useState<HTMLDivElement | null>(null);
  const rows = useVirtualizer({
    count: board.rows.length,
    getScrollElement: () => viewport,
    estimateSize: () => ROW_HEIGHT,
    overscan: OVERSCAN,
    observeElementRect: observeShownRect,
    // The frame's height is known only once it is laid out, in the same task before the first
    // paint: until then draw no more than the margin instead of a guess that may be twice
    // what shows.
    initialRect: { width: 1200, height: 0 },
  });
  // A short board is drawn whole; only long ones are worth the bookkeeping.
  const whole = board.rows.length <= WHOLE_BOARD_ROWS;
  const items = whole
    ? board.rows.map((_, index) => ({ index, start: index * ROW_HEIGHT, end: (index + 1) * ROW_HEIGHT }))
    : rows.getVirtualItems();
  const total = whole ? board.rows.length * ROW_HEIGHT : rows.getTotalSize();
  const before = items.length > 0 ? items[0].start : 0;
  const after = items.length > 0 ? total - items[items.length - 1].end : 0;
  const span = 1 + board.days.length * board.columns;
  const head = useMemo(() => <BoardHead days={board.days} columns={board.columns} />, [board.days, board.columns]);
  const onClick = useCallback(
    (event: MouseEvent<HTMLTableElement>) => {
      const target = (event.target as HTMLElement).closest('td[data-class]') as HTMLElement | null;
      if (target?.dataset.class) onOpenClass(target.dataset.class as ClassId);
    },
    [onOpenClass],
  );
  return (
    <ScrollFrame label="Quadro geral" minWidth={120 + board.days.length * board.columns * 34} viewportRef={setViewport}>
      <table className={classes.board} onClick={onClick}>
        {head}
        <tbody>
          {before > 0 ? (
            <tr aria-hidden="true">
              <td colSpan={span} style={{ height: before, padding: 0, border: 0 }} />
            </tr>
          ) : null}
          {items.map((item) => {
            const row = board.rows[item.index];
            return <BoardRow key={row.classId} row={row} kinds={board.kinds} columns={board.columns} />;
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

function BoardHead({ days, columns }: { days: string[]; columns: number }) {
  const periods = Array.from({ length: columns }, (_, s) => s);
  return (
    <thead>
      <tr>
        <th rowSpan={2} className={classes.corner}>
          Turma
        </th>
        {days.map((day) => (
          <th key={day} colSpan={columns} className={classes.head}>
            {day}
          </th>
        ))}
      </tr>
      <tr>
        {days.map((day) =>
          periods.map((s) => (
            <th key={`${day}${s}`} className={s === 0 ? `${classes.number} ${classes.dayStart}` : classes.number}>
              {s + 1}
            </th>
          )),
        )}
      </tr>
    </thead>
  );
}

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
  // Without a filter the board is that of "Vista geral", asked (and kept) once for both tabs.
  const everyClass = Object.values(filter).every((value) => value === undefined);
  const board = useView(
    store,
    doc,
    'views.board',
    mode === 'quadro' && view && view.classIds.length > 0 ? (everyClass ? {} : { classIds: view.classIds }) : null,
  );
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
      ) : mode === 'quadro' ? (
        board ? <BoardTable board={board} onOpenClass={onOpenClass} /> : null
      ) : (
        (view.cards ?? []).map((card, k) => (
          <div key={k}>
            <TitleLine title={card.name} note={card.detail} size="sm" />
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
