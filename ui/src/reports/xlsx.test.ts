import ExcelJS from 'exceljs';
import { describe, expect, it } from 'vitest';
import type { GridSheet, MatrixSheet, PrintOptions, PrintSchool, TableSheet } from './sheetTypes';
import { columnName, footerCode, gridColumnWidth, makeXlsx, tableRowHeight, uniqueSheetName } from './xlsx';

const school: PrintSchool = {
  name: 'Escola A & B',
  locality: '',
  year: 2026,
  logo: null,
  primaryColor: 'castanho',
  accentColor: '',
  signatures: ['O Director', ' '],
};
const colour: PrintOptions = { color: true, teacherLabel: 'name', signatures: true, paper: null };
const DAYS = ['Segunda-feira', 'Terça-feira', 'Quarta-feira', 'Quinta-feira', 'Sexta-feira', 'Sábado'];
const rows = (n: number, breakAt: number) =>
  Array.from({ length: n }, (_, k) => ({ label: `${k + 1}.º`, time: '07:00–07:45', breakAfter: k + 1 === breakAt ? 'Intervalo 09:25–09:50' : null }));

function grid(name: string): GridSheet {
  const cells = Array.from({ length: 4 }, () => DAYS.map(() => null as GridSheet['sections'][0]['cells'][0][0]));
  cells[0][0] = { type: 'lesson', lines: ['Português', 'Eva Sousa'], color: '#1971c2', span: 2 };
  cells[1][0] = { type: 'cont', color: '#1971c2', last: true };
  cells[2][1] = { type: 'lesson', lines: ['Matemática'], color: '#2f9e44', span: 2 }; // before the break
  cells[3][1] = { type: 'cont', color: '#2f9e44', last: true };
  cells[0][2] = { type: 'free', text: 'Livre' };
  cells[0][3] = { type: 'lesson', lines: ['Física', 'Química'], color: null, span: 1, conflict: true };
  return { kind: 'grid', name, title: `Horário da turma ${name}`, subtitle: 'Manhã', paper: 'A4', orientation: 'landscape', notes: ['Atenção — falta'], sections: [{ title: '', columns: DAYS, rows: rows(4, 3), cells }] };
}

const distribution: TableSheet = {
  kind: 'table',
  name: 'Distribuição de serviço',
  title: 'Distribuição de serviço docente',
  subtitle: '',
  paper: 'A4',
  orientation: 'portrait',
  notes: [],
  columns: [
    { label: 'Professor(a)', width: 24, align: 'left' },
    { label: 'Código', width: 8, align: 'center' },
    { label: 'Disciplina', width: 22, align: 'left' },
    { label: 'Turmas', width: 36, align: 'left' },
    { label: 'Tempos/sem.', width: 10, align: 'center' },
  ],
  rows: [
    { style: 'normal', cells: ['Ana', 'ANA', 'Matemática', '8A, 8B', 8] },
    { style: 'normal', cells: ['', '', 'Física', '8A', 3] },
    { style: 'normal', cells: ['', '', 'Química', '8B', 2] },
    { style: 'subtotal', cells: ['', '', '', 'Total Ana', 13], sumOf: [0, 1, 2] },
    { style: 'total', cells: ['', '', '', 'Total da escola', 13], sumOf: [3] },
  ],
  sumColumn: 4,
};

const board: MatrixSheet = {
  kind: 'matrix',
  name: 'Quadro geral das turmas',
  title: 'Quadro geral das turmas',
  subtitle: '1 turma(s)',
  paper: 'A3',
  orientation: 'landscape',
  notes: [],
  sections: [
    {
      title: 'Manhã',
      days: ['Segunda-feira'],
      periods: ['1', '2', '3'],
      times: ['07:00', '07:50', '08:40'],
      rows: [{ label: '8A', cells: [{ type: 'lesson', lines: ['POR', 'EVA'], color: '#1971c2', span: 2 }, { type: 'cont', color: '#1971c2', last: true }, null] }],
    },
  ],
};

async function read(bytes: Uint8Array): Promise<ExcelJS.Workbook> {
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.load(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength) as ArrayBuffer);
  return workbook;
}

const merges = (ws: ExcelJS.Worksheet) => (ws.model as unknown as { merges: string[] }).merges;

describe('worksheet names and footers', () => {
  it('adds " (k)" to names that clash in any letter case, within 31 characters', () => {
    const taken = new Set<string>();
    expect(uniqueSheetName('Sala 1', taken)).toBe('Sala 1');
    expect(uniqueSheetName('sala 1', taken)).toBe('sala 1 (2)');
    expect(uniqueSheetName('SALA 1', taken)).toBe('SALA 1 (3)');
    const long = 'Horário da disciplina: Matemát'.padEnd(31, 'x');
    expect(uniqueSheetName(long, taken)).toBe(long);
    expect(uniqueSheetName(long, taken)).toBe(`${long.slice(0, 27)} (2)`);
  });

  it('doubles "&" in the footer code and sizes grid columns', () => {
    expect(footerCode('Escola A & B', 'Quorvel · X')).toBe('&L&8Escola A && B · Quorvel · X&R&8Página &P de &N');
    expect(gridColumnWidth(6, 'landscape')).toBe(25);
    expect(gridColumnWidth(12, 'landscape')).toBe(13);
    expect(gridColumnWidth(2, 'portrait')).toBe(30);
    expect(columnName(1)).toBe('A');
    expect(columnName(28)).toBe('AB');
  });
});

