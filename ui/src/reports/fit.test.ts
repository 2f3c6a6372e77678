import { describe, expect, it } from 'vitest';
import {
  availableHeight,
  contentWidth,
  estimatedLines,
  fitGrid,
  fitMatrix,
  neededRowHeight,
  notesEstimate,
  pageSize,
  sectionFixedHeight,
  tableMinRowHeight,
} from './fit';
import type { CellEntry, GridSection, GridSheet, MatrixSection } from './sheetTypes';

const DAYS = ['Segunda', 'Terça', 'Quarta', 'Quinta', 'Sexta'];

function section(title: string, periods: number, cell: CellEntry = null, breakAfter = 0): GridSection {
  return {
    title,
    columns: DAYS,
    rows: Array.from({ length: periods }, (_, k) => ({
      label: `${k + 1}.º`,
      time: '07:00–07:45',
      breakAfter: k + 1 === breakAfter ? 'Intervalo 09:25–09:50' : null,
    })),
    cells: Array.from({ length: periods }, () => DAYS.map(() => cell)),
  };
}

const lesson = (...lines: string[]): CellEntry => ({ type: 'lesson', lines, color: null, span: 1 });

function sheet(notes: string[] = [], paper: 'A4' | 'A3' = 'A4'): GridSheet {
  return { kind: 'grid', name: 'x', title: 'x', subtitle: '', paper, orientation: 'landscape', notes, sections: [] };
}

describe('page arithmetic', () => {
  it('gives the paper sizes and the height left for the body', () => {
    expect(pageSize('A4', 'landscape')).toEqual({ width: 841.89, height: 595.28 });
    expect(pageSize('A3', 'portrait')).toEqual({ width: 841.89, height: 1190.55 });
    const width = contentWidth(841.89);
    expect(width).toBeCloseTo(785.2, 5);
    // 595.28 − 56.69 − 16 − 58 − 6 − 18
    expect(availableHeight(sheet(), false)).toBeCloseTo(440.59, 5);
    expect(availableHeight(sheet(), true)).toBeCloseTo(394.59, 5);
    const note = 'a'.repeat(300); // 300 × 3.6 / 785.2 → 2 lines
    expect(notesEstimate([note], width)).toBe(4 + 2 * 9);
    expect(availableHeight(sheet([note]), false)).toBeCloseTo(440.59 - 22, 5);
  });

  it('estimates lines from characters per line and counts accented letters once', () => {
    // (100 − 8) / (0.55 × 8) = 20.9 → 20 characters per line
    expect(estimatedLines(lesson('x'.repeat(20)), 8, 100)).toBe(1);
    expect(estimatedLines(lesson('x'.repeat(21), 'ç'.repeat(20)), 8, 100)).toBe(3);
    expect(estimatedLines({ type: 'free', text: 'Livre' }, 8, 100)).toBe(1);
    expect(estimatedLines({ type: 'cont', color: null, last: true }, 8, 100)).toBe(1);
    expect(estimatedLines(null, 8, 100)).toBe(1);
    expect(neededRowHeight([null], 9, 100)).toBe(18);
    expect(neededRowHeight([lesson('a', 'b', 'c')], 9, 100)).toBeCloseTo(3 * 9 * 1.18 + 5, 5);
  });

  it('adds title, heading and break strips to a section', () => {
    expect(sectionFixedHeight(section('', 6, null, 3))).toBe(20 + 11);
    const wide = { ...section('Manhã', 6), columns: Array.from({ length: 11 }, () => 'S') };
    expect(sectionFixedHeight(wide)).toBe(16 + 30);
  });
});

describe('grid fitting', () => {
  const width = contentWidth(841.89);
  const available = 440.59;

  it('keeps a class week on one page at the largest size, rows stretched to fill it', () => {
    const fit = fitGrid([section('', 6, lesson('Matemática', 'Ana Lopes'), 3)], available, width);
    expect(fit.fontSize).toBe(9.5);
    expect(fit.breakBetweenSections).toBe(false);
    expect(fit.minRowHeight).toBeCloseTo((available - 31) / 6, 5);
  });

  it('puts the second shift on a new page when both fit only alone', () => {
    // Two shifts of 10 periods with three-line cells: 20 rows × ≥ 22 pt plus headings overflow together.
    const busy = lesson('8.ª A — Matemática', 'Ciências Naturais', 'Laboratório de Química');
    const fit = fitGrid([section('Manhã', 10, busy, 3), section('Tarde', 10, busy, 3)], available, width);
    expect(fit.breakBetweenSections).toBe(true);
    expect(fit.fontSize).toBe(9.5);
    expect(fit.minRowHeight).toBeCloseTo((available - 16 - 20 - 11) / 10, 5);
  });

  it('accepts rows that fill the page exactly at the base height', () => {
    // 10 rows of three short lines: at 8 pt each needs 33.3 pt, just below the base, so the
    // section's rows add up to exactly the height available.
    const busy = lesson('8.ª A — Matemática', 'Ciências Naturais', 'Laboratório de Química');
    const tight = 440.59 - 46 - 13;
    const fit = fitGrid([section('Manhã', 10, busy, 3), section('Tarde', 10, busy, 3)], tight, width);
    expect(fit).toEqual({ fontSize: 8, minRowHeight: (tight - 47) / 10, breakBetweenSections: true });
  });

  it('falls back to 6.5 pt and 18 pt rows when even one section cannot fit', () => {
    const crowded = lesson(...Array.from({ length: 12 }, () => 'Turma com um nome comprido'));
    const fit = fitGrid([section('Manhã', 12, crowded)], available, width);
    expect(fit).toEqual({ fontSize: 6.5, minRowHeight: 18, breakBetweenSections: false });
  });
});

describe('board fitting', () => {
  const board = (classes: number, periods: number): MatrixSection => ({
    title: 'Manhã',
    days: DAYS,
    periods: Array.from({ length: periods }, (_, k) => String(k + 1)),
    times: Array.from({ length: periods }, () => '07:00'),
    rows: Array.from({ length: classes }, (_, k) => ({ label: `C${k}`, cells: [] })),
  });
  const a3 = contentWidth(1190.55);

  it('stops the row height at 30 pt for few classes and the text at 4.8 pt for many periods', () => {
    const few = fitMatrix([board(3, 6)], 700, a3);
    expect(few.rowHeight).toBe(30);
    expect(few.sections[0].fontSize).toBe(7.5);
    const many = fitMatrix([board(50, 12), board(50, 12)], 700, a3);
    expect(many.rowHeight).toBe(15);
    expect(many.sections[0].periodWidth).toBeCloseTo((a3 - 74) / 60, 5);
    expect(many.sections[0].fontSize).toBe(Math.max(4.8, Math.min(7.5, many.sections[0].periodWidth / 4.3, 15 / 2.6)));
    expect(fitMatrix([board(100, 12)], 200, a3).sections[0].fontSize).toBe(4.8);
  });

  it('gives hand-written tables taller rows', () => {
    expect(tableMinRowHeight(7)).toBe(30);
    expect(tableMinRowHeight(5)).toBe(14);
  });
});
