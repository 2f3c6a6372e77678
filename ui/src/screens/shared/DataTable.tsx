// The striped table of the data screens: the header row stays at the top of its ScrollFrame,
// the row under the pointer is highlighted, and in a frame with `stickyFirstColumn` the first
// cell of every row stays at the left.
//
// Props: `columns` (header cells: `label`, optional `tooltip` shown on the header, `width`
// in px, `align`), `label` (the table's accessible name; defaults to none when the frame
// names it), `bordered` (column borders, as the plan grid has), `fixed` (the columns keep
// their widths whatever the rows hold, as a table that draws only some of its rows needs),
// `rowCount` (all the rows, for screen readers, when only some are drawn), `children` (the
// <tr> rows).
//
//   <DataTable columns={[{ label: 'Código', width: 110 }, { label: 'Nome' }]}>
//     {subjects.map((s) => <tr key={s.id}>…</tr>)}
//   </DataTable>
//
// VirtualRows draws only the rows in sight of the scroll frame (see its comment).
import { Tooltip } from '@mantine/core';
import { defaultRangeExtractor, useVirtualizer, type Range } from '@tanstack/react-virtual';
import { Fragment, useCallback, useEffect, useState, type CSSProperties, type ReactNode } from 'react';
import classes from './shared.module.css';

export interface ColumnHead {
  label: ReactNode;
  /** Accessible text of the header when `label` is not plain text. */
  name?: string;
  tooltip?: ReactNode;
  width?: number;
  align?: 'left' | 'center' | 'right';
  key?: string;
}

export interface DataTableProps {
  columns: ColumnHead[];
  label?: string;
  bordered?: boolean;
  fixed?: boolean;
  rowCount?: number;
  /** Rows under the body: the plan grid's totals. */
  foot?: ReactNode;
  children?: ReactNode;
  style?: CSSProperties;
}

export function DataTable({ columns, label, bordered, fixed, rowCount, foot, children, style }: DataTableProps) {
  return (
    <table
      className={classes.table}
      data-bordered={bordered ? 'true' : undefined}
      data-fixed={fixed ? 'true' : undefined}
      aria-label={label}
      aria-rowcount={rowCount === undefined ? undefined : rowCount + 1}
      style={style}
    >
      <thead>
        <tr>
          {columns.map((column, index) => {
            const text = (
              <span className={column.tooltip ? classes.withTooltip : undefined}>{column.label}</span>
            );
            return (
              <th
                key={column.key ?? (typeof column.label === 'string' ? column.label : index)}
                scope="col"
                aria-label={column.name}
                style={{ width: column.width, minWidth: column.width, textAlign: column.align ?? 'left' }}
              >
                {column.tooltip ? (
                  <Tooltip label={column.tooltip} multiline maw={320} openDelay={300} withinPortal>
                    {text}
                  </Tooltip>
                ) : (
                  text
                )}
              </th>
            );
          })}
        </tr>
      </thead>
      <tbody>{children}</tbody>
      {foot ? <tfoot>{foot}</tfoot> : null}
    </table>
  );
}

/** A muted "—" for cells that have nothing to edit. */
export function Muted({ children = '—' }: { children?: ReactNode }) {
  return <span className={classes.muted}>{children}</span>;
}

export interface VirtualRowsProps {
  /** The scroll frame (ScrollFrame's `viewportRef`); nothing is drawn until it is known. */
  frame: HTMLElement | null;
  count: number;
  /** Height of a row in px, as the CSS draws it. */
  rowHeight: number;
  /** Number of columns, for the spacer rows. */
  columns: number;
  /** A stable key per row (the record's id); the row's <tr> carries it as `data-key`. */
  rowKey(index: number): string;
  /** The <tr> of a row; it should carry `data-key` and `aria-rowindex` (see rowAttributes). */
  renderRow(index: number): ReactNode;
  /**
   * Rows drawn beyond each edge of the view. Two by default: every drawn row takes part in the
   * table's layout on each scrolled frame, and with five a long table scrolled at fewer frames a second.
   */
  overscan?: number;
}

/**
 * What the <tr> of a drawn row carries: its key, its place for screen readers (the header is
 * row 1) and its stripe, which follows its place in the whole list rather than among the rows drawn.
 */
export function rowAttributes(index: number, key: string) {
  return { 'data-key': key, 'aria-rowindex': index + 2, 'data-stripe': index % 2 === 1 ? 'tinted' : 'plain' };
}

/**
 * The rows of a long table that are in sight of its scroll frame, between two empty rows that
 * stand for the others, so that the scroll bar and the sticky header behave as with all of
 * them. The row that holds the keyboard focus stays drawn even when scrolled away (what is
 * typed in it is not lost), and so do its two neighbours, so that Tab and Shift+Tab always
 * find the next field before the frame has scrolled to it.
 */
export function VirtualRows({ frame, count, rowHeight, columns, rowKey, renderRow, overscan = 2 }: VirtualRowsProps) {
  const focusedKey = useFocusedRow(frame);
  let focused = -1;
  if (focusedKey !== null) {
    for (let i = 0; i < count; i += 1) {
      if (rowKey(i) === focusedKey) {
        focused = i;
        break;
      }
    }
  }
  const rangeExtractor = useCallback(
    (range: Range) => {
      const drawn = defaultRangeExtractor(range);
      if (focused < 0) return drawn;
      const extra = [focused - 1, focused, focused + 1].filter((i) => i >= 0 && i < range.count && !drawn.includes(i));
      return extra.length === 0 ? drawn : [...drawn, ...extra].sort((a, b) => a - b);
    },
    [focused],
  );
  const virtualizer = useVirtualizer({
    count,
    getScrollElement: () => frame,
    estimateSize: () => rowHeight,
    overscan,
    getItemKey: rowKey,
    rangeExtractor,
  });

  const rows: ReactNode[] = [];
  let end = 0;
  for (const item of virtualizer.getVirtualItems()) {
    if (item.start > end) rows.push(<Spacer key={rows.length === 0 ? 'before' : `gap-${item.index}`} height={item.start - end} columns={columns} />);
    rows.push(<Fragment key={item.key as string}>{renderRow(item.index)}</Fragment>);
    end = item.end;
  }
  const total = virtualizer.getTotalSize();
  if (total > end) rows.push(<Spacer key="after" height={total - end} columns={columns} />);
  return <>{rows}</>;
}

function Spacer({ height, columns }: { height: number; columns: number }) {
  return (
    <tr aria-hidden="true" className={classes.spacer}>
      <td colSpan={columns} style={{ height }} />
    </tr>
  );
}

/** The `data-key` of the row inside `frame` that holds the focus, or null. */
function useFocusedRow(frame: HTMLElement | null): string | null {
  const [key, setKey] = useState<string | null>(null);
  useEffect(() => {
    if (!frame) return;
    const keyOf = (target: EventTarget | null) =>
      target instanceof Element && frame.contains(target) ? (target.closest('tr[data-key]')?.getAttribute('data-key') ?? null) : null;
    const onFocusIn = (event: FocusEvent) => setKey(keyOf(event.target));
    // Focus that leaves for a list drawn outside the frame (a picker's options) comes back.
    const onFocusOut = (event: FocusEvent) => {
      if (event.relatedTarget !== null) setKey(keyOf(event.relatedTarget));
    };
    frame.addEventListener('focusin', onFocusIn);
    frame.addEventListener('focusout', onFocusOut);
    return () => {
      frame.removeEventListener('focusin', onFocusIn);
      frame.removeEventListener('focusout', onFocusOut);
    };
  }, [frame]);
  return key;
}
