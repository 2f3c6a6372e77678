// makeXlsx: the sheets as one workbook, one worksheet each, with the school header, merged
// double lessons, the subject colours, live totals and a print set-up that prints like the PDF.
import ExcelJS from 'exceljs';
import { creditLine } from '../product';
import { DEFAULT_PRIMARY, lightenColor, parseHexColor, schoolColor } from './colors';
import { prepareLogo } from './logo';
import { signatureEntries, noteColor } from './pdfLayout';
import type { CellEntry, GridSheet, MatrixSheet, PrintOptions, PrintSchool, ReportSheet, TableSheet } from './sheetTypes';

type Worksheet = ExcelJS.Worksheet;
type Cell = ExcelJS.Cell;

const GREY = 'FF666666';
const RULE = { style: 'thin' as const, color: { argb: 'FF9A9A9A' } };
const BOX: Partial<ExcelJS.Borders> = { top: RULE, left: RULE, bottom: RULE, right: RULE };

export function argb(color: string): string {
  return `FF${color.replace('#', '').toUpperCase()}`;
}

function fill(color: string): ExcelJS.Fill {
  return { type: 'pattern', pattern: 'solid', fgColor: { argb: argb(color) } };
}

function arial(extra: Partial<ExcelJS.Font> = {}): Partial<ExcelJS.Font> {
  return { name: 'Arial', ...extra };
}

/** Column letters: 1 → A, 27 → AA. */
export function columnName(n: number): string {
  let name = '';
  for (let k = n; k > 0; k = Math.floor((k - 1) / 26)) name = String.fromCharCode(65 + ((k - 1) % 26)) + name;
  return name;
}

/**
 * The worksheet name: the sheet's own, or with " (k)" when the workbook already has it in any
 * letter case, the name cut so that the whole stays within 31 characters.
 */
export function uniqueSheetName(name: string, taken: Set<string>): string {
  let candidate = name;
  for (let k = 2; taken.has(candidate.toLowerCase()); k++) {
    const suffix = ` (${k})`;
    candidate = [...name].slice(0, 31 - suffix.length).join('') + suffix;
  }
  taken.add(candidate.toLowerCase());
  return candidate;
}

/** The page footer code; an "&" of the texts is doubled so that it prints once. */
export function footerCode(schoolName: string, credit: string): string {
  const escape = (t: string) => t.replaceAll('&', '&&');
  return `&L&8${escape(schoolName)} · ${escape(credit)}&R&8Página &P de &N`;
}

/** Data column width of a grid: ⌊(150 landscape, 100 portrait) / columns⌋, between 13 and 30. */
export function gridColumnWidth(dataColumns: number, orientation: ReportSheet['orientation']): number {
  return Math.max(13, Math.min(30, Math.floor((orientation === 'landscape' ? 150 : 100) / dataColumns)));
}

export function tableColumnWidths(sheet: TableSheet): number[] {
  const total = sheet.columns.reduce((sum, c) => sum + c.width, 0) || 1;
  const f = (sheet.orientation === 'landscape' ? 150 : 100) / total;
  return sheet.columns.map((c) => Math.max(8, Math.floor(c.width * f + 0.5)));
}

/**
 * A table row's height: its usual one, or taller when a text wraps onto more lines than fit
 * (a long list of classes), since spreadsheet programs cut wrapped text at a fixed height.
 * About 1.2 characters of Arial 9 fit in one unit of column width; a line takes 12 points.
 */
export function tableRowHeight(cells: readonly (string | number)[], widths: readonly number[], usual: number): number {
  let lines = 1;
  cells.forEach((value, k) => {
    if (typeof value !== 'string' || widths[k] === undefined) return;
    lines = Math.max(lines, Math.ceil([...value].length / Math.max(1, Math.floor(widths[k] * 1.2))));
  });
  return Math.max(usual, lines * 12 + 4);
}

