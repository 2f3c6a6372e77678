// Pieces the read-only views share: the weekly table, the lesson tag and the hook that asks
// the core for a view once per version of the document. Tables, cells and tags are plain
// elements styled by views.module.css: a tab of a large school draws hundreds of them.
import { useMemo, useSyncExternalStore, type ReactNode } from 'react';
import type { CoreCallName, CoreCalls } from '../../core/module';
import type { DocumentStore } from '../../core/store';
import type { LessonTag as Tag, SchoolDocument, ViewRow } from '../../core/types';
import { timedCall } from './timing';
import css from './views.module.css';

// Answers already computed for a version of the document, by call and arguments: coming back
// to a tab, or to an earlier choice, costs no core call. A new version starts afresh, and the
// oldest answers give way once a version holds many.
const answers = new WeakMap<SchoolDocument, Map<string, unknown>>();
const ANSWERS_PER_VERSION = 40;

function answerFor<N extends CoreCallName>(store: DocumentStore, doc: SchoolDocument, name: N, key: string): CoreCalls[N]['value'] | null {
  let kept = answers.get(doc);
  if (!kept) {
    kept = new Map();
    answers.set(doc, kept);
  }
  const id = `${name} ${key}`;
  if (kept.has(id)) return kept.get(id) as CoreCalls[N]['value'] | null;
  const reply = timedCall(name, () => store.query(name, JSON.parse(key) as CoreCalls[N]['args']));
  const value = reply.ok ? reply.value : null;
  if (kept.size >= ANSWERS_PER_VERSION) kept.delete(kept.keys().next().value as string);
  kept.set(id, value);
  return value;
}

/**
 * The core's answer for a view, asked again only when the document or the arguments change;
 * null arguments ask nothing (a part of the tab that is not shown).
 */
export function useView<N extends CoreCallName>(
  store: DocumentStore,
  doc: SchoolDocument,
  name: N,
  args: CoreCalls[N]['args'] | null,
): CoreCalls[N]['value'] | null {
  const key = args === null ? null : JSON.stringify(args);
  return useMemo(() => (key === null ? null : answerFor(store, doc, name, key)), [store, doc, name, key]);
}

/**
 * A choice held outside its view (the teacher of the teacher tab): it outlives the tab, and a
 * change redraws only the views that read it, not the panel that holds it.
 */
export class KeptChoice {
  private value: string | null = null;
  private readonly listeners = new Set<() => void>();

  readonly get = (): string | null => this.value;

  readonly set = (value: string | null): void => {
    if (value === this.value) return;
    this.value = value;
    for (const listener of this.listeners) listener();
  };

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => void this.listeners.delete(listener);
  };
}

export function useKeptChoice(choice: KeptChoice): string | null {
  return useSyncExternalStore(choice.subscribe, choice.get);
}

/** The first of `ids` when `chosen` is gone or unset. */
export function stillThere(chosen: string | null, ids: readonly string[]): string | null {
  return chosen !== null && ids.includes(chosen) ? chosen : (ids[0] ?? null);
}

export function PeriodLabel({ row }: { row: ViewRow }) {
  return (
    <>
      <div className={css.number}>{row.number}</div>
      <div className={css.times}>{row.times}</div>
    </>
  );
}

/** How a cell stands out: a double booking or too many classes, or a free room. */
export type CellTone = 'clash' | 'free';

export interface WeekCell {
  content: ReactNode;
  tone?: CellTone;
}

interface WeekTableProps {
  label: string;
  firstHeader: string;
  firstWidth: number;
  days: readonly string[];
  rows: readonly ViewRow[];
  rowHeader?: (row: ViewRow) => ReactNode;
  cell(row: number, column: number): WeekCell;
}

/** One shift's week: a column per active day, a row per period, bordered and of fixed layout. */
export function WeekTable({ label, firstHeader, firstWidth, days, rows, rowHeader, cell }: WeekTableProps) {
  return (
    <table className={css.week} aria-label={label}>
      <thead>
        <tr>
          <th style={{ width: firstWidth }}>{firstHeader}</th>
          {days.map((day) => (
            <th key={day}>{day}</th>
          ))}
        </tr>
      </thead>
      <tbody>
        {rows.map((row, r) => (
          <tr key={r}>
            <td>{rowHeader ? rowHeader(row) : <PeriodLabel row={row} />}</td>
            {days.map((day, c) => {
              const { content, tone } = cell(r, c);
              return (
                <td key={day} className={tone ? css[tone] : undefined}>
                  {content}
                </td>
              );
            })}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

/** The small coloured tag of a lesson. */
export function LessonTag({ tag, onClick }: { tag: Tag; onClick?: () => void }) {
  return (
    <div className={css.tag} style={{ background: tag.color }} onClick={onClick} role={onClick ? 'link' : undefined}>
      <div className={css.tagTop}>{tag.top}</div>
      <div className={css.tagBottom}>{tag.bottom}</div>
    </div>
  );
}

/** "8A · RUI · sala esp." with its first part (the class) in bold. */
export function BoldLead({ text }: { text: string }) {
  const cut = text.indexOf(' · ');
  return (
    <div className={css.small}>
      <b>{cut < 0 ? text : text.slice(0, cut)}</b>
      {cut < 0 ? '' : text.slice(cut)}
    </div>
  );
}

/** A name in bold with small grey text after it, above a table or a card. */
export function TitleLine({ title, note, size = 'xs' }: { title: string; note?: string; size?: 'xs' | 'sm' }) {
  return (
    <div className={css.title}>
      <b>{title}</b>
      {note ? <span className={size === 'xs' ? css.note : css.detail}>{` ${note}`}</span> : null}
    </div>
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
    <div className={css.shiftWeek}>
      <TitleLine title={title} note={note} />
      <WeekTable label={`${label} — ${title}`} firstHeader="Tempo" {...table} />
    </div>
  );
}
