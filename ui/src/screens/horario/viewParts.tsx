// Pieces the read-only views share: the weekly table frame, the lesson tag and the hook that
// asks the core for a view once per version of the document.
import { useMemo, type CSSProperties, type ReactNode } from 'react';
import { Table, Text } from '@mantine/core';
import type { CoreCallName, CoreCalls } from '../../core/module';
import type { DocumentStore } from '../../core/store';
import type { LessonTag as Tag, SchoolDocument, ViewRow } from '../../core/types';
import { timedCall } from './timing';

/** The core's answer for a view, asked again only when the document or the arguments change. */
export function useView<N extends CoreCallName>(
  store: DocumentStore,
  doc: SchoolDocument,
  name: N,
  args: CoreCalls[N]['args'],
): CoreCalls[N]['value'] | null {
  const key = JSON.stringify(args);
  return useMemo(() => {
    const reply = timedCall(name, () => store.query(name, JSON.parse(key) as CoreCalls[N]['args']));
    return reply.ok ? reply.value : null;
  }, [store, doc, name, key]);
}

/** The first of `ids` when `chosen` is gone or unset. */
export function stillThere(chosen: string | null, ids: readonly string[]): string | null {
  return chosen !== null && ids.includes(chosen) ? chosen : (ids[0] ?? null);
}

export function PeriodLabel({ row }: { row: ViewRow }) {
  return (
    <>
      <Text size="xs" fw={700} lh={1.2}>
        {row.number}
      </Text>
      <Text size="xs" c="dimmed" lh={1.2}>
        {row.times}
      </Text>
    </>
  );
}

interface WeekTableProps {
  label: string;
  firstHeader: string;
  firstWidth: number;
  days: readonly string[];
  rows: readonly ViewRow[];
  rowHeader?: (row: ViewRow) => ReactNode;
  cell(row: number, column: number): { content: ReactNode; style?: CSSProperties };
}

/** One shift's week: a column per active day, a row per period, bordered and of fixed layout. */
export function WeekTable({ label, firstHeader, firstWidth, days, rows, rowHeader, cell }: WeekTableProps) {
  return (
    <Table withTableBorder withColumnBorders layout="fixed" verticalSpacing={4} horizontalSpacing={6} aria-label={label} mb="md">
      <Table.Thead>
        <Table.Tr>
          <Table.Th w={firstWidth}>{firstHeader}</Table.Th>
          {days.map((day) => (
            <Table.Th key={day}>{day}</Table.Th>
          ))}
        </Table.Tr>
      </Table.Thead>
      <Table.Tbody>
        {rows.map((row, r) => (
          <Table.Tr key={r}>
            <Table.Td>{rowHeader ? rowHeader(row) : <PeriodLabel row={row} />}</Table.Td>
            {days.map((day, c) => {
              const { content, style } = cell(r, c);
              return (
                <Table.Td key={day} style={{ verticalAlign: 'top', ...style }}>
                  {content}
                </Table.Td>
              );
            })}
          </Table.Tr>
        ))}
      </Table.Tbody>
    </Table>
  );
}

/** The small coloured tag of a lesson. */
export function LessonTag({ tag, onClick }: { tag: Tag; onClick?: () => void }) {
  return (
    <div
      onClick={onClick}
      role={onClick ? 'link' : undefined}
      style={{
        background: tag.color,
        color: 'white',
        borderRadius: 4,
        padding: '2px 5px',
        marginBottom: 2,
        cursor: onClick ? 'pointer' : undefined,
      }}
    >
      <div style={{ fontSize: 12, fontWeight: 700, lineHeight: 1.2 }}>{tag.top}</div>
      <div style={{ fontSize: 10, opacity: 0.9, lineHeight: 1.2 }}>{tag.bottom}</div>
    </div>
  );
}

export const CLASH_BACKGROUND = '#ffe3e3';
export const FREE_STYLE: CSSProperties = { background: '#ebfbee', color: '#2b8a3e' };

/** "8A · RUI · sala esp." with its first part (the class) in bold. */
export function BoldLead({ text }: { text: string }) {
  const cut = text.indexOf(' · ');
  return (
    <Text size="xs" lh={1.3}>
      <b>{cut < 0 ? text : text.slice(0, cut)}</b>
      {cut < 0 ? '' : text.slice(cut)}
    </Text>
  );
}

interface ShiftWeekProps extends Omit<WeekTableProps, 'firstHeader' | 'label'> {
  title: string;
  /** Small grey text after the title. */
  note?: string;
  label: string;
}

/** A shift's name in bold above its weekly table headed "Tempo". */
export function ShiftWeek({ title, note, label, ...table }: ShiftWeekProps) {
  return (
    <div>
      <Text mb={4}>
        <b>{title}</b>
        {note ? (
          <Text span size="xs" c="dimmed">{` ${note}`}</Text>
        ) : null}
      </Text>
      <WeekTable label={`${label} — ${title}`} firstHeader="Tempo" {...table} />
    </div>
  );
}
