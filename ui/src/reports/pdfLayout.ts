// The PDF of a list of sheets, as a pdfmake document definition: a school header on the first
// page of each sheet, the body by kind, notes, signature lines and a footer with page numbers
// that run across the whole document. Only the standard Helvetica fonts are used.
import type { Content, ContentTable, CustomTableLayout, TableCell, TDocumentDefinitions } from 'pdfmake/interfaces';
import { DEFAULT_ACCENT, DEFAULT_PRIMARY, lightenColor, parseHexColor, schoolColor } from './colors';
import {
  availableHeight,
  BOTTOM_MARGIN,
  CLASS_COLUMN,
  contentWidth,
  fitGrid,
  fitMatrix,
  gridColumnWidth,
  HEADER_GAP,
  MARGIN,
  pageSize,
  tableMinRowHeight,
  TIME_COLUMN,
} from './fit';
import type {
  CellEntry,
  GridSheet,
  MatrixSheet,
  PrintOptions,
  PrintSchool,
  ReportSheet,
  TableSheet,
} from './sheetTypes';

const GREY_TEXT = '#666666';
const RULE = '#9a9a9a';
const BODY_TEXT = '#111111';
const STRIP = '#f1f3f5';
const LIGHT_ROW = '#f8f9fa';

export interface PdfContext {
  school: PrintSchool;
  options: Pick<PrintOptions, 'color' | 'signatures'>;
  /** The prepared logo: a PNG or JPEG data URL, or none. */
  logo: string | null;
  /** The generation date, dd/mm/yyyy. */
  date: string;
  credit: string;
}

export function localDate(now: Date): string {
  const two = (n: number) => String(n).padStart(2, '0');
  return `${two(now.getDate())}/${two(now.getMonth() + 1)}/${now.getFullYear()}`;
}

/** The school's signature entries that print: trimmed, blank ones dropped, none when switched off. */
export function signatureEntries(school: PrintSchool, options: Pick<PrintOptions, 'signatures'>): string[] {
  if (!options.signatures) return [];
  return school.signatures.map((s) => s.trim()).filter((s) => s !== '');
}

export function noteColor(note: string): string {
  return note.startsWith('Atenção') ? '#c92a2a' : GREY_TEXT;
}

/** Fill and left bar of a grid or board cell. */
export function cellColors(cell: CellEntry, color: boolean): { fill: string | null; bar: string | null } {
  if (cell === null) return { fill: null, bar: null };
  if (cell.type === 'free') return { fill: color ? '#ebfbee' : null, bar: null };
  if (cell.type === 'lesson' && cell.conflict) return { fill: '#ffe3e3', bar: '#e03131' };
  // A subject colour that is not a colour is drawn as none.
  if (cell.color && parseHexColor(cell.color)) return { fill: lightenColor(cell.color, 0.8), bar: cell.color };
  return { fill: null, bar: null };
}

function cellText(cell: CellEntry, fontSize: number): Content[] {
  if (cell === null || cell.type === 'cont') return [];
  if (cell.type === 'free') {
    return [{ text: cell.text, fontSize: 0.9 * fontSize, italics: true, color: '#2b8a3e', alignment: 'center' }];
  }
  return cell.lines.map((line, i): Content => {
    const main = i === 0 || cell.list === true;
    return main
      ? { text: line, fontSize, color: BODY_TEXT, bold: !cell.list, alignment: 'center', lineHeight: 1.15 }
      : { text: line, fontSize: 0.88 * fontSize, color: '#333333', alignment: 'center', lineHeight: 1.15 };
  });
}