interface Look {
  school: PrintSchool;
  options: Pick<PrintOptions, 'color' | 'signatures'>;
  primary: string; // #rrggbb
  logo: number | null; // image id in the workbook
}

function mergeRow(ws: Worksheet, row: number, columns: number): Cell {
  if (columns > 1) ws.mergeCells(row, 1, row, columns);
  return ws.getCell(row, 1);
}

function header(ws: Worksheet, sheet: ReportSheet, look: Look, columns: number): void {
  const center: Partial<ExcelJS.Alignment> = { horizontal: 'center', vertical: 'middle' };
  const lines: [string, Partial<ExcelJS.Font>, number][] = [
    [look.school.name.toUpperCase(), arial({ bold: true, size: 12, color: { argb: argb(look.primary) } }), 20],
    [sheet.title, arial({ bold: true, size: 15 }), 24],
    [[sheet.subtitle, `Ano lectivo ${look.school.year}`].filter((t) => t !== '').join(' · '), arial({ size: 9, color: { argb: GREY } }), 16],
  ];
  lines.forEach(([text, font, height], i) => {
    const cell = mergeRow(ws, i + 1, columns);
    cell.value = text;
    cell.font = font;
    cell.alignment = center;
    ws.getRow(i + 1).height = height;
  });
  for (let c = 1; c <= columns; c++) ws.getCell(3, c).border = { bottom: { style: 'medium', color: { argb: argb(look.primary) } } };
  ws.getRow(4).height = 6;
  if (look.logo !== null) {
    // Offsets in EMU (9525 per pixel, 12700 per point): a tenth of column A and of row 1.
    const columnPixels = Math.floor((ws.getColumn(1).width ?? 10) * 7 + 5);
    ws.addImage(look.logo, {
      tl: { nativeCol: 0, nativeColOff: Math.round((columnPixels / 10) * 9525), nativeRow: 0, nativeRowOff: Math.round(2 * 12700) },
      ext: { width: 54, height: 54 },
      editAs: 'oneCell',
    } as unknown as ExcelJS.ImageRange);
  }
}

/** Notes and signature lines after the body, whose last row (an empty one) is `nextRow`. */
function closing(ws: Worksheet, sheet: ReportSheet, look: Look, columns: number, nextRow: number): void {
  let row = nextRow + 1;
  for (const note of sheet.notes) {
    const cell = mergeRow(ws, row, columns);
    cell.value = note;
    cell.font = arial({ size: 8, italic: true, color: { argb: argb(noteColor(note)) } });
    cell.alignment = { wrapText: true, vertical: 'top' };
    ws.getRow(row).height = Math.max(14, Math.ceil([...note].length / (columns * 9)) * 12);
    row++;
  }
  const entries = signatureEntries(look.school, look.options);
  if (entries.length > 0) {
    row += 2;
    const w = Math.max(1, Math.floor(columns / entries.length));
    entries.forEach((entry, i) => {
      const first = 1 + i * w;
      const last = Math.min(columns, i * w + w);
      if (first > columns) return;
      if (last > first) {
        ws.mergeCells(row, first, row, last);
        ws.mergeCells(row + 1, first, row + 1, last);
      }
      const line = ws.getCell(row, first);
      line.value = '_'.repeat(30);
      const text = ws.getCell(row + 1, first);
      text.value = entry;
      for (const cell of [line, text]) {
        cell.font = arial({ size: 9 });
        cell.alignment = { horizontal: 'center', vertical: 'bottom' };
      }
    });
    ws.getRow(row).height = 28;
  }
  ws.headerFooter.oddFooter = footerCode(look.school.name, creditLine());
}

function printSetup(ws: Worksheet, sheet: ReportSheet, repeatRows: string | null): void {
  ws.pageSetup = {
    paperSize: (sheet.paper === 'A3' ? 8 : 9) as unknown as ExcelJS.PageSetup['paperSize'],
    orientation: sheet.orientation,
    fitToPage: true,
    fitToWidth: 1,
    fitToHeight: sheet.kind === 'grid' ? 1 : 0,
    horizontalCentered: true,
    margins: { left: 0.4, right: 0.4, top: 0.45, bottom: 0.5, header: 0.2, footer: 0.25 },
    ...(repeatRows ? { printTitlesRow: repeatRows } : {}),
  } as Partial<ExcelJS.PageSetup>;
}

