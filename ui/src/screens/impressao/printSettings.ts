// What the print page remembers between sessions: the look of the sheets and the folder of
// the last export. Both live in the web view's local storage; a broken entry falls back to the
// defaults field by field, and a failing write only costs the memory.
import type { SettingsStorage } from '../../frame/recentFiles';
import type { PrintOptions } from '../../reports/sheetTypes';

export const PRINT_OPTIONS_KEY = 'quorvel.opcoesImpressao';
export const EXPORT_FOLDER_KEY = 'quorvel.pastaExportacao';

export const DEFAULT_PRINT_OPTIONS: PrintOptions = Object.freeze({
  color: true,
  teacherLabel: 'name',
  signatures: true,
  paper: null,
});

export function defaultStorage(): SettingsStorage | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage;
  } catch {
    return null;
  }
}

export function readPrintOptions(storage: SettingsStorage | null): PrintOptions {
  let stored: unknown = {};
  try {
    const raw = storage?.getItem(PRINT_OPTIONS_KEY);
    if (raw != null) stored = JSON.parse(raw);
  } catch {
    stored = null;
  }
  if (typeof stored !== 'object' || stored === null || Array.isArray(stored)) return { ...DEFAULT_PRINT_OPTIONS };
  const o = stored as Record<string, unknown>;
  return {
    color: typeof o.color === 'boolean' ? o.color : DEFAULT_PRINT_OPTIONS.color,
    teacherLabel: o.teacherLabel === 'code' || o.teacherLabel === 'none' ? o.teacherLabel : 'name',
    signatures: typeof o.signatures === 'boolean' ? o.signatures : DEFAULT_PRINT_OPTIONS.signatures,
    paper: o.paper === 'A4' || o.paper === 'A3' ? o.paper : null,
  };
}

export function writePrintOptions(storage: SettingsStorage | null, options: PrintOptions): void {
  try {
    storage?.setItem(
      PRINT_OPTIONS_KEY,
      JSON.stringify({ color: options.color, teacherLabel: options.teacherLabel, signatures: options.signatures, paper: options.paper }),
    );
  } catch {
    // Not remembered this time; the print itself is unaffected.
  }
}

export function readExportFolder(storage: SettingsStorage | null): string | null {
  try {
    const folder = storage?.getItem(EXPORT_FOLDER_KEY);
    return typeof folder === 'string' && folder !== '' ? folder : null;
  } catch {
    return null;
  }
}

/** The folder of a saved path, remembered unless its only separator is the first character. */
export function rememberExportFolder(storage: SettingsStorage | null, path: string): void {
  const cut = Math.max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  if (cut <= 0) return;
  try {
    storage?.setItem(EXPORT_FOLDER_KEY, path.slice(0, cut));
  } catch {
    // Next time the dialog simply starts without a folder.
  }
}

/** The path the save dialog proposes: the remembered folder and the file name. */
export function proposedPath(folder: string | null, fileName: string): string {
  if (folder === null) return fileName;
  const separator = folder.includes('\\') ? '\\' : '/';
  return folder + separator + fileName;
}

/** The chosen path with the export's extension, unless it already ends so (in any case). */
export function withExtension(path: string, extension: 'pdf' | 'xlsx'): string {
  return path.toLowerCase().endsWith(`.${extension}`) ? path : `${path}.${extension}`;
}
