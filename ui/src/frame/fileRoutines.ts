// Reading and writing school files through the host, and the dialogs that choose them.
import type { DocumentStore } from '../core/store';
import type { Invoke, OpenFileOptions, SaveFileOptions } from '../host';
import { addRecentFile, type SettingsStorage } from './recentFiles';

export const SCHOOL_FILE_FILTER = { name: 'Escola (Quorvel)', extensions: ['horario'] };
export const SCHOOL_FILE_EXTENSION = '.horario';

/** The host services the file routines use; tests pass fakes. */
export interface FileHost {
  invoke: Invoke;
  openFileDialog(options: OpenFileOptions): Promise<string | null>;
  saveFileDialog(options: SaveFileOptions): Promise<string | null>;
  settings?: SettingsStorage | null;
}

// Characters that no common file system accepts in a name.
const UNSAFE_IN_FILE_NAMES = /[\\/:*?"<>|]/g;

export function suggestedFileName(suggestion: string): string {
  return suggestion.replace(UNSAFE_IN_FILE_NAMES, '_') + SCHOOL_FILE_EXTENSION;
}

export function withSchoolExtension(path: string): string {
  return path.toLowerCase().endsWith(SCHOOL_FILE_EXTENSION) ? path : path + SCHOOL_FILE_EXTENSION;
}

export function askOpenPath(host: FileHost): Promise<string | null> {
  return host.openFileDialog({
    title: 'Abrir escola',
    filters: [SCHOOL_FILE_FILTER],
    multiple: false,
    directory: false,
  });
}

export async function askSavePath(host: FileHost, suggestion: string): Promise<string | null> {
  const chosen = await host.saveFileDialog({
    title: 'Gravar escola',
    filters: [SCHOOL_FILE_FILTER],
    defaultPath: suggestedFileName(suggestion),
  });
  return chosen === null ? null : withSchoolExtension(chosen);
}

/** Loads and opens a school file; throws the host's or the format's message unchanged. */
export async function openDocumentFile(host: FileHost, store: DocumentStore, path: string): Promise<void> {
  const text = await host.invoke('load_document', { path });
  const opened = store.openText(text, path);
  if (!opened.ok) throw new Error(opened.error);
  addRecentFile(path, host.settings);
}

/**
 * Writes the current version to `path` and returns the revision written, which the caller
 * hands to markSaved so that edits made during the save keep the school dirty.
 */
export async function saveDocumentFile(host: FileHost, store: DocumentStore, path: string): Promise<number> {
  const serialised = store.serialise();
  if (!serialised.ok) throw new Error(serialised.error);
  await host.invoke('save_document', { path, content: serialised.value.text });
  addRecentFile(path, host.settings);
  return serialised.value.revision;
}