/** Value and style of a grid or board cell; cont cells are left to the merge or blank. */
function writeCell(cell: Cell, entry: CellEntry, look: Look, matrix: boolean): void {
  cell.alignment = { horizontal: 'center', vertical: 'middle', wrapText: true };
  cell.border = BOX;
  if (entry === null || entry.type === 'cont') return;
  if (entry.type === 'free') {
    cell.value = entry.text;
    cell.font = arial({ italic: true, size: matrix ? 7 : 8, color: { argb: 'FF2B8A3E' } });
    if (look.options.color) cell.fill = fill('#ebfbee');
    return;
  }
  if (entry.list || matrix) {
    cell.value = entry.lines.join('\n');
  } else {
    const [first, ...rest] = entry.lines;
    const runs: ExcelJS.RichText[] = [{ text: first ?? '', font: arial({ bold: true, size: 9 }) }];
    if (rest.length > 0) runs.push({ text: `\n${rest.join('\n')}`, font: arial({ size: 8, color: { argb: 'FF333333' } }) });
    cell.value = { richText: runs };
  }
  if (entry.conflict) {
    cell.fill = fill('#ffe3e3');
    cell.border = { ...BOX, left: { style: 'thick', color: { argb: 'FFE03131' } } };
  } else if (entry.color && parseHexColor(entry.color)) {
    cell.fill = fill(lightenColor(entry.color, 0.8)!);
    cell.border = { ...BOX, left: { style: 'thick', color: { argb: argb(schoolColor(entry.color, '#000000')) } } };
  }
  if (matrix && !entry.conflict) cell.font = arial({ size: 7 });
}

function gridSheet(ws: Worksheet, sheet: GridSheet, look: Look): void {
  const dataColumns = Math.max(1, ...sheet.sections.map((s) => s.columns.length));
  const c = 1 + dataColumns;
  ws.getColumn(1).width = 12;
  for (let k = 2; k <= c; k++) ws.getColumn(k).width = gridColumnWidth(c - 1, sheet.orientation);
  header(ws, sheet, look, c);
  let row = 5;
  let lines = 1;
  for (const s of sheet.sections) for (const r of s.cells) for (const e of r) if (e?.type === 'lesson') lines = Math.max(lines, e.lines.length);
  const headingFill = look.options.color ? lightenColor('#4a2511', 0.88)! : '#eeeeee';

  for (const section of sheet.sections) {
    if (section.title !== '') {
      const cell = mergeRow(ws, row, c);
      cell.value = section.title;
      cell.font = arial({ bold: true, size: 11 });
      row++;
    }
    ['Tempo', ...section.columns].forEach((text, k) => {
      const cell = ws.getCell(row, k + 1);
      cell.value = text;
      cell.font = arial({ bold: true, size: 10 });
      cell.alignment = { horizontal: 'center', vertical: 'middle', wrapText: true };
      cell.border = BOX;
      cell.fill = fill(headingFill);
    });
    ws.getRow(row).height = 20;
    row++;

    // Sheet row of each period, with the break strips in between.
    const periodRow: number[] = [];
    section.rows.forEach((period, p) => {
      periodRow[p] = row;
      ws.getRow(row).height = Math.max(34, lines * 12 + 8);
      const label = ws.getCell(row, 1);
      label.value = {
        richText: [
          { text: period.label, font: arial({ bold: true, size: 10 }) },
          { text: `\n${period.time}`, font: arial({ size: 8, color: { argb: GREY } }) },
        ],
      };
      label.alignment = { horizontal: 'center', vertical: 'middle', wrapText: true };
      label.border = BOX;
      (section.cells[p] ?? []).forEach((entry, k) => writeCell(ws.getCell(row, k + 2), entry, look, false));
      row++;
      if (period.breakAfter !== null) {
        const strip = mergeRow(ws, row, c);
        strip.value = period.breakAfter.toUpperCase();
        strip.font = arial({ size: 7, color: { argb: GREY } });
        strip.alignment = { horizontal: 'center', vertical: 'middle' };
        strip.fill = fill('#f1f3f5');
        strip.border = BOX;
        ws.getRow(row).height = 12;
        row++;
      }
    });
    // A double lesson becomes one merged cell, but never across a break strip.
    section.rows.forEach((_, p) => {
      (section.cells[p] ?? []).forEach((entry, k) => {
        if (entry?.type !== 'lesson' || entry.span <= 1) return;
        let end = p;
        while (end < p + entry.span - 1 && end + 1 < section.rows.length && section.rows[end].breakAfter === null) end++;
        if (end > p) ws.mergeCells(periodRow[p], k + 2, periodRow[end], k + 2);
      });
    });
    row++;
  }
  closing(ws, sheet, look, c, row - 1);
  printSetup(ws, sheet, null);
}

