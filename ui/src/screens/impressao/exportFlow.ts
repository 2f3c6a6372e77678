// Saving the current sheets as PDF or as a workbook: render, ask where, hand the bytes to the
// host, remember the folder, and tell the user. Collaborators come in one record so that tests
// run the flow against fakes.
import type { SettingsStorage } from '../../frame/recentFiles';
import type { Invoke, SaveFileOptions } from '../../host';
import { bytesToBase64 } from '../../reports/base64';
import { timedAsync } from '../../reports/timing';
import type { PrintOptions, PrintSchool, ReportSheet } from '../../reports/sheetTypes';
import { proposedPath, readExportFolder, rememberExportFolder, withExtension } from './printSettings';

export type ExportFormat = 'pdf' | 'xlsx';

export interface Writers {
  makePdf(school: PrintSchool, sheets: readonly ReportSheet[], options: PrintOptions): Promise<Uint8Array>;
  makeXlsx?(school: PrintSchool, sheets: readonly ReportSheet[], options: PrintOptions): Promise<Uint8Array>;
}

export interface ExportServices {
  writers(): Promise<Writers>;
  saveFileDialog(options: SaveFileOptions): Promise<string | null>;
  invoke: Invoke;
  storage: SettingsStorage | null;
  /** The green notice with the path and an "Abrir" button; closes by itself. */
  notifySaved(title: string, path: string, open: () => void): void;
  notifyFailure(title: string, message: string): void;
}

export const EXPORT_FAILED_TITLE = 'Não foi possível gerar o ficheiro';
export const OPEN_FAILED_TITLE = 'Abrir';

const FORMATS = {
  pdf: { dialogTitle: 'Guardar PDF', filter: { name: 'PDF', extensions: ['pdf'] }, saved: 'PDF guardado' },
  xlsx: { dialogTitle: 'Exportar para Excel', filter: { name: 'Excel', extensions: ['xlsx'] }, saved: 'Excel guardado' },
} as const;

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export interface ExportRequest {
  format: ExportFormat;
  sheets: readonly ReportSheet[];
  fileName: string;
  school: PrintSchool;
  options: PrintOptions;
}

/** Runs one export; resolves with the saved path, or null when cancelled or failed. */
export async function exportSheets(request: ExportRequest, services: ExportServices): Promise<string | null> {
  const { format, sheets, fileName, school, options } = request;
  if (sheets.length === 0) return null;
  const spec = FORMATS[format];
  let path: string;
  try {
    const writers = await timedAsync('modulo', () => services.writers());
    const write = format === 'pdf' ? writers.makePdf : writers.makeXlsx;
    if (!write) throw new Error('A exportação para Excel não está disponível.');
    const bytes = await timedAsync(format, () => write(school, sheets, options));
    const chosen = await services.saveFileDialog({
      title: spec.dialogTitle,
      defaultPath: proposedPath(readExportFolder(services.storage), fileName),
      filters: [{ name: spec.filter.name, extensions: [...spec.filter.extensions] }],
    });
    if (chosen === null) return null;
    path = withExtension(chosen, format);
    await services.invoke('save_export', { path, dataBase64: bytesToBase64(bytes) });
  } catch (error) {
    services.notifyFailure(EXPORT_FAILED_TITLE, messageOf(error));
    return null;
  }
  rememberExportFolder(services.storage, path);
  services.notifySaved(spec.saved, path, () => {
    services.invoke('open_export', { path }).catch((error: unknown) => services.notifyFailure(OPEN_FAILED_TITLE, messageOf(error)));
  });
  return path;
}
