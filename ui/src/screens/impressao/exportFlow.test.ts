import { describe, expect, it, vi } from 'vitest';
import type { PrintSchool, ReportSheet } from '../../reports/sheetTypes';
import { EXPORT_FAILED_TITLE, exportSheets, type ExportServices } from './exportFlow';
import { DEFAULT_PRINT_OPTIONS, EXPORT_FOLDER_KEY } from './printSettings';

const school: PrintSchool = { name: 'E', locality: '', year: 2026, logo: null, primaryColor: '', accentColor: '', signatures: [] };
const sheet = { kind: 'table', name: 'x', title: 'x', subtitle: '', paper: 'A4', orientation: 'portrait', notes: [], columns: [], rows: [], sumColumn: null } as ReportSheet;

function services(overrides: Partial<ExportServices> = {}) {
  const data = new Map<string, string>();
  const calls: { command: string; args: unknown }[] = [];
  const failures: [string, string][] = [];
  const saved: { title: string; path: string; open: () => void }[] = [];
  const base: ExportServices = {
    writers: async () => ({ makePdf: async () => new Uint8Array([37, 80, 68, 70]) }),
    saveFileDialog: vi.fn(async () => '/home/escola/saida'),
    invoke: (async (command: string, args: unknown) => {
      calls.push({ command, args });
      return null;
    }) as ExportServices['invoke'],
    storage: { getItem: (k) => data.get(k) ?? null, setItem: (k, v) => void data.set(k, v) },
    notifySaved: (title, path, open) => saved.push({ title, path, open }),
    notifyFailure: (title, message) => failures.push([title, message]),
    ...overrides,
  };
  return { services: base, calls, failures, saved, data };
}

const request = { format: 'pdf' as const, sheets: [sheet], fileName: 'Horário - x.pdf', school, options: DEFAULT_PRINT_OPTIONS };

describe('saving the sheets', () => {
  it('asks with the proposed name, writes the Base64 bytes, remembers the folder and offers to open', async () => {
    const t = services();
    expect(await exportSheets(request, t.services)).toBe('/home/escola/saida.pdf');
    expect(t.services.saveFileDialog).toHaveBeenCalledWith({
      title: 'Guardar PDF',
      defaultPath: 'Horário - x.pdf',
      filters: [{ name: 'PDF', extensions: ['pdf'] }],
    });
    expect(t.calls).toEqual([{ command: 'save_export', args: { path: '/home/escola/saida.pdf', dataBase64: 'JVBERg==' } }]);
    expect(t.data.get(EXPORT_FOLDER_KEY)).toBe('/home/escola');
    expect(t.saved.map((s) => [s.title, s.path])).toEqual([['PDF guardado', '/home/escola/saida.pdf']]);
    t.saved[0].open();
    await vi.waitFor(() => expect(t.calls.at(-1)).toEqual({ command: 'open_export', args: { path: '/home/escola/saida.pdf' } }));
    expect(t.failures).toEqual([]);
  });

  it('stops quietly when the dialog is cancelled', async () => {
    const t = services({ saveFileDialog: async () => null });
    expect(await exportSheets(request, t.services)).toBeNull();
    expect(t.calls).toEqual([]);
    expect(t.failures).toEqual([]);
    expect(t.saved).toEqual([]);
  });

  it.each([
    ['the writer fails', { writers: async () => ({ makePdf: async () => Promise.reject(new Error('Tabela inválida')) }) }, 'Tabela inválida'],
    ['the module does not load', { writers: async () => Promise.reject(new Error('Falhou o carregamento')) }, 'Falhou o carregamento'],
    ['the host refuses', { invoke: (async () => Promise.reject(new Error('Erro ao gravar: disco cheio (os error 28)'))) as ExportServices['invoke'] }, 'Erro ao gravar: disco cheio (os error 28)'],
  ])('reports a failure when %s, and remembers nothing', async (_, overrides, message) => {
    const t = services(overrides as Partial<ExportServices>);
    expect(await exportSheets(request, t.services)).toBeNull();
    expect(t.failures).toEqual([[EXPORT_FAILED_TITLE, message]]);
    expect(t.data.has(EXPORT_FOLDER_KEY)).toBe(false);
    expect(t.saved).toEqual([]);
  });

  it('reports a failed opening under "Abrir" and keeps the file saved', async () => {
    const t = services();
    await exportSheets(request, t.services);
    t.services.invoke = (async () => Promise.reject(new Error('O ficheiro /x.pdf não existe.'))) as ExportServices['invoke'];
    t.saved[0].open();
    await vi.waitFor(() => expect(t.failures).toEqual([['Abrir', 'O ficheiro /x.pdf não existe.']]));
  });
});