function matrixSheet(ws: Worksheet, sheet: MatrixSheet, look: Look): void {
  const periods = Math.max(1, ...sheet.sections.map((s) => s.days.length * s.periods.length));
  const c = 1 + periods;
  ws.getColumn(1).width = 15;
  for (let k = 2; k <= c; k++) ws.getColumn(k).width = 6.2;
  header(ws, sheet, look, c);
  const dayFill = look.options.color ? lightenColor('#4a2511', 0.85)! : '#e9ecef';
  let row = 5;
  let repeat: string | null = null;
  for (const section of sheet.sections) {
    const n = section.periods.length;
    const title = mergeRow(ws, row, c);
    title.value = section.title;
    title.font = arial({ bold: true, size: 11 });
    row++;
    const h = row;
    ws.mergeCells(h, 1, h + 1, 1);
    const corner = ws.getCell(h, 1);
    corner.value = 'Turma';
    corner.font = arial({ bold: true, size: 9 });
    corner.alignment = { horizontal: 'center', vertical: 'middle' };
    corner.border = BOX;
    section.days.forEach((day, d) => {
      const first = 2 + d * n;
      if (n > 1) ws.mergeCells(h, first, h, first + n - 1);
      const cell = ws.getCell(h, first);
      cell.value = day;
      cell.font = arial({ bold: true, size: 9 });
      cell.alignment = { horizontal: 'center' };
      cell.border = BOX;
      cell.fill = fill(dayFill);
      section.periods.forEach((period, t) => {
        const p = ws.getCell(h + 1, first + t);
        p.value = {
          richText: [
            { text: period, font: arial({ bold: true, size: 8 }) },
            { text: `\n${section.times[t] ?? ''}`, font: arial({ size: 6, color: { argb: GREY } }) },
          ],
        };
        p.alignment = { horizontal: 'center', vertical: 'middle', wrapText: true };
        p.border = BOX;
        p.fill = fill('#f8f9fa');
      });
    });
    ws.getRow(h + 1).height = 24;
    repeat ??= `${h}:${h + 1}`;
    row = h + 2;
    for (const classRow of section.rows) {
      ws.getRow(row).height = 26;
      const label = ws.getCell(row, 1);
      label.value = classRow.label;
      label.font = arial({ bold: true, size: 8 });
      label.alignment = { vertical: 'middle' };
      label.border = BOX;
      classRow.cells.forEach((entry, k) => {
        if (entry?.type === 'cont') return;
        writeCell(ws.getCell(row, k + 2), entry, look, true);
        if (entry?.type === 'lesson' && entry.span > 1) {
          // Only over the continuation cells that follow, never over another lesson.
          let span = 1;
          while (span < entry.span && classRow.cells[k + span]?.type === 'cont') span++;
          if (span > 1) ws.mergeCells(row, k + 2, row, k + 1 + span);
        }
      });
      row++;
    }
    row++;
  }
  closing(ws, sheet, look, c, row - 1);
  printSetup(ws, sheet, repeat);
}

