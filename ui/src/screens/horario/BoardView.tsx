// The general board: one row per class, every period of every active day. Thousands of cells
// on a large school, so each one is a plain table cell with its style computed here.
import { memo, useState, type CSSProperties } from 'react';
import { Group, SegmentedControl, Select, Stack, Text } from '@mantine/core';
import type { DocumentStore } from '../../core/store';
import type { BoardCellData, BoardData, ClassId, GroupFilter, SchoolDocument } from '../../core/types';
import { ScrollFrame } from '../shared/ScrollFrame';
import { LessonTag, useView, WeekTable } from './viewParts';

const HEAD: CSSProperties = { background: '#3d1c06', color: 'white', position: 'sticky', top: 0, zIndex: 2, height: 20 };
const DAY_EDGE = '2px solid #c9a25e';
const STRIPES = 'repeating-linear-gradient(45deg, #fff3bf 0 4px, #ffa8a8 4px 8px)';

function cellStyle(cell: BoardCellData, first: boolean): CSSProperties {
  let background = 'white';
  if (cell.o) background = '#e9e6df';
  else if (cell.m) background = STRIPES;
  else if (cell.c) background = cell.c;
  return {
    background,
    color: cell.m ? '#c92a2a' : cell.c ? 'white' : undefined,
    fontWeight: 700,
    textAlign: 'center',
    whiteSpace: 'nowrap',
    padding: '2px 1px',
    borderLeft: first ? DAY_EDGE : '1px solid #eee',
    borderBottom: '1px solid #eee',
    outline: cell.m ? '2px solid #c92a2a' : undefined,
    outlineOffset: cell.m ? -2 : undefined,
    cursor: cell.t ? 'pointer' : undefined,
  };
}

interface BoardTableProps {
  board: BoardData;
  onOpenClass(classId: ClassId): void;
}

export const BoardTable = memo(function BoardTable({ board, onOpenClass }: BoardTableProps) {
  const columns = Array.from({ length: board.columns }, (_, s) => s);
  return (
    <ScrollFrame label="Quadro geral" minWidth={120 + board.days.length * board.columns * 34}>
      <table
        style={{ borderCollapse: 'collapse', fontSize: 11, tableLayout: 'fixed' }}
        onClick={(event) => {
          const target = (event.target as HTMLElement).closest('td[data-class]') as HTMLElement | null;
          if (target?.dataset.class) onOpenClass(target.dataset.class as ClassId);
        }}
      >
        <thead>
          <tr>
            <th rowSpan={2} style={{ ...HEAD, left: 0, zIndex: 3, padding: 4, minWidth: 90 }}>
              Turma
            </th>
            {board.days.map((day) => (
              <th key={day} colSpan={board.columns} style={{ ...HEAD, borderLeft: DAY_EDGE, padding: 3 }}>
                {day}
              </th>
            ))}
          </tr>
          <tr>
            {board.days.map((day) =>
              columns.map((s) => (
                <th
                  key={`${day}${s}`}
                  style={{
                    background: '#f3e6c4',
                    width: 34,
                    minWidth: 34,
                    position: 'sticky',
                    top: 20,
                    zIndex: 2,
                    borderLeft: s === 0 ? DAY_EDGE : '1px solid #e9dcc0',
                  }}
                >
                  {s + 1}
                </th>
              )),
            )}
          </tr>
        </thead>
        <tbody>
          {board.rows.map((row) => (
            <tr key={row.classId}>
              <th
                scope="row"
                style={{
                  background: '#fbf5ea',
                  fontWeight: 700,
                  whiteSpace: 'nowrap',
                  padding: '2px 6px',
                  textAlign: 'left',
                  position: 'sticky',
                  left: 0,
                  zIndex: 1,
                }}
              >
                {row.name}
              </th>
              {row.cells.map((cell, i) => (
                <td
                  key={i}
                  style={cellStyle(cell, i % board.columns === 0)}
                  title={cell.h}
                  data-class={cell.t ? row.classId : undefined}
                >
                  {cell.t ?? ''}
                </td>
              ))}
            </tr>
          ))}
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
