// The print page on the real WebAssembly core, with fake writers and a scripted host.
import { MantineProvider } from '@mantine/core';
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { loadCore, type CoreCaller } from '../../core/module';
import { DocumentStore } from '../../core/store';
import type { Placement, SchoolDocument, TeacherId } from '../../core/types';
import { DocumentStoreContext } from '../../core/useStore';
import type { Invoke } from '../../host';
import type { ReportSheet } from '../../reports/sheetTypes';
import { installBrowserStandIns } from '../../test/render';
import { storedTimetable, testSchool } from '../horario/testSchool';
import { PrintPage, type PrintWriters } from './PrintPage';
import { EXPORT_FOLDER_KEY, PRINT_OPTIONS_KEY } from './printSettings';

let core: CoreCaller;

beforeAll(async () => {
  core = await loadCore();
  installBrowserStandIns();
});

afterEach(() => cleanup());

const block = (lessonId: string, day: number, period: number, length: 1 | 2 = 1) =>
  ({ lessonId, day, period, length, locked: false }) as Placement;

function mount(doc: SchoolDocument, stored: Record<string, string> = {}) {
  const store = new DocumentStore(core);
  expect(store.openText(JSON.stringify(doc), null).ok).toBe(true);
  const data = new Map(Object.entries(stored));
  const storage = { getItem: (k: string) => data.get(k) ?? null, setItem: (k: string, v: string) => void data.set(k, v) };
  const commands: { command: string; args: unknown }[] = [];
  const saved: string[] = [];
  const failures: string[] = [];
  const rendered: ReportSheet[][] = [];
  const writers: PrintWriters = {
    makePdf: async (_school, sheets) => {
      rendered.push([...sheets]);
      return new Uint8Array([1, 2, 3]);
    },
    makeXlsx: async () => new Uint8Array([4]),
    openPreview: async () => ({ pageCount: 1, drawPage: async () => {}, close: async () => {} }),
  };
  const invoke = (async (command: string, args: unknown) => {
    commands.push({ command, args });
    return null;
  }) as unknown as Invoke;
  render(
    <MantineProvider>
      <DocumentStoreContext.Provider value={store}>
        <PrintPage
          store={store}
          storage={storage}
          writers={async () => writers}
          services={{
            saveFileDialog: async (options) => `/escola/saidas/${options.defaultPath}`,
            invoke,
            notifySaved: (title, path) => saved.push(`${title} ${path}`),
            notifyFailure: (title, message) => failures.push(`${title}: ${message}`),
          }}
        />
      </DocumentStoreContext.Provider>
    </MantineProvider>,
  );
  return { store, data, commands, saved, failures, rendered };
}

const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;