function header(sheet: ReportSheet, cx: PdfContext, width: number, primary: string, accent: string): Content {
  const logo: Content = cx.logo ? { image: cx.logo, fit: [56, 46], alignment: 'center' } : { text: '' };
  const middle: Content[] = [
    { text: cx.school.name.toUpperCase(), font: 'Helvetica', bold: true, fontSize: 10.5, color: primary, alignment: 'center' },
    { text: sheet.title, bold: true, fontSize: 14, margin: [0, 3, 0, 0], alignment: 'center' },
  ];
  if (sheet.subtitle !== '') {
    middle.push({ text: sheet.subtitle, fontSize: 8, color: GREY_TEXT, margin: [0, 2, 0, 0], alignment: 'center' });
  }
  const band: ContentTable = {
    table: {
      widths: [60, '*', 60],
      heights: [52],
      body: [
        [
          { stack: [logo], verticalAlignment: 'middle' } as TableCell,
          { stack: middle, verticalAlignment: 'middle' } as TableCell,
          {
            stack: [
              { text: 'Ano lectivo', fontSize: 7, color: GREY_TEXT, alignment: 'right' },
              { text: String(cx.school.year), bold: true, fontSize: 11, color: primary, alignment: 'right' },
            ],
            verticalAlignment: 'middle',
          } as TableCell,
        ],
      ],
    },
    layout: { defaultBorder: false, paddingLeft: () => 0, paddingRight: () => 0, paddingTop: () => 0, paddingBottom: () => 0 },
  };
  return {
    stack: [
      band,
      {
        canvas: [
          { type: 'line', x1: 0, y1: 1.25, x2: width, y2: 1.25, lineWidth: 2.5, lineColor: primary },
          { type: 'line', x1: 0, y1: 3.5 + 0.5, x2: width, y2: 3.5 + 0.5, lineWidth: 1, lineColor: accent },
        ],
      },
    ],
    margin: [0, 0, 0, HEADER_GAP],
  };
}

const noPadding: Partial<CustomTableLayout> = {
  paddingLeft: () => 0,
  paddingRight: () => 0,
  paddingTop: () => 0,
  paddingBottom: () => 0,
};

/**
 * pdfmake sizes a column without its padding and rules; the layout gives each column its
 * outer width, so the rules of consecutive tables line up.
 */
export function innerWidths(outer: readonly number[], padding: readonly number[], lines: readonly number[]): number[] {
  return outer.map((w, i) => w - padding[i] - lines[i] - (i === outer.length - 1 ? lines[i + 1] : 0));
}

const BAR = 2.5;

