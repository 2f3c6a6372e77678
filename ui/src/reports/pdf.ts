// makePdf: the sheets drawn as one PDF with pdfmake and the standard Helvetica fonts.
import pdfMake from 'pdfmake/build/pdfmake';
import helvetica from 'pdfmake/build/standard-fonts/Helvetica';
import { creditLine } from '../product';
import { prepareLogo } from './logo';
import { localDate, pdfDefinition } from './pdfLayout';
import type { PrintOptions, PrintSchool, ReportSheet } from './sheetTypes';

let fontsReady = false;

function useStandardFonts(): void {
  if (fontsReady) return;
  // The font container carries the metrics of the 14 standard fonts; nothing is embedded.
  (pdfMake as unknown as { addFontContainer(c: unknown): void }).addFontContainer(helvetica);
  pdfMake.fonts = {
    Helvetica: { normal: 'Helvetica', bold: 'Helvetica-Bold', italics: 'Helvetica-Oblique', bolditalics: 'Helvetica-BoldOblique' },
  };
  fontsReady = true;
}

export async function makePdf(school: PrintSchool, sheets: readonly ReportSheet[], options: PrintOptions): Promise<Uint8Array> {
  useStandardFonts();
  const logo = await prepareLogo(school.logo);
  const definition = pdfDefinition(sheets, { school, options, logo, date: localDate(new Date()), credit: creditLine() });
  const buffer = await (pdfMake.createPdf(definition) as unknown as { getBuffer(): Promise<Uint8Array> }).getBuffer();
  return new Uint8Array(buffer.buffer, buffer.byteOffset, buffer.byteLength);
}