describe('the print page', () => {
  it('without a timetable offers only the distribution, and says why', async () => {
    const page = mount(testSchool());
    screen.getByText(/^Ainda não há horário gerado\./);
    screen.getByText('Precisa de um horário gerado.');
    expect(button('Guardar PDF…').disabled).toBe(true);
    expect(button('Pré-visualizar').disabled).toBe(true);
    fireEvent.click(screen.getByRole('radio', { name: 'Distribuição de serviço' }));
    screen.getByText('1 folha(s)');
    expect(button('Guardar PDF…').disabled).toBe(false);
    screen.getByText(/^Inclui todos os professores/);
    expect(page.failures).toEqual([]);
  });

  it('warns of conflicts and missing periods and counts the sheets of the timetable', () => {
    const doc = testSchool();
    doc.timetable = storedTimetable([block('8A-mat', 0, 0), block('8B-mat', 0, 0)]); // Ana twice at once
    mount(doc);
    screen.getByText('O horário tem 1 conflito(s). Corrija-os na página Horário antes de imprimir documentos oficiais.');
    screen.getByText('Faltam colocar 12 tempo(s) no horário. As folhas afectadas indicam-no em rodapé.');
    screen.getByText(/^Os dados da escola foram alterados depois/); // the stored signature is not this school's
    screen.getByText('2 folha(s)');
  });

  it('keeps the signature box disabled while the school has only blank entries, whatever is stored', () => {
    const doc = testSchool();
    doc.school.signatures = ['  '];
    mount(doc, { [PRINT_OPTIONS_KEY]: '{"signatures":true}' });
    const box = screen.getByRole('checkbox', { name: 'Defina-as na página Escola' }) as HTMLInputElement;
    expect(box.disabled).toBe(true);
    expect(box.checked).toBe(false);
  });

  it('saves the PDF of the current sheets under the export name and remembers the folder and options', async () => {
    const doc = testSchool();
    doc.timetable = storedTimetable([block('8A-mat', 0, 0)]);
    const page = mount(doc);
    fireEvent.click(screen.getByText('Preto e branco'));
    expect(JSON.parse(page.data.get(PRINT_OPTIONS_KEY)!)).toEqual({ color: false, teacherLabel: 'name', signatures: true, paper: null });
    fireEvent.click(button('Guardar PDF…'));
    const path = '/escola/saidas/Horário - Turmas Todas as turmas - Escola Secundária de Boane 2026.pdf';
    await waitFor(() => expect(page.saved).toEqual([`PDF guardado ${path}`]));
    expect(page.commands).toEqual([{ command: 'save_export', args: { path, dataBase64: 'AQID' } }]);
    expect(page.data.get(EXPORT_FOLDER_KEY)).toBe('/escola/saidas');
    expect(page.rendered[0].map((s) => s.title)).toEqual(['Horário da turma 8A', 'Horário da turma 8B']);
    await waitFor(() => expect(button('Guardar PDF…').disabled).toBe(false));
  });

  it('draws the sheets of the latest choices and of the latest version of the school', async () => {
    const doc = testSchool();
    doc.timetable = storedTimetable([block('8A-mat', 0, 0)]);
    const page = mount(doc);
    const teacherOf8A = (sheets: ReportSheet[]) => {
      const sheet = sheets.find((s) => s.title === 'Horário da turma 8A');
      const cell = sheet?.kind === 'grid' ? sheet.sections[0].cells[0][0] : null;
      return cell?.type === 'lesson' ? cell.lines[1] : null;
    };
    const steps: { change: () => void; teacher: string }[] = [
      { change: () => {}, teacher: 'Ana Lopes' },
      { change: () => fireEvent.click(screen.getByText('Código')), teacher: 'ANA' },
      { change: () => fireEvent.click(screen.getByText('Nome')), teacher: 'Ana Lopes' },
      {
        change: () => expect(page.store.apply({ type: 'teacher.set', id: 'ana' as TeacherId, field: 'name', value: 'Ana Sá' }).ok).toBe(true),
        teacher: 'Ana Sá',
      },
    ];
    for (const [i, step] of steps.entries()) {
      act(step.change);
      await waitFor(() => expect(button('Pré-visualizar').disabled).toBe(false));
      fireEvent.click(button('Pré-visualizar'));
      await waitFor(() => expect(page.rendered).toHaveLength(i + 1));
      expect(teacherOf8A(page.rendered[i])).toBe(step.teacher);
    }
    screen.getByText('2 folha(s)');
    expect(page.failures).toEqual([]);
  });

  it('marks the preview as stale after a change and fresh again after a new preview', async () => {
    const doc = testSchool();
    doc.timetable = storedTimetable([block('8A-mat', 0, 0)]);
    mount(doc);
    fireEvent.click(button('Pré-visualizar'));
    await screen.findByRole('region', { name: 'Pré-visualização' });
    const stale = 'A pré-visualização não corresponde às últimas escolhas: carregue de novo em Pré-visualizar.';
    expect(screen.queryByText(stale)).toBeNull();
    fireEvent.click(screen.getByText('A3'));
    screen.getByText(stale);
    fireEvent.click(button('Pré-visualizar'));
    await waitFor(() => expect(screen.queryByText(stale)).toBeNull());
  });
});
