import { describe, expect, it } from 'vitest';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { makePdf } from './pdf';
import type { GridSection, GridSheet, PrintOptions, PrintSchool, ReportSheet, TableSheet } from './sheetTypes';

const school: PrintSchool = {
  name: 'Escola Secundária de Chamanculo',
  locality: 'Maputo',
  year: 2026,
  logo: null,
  primaryColor: '#abc',
  accentColor: 'nada',
  signatures: ['O Director Pedagógico', '  '],
};
const options: PrintOptions = { color: true, teacherLabel: 'name', signatures: true, paper: null };
const DAYS = ['Segunda-feira', 'Terça-feira', 'Quarta-feira', 'Quinta-feira', 'Sexta-feira'];

function shift(title: string, periods: number, lines: string[]): GridSection {
  return {
    title,
    columns: DAYS,
    rows: Array.from({ length: periods }, (_, k) => ({
      label: `${k + 1}.º`,
      time: '07:00–07:45',
      breakAfter: k === 2 ? 'Intervalo 09:25–09:50' : null,
    })),
    cells: Array.from({ length: periods }, (_, r) =>
      DAYS.map((_, c) => (r === 0 && c === 0 ? { type: 'lesson' as const, lines, color: '#1971c2', span: 2 } : r === 1 && c === 0 ? { type: 'cont' as const, color: '#1971c2', last: true } : { type: 'lesson' as const, lines, color: null, span: 1 })),
    ),
  };
}

function grid(title: string, sections: GridSection[], notes: string[] = []): GridSheet {
  return { kind: 'grid', name: title, title, subtitle: 'Manhã · Sala: 12', paper: 'A4', orientation: 'landscape', notes, sections };
}

const distribution: TableSheet = {
  kind: 'table',
  name: 'Distribuição de serviço',
  title: 'Distribuição de serviço docente',
  subtitle: '1 professor(es) · 1 turma(s)',
  paper: 'A4',
  orientation: 'portrait',
  notes: [],
  columns: [
    { label: 'Professor(a)', width: 24, align: 'left' },
    { label: 'Tempos/sem.', width: 10, align: 'center' },
  ],
  rows: [
    { style: 'normal', cells: ['Ana Lopes', 12] },
    { style: 'total', cells: ['Total da escola', 12], sumOf: [0] },
  ],
  sumColumn: 1,
};

// Read back with poppler's pdftotext, as a user's viewer would show the text.
async function pagesText(bytes: Uint8Array): Promise<string[]> {
  const file = path.join(mkdtempSync(path.join(tmpdir(), 'quorvel-pdf-')), 'x.pdf');
  writeFileSync(file, bytes);
  const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
  const count = Number(/Pages:\s+(\d+)/.exec(info)?.[1] ?? 0);
  const pages: string[] = [];
  for (let i = 1; i <= count; i++) {
    const text = execFileSync('pdftotext', ['-f', String(i), '-l', String(i), file, '-'], { encoding: 'utf8' });
    pages.push(text.replace(/\s+/g, ' '));
  }
  return pages;
}

function latin1(bytes: Uint8Array): string {
  return new TextDecoder('latin1').decode(bytes);
}

describe('the PDF of a list of sheets', () => {
  it('uses only the standard Helvetica fonts, none embedded', async () => {
    const bytes = await makePdf(school, [grid('Horário da turma 8A', [shift('', 6, ['Matemática', 'Ana Lopes'])])], options);
    const raw = latin1(bytes);
    expect(raw.startsWith('%PDF-')).toBe(true);
    const fonts = [...raw.matchAll(/\/BaseFont\s*\/([A-Za-z-]+)/g)].map((m) => m[1]);
    expect(fonts.length).toBeGreaterThan(0);
    for (const font of fonts) expect(font).toMatch(/^Helvetica(-Bold|-Oblique|-BoldOblique)?$/);
    expect(raw).not.toMatch(/FontFile/);
  });

  it('numbers pages across sheets, puts the header on the first page of each and prints the signature lines', async () => {
    // Two busy shifts of ten periods that do not fit together: the teacher sheet takes two pages.
    const busy = ['8.ª A — Matemática', 'Ciências Naturais', 'Laboratório de Química'];
    const teacher = grid('Horário do(a) professor(a) Ana Lopes', [shift('Manhã', 10, busy), shift('Tarde', 10, busy)], [
      'Atenção — aulas ainda por colocar no horário: 8A — Física: 1 tempo(s).',
    ]);
    const pages = await pagesText(await makePdf(school, [teacher, distribution], options));
    expect(pages).toHaveLength(3);
    expect(pages[0]).toContain('ESCOLA SECUNDÁRIA DE CHAMANCULO');
    expect(pages[0]).toContain('Horário do(a) professor(a) Ana Lopes');
    expect(pages[0]).toContain('Página 1 de 3');
    expect(pages[0]).toContain('INTERVALO 09:25–09:50');
    expect(pages[1]).not.toContain('Horário do(a) professor(a)');
    expect(pages[1]).toContain('Tarde');
    expect(pages[1]).toContain('Página 2 de 3');
    expect(pages[1]).toContain('O Director Pedagógico');
    expect(pages[2]).toContain('Distribuição de serviço docente');
    expect(pages[2]).toContain('Página 3 de 3');
    expect(pages[2]).toContain('Escola Secundária de Chamanculo — Maputo · Gerado em');
    expect(pages[2]).toContain('Total da escola');
  });

  it('draws every kind without failing, also a board and an empty sheet', async () => {
    const board: ReportSheet = {
      kind: 'matrix',
      name: 'Quadro geral',
      title: 'Quadro geral das turmas',
      subtitle: '2 turma(s)',
      paper: 'A3',
      orientation: 'landscape',
      notes: ['Legenda: MAT = Matemática.'],
      sections: [
        {
          title: 'Manhã',
          days: DAYS,
          periods: ['1', '2'],
          times: ['07:00', '07:50'],
          rows: [
            { label: '8A', cells: DAYS.flatMap(() => [{ type: 'lesson' as const, lines: ['MAT', 'ANA'], color: '#1971c2', span: 2 }, { type: 'cont' as const, color: '#1971c2', last: true }]) },
            { label: '8B', cells: DAYS.flatMap(() => [null, { type: 'lesson' as const, lines: ['MAT', 'FIS'], color: null, span: 1, conflict: true }]) },
          ],
        },
      ],
    };
    const empty = grid('Horário da sala: Laboratório', [], ['Nenhuma turma usa esta sala.']);
    const pages = await pagesText(await makePdf({ ...school, signatures: [] }, [board, empty], options));
    expect(pages).toHaveLength(2);
    expect(pages[0]).toContain('Turma');
    expect(pages[0]).toContain('8B');
    expect(pages[1]).toContain('Nenhuma turma usa esta sala.');
    expect(pages[1]).not.toContain('O Director');
  });
});
