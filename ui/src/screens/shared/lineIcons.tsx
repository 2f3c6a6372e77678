// Two line icons of the long tables' rows (a bin, a calendar struck through), drawn as one <svg>
// with a single path: the same strokes as the icon set's, where its icons are an <svg> with a
// <path> per stroke. A table adds a dozen rows to every scrolled frame, and each element of a row
// is work for the browser.
import type { SVGProps } from 'react';

function lineIcon(d: string, className: string) {
  return function LineIcon({ size = 24, stroke = 2, ...props }: { size?: number; stroke?: number } & Omit<SVGProps<SVGSVGElement>, 'stroke'>) {
    return (
      <svg
        xmlns="http://www.w3.org/2000/svg"
        width={size}
        height={size}
        viewBox="0 0 24 24"
        fill="none"
        stroke="currentColor"
        strokeWidth={stroke}
        strokeLinecap="round"
        strokeLinejoin="round"
        className={className}
        aria-hidden="true"
        {...props}
      >
        <path d={d} />
      </svg>
    );
  };
}

export const TrashIcon = lineIcon(
  'M4 7l16 0M10 11l0 6M14 11l0 6M5 7l1 12a2 2 0 0 0 2 2h8a2 2 0 0 0 2 -2l1 -12M9 7v-3a1 1 0 0 1 1 -1h4a1 1 0 0 1 1 1v3',
  'tabler-icon tabler-icon-trash',
);

export const CalendarOffIcon = lineIcon(
  'M9 5h9a2 2 0 0 1 2 2v9m-.184 3.839a2 2 0 0 1 -1.816 1.161h-12a2 2 0 0 1 -2 -2v-12a2 2 0 0 1 1.158 -1.815M16 3v4M8 3v1M4 11h7m4 0h5M3 3l18 18',
  'tabler-icon tabler-icon-calendar-off',
);