function gridBody(sheet: GridSheet, cx: PdfContext, width: number, available: number): Content[] {
  const fit = fitGrid(sheet.sections, available, width);
  const headingFill = lightenColor(cx.options.color ? '#4a2511' : '#444444', 0.88)!;
  const out: Content[] = [];
  sheet.sections.forEach((section, s) => {
    const columnWidth = gridColumnWidth(width, section.columns.length);
    // Every day column is a narrow bar column for the subject colour and the text column.
    const outer = [TIME_COLUMN, ...section.columns.flatMap(() => [BAR, columnWidth - BAR])];
    const isBar = (i: number) => i > 0 && i % 2 === 1;
    const padding = outer.map((_, i) => (i === 0 || isBar(i) ? 0 : 6));
    // lines[i] stands left of column i (the last one closes the table); none between a bar and its text.
    const lines = [...outer.map((_, i) => (i > 0 && !isBar(i) ? 0 : 0.8)), 0.8];
    const widths = innerWidths(outer, padding, lines);
    const layoutOf = (top: number, bottom: number): CustomTableLayout => ({
      hLineWidth: (i) => (i === 0 ? top : bottom),
      vLineWidth: (i) => lines[i] ?? 0.8,
      hLineColor: () => RULE,
      vLineColor: () => RULE,
      paddingLeft: (i) => padding[i] / 2,
      paddingRight: (i) => padding[i] / 2,
      paddingTop: () => 0,
      paddingBottom: () => 0,
    });

    const first: Content[] = [];
    if (section.title !== '') {
      first.push({ text: section.title, bold: true, fontSize: 10, lineHeight: 1, margin: [0, 0, 0, 4] });
    }
    const headingSize = section.columns.length > 8 ? 7 : 8.5;
    const headingCell = (text: string, size: number, span: number): TableCell =>
      ({ text, bold: true, fontSize: size, alignment: 'center', verticalAlignment: 'middle', fillColor: headingFill, colSpan: span, margin: [0, 2, 0, 2] }) as TableCell;
    first.push({
      table: {
        widths,
        heights: [20],
        body: [[headingCell('Tempo', 8, 1), ...section.columns.flatMap((c) => [headingCell(c, headingSize, 2), {} as TableCell])]],
      },
      layout: layoutOf(0.8, 0.8),
    });
    const startsPage = s > 0 && fit.breakBetweenSections;
    out.push({
      stack: first,
      unbreakable: true,
      margin: [0, s > 0 && !startsPage ? 8 : 0, 0, 0],
      ...(startsPage ? { pageBreak: 'before' as const } : {}),
    });

    section.rows.forEach((row, r) => {
      const cells = section.cells[r] ?? [];
      const body: TableCell[] = [
        {
          stack: [
            { text: row.label, bold: true, fontSize: 8.5, alignment: 'center' },
            { text: row.time, fontSize: 7, color: GREY_TEXT, alignment: 'center' },
          ],
          verticalAlignment: 'middle',
          border: [true, false, true, true],
        } as TableCell,
      ];
      for (const cell of cells) {
        const { fill, bar } = cellColors(cell, cx.options.color);
        // A double lesson reads as one block: no rule under its first period.
        const joined = (cell?.type === 'lesson' && cell.span > 1) || (cell?.type === 'cont' && !cell.last);
        const border = [true, false, true, !joined];
        body.push({ text: '', border, ...(bar ? { fillColor: bar } : fill ? { fillColor: fill } : {}) } as TableCell);
        body.push({
          stack: cellText(cell, fit.fontSize),
          verticalAlignment: 'middle',
          margin: [0, 1.5, 0, 1.5],
          border,
          ...(fill ? { fillColor: fill } : {}),
        } as TableCell);
      }
      const block: Content[] = [
        // The rule under the row counts in its height.
        { table: { widths, heights: [fit.minRowHeight - 0.8], body: [body] }, layout: layoutOf(0, 0.8) },
      ];
      if (row.breakAfter !== null) {
        block.push({
          table: {
            widths: [width - 1.6],
            heights: [11],
            body: [
              [
                {
                  text: row.breakAfter.toUpperCase(),
                  fontSize: 6.5,
                  color: GREY_TEXT,
                  alignment: 'center',
                  characterSpacing: 0.5,
                  verticalAlignment: 'middle',
                  fillColor: STRIP,
                  border: [true, false, true, true],
                } as TableCell,
              ],
            ],
          },
          layout: { hLineWidth: () => 0.8, vLineWidth: () => 0.8, hLineColor: () => RULE, vLineColor: () => RULE, ...noPadding },
        });
      }
      out.push({ stack: block, unbreakable: true });
    });
  });
  return out;
}

