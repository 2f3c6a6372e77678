import { describe, expect, it } from 'vitest';
import { frameServices, memorySettings, schoolDocument, scriptedHost } from '../test/fixtures';
import { askOpenPath, askSavePath, openDocumentFile, saveDocumentFile, suggestedFileName } from './fileRoutines';
import { recentFiles, RECENT_FILES_KEY } from './recentFiles';

const SCHOOL_FILTERS = [{ name: 'Escola (Quorvel)', extensions: ['horario'] }];

describe('suggested file name', () => {
  it.each([
    ['Escola 1/2 2025', 'Escola 1_2 2025.horario'],
    ['a\\b/c:d*e?f"g<h>i|j 2024', 'a_b_c_d_e_f_g_h_i_j 2024.horario'],
    ['Escola Secundária Josina Machel 2025', 'Escola Secundária Josina Machel 2025.horario'],
    [' 2025', ' 2025.horario'],
  ])('%s becomes %s', (suggestion, name) => {
    expect(suggestedFileName(suggestion)).toBe(name);
  });
});

describe('askSavePath', () => {
  it('shows the save dialog with the school filter and the cleaned default name', async () => {
    const { host, dialogs } = scriptedHost({ savePath: '/home/ana/escola.horario' });
    await askSavePath(host, 'Escola 1/2 2025');
    expect(dialogs).toEqual([
      { kind: 'save', options: { title: 'Gravar escola', filters: SCHOOL_FILTERS, defaultPath: 'Escola 1_2 2025.horario' } },
    ]);
  });

  it.each([
    ['/home/ana/escola', '/home/ana/escola.horario'],
    ['/home/ana/escola.horario', '/home/ana/escola.horario'],
    ['/home/ana/escola.HORARIO', '/home/ana/escola.HORARIO'],
    ['/home/ana/escola.Horario', '/home/ana/escola.Horario'],
    ['/home/ana/escola.horario.bak', '/home/ana/escola.horario.bak.horario'],
    ['/home/ana/horario', '/home/ana/horario.horario'],
  ])('a chosen %s is saved as %s', async (chosen, expected) => {
    const { host } = scriptedHost({ savePath: chosen });
    expect(await askSavePath(host, 'X 2025')).toBe(expected);
  });

  it('answers nothing when the dialog is cancelled', async () => {
    const { host } = scriptedHost({ savePath: null });
    expect(await askSavePath(host, 'X 2025')).toBeNull();
  });
});

describe('askOpenPath', () => {
  it('asks for one school file, no folders', async () => {
    const { host, dialogs } = scriptedHost({ openPath: '/a.horario' });
    expect(await askOpenPath(host)).toBe('/a.horario');
    expect(dialogs[0]).toEqual({
      kind: 'open',
      options: { title: 'Abrir escola', filters: SCHOOL_FILTERS, multiple: false, directory: false },
    });
  });
});

describe('openDocumentFile', () => {
  it('opens the loaded text with its path and remembers the file', async () => {
    const settings = memorySettings({ [RECENT_FILES_KEY]: '["/old.horario"]' });
    const text = JSON.stringify(schoolDocument('Escola Primária de Namaacha'));
    const { host, requests } = scriptedHost({ settings, commands: { load_document: async () => text } });
    const { store } = frameServices(host);
    await openDocumentFile(host, store, '/escolas/namaacha.horario');
    expect(requests).toEqual([{ command: 'load_document', args: { path: '/escolas/namaacha.horario' } }]);
    const view = store.getSnapshot();
    expect(view.state).toMatchObject({ open: true, path: '/escolas/namaacha.horario', dirty: false });
    expect(view.doc?.school.name).toBe('Escola Primária de Namaacha');
    expect(recentFiles(settings)).toEqual(['/escolas/namaacha.horario', '/old.horario']);
  });

  it.each([
    ['the host cannot read the file', async () => Promise.reject(new Error('Não foi possível abrir /x.horario: No such file or directory (os error 2)')), 'Não foi possível abrir /x.horario: No such file or directory (os error 2)'],
    ['the text is not a school file', async () => '{"format":"outro"}', 'Este ficheiro não é um ficheiro do Quorvel.'],
  ])('passes the failure on unchanged when %s, touching neither store nor list', async (_label, load, message) => {
    const settings = memorySettings({ [RECENT_FILES_KEY]: '["/old.horario"]' });
    const { host } = scriptedHost({ settings, commands: { load_document: load } });
    const { store } = frameServices(host);
    await expect(openDocumentFile(host, store, '/x.horario')).rejects.toThrow(new Error(message));
    expect(store.getSnapshot().state.open).toBe(false);
    expect(settings.data.get(RECENT_FILES_KEY)).toBe('["/old.horario"]');
  });
});

describe('saveDocumentFile', () => {
  it('writes the serialised text and returns the revision it wrote', async () => {
    const settings = memorySettings();
    const { host, requests } = scriptedHost({ settings, commands: { save_document: async () => null } });
    const { store, core } = frameServices(host);
    store.openText(JSON.stringify(schoolDocument()), '/e.horario');
    store.apply({ type: 'school.set', field: 'name', value: 'Escola Nova' });
    const revision = await saveDocumentFile(host, store, '/e.horario');
    expect(revision).toBe(core.revision);
    expect(requests).toHaveLength(1);
    expect(requests[0]!.command).toBe('save_document');
    const args = requests[0]!.args as { path: string; content: string };
    expect(args.path).toBe('/e.horario');
    expect(JSON.parse(args.content).school.name).toBe('Escola Nova');
    expect(recentFiles(settings)).toEqual(['/e.horario']);
  });

  it('leaves the recent list alone when the host refuses', async () => {
    const settings = memorySettings();
    const { host } = scriptedHost({
      settings,
      commands: { save_document: async () => Promise.reject(new Error('Erro ao gravar: disco cheio')) },
    });
    const { store } = frameServices(host);
    store.openText(JSON.stringify(schoolDocument()), '/e.horario');
    await expect(saveDocumentFile(host, store, '/e.horario')).rejects.toThrow('Erro ao gravar: disco cheio');
    expect(recentFiles(settings)).toEqual([]);
  });
});