function tableSheet(ws: Worksheet, sheet: TableSheet, look: Look): void {
  const c = Math.max(1, sheet.columns.length);
  tableColumnWidths(sheet).forEach((w, k) => (ws.getColumn(k + 1).width = w));
  header(ws, sheet, look, c);
  sheet.columns.forEach((column, k) => {
    const cell = ws.getCell(5, k + 1);
    cell.value = column.label;
    cell.font = arial({ bold: true, size: 9 });
    cell.alignment = { horizontal: column.align, vertical: 'middle', wrapText: true };
    cell.border = BOX;
    cell.fill = fill('#f1f3f5');
  });
  ws.getRow(5).height = 20;
  const sumLetter = sheet.sumColumn === null ? null : columnName(sheet.sumColumn + 1);
  const widths = tableColumnWidths(sheet);
  sheet.rows.forEach((tableRow, i) => {
    const r = 6 + i;
    ws.getRow(r).height = tableRowHeight(tableRow.cells, widths, sheet.columns.length === 7 ? 30 : 16);
    sheet.columns.forEach((column, k) => {
      const cell = ws.getCell(r, k + 1);
      const value = tableRow.cells[k];
      if (sheet.sumColumn === k && tableRow.sumOf && tableRow.sumOf.length > 0 && sumLetter) {
        cell.value = { formula: `SUM(${tableRow.sumOf.map((p) => `${sumLetter}${6 + p}`).join(',')})`, result: Number(value) || 0 };
      } else if (typeof value === 'number') {
        cell.value = value;
      } else if (value !== undefined && value !== '') {
        cell.value = value;
      }
      cell.font = arial({ size: 9, bold: tableRow.style !== 'normal' });
      cell.alignment = { horizontal: column.align, vertical: 'middle', wrapText: true };
      cell.border = BOX;
      if (tableRow.style === 'total') cell.fill = fill('#e9ecef');
      else if (tableRow.style === 'subtotal') cell.fill = fill('#f8f9fa');
    });
  });
  closing(ws, sheet, look, c, 6 + sheet.rows.length);
  printSetup(ws, sheet, '5:5');
}

export async function makeXlsx(school: PrintSchool, sheets: readonly ReportSheet[], options: PrintOptions): Promise<Uint8Array> {
  const workbook = new ExcelJS.Workbook();
  workbook.creator = 'Quorvel';
  workbook.title = `Horários — ${school.name}`;
  workbook.created = new Date();
  // The header takes the colour only in its exact #rrggbb form, else the default brown.
  const primary = /^#[0-9a-fA-F]{6}$/.test(school.primaryColor) ? school.primaryColor : DEFAULT_PRIMARY;
  const tab = schoolColor(school.primaryColor, DEFAULT_PRIMARY);
  const logoUrl = await prepareLogo(school.logo);
  let logo: number | null = null;
  if (logoUrl) {
    const png = /^data:image\/png/i.test(logoUrl);
    logo = workbook.addImage({ base64: logoUrl.slice(logoUrl.indexOf(',') + 1), extension: png ? 'png' : 'jpeg' });
  }
  const look: Look = { school, options, primary, logo };
  const taken = new Set<string>();
  for (const sheet of sheets) {
    const ws = workbook.addWorksheet(uniqueSheetName(sheet.name, taken), {
      properties: { tabColor: { argb: argb(tab) } },
      views: [{ showGridLines: false }],
    });
    if (sheet.kind === 'grid') gridSheet(ws, sheet, look);
    else if (sheet.kind === 'matrix') matrixSheet(ws, sheet, look);
    else tableSheet(ws, sheet, look);
  }
  const buffer = await workbook.xlsx.writeBuffer();
  return new Uint8Array(buffer as ArrayBuffer);
}