describe('the workbook', () => {
  it('writes one worksheet per sheet with header, merges, styles, sums and print set-up', async () => {
    const workbook = await read(await makeXlsx(school, [grid('Sala 1'), grid('sala 1'), distribution, board], colour));
    expect(workbook.worksheets.map((w) => w.name)).toEqual(['Sala 1', 'sala 1 (2)', 'Distribuição de serviço', 'Quadro geral das turmas']);
    const [ws, , table, matrix] = workbook.worksheets;

    expect(ws.getCell('A1').value).toBe('ESCOLA A & B');
    expect((ws.getCell('A1').font.color as { argb: string }).argb).toBe('FF4A2511'); // an invalid colour: the default
    expect(ws.properties.tabColor).toEqual({ argb: 'FF4A2511' });
    expect(ws.getCell('A3').value).toBe('Manhã · Ano lectivo 2026');
    expect(ws.getColumn(2).width).toBe(25);
    // Rows: 5 heading, 6–8 periods 1–3, 9 break strip, 10 period 4.
    expect(ws.getCell('A5').value).toBe('Tempo');
    expect(ws.getCell('A9').value).toBe('INTERVALO 09:25–09:50');
    expect(merges(ws)).toContain('B6:B7'); // the double lesson
    expect(merges(ws).some((m) => m.startsWith('C8'))).toBe(false); // never across the break
    expect(ws.getCell('C10').value).toBeNull();
    expect(ws.getCell('B6').fill).toMatchObject({ pattern: 'solid', fgColor: { argb: 'FFD1E3F3' } });
    expect(ws.getCell('B6').border.left).toMatchObject({ style: 'thick', color: { argb: 'FF1971C2' } });
    expect(ws.getCell('D6').font).toMatchObject({ italic: true, color: { argb: 'FF2B8A3E' } });
    expect(ws.getCell('E6').fill).toMatchObject({ fgColor: { argb: 'FFFFE3E3' } });
    const rich = ws.getCell('B6').value as ExcelJS.CellRichTextValue;
    expect(rich.richText.map((r) => r.text)).toEqual(['Português', '\nEva Sousa']);
    expect(ws.getCell('A12').value).toBe('Atenção — falta');
    expect((ws.getCell('A12').font.color as { argb: string }).argb).toBe('FFC92A2A');
    expect(ws.getCell('A15').value).toBe('_'.repeat(30));
    expect(ws.getCell('A16').value).toBe('O Director');
    expect(ws.headerFooter.oddFooter).toContain('Escola A && B');
    expect(ws.pageSetup).toMatchObject({ paperSize: 9, orientation: 'landscape', fitToPage: true, fitToWidth: 1, fitToHeight: 1, horizontalCentered: true });

    expect(table.getCell('E9').value).toEqual({ formula: 'SUM(E6,E7,E8)', result: 13 });
    expect(table.getCell('E10').value).toEqual({ formula: 'SUM(E9)', result: 13 });
    expect(table.getCell('E6').value).toBe(8);
    expect(table.getCell('A7').value).toBeNull();
    expect(table.pageSetup.printTitlesRow).toBe('5:5');
    expect(table.getColumn(4).width).toBe(36);
    expect(table.getRow(6).height).toBe(16);

    expect(matrix.pageSetup).toMatchObject({ paperSize: 8, fitToHeight: 0 });
    expect(matrix.pageSetup.printTitlesRow).toBe('6:7');
    expect(merges(matrix)).toContain('B8:C8');
    expect(matrix.getCell('B8').value).toBe('POR\nEVA');
  });

  it('gives a row whose class list wraps the height of its lines', () => {
    expect(tableRowHeight(['Ana', '8.ª A, 8.ª B'], [22, 36], 16)).toBe(16);
    const many = Array.from({ length: 12 }, (_, i) => `9.ª ${String.fromCharCode(65 + i)}`).join(', '); // 82 characters
    expect(tableRowHeight(['Ana', many], [22, 36], 16)).toBe(2 * 12 + 4);
    expect(tableRowHeight([many, 3], [8, 10], 30)).toBe(Math.ceil(82 / 9) * 12 + 4);
  });

  it('keeps red conflicts but drops the free fill in black and white', async () => {
    const workbook = await read(await makeXlsx({ ...school, signatures: [] }, [grid('x')], { ...colour, color: false }));
    const ws = workbook.worksheets[0];
    expect(ws.getCell('D6').fill?.type === 'pattern' && (ws.getCell('D6').fill as ExcelJS.FillPattern).pattern === 'solid').toBe(false);
    expect(ws.getCell('E6').fill).toMatchObject({ fgColor: { argb: 'FFFFE3E3' } });
    expect(ws.getCell('E6').border.left).toMatchObject({ style: 'thick', color: { argb: 'FFE03131' } });
    expect(ws.getCell('A5').fill).toMatchObject({ fgColor: { argb: 'FFEEEEEE' } });
  });

  it('reports a worksheet name the format refuses instead of writing a broken file', async () => {
    await expect(makeXlsx(school, [{ ...distribution, name: "'Folha'" }], colour)).rejects.toThrow();
  });
});
