// The page arithmetic of the PDF: page sizes, the height a body may use, and the text size and
// row heights that let a week grid or the general board fit. Everything works on estimates
// made from text lengths before layout, so a sheet is laid out once and nothing is measured.
import type { CellEntry, GridSection, MatrixSection, ReportSheet } from './sheetTypes';

export const MARGIN = 28.35;
export const BOTTOM_MARGIN = 44.35;
const BOTH_MARGINS = 56.69;
const FOOTER_RESERVE = 16;
export const HEADER_HEIGHT = 58;
export const HEADER_GAP = 6;
export const SIGNATURE_RESERVE = 46;
const SAFETY_RESERVE = 18;
export const TIME_COLUMN = 62;
export const CLASS_COLUMN = 74;

const PAPER = { A4: { width: 595.28, height: 841.89 }, A3: { width: 841.89, height: 1190.55 } } as const;

export function pageSize(paper: 'A4' | 'A3', orientation: 'landscape' | 'portrait'): { width: number; height: number } {
  const { width, height } = PAPER[paper];
  return orientation === 'landscape' ? { width: height, height: width } : { width, height };
}

export function contentWidth(pageWidth: number): number {
  return pageWidth - BOTH_MARGINS;
}

/** Characters, not UTF-16 units: "ç" counts once. */
export function textLength(text: string): number {
  return [...text].length;
}

export function notesEstimate(notes: readonly string[], width: number): number {
  return notes.reduce((sum, note) => sum + 4 + Math.ceil((textLength(note) * 3.6) / width) * 9, 0);
}

/** Height left for a grid or board under the header, above the notes and signatures. */
export function availableHeight(sheet: ReportSheet, withSignatures: boolean): number {
  const page = pageSize(sheet.paper, sheet.orientation);
  return (
    page.height -
    BOTH_MARGINS -
    FOOTER_RESERVE -
    HEADER_HEIGHT -
    HEADER_GAP -
    (withSignatures ? SIGNATURE_RESERVE : 0) -
    notesEstimate(sheet.notes, contentWidth(page.width)) -
    SAFETY_RESERVE
  );
}

export function gridColumnWidth(width: number, columns: number): number {
  return (width - TIME_COLUMN) / Math.max(1, columns);
}

export function sectionFixedHeight(section: GridSection): number {
  const breaks = section.rows.filter((r) => r.breakAfter !== null).length;
  return (section.title !== '' ? 16 : 0) + (section.columns.length > 10 ? 30 : 20) + 11 * breaks;
}

export function estimatedLines(cell: CellEntry, fontSize: number, columnWidth: number): number {
  if (cell === null || cell.type === 'cont') return 1;
  const perLine = Math.max(1, Math.floor((columnWidth - 8) / (0.55 * fontSize)));
  const texts = cell.type === 'free' ? [cell.text] : cell.lines;
  return texts.reduce((sum, text) => sum + Math.max(1, Math.ceil(textLength(text) / perLine)), 0);
}

export function neededRowHeight(cells: readonly CellEntry[], fontSize: number, columnWidth: number): number {
  let tallest = 0;
  for (const cell of cells) tallest = Math.max(tallest, estimatedLines(cell, fontSize, columnWidth) * fontSize * 1.18 + 5);
  return Math.max(18, tallest);
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

/** Whether the sections fit together at this size, and the base row height that goes with it. */
export function groupFits(
  sections: readonly GridSection[],
  fontSize: number,
  available: number,
  width: number,
): { fits: boolean; base: number } {
  const fixed = sections.reduce((sum, s) => sum + sectionFixedHeight(s), 0) + 8 * (sections.length - 1);
  const rows = sections.reduce((sum, s) => sum + s.rows.length, 0);
  const base = clamp((available - fixed) / Math.max(1, rows), 18, 70);
  let total = fixed;
  for (const section of sections) {
    const columnWidth = gridColumnWidth(width, section.columns.length);
    for (const cells of section.cells) total += Math.max(base, neededRowHeight(cells, fontSize, columnWidth));
  }
  // Rows at the base height fill the page exactly; rounding must not turn that into a miss.
  return { fits: total <= available + 1e-6, base };
}

export interface GridFit {
  fontSize: number;
  minRowHeight: number;
  /** Every section but the first starts a new page. */
  breakBetweenSections: boolean;
}

const GRID_SIZES = [9.5, 9, 8.5, 8, 7.5, 7, 6.5];

export function fitGrid(sections: readonly GridSection[], available: number, width: number): GridFit {
  for (const fontSize of GRID_SIZES) {
    const together = groupFits(sections, fontSize, available, width);
    if (together.fits) return { fontSize, minRowHeight: together.base, breakBetweenSections: false };
  }
  if (sections.length > 1) {
    for (const fontSize of GRID_SIZES) {
      const alone = sections.map((s) => groupFits([s], fontSize, available, width));
      if (alone.every((a) => a.fits)) {
        return { fontSize, minRowHeight: Math.min(...alone.map((a) => a.base)), breakBetweenSections: true };
      }
    }
  }
  return { fontSize: 6.5, minRowHeight: 18, breakBetweenSections: sections.length > 1 };
}

export interface MatrixFit {
  rowHeight: number;
  sections: { periodWidth: number; fontSize: number }[];
}

export function fitMatrix(sections: readonly MatrixSection[], available: number, width: number): MatrixFit {
  const count = sections.length;
  const rows = sections.reduce((sum, s) => sum + s.rows.length, 0);
  const rowHeight = clamp((available - (44 * count + 8 * (count - 1))) / Math.max(1, rows), 15, 30);
  return {
    rowHeight,
    sections: sections.map((s) => {
      const periodWidth = (width - CLASS_COLUMN) / Math.max(1, s.days.length * s.periods.length);
      return { periodWidth, fontSize: Math.max(4.8, Math.min(7.5, periodWidth / 4.3, rowHeight / 2.6)) };
    }),
  };
}

/** Seven columns is the substitution form, whose rows are written in by hand. */
export function tableMinRowHeight(columns: number): number {
  return columns === 7 ? 30 : 14;
}
