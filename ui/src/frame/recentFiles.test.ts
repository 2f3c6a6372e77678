import { describe, expect, it } from 'vitest';
import { memorySettings } from '../test/fixtures';
import { addRecentFile, displayName, recentFiles, removeRecentFile, RECENT_FILES_KEY } from './recentFiles';

const stored = (list: string[]) => memorySettings({ [RECENT_FILES_KEY]: JSON.stringify(list) });

describe('recent files', () => {
  it('puts a saved path first and keeps the others in their order', () => {
    const settings = stored(['/a.horario', '/b.horario', '/c.horario']);
    addRecentFile('/b.horario', settings);
    expect(recentFiles(settings)).toEqual(['/b.horario', '/a.horario', '/c.horario']);
  });

  it('keeps eight entries, dropping the oldest when a new path arrives', () => {
    const eight = Array.from({ length: 8 }, (_, i) => `/escolas/${i + 1}.horario`);
    const settings = stored(eight);
    addRecentFile('/escolas/nova.horario', settings);
    const list = recentFiles(settings);
    expect(list).toHaveLength(8);
    expect(list[0]).toBe('/escolas/nova.horario');
    expect(list).not.toContain('/escolas/8.horario');
    expect(list.slice(1)).toEqual(eight.slice(0, 7));
  });

  it.each([
    ['missing', undefined],
    ['not JSON', '{oops'],
    ['JSON but not a list', '{"a":1}'],
    ['empty text', ''],
  ])('reads an entry that is %s as an empty list', (_label, raw) => {
    const settings = raw === undefined ? memorySettings() : memorySettings({ [RECENT_FILES_KEY]: raw });
    expect(recentFiles(settings)).toEqual([]);
  });

  it('overwrites an unreadable entry on the next addition', () => {
    const settings = memorySettings({ [RECENT_FILES_KEY]: 'não é JSON' });
    addRecentFile('/x.horario', settings);
    expect(settings.data.get(RECENT_FILES_KEY)).toBe('["/x.horario"]');
  });

  it('skips entries that are not texts', () => {
    const settings = memorySettings({ [RECENT_FILES_KEY]: '["/a.horario", 3, null, "/b.horario"]' });
    expect(recentFiles(settings)).toEqual(['/a.horario', '/b.horario']);
  });

  it('removes one path and leaves the rest', () => {
    const settings = stored(['/a.horario', '/b.horario', '/c.horario']);
    removeRecentFile('/b.horario', settings);
    expect(recentFiles(settings)).toEqual(['/a.horario', '/c.horario']);
  });

  it('ignores a storage that refuses to write', () => {
    const settings = {
      getItem: () => '["/a.horario"]',
      setItem: () => {
        throw new Error('QuotaExceededError');
      },
    };
    expect(() => addRecentFile('/b.horario', settings)).not.toThrow();
    expect(() => removeRecentFile('/a.horario', settings)).not.toThrow();
  });

  it('uses the page\'s local storage by default', () => {
    localStorage.removeItem(RECENT_FILES_KEY);
    addRecentFile('/home/ana/escola.horario');
    expect(JSON.parse(localStorage.getItem(RECENT_FILES_KEY)!)).toEqual(['/home/ana/escola.horario']);
    localStorage.removeItem(RECENT_FILES_KEY);
  });
});

describe('displayName', () => {
  it.each([
    ['/home/ana/Escola Primária.horario', 'Escola Primária.horario'],
    ['C:\\Escolas\\liceu.horario', 'liceu.horario'],
    ['/mistura\\de/barras\\fim.horario', 'fim.horario'],
    ['sozinho.horario', 'sozinho.horario'],
    ['/pasta/', ''],
  ])('%s shows as %s', (path, name) => {
    expect(displayName(path)).toBe(name);
  });
});
