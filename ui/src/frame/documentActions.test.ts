import { describe, expect, it } from 'vitest';
import { frameServices, memorySettings, schoolDocument, scriptedHost } from '../test/fixtures';
import {
  CLOSE_QUESTION,
  closeCurrentDocument,
  openSchoolFile,
  REMOVE_RECENT_QUESTION,
  saveCurrentDocument,
  windowMayClose,
} from './documentActions';
import { recentFiles, RECENT_FILES_KEY } from './recentFiles';

const schoolText = (name = 'Escola 1/2', year = 2025) => JSON.stringify(schoolDocument(name, year));
const saved = async () => null;

describe('saveCurrentDocument', () => {
  it('answers no when no school is open', async () => {
    const { host, requests, dialogs } = scriptedHost({});
    const { services } = frameServices(host);
    expect(await saveCurrentDocument(services)).toBe(false);
    expect(requests).toEqual([]);
    expect(dialogs).toEqual([]);
  });

  it('asks for a path for a new school, suggesting its name and year, then saves and marks it clean', async () => {
    const { host, requests, dialogs } = scriptedHost({ savePath: '/escolas/meia', commands: { save_document: saved } });
    const { services, store } = frameServices(host);
    store.openText(schoolText(), null);
    expect(store.getSnapshot().state.dirty).toBe(true);

    expect(await saveCurrentDocument(services)).toBe(true);
    expect(dialogs[0]!.options).toMatchObject({ defaultPath: 'Escola 1_2 2025.horario' });
    expect(requests.map((r) => (r.args as { path: string }).path)).toEqual(['/escolas/meia.horario']);
    expect(store.getSnapshot().state).toMatchObject({ path: '/escolas/meia.horario', dirty: false });
  });

  it('saves a school with a path without asking', async () => {
    const { host, dialogs } = scriptedHost({ commands: { save_document: saved } });
    const { services, store } = frameServices(host);
    store.openText(schoolText(), '/e.horario');
    store.apply({ type: 'school.set', field: 'locality', value: 'Beira' });
    expect(await saveCurrentDocument(services)).toBe(true);
    expect(dialogs).toEqual([]);
    expect(store.getSnapshot().state.dirty).toBe(false);
  });

  it('keeps a new school open and unsaved when the dialog is cancelled', async () => {
    const { host, requests } = scriptedHost({ savePath: null });
    const { services, store, frame } = frameServices(host);
    store.openText(schoolText(), null);
    expect(await saveCurrentDocument(services)).toBe(false);
    expect(requests).toEqual([]);
    expect(store.getSnapshot().state).toMatchObject({ open: true, dirty: true, path: null });
    expect(frame.getSnapshot().saving).toBe(false);
  });

  it('shows a save failure in a notification and keeps the school dirty', async () => {
    const failure = 'Não foi possível gravar em /e.horario: Permission denied (os error 13)';
    const { host } = scriptedHost({ commands: { save_document: () => Promise.reject(new Error(failure)) } });
    const { services, store, frame, failures } = frameServices(host);
    store.openText(schoolText(), '/e.horario');
    store.apply({ type: 'school.set', field: 'name', value: 'Outra' });
    expect(await saveCurrentDocument(services)).toBe(false);
    expect(failures).toEqual([{ title: 'Não foi possível gravar', message: failure }]);
    expect(store.getSnapshot().state).toMatchObject({ open: true, dirty: true });
    expect(frame.getSnapshot().saving).toBe(false);
  });

  it('shows the busy mark while the host writes', async () => {
    let finish!: () => void;
    const { host } = scriptedHost({
      commands: { save_document: () => new Promise<null>((resolve) => (finish = () => resolve(null))) },
    });
    const { services, store, frame } = frameServices(host);
    store.openText(schoolText(), '/e.horario');
    const saving = saveCurrentDocument(services);
    await Promise.resolve();
    expect(frame.getSnapshot().saving).toBe(true);
    finish();
    expect(await saving).toBe(true);
    expect(frame.getSnapshot().saving).toBe(false);
  });

  it('keeps the school dirty when it changed while the save was in flight', async () => {
    let finish!: () => void;
    const { host } = scriptedHost({
      commands: { save_document: () => new Promise<null>((resolve) => (finish = () => resolve(null))) },
    });
    const { services, store } = frameServices(host);
    store.openText(schoolText(), '/e.horario');
    store.apply({ type: 'school.set', field: 'name', value: 'Antes' });
    const saving = saveCurrentDocument(services);
    await Promise.resolve();
    store.apply({ type: 'school.set', field: 'name', value: 'Durante' });
    finish();
    expect(await saving).toBe(true);
    expect(store.getSnapshot().state.dirty).toBe(true);
  });

  it('does not mark another school as saved when the first was replaced meanwhile', async () => {
    let finish!: () => void;
    const { host } = scriptedHost({
      commands: { save_document: () => new Promise<null>((resolve) => (finish = () => resolve(null))) },
    });
    const { services, store } = frameServices(host);
    store.openText(schoolText('A'), '/a.horario');
    const saving = saveCurrentDocument(services);
    await Promise.resolve();
    store.close();
    store.openText(schoolText('B'), null);
    finish();
    await saving;
    expect(store.getSnapshot().state).toMatchObject({ path: null, dirty: true });
  });
});

