import { describe, expect, it } from 'vitest';
import {
  DEFAULT_PRINT_OPTIONS,
  EXPORT_FOLDER_KEY,
  PRINT_OPTIONS_KEY,
  proposedPath,
  readExportFolder,
  readPrintOptions,
  rememberExportFolder,
  withExtension,
  writePrintOptions,
} from './printSettings';

function memory(initial: Record<string, string> = {}) {
  const data = new Map(Object.entries(initial));
  return { getItem: (k: string) => data.get(k) ?? null, setItem: (k: string, v: string) => void data.set(k, v), data };
}

describe('remembered print options', () => {
  it.each([
    ['nothing stored', undefined, DEFAULT_PRINT_OPTIONS],
    ['not JSON', '{color:', DEFAULT_PRINT_OPTIONS],
    ['not an object', '[true]', DEFAULT_PRINT_OPTIONS],
    ['a string', '"A3"', DEFAULT_PRINT_OPTIONS],
    ['every field', '{"color":false,"teacherLabel":"none","signatures":false,"paper":"A3"}', { color: false, teacherLabel: 'none', signatures: false, paper: 'A3' }],
    ['bad fields fall back one by one', '{"color":"no","teacherLabel":"Nome","signatures":0,"paper":"A5"}', DEFAULT_PRINT_OPTIONS],
    ['a good field among bad ones', '{"color":1,"teacherLabel":"code","paper":"a4"}', { ...DEFAULT_PRINT_OPTIONS, teacherLabel: 'code' }],
  ])('reads %s', (_, stored, expected) => {
    const storage = memory(stored === undefined ? {} : { [PRINT_OPTIONS_KEY]: stored });
    expect(readPrintOptions(storage)).toEqual(expected);
  });

  it('writes the four fields back at once and survives a refusing storage', () => {
    const storage = memory();
    writePrintOptions(storage, { color: false, teacherLabel: 'code', signatures: true, paper: null });
    expect(JSON.parse(storage.data.get(PRINT_OPTIONS_KEY)!)).toEqual({ color: false, teacherLabel: 'code', signatures: true, paper: null });
    const refusing = { getItem: () => { throw new Error('x'); }, setItem: () => { throw new Error('full'); } };
    expect(() => writePrintOptions(refusing, DEFAULT_PRINT_OPTIONS)).not.toThrow();
    expect(readPrintOptions(refusing)).toEqual(DEFAULT_PRINT_OPTIONS);
    expect(readExportFolder(refusing)).toBeNull();
  });
});

describe('export folder and file names', () => {
  it('proposes the bare name first, then the folder of the last save', () => {
    const storage = memory();
    expect(proposedPath(readExportFolder(storage), 'x.pdf')).toBe('x.pdf');
    rememberExportFolder(storage, '/home/escola/Horários/x.pdf');
    expect(proposedPath(readExportFolder(storage), 'y.pdf')).toBe('/home/escola/Horários/y.pdf');
    rememberExportFolder(storage, 'C:\\Escola\\z.xlsx');
    expect(proposedPath(readExportFolder(storage), 'y.pdf')).toBe('C:\\Escola\\y.pdf');
  });

  it('keeps no folder when the only separator starts the path', () => {
    const storage = memory({ [EXPORT_FOLDER_KEY]: '/antes' });
    rememberExportFolder(storage, '/x.pdf');
    rememberExportFolder(storage, 'x.pdf');
    expect(readExportFolder(storage)).toBe('/antes');
  });

  it.each([
    ['/tmp/horario', 'pdf', '/tmp/horario.pdf'],
    ['/tmp/HORARIO.PDF', 'pdf', '/tmp/HORARIO.PDF'],
    ['/tmp/livro.xlsx', 'xlsx', '/tmp/livro.xlsx'],
    ['/tmp/livro.pdf', 'xlsx', '/tmp/livro.pdf.xlsx'],
  ] as const)('gives %s the extension %s', (path, extension, expected) => {
    expect(withExtension(path, extension)).toBe(expected);
  });
});
