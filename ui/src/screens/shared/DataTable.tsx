// The striped table of the data screens: the header row stays at the top of its ScrollFrame,
// the row under the pointer is highlighted, and in a frame with `stickyFirstColumn` the first
// cell of every row stays at the left.
//
// Props: `columns` (header cells: `label`, optional `tooltip` shown on the header, `width`
// in px, `align`), `label` (the table's accessible name; defaults to none when the frame
// names it), `bordered` (column borders, as the plan grid has), `rowHeight` (a long table
// whose rows VirtualRows draws: see below), `rowCount` (all the rows, for screen readers, when
// only some are drawn), `children` (the <tr> rows).
//
// A long table (`rowHeight` set) is laid out as a grid rather than by the table algorithm: its
// columns take their widths (shared out in proportion when the frame is wider), the header row
// stays at the top as one piece, and each drawn row is placed at its own index, all rows the same
// height. A row that comes into view or leaves it then lays out and paints only itself; with
// rows in the table's flow, every row added or taken away while scrolling moved the others and
// the browser painted the whole view again, frame after frame. The elements keep their table
// roles.
//
//   <DataTable columns={[{ label: 'Código', width: 110 }, { label: 'Nome' }]}>
//     {subjects.map((s) => <tr key={s.id}>…</tr>)}
//   </DataTable>
//
// VirtualRows draws only the rows in sight of the scroll frame (see its comment).
import { Tooltip } from '@mantine/core';
import { defaultRangeExtractor, useVirtualizer, type Range } from '@tanstack/react-virtual';
import { Fragment, useCallback, useEffect, useMemo, useState, type CSSProperties, type ReactNode } from 'react';
import { CellBoxes } from './PlainInput';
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
  /** Height in px of every row of a long table drawn by VirtualRows. */
  rowHeight?: number;
  rowCount?: number;
  /** Rows under the body: the plan grid's totals. */
  foot?: ReactNode;
  children?: ReactNode;
  style?: CSSProperties;
}

export function DataTable({ columns, label, bordered, rowHeight, rowCount, foot, children, style }: DataTableProps) {
  const grid = rowHeight !== undefined;
  const layout = useMemo(
    () => (grid ? ({ '--table-columns': gridColumns(columns), '--row-height': `${rowHeight}px` } as CSSProperties) : undefined),
    [grid, columns, rowHeight],
  );
  return (
    <table
      className={classes.table}
      data-bordered={bordered ? 'true' : undefined}
      data-grid={grid ? 'true' : undefined}
      // Laid out as a grid, the table and its parts state their roles themselves.
      role={grid ? 'table' : undefined}
      aria-label={label}
      aria-rowcount={rowCount === undefined ? undefined : rowCount + 1}
      style={layout && style ? { ...layout, ...style } : (layout ?? style)}
    >
      <thead role={grid ? 'rowgroup' : undefined}>
        <tr role={grid ? 'row' : undefined}>
          {columns.map((column, index) => {
            const text = (
              <span className={column.tooltip ? classes.withTooltip : undefined}>{column.label}</span>
            );
            return (
              <th
                key={column.key ?? (typeof column.label === 'string' ? column.label : index)}
                scope="col"
                role={grid ? 'columnheader' : undefined}
                aria-label={column.name}
                style={grid ? ALIGN[column.align ?? 'left'] : { width: column.width, minWidth: column.width, textAlign: column.align ?? 'left' }}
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
      <tbody role={grid ? 'rowgroup' : undefined}>{children}</tbody>
      {foot ? <tfoot>{foot}</tfoot> : null}
    </table>
  );
}

const ALIGN = {
  left: { textAlign: 'left' },
  center: { textAlign: 'center' },
  right: { textAlign: 'right' },
} as const satisfies Record<string, CSSProperties>;

/**
 * The grid's columns: as a table of fixed layout shares them out, a column with a width takes it
 * and a wider frame is shared among the columns without one or, when all have one, in
 * proportion to their widths.
 */
export function gridColumns(columns: ColumnHead[]): string {
  const free = columns.some((column) => column.width === undefined);
  return columns
    .map((column) => {
      if (column.width === undefined) return 'minmax(0, 1fr)';
      return free ? `${column.width}px` : `minmax(${column.width}px, ${column.width}fr)`;
    })
    .join(' ');
}

/** A muted "—" for cells that have nothing to edit. */
export function Muted({ children = '—' }: { children?: ReactNode }) {
  return <span className={classes.muted}>{children}</span>;
}

export interface VirtualRowsProps {
  /** The scroll frame (ScrollFrame's `viewportRef`); nothing is drawn until it is known. */
  frame: HTMLElement | null;
  count: number;
  /** Height of a row in px: the DataTable's `rowHeight`. */
  rowHeight: number;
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
 * row 1), its stripe, which follows its place in the whole list rather than among the rows
 * drawn, and its place in the grid (moved down by its index times the row height, see DataTable;
 * a position rather than a variable per row, which the browser would compute for every element
 * inside it).
 */
export function rowAttributes(index: number, key: string, rowHeight: number) {
  return {
    'data-key': key,
    role: 'row',
    'aria-rowindex': index + 2,
    'data-stripe': index % 2 === 1 ? 'tinted' : 'plain',
    style: { transform: `translateY(${index * rowHeight}px)` },
  };
}

/**
 * The rows of a long table (a DataTable with `rowHeight`) that are in sight of its scroll
 * frame. The row that holds the keyboard focus stays drawn even when scrolled away (what is
 * typed in it is not lost), and so do its two neighbours, so that Tab and Shift+Tab always
 * find the next field before the frame has scrolled to it. The rows' fields and pickers are
 * plain boxes until focused (CellBoxes, see PlainInput): rows come and go with every scrolled
 * frame, and a row of real inputs costs the browser several times a row of text.
 */
export function VirtualRows({ frame, count, rowHeight, rowKey, renderRow, overscan = 2 }: VirtualRowsProps) {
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

  // The rows are placed by their index (see DataTable); one empty row gives the body the
  // height of them all, so that the scroll bar and the sticky header behave as with all of them.
  return (
    <CellBoxes.Provider value={true}>
      <tr aria-hidden="true" className={classes.sizer} style={{ height: virtualizer.getTotalSize() }} />
      {virtualizer.getVirtualItems().map((item) => (
        <Fragment key={item.key as string}>{renderRow(item.index)}</Fragment>
      ))}
    </CellBoxes.Provider>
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