function matrixBody(sheet: MatrixSheet, cx: PdfContext, width: number, available: number): Content[] {
  const fit = fitMatrix(sheet.sections, available, width);
  const dayFill = lightenColor(cx.options.color ? '#4a2511' : '#444444', 0.85)!;
  const out: Content[] = [];
  sheet.sections.forEach((section, s) => {
    const n = section.periods.length;
    const { periodWidth: pw, fontSize } = fit.sections[s];
    const columns = section.days.length * n;
    // Line i stands left of column i: 1.4 pt between days and after the class names.
    const vLine = (i: number) => (i === 0 ? 0.8 : (i - 1) % n === 0 || i === columns + 1 ? 1.4 : 0.5);
    const outer = [CLASS_COLUMN, ...Array.from({ length: columns }, () => pw)];
    const padding = outer.map((_, i) => (i === 0 ? 6 : 2));
    const widths = innerWidths(outer, padding, Array.from({ length: columns + 2 }, (_, i) => vLine(i)));
    const cellPadding = {
      paddingLeft: (i: number) => padding[i] / 2,
      paddingRight: (i: number) => padding[i] / 2,
      paddingTop: () => 0.5,
      paddingBottom: () => 0.5,
    };

    const dayRow: TableCell[] = [
      { text: 'Turma', bold: true, fontSize: 8, alignment: 'center', verticalAlignment: 'middle', rowSpan: 2, fillColor: STRIP } as TableCell,
    ];
    const periodRow: TableCell[] = [{} as TableCell];
    section.days.forEach((day) => {
      dayRow.push({ text: day, bold: true, fontSize: 7.5, alignment: 'center', verticalAlignment: 'middle', colSpan: n, fillColor: dayFill } as TableCell);
      for (let k = 1; k < n; k++) dayRow.push({} as TableCell);
      section.periods.forEach((period, k) => {
        periodRow.push({
          stack: [
            { text: period, bold: true, fontSize: 6.5, alignment: 'center' },
            { text: section.times[k] ?? '', fontSize: 4.6, color: GREY_TEXT, alignment: 'center' },
          ],
          verticalAlignment: 'middle',
          fillColor: LIGHT_ROW,
        } as TableCell);
      });
    });
    out.push({
      stack: [
        { text: section.title, bold: true, fontSize: 10, lineHeight: 1, margin: [0, 0, 0, 4] },
        {
          table: { widths, heights: [13, 15], body: [dayRow, periodRow] },
          layout: {
            hLineWidth: (i) => (i === 1 ? 0.5 : 0.8),
            vLineWidth: vLine,
            hLineColor: () => RULE,
            vLineColor: () => RULE,
            ...cellPadding,
          },
        },
      ],
      unbreakable: true,
      margin: [0, s > 0 ? 8 : 0, 0, 0],
    });

    const body: TableCell[][] = section.rows.map((row, r) => {
      const cells: TableCell[] = [
        {
          text: row.label,
          bold: true,
          fontSize: 7,
          verticalAlignment: 'middle',
          ...(r % 2 === 1 ? { fillColor: LIGHT_ROW } : {}),
        } as TableCell,
      ];
      for (let c = 0; c < columns; ) {
        const cell = row.cells[c] ?? null;
        let span = 1;
        if (cell?.type === 'lesson') {
          // Span only over the continuation cells that follow, never over another lesson.
          while (span < cell.span && c + span < columns && row.cells[c + span]?.type === 'cont') span++;
        }
        const { fill } = cellColors(cell, cx.options.color);
        cells.push({
          stack: cellText(cell, fontSize),
          verticalAlignment: 'middle',
          ...(span > 1 ? { colSpan: span } : {}),
          ...(fill ? { fillColor: fill } : {}),
        } as TableCell);
        for (let k = 1; k < span; k++) cells.push({} as TableCell);
        c += span;
      }
      return cells;
    });
    if (body.length > 0) {
      out.push({
        table: { widths, heights: fit.rowHeight - 0.5, body, dontBreakRows: true },
        layout: {
          hLineWidth: (i) => (i === 0 ? 0 : 0.5),
          vLineWidth: vLine,
          hLineColor: () => RULE,
          vLineColor: () => RULE,
          ...cellPadding,
        },
      });
    }
  });
  return out;
}

function tableBody(sheet: TableSheet, width: number): Content[] {
  const total = sheet.columns.reduce((sum, c) => sum + c.width, 0) || 1;
  const widths = innerWidths(
    sheet.columns.map((c) => (width * c.width) / total),
    sheet.columns.map(() => 6),
    [...sheet.columns.map(() => 0.8), 0.8],
  );
  const heading: TableCell[] = sheet.columns.map(
    (c) => ({ text: c.label, bold: true, fontSize: 8, alignment: c.align, fillColor: STRIP, margin: [0, 2, 0, 2] }) as TableCell,
  );
  const rows: TableCell[][] = sheet.rows.map((row) =>
    sheet.columns.map((c, i) => {
      const value = row.cells[i];
      return {
        text: value === undefined ? '' : String(value),
        fontSize: 8,
        bold: row.style !== 'normal',
        alignment: c.align,
        verticalAlignment: 'middle',
        ...(row.style === 'total' ? { fillColor: '#e9ecef' } : row.style === 'subtotal' ? { fillColor: LIGHT_ROW } : {}),
      } as TableCell;
    }),
  );
  const minimum = tableMinRowHeight(sheet.columns.length);
  return [
    {
      table: {
        widths,
        headerRows: 1,
        dontBreakRows: true,
        heights: (r: number) => (r === 0 ? 'auto' : minimum) as number,
        body: [heading, ...rows],
      },
      layout: {
        // Line i lies under row i − 1 (row 0 is the heading).
        hLineWidth: (i) => (i <= 1 ? 0.8 : sheet.rows[i - 2]?.style === 'subtotal' ? 1.2 : 0.5),
        vLineWidth: () => 0.8,
        hLineColor: () => RULE,
        vLineColor: () => RULE,
        paddingLeft: () => 3,
        paddingRight: () => 3,
        paddingTop: () => 2,
        paddingBottom: () => 2,
      },
    },
  ];
}

