// The striped table of the data screens: the header row stays at the top of its ScrollFrame,
// the row under the pointer is highlighted, and in a frame with `stickyFirstColumn` the first
// cell of every row stays at the left.
//
// Props: `columns` (header cells: `label`, optional `tooltip` shown on the header, `width`
// in px, `align`), `label` (the table's accessible name; defaults to none when the frame
// names it), `bordered` (column borders, as the plan grid has), `children` (the <tr> rows).
//
//   <DataTable columns={[{ label: 'Código', width: 110 }, { label: 'Nome' }]}>
//     {subjects.map((s) => <tr key={s.id}>…</tr>)}
//   </DataTable>
import { Tooltip } from '@mantine/core';
import type { CSSProperties, ReactNode } from 'react';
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
  /** Rows under the body: the plan grid's totals. */
  foot?: ReactNode;
  children?: ReactNode;
  style?: CSSProperties;
}

export function DataTable({ columns, label, bordered, foot, children, style }: DataTableProps) {
  return (
    <table className={classes.table} data-bordered={bordered ? 'true' : undefined} aria-label={label} style={style}>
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
