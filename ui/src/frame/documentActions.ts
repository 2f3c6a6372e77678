// The frame's file commands: save, close, and open from the start screen. They take their
// collaborators as one record so that tests can run them against a fake host.
import type { DocumentStore } from '../core/store';
import { askSavePath, openDocumentFile, saveDocumentFile, type FileHost } from './fileRoutines';
import type { FrameStore } from './frameStore';
import { recentFiles, removeRecentFile } from './recentFiles';

export interface FrameServices {
  store: DocumentStore;
  frame: FrameStore;
  host: FileHost;
  /** A red notification that stays until the user closes it. */
  notifyFailure(title: string, message: string): void;
  /** A yes/no question; resolves true for yes. */
  ask(question: string): Promise<boolean>;
  /** A yes/no question that may also be turned down: 'cancel' leaves everything as it was. */
  askOrCancel(question: string): Promise<'yes' | 'no' | 'cancel'>;
}

export const SAVE_FAILED_TITLE = 'Não foi possível gravar';
export const OPEN_FAILED_TITLE = 'Não foi possível abrir';
export const VALIDATION_FAILED_TITLE = 'Não foi possível verificar os dados';
export const CLOSE_QUESTION = 'Há alterações por gravar. Deseja gravá-las antes de fechar?';
export const REMOVE_RECENT_QUESTION = 'Retirar este ficheiro da lista de recentes?';

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/** Saves the open school, asking for a path the first time; true when it was written. */
export async function saveCurrentDocument(services: FrameServices): Promise<boolean> {
  const { store, frame, host } = services;
  const { state, doc, session } = store.getSnapshot();
  if (!state.open || !doc) return false;
  let path = state.path;
  if (path === null) {
    path = await askSavePath(host, `${doc.school.name} ${doc.school.year}`);
    if (path === null) return false;
  }
  frame.beginSave();
  try {
    const revision = await saveDocumentFile(host, store, path);
    store.markSaved(path, revision, session);
    return true;
  } catch (error) {
    services.notifyFailure(SAVE_FAILED_TITLE, messageOf(error));
    return false;
  } finally {
    frame.endSave();
  }
}

/** Closes the open school after the unsaved-changes question; false when it stays open. */
export async function closeCurrentDocument(services: FrameServices): Promise<boolean> {
  const { store, frame } = services;
  const { state } = store.getSnapshot();
  if (!state.open) return true;
  if (state.dirty && (await services.ask(CLOSE_QUESTION))) {
    if (!(await saveCurrentDocument(services))) return false;
  }
  store.close();
  frame.setPage('escola');
  return true;
}

/**
 * The window is about to close (its close button): true when it may. Unsaved changes get the
 * close question, with a way to stay; a save that fails or whose dialog is cancelled stays too.
 */
export async function windowMayClose(services: FrameServices): Promise<boolean> {
  const { state } = services.store.getSnapshot();
  if (!state.open || !state.dirty) return true;
  const answer = await services.askOrCancel(CLOSE_QUESTION);
  if (answer === 'cancel') return false;
  if (answer === 'yes') return saveCurrentDocument(services);
  return true;
}

/**
 * Opens a school file chosen on the start screen. On failure the message is shown and, when
 * the path came from the recent list, the user may drop it from there.
 */
export async function openSchoolFile(services: FrameServices, path: string): Promise<boolean> {
  const { store, frame, host } = services;
  try {
    await openDocumentFile(host, store, path);
    frame.setPage('escola');
    return true;
  } catch (error) {
    services.notifyFailure(OPEN_FAILED_TITLE, messageOf(error));
    if (recentFiles(host.settings).includes(path) && (await services.ask(REMOVE_RECENT_QUESTION))) {
      removeRecentFile(path, host.settings);
    }
    return false;
  }
}