function signatureBlock(entries: string[], width: number): Content {
  const box = Math.min(170, width / entries.length);
  const rule = Math.min(160, box);
  // Equal space around each entry: half a gap on either side of every box.
  const half = (width - box * entries.length) / entries.length / 2;
  const spacer = (): Content => ({ width: half, text: '' }) as Content;
  return {
    columns: entries.flatMap((entry): Content[] => [
      spacer(),
      {
        width: box,
        stack: [
          { canvas: [{ type: 'line', x1: (box - rule) / 2, y1: 0, x2: (box + rule) / 2, y2: 0, lineWidth: 0.7, lineColor: '#333333' }], margin: [0, 22, 0, 3] },
          { text: entry, fontSize: 8, alignment: 'center' },
        ],
      } as Content,
      spacer(),
    ]),
    columnGap: 0,
    unbreakable: true,
    margin: [0, 10, 0, 0],
  } as Content;
}

function sheetContent(sheet: ReportSheet, index: number, cx: PdfContext, primary: string, accent: string): Content[] {
  const page = pageSize(sheet.paper, sheet.orientation);
  const width = contentWidth(page.width);
  const signatures = signatureEntries(cx.school, cx.options);
  const available = availableHeight(sheet, signatures.length > 0);
  const body =
    sheet.kind === 'grid'
      ? gridBody(sheet, cx, width, available)
      : sheet.kind === 'matrix'
        ? matrixBody(sheet, cx, width, available)
        : tableBody(sheet, width);
  const opening: Content = {
    stack: [header(sheet, cx, width, primary, accent)],
    ...(index > 0 ? { pageBreak: 'before' as const, pageOrientation: sheet.orientation } : {}),
  };
  const notes: Content[] = sheet.notes.map((note) => ({ text: note, fontSize: 7, color: noteColor(note), margin: [0, 4, 0, 0] }));
  return [opening, ...body, ...notes, ...(signatures.length > 0 ? [signatureBlock(signatures, width)] : [])];
}

export function footerLeft(school: PrintSchool, date: string, credit: string): string {
  let text = school.name;
  if (school.locality !== '') text += ` — ${school.locality}`;
  return `${text} · Gerado em ${date} · ${credit}`;
}

/**
 * The whole document. pdfmake changes only the orientation between pages, so the paper of the
 * first sheet serves every page; the sheets of one print always share their paper.
 */
export function pdfDefinition(sheets: readonly ReportSheet[], cx: PdfContext): TDocumentDefinitions {
  const primary = schoolColor(cx.school.primaryColor, DEFAULT_PRIMARY);
  const accent = schoolColor(cx.school.accentColor, DEFAULT_ACCENT);
  const first = sheets[0];
  const left = footerLeft(cx.school, cx.date, cx.credit);
  return {
    info: {
      title: sheets.length === 1 ? first.title : `Horários — ${cx.school.name}`,
      author: cx.school.name,
      creator: 'Quorvel',
      producer: 'Quorvel',
    },
    language: 'pt',
    pageSize: first ? first.paper : 'A4',
    pageOrientation: first ? first.orientation : 'landscape',
    pageMargins: [MARGIN, MARGIN, MARGIN, BOTTOM_MARGIN],
    defaultStyle: { font: 'Helvetica', fontSize: 8, color: BODY_TEXT },
    footer: (currentPage: number, pageCount: number) => ({
      columns: [
        { text: left, width: '*' },
        { text: `Página ${currentPage} de ${pageCount}`, width: 'auto', alignment: 'right', margin: [8, 0, 0, 0] },
      ],
      fontSize: 6.5,
      color: GREY_TEXT,
      // The line's bottom edge sits 24.35 pt above the page's bottom.
      margin: [MARGIN, BOTTOM_MARGIN - 24.35 - 7.5, MARGIN, 0],
    }),
    content: sheets.flatMap((sheet, i) => sheetContent(sheet, i, cx, primary, accent)),
  } as TDocumentDefinitions;
}