describe('closeCurrentDocument', () => {
  it('closes a clean school without asking and returns to the first page', async () => {
    const { host } = scriptedHost({});
    const { services, store, frame, questions } = frameServices(host);
    store.openText(schoolText(), '/e.horario');
    frame.setPage('turmas');
    expect(await closeCurrentDocument(services)).toBe(true);
    expect(questions).toEqual([]);
    expect(store.getSnapshot().state.open).toBe(false);
    expect(store.getSnapshot().doc).toBeNull();
    expect(frame.getSnapshot().page).toBe('escola');
  });

  it('closes a dirty school without saving when the answer is no', async () => {
    const { host, requests } = scriptedHost({});
    const { services, store, questions } = frameServices(host, [false]);
    store.openText(schoolText(), null);
    expect(await closeCurrentDocument(services)).toBe(true);
    expect(questions).toEqual([CLOSE_QUESTION]);
    expect(requests).toEqual([]);
    expect(store.getSnapshot().state.open).toBe(false);
  });

  it('keeps the school open when the answer is yes and the save dialog is cancelled', async () => {
    const { host } = scriptedHost({ savePath: null });
    const { services, store, frame } = frameServices(host, [true]);
    store.openText(schoolText(), null);
    frame.setPage('plano');
    expect(await closeCurrentDocument(services)).toBe(false);
    expect(store.getSnapshot().state).toMatchObject({ open: true, dirty: true });
    expect(frame.getSnapshot().page).toBe('plano');
  });

  it('keeps the school open when the answer is yes and the save fails', async () => {
    const { host } = scriptedHost({ commands: { save_document: () => Promise.reject('Erro ao gravar no disco: E/S') } });
    const { services, store, failures } = frameServices(host, [true]);
    store.openText(schoolText(), '/e.horario');
    store.apply({ type: 'school.set', field: 'name', value: 'X' });
    expect(await closeCurrentDocument(services)).toBe(false);
    expect(failures.map((f) => f.title)).toEqual(['Não foi possível gravar']);
    expect(store.getSnapshot().state.open).toBe(true);
  });

  it('saves and then closes when the answer is yes', async () => {
    const { host, requests } = scriptedHost({ commands: { save_document: saved } });
    const { services, store } = frameServices(host, [true]);
    store.openText(schoolText(), '/e.horario');
    store.apply({ type: 'school.set', field: 'name', value: 'X' });
    expect(await closeCurrentDocument(services)).toBe(true);
    expect(requests.map((r) => r.command)).toEqual(['save_document']);
    expect(store.getSnapshot().state.open).toBe(false);
  });
});

describe('windowMayClose', () => {
  // The window's close button: unsaved work is asked about, and "Cancelar" keeps all of it.
  const cases: {
    name: string;
    path: string | null;
    edited: boolean;
    answer?: 'yes' | 'no' | 'cancel';
    savePath?: string | null;
    saves: string[];
    closes: boolean;
  }[] = [
    { name: 'a clean school closes without a question', path: '/e.horario', edited: false, saves: [], closes: true },
    { name: 'cancel keeps the school open and unsaved', path: '/e.horario', edited: true, answer: 'cancel', saves: [], closes: false },
    { name: 'no closes without saving', path: '/e.horario', edited: true, answer: 'no', saves: [], closes: true },
    { name: 'yes saves first, then closes', path: '/e.horario', edited: true, answer: 'yes', saves: ['/e.horario'], closes: true },
    { name: 'yes on a new school whose save dialog is cancelled stays', path: null, edited: false, answer: 'yes', savePath: null, saves: [], closes: false },
  ];
  for (const c of cases) {
    it(c.name, async () => {
      const { host, requests } = scriptedHost({ savePath: c.savePath, commands: { save_document: saved } });
      const { services, store, questions } = frameServices(host, c.answer ? [c.answer] : []);
      store.openText(schoolText(), c.path);
      if (c.edited) store.apply({ type: 'school.set', field: 'name', value: 'Escola Editada' });
      const before = store.getSnapshot();

      expect(await windowMayClose(services)).toBe(c.closes);
      expect(questions).toEqual(c.answer ? [CLOSE_QUESTION] : []);
      expect(requests.map((r) => (r.args as { path: string }).path)).toEqual(c.saves);
      // The page never closes the school itself: the window goes, or everything stays as it was.
      expect(store.getSnapshot().state.open).toBe(true);
      if (!c.closes) {
        expect(store.getSnapshot().doc).toBe(before.doc);
        expect(store.getSnapshot().state.dirty).toBe(true);
      }
    });
  }

  it('asks nothing with no school open', async () => {
    const { host } = scriptedHost({});
    const { services, questions } = frameServices(host);
    expect(await windowMayClose(services)).toBe(true);
    expect(questions).toEqual([]);
  });
});

describe('openSchoolFile', () => {
  const missing = 'Não foi possível abrir /apagado.horario: No such file or directory (os error 2)';

  it('opens the school at the first page', async () => {
    const { host } = scriptedHost({ commands: { load_document: async () => schoolText() } });
    const { services, store, frame } = frameServices(host);
    frame.setPage('horario');
    expect(await openSchoolFile(services, '/e.horario')).toBe(true);
    expect(store.getSnapshot().state).toMatchObject({ open: true, path: '/e.horario', dirty: false });
    expect(frame.getSnapshot().page).toBe('escola');
  });

  it('offers to drop a recent file that can no longer be opened, and drops it on yes', async () => {
    const settings = memorySettings({ [RECENT_FILES_KEY]: '["/apagado.horario","/b.horario"]' });
    const { host } = scriptedHost({ settings, commands: { load_document: () => Promise.reject(new Error(missing)) } });
    const { services, store, failures, questions } = frameServices(host, [true]);
    expect(await openSchoolFile(services, '/apagado.horario')).toBe(false);
    expect(failures).toEqual([{ title: 'Não foi possível abrir', message: missing }]);
    expect(questions).toEqual([REMOVE_RECENT_QUESTION]);
    expect(recentFiles(settings)).toEqual(['/b.horario']);
    expect(store.getSnapshot().state.open).toBe(false);
  });

  it('keeps the recent entry on no, and asks nothing for a path not in the list', async () => {
    const settings = memorySettings({ [RECENT_FILES_KEY]: '["/apagado.horario"]' });
    const { host } = scriptedHost({ settings, commands: { load_document: () => Promise.reject(new Error(missing)) } });
    const first = frameServices(host, [false]);
    await openSchoolFile(first.services, '/apagado.horario');
    expect(recentFiles(settings)).toEqual(['/apagado.horario']);

    const second = frameServices(host);
    await openSchoolFile(second.services, '/outro.horario');
    expect(second.questions).toEqual([]);
    expect(second.failures).toHaveLength(1);
  });

  it('shows the format message of a file that is not a school', async () => {
    const { host } = scriptedHost({ commands: { load_document: async () => 'isto não é JSON' } });
    const { services, failures } = frameServices(host);
    await openSchoolFile(services, '/x.horario');
    expect(failures).toEqual([
      { title: 'Não foi possível abrir', message: 'O ficheiro está danificado ou não é um ficheiro do Quorvel.' },
    ]);
  });
});
