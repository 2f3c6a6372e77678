// The views' tabs on the real core: what each draws from the stored timetable, and the ways
// they lead back to the class editor.
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { loadCore, type CoreCaller } from '../../core/module';
import { DocumentStore } from '../../core/store';
import { DocumentStoreContext, useStoreView } from '../../core/useStore';
import type { ClassId, Placement, SchoolDocument } from '../../core/types';
import { installBrowserStandIns } from '../../test/render';
import { SUBSTITUTION_LEGEND } from './RoomViews';
import { TimetableTabs } from './TimetableTabs';
import { storedTimetable, testSchool } from './testSchool';

let core: CoreCaller;

beforeAll(async () => {
  core = await loadCore();
  installBrowserStandIns();
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

const at = (lessonId: string, day: number, period: number, length = 1) => ({ lessonId, day, period, length, locked: false }) as Placement;

function Live({ store }: { store: DocumentStore }) {
  const { doc } = useStoreView();
  const summary = store.query('timetable.summary', {});
  if (!doc || !summary.ok || !summary.value) return null;
  return <TimetableTabs store={store} />;
}

function openTabs(placements: Placement[], change: (doc: SchoolDocument) => void = () => {}) {
  const doc = testSchool();
  doc.timetable = storedTimetable(placements);
  change(doc);
  core.call('store.close', {});
  const store = new DocumentStore(core);
  act(() => void store.openText(JSON.stringify(doc), null));
  render(
    <MantineProvider>
      <DocumentStoreContext.Provider value={store}>
        <Live store={store} />
      </DocumentStoreContext.Provider>
    </MantineProvider>,
  );
  return store;
}

const text = () => document.body.textContent ?? '';
const openTab = (name: string) => fireEvent.click(screen.getByRole('tab', { name }));

describe('the views of the timetable', () => {
  it('lists the nine tabs in order', () => {
    openTabs([]);
    expect(screen.getAllByRole('tab').map((t) => t.textContent)).toEqual([
      'Editar turma',
      'Grupos de turmas',
      'Professor',
      'Sala',
      'Salas livres',
      'Substituições',
      'Disciplina / área',
      'Salas especiais',
      'Vista geral',
    ]);
  });

  it('marks the later of two lessons of a class at once on the board, and a click opens that class', () => {
    openTabs([at('8A-mat', 0, 0), at('8B-mat', 1, 1), at('8B-fis', 1, 1)]);
    openTab('Vista geral');
    const board = screen.getByRole('region', { name: 'Quadro geral' });
    const cells = within(board).getAllByTitle('Física — Rui Mate');
    expect(cells).toHaveLength(1);
    expect(cells[0].textContent).toBe('⚠ FIS');
    fireEvent.click(cells[0]);
    expect(screen.getByRole('combobox', { name: 'Turma' })).toHaveProperty('value', '8B');
    expect(document.querySelector('[data-block="8B-fis|1|1"]')).toBeTruthy();
  });

  it('draws the board rows the window shows of its frame, and the others once the page scrolls to them', () => {
    openTabs([], (doc) => {
      const model = doc.classes[0];
      doc.classes = Array.from({ length: 60 }, (_, k) => ({ ...model, id: `c${k}` as ClassId, name: `T${String(k).padStart(2, '0')}` }));
      doc.lessons = [];
    });
    // A frame 420 px high whose top is 100 px above the window's lower edge.
    let top = 700;
    vi.spyOn(HTMLElement.prototype, 'clientHeight', 'get').mockReturnValue(420);
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(
      () => ({ top, bottom: top + 420, left: 0, right: 1000, width: 1000, height: 420, x: 0, y: top }) as DOMRect,
    );
    vi.spyOn(window, 'innerHeight', 'get').mockReturnValue(800);
    openTab('Vista geral');
    const names = () => within(screen.getByRole('region', { name: 'Quadro geral' })).getAllByRole('rowheader').map((th) => th.textContent);
    expect(names()[0]).toBe('T00');
    expect(names()).not.toContain('T12');
    top = 100;
    act(() => void window.dispatchEvent(new Event('scroll')));
    expect(names()).toContain('T19');
    expect(names()).not.toContain('T40');
  });

  it('offers the group selectors that apply and narrows the classes by level', async () => {
    openTabs([at('8A-mat', 0, 0)], (doc) => {
      doc.classes[1].grade = 10;
    });
    openTab('Grupos de turmas');
    expect(text()).toContain('Todas as turmas — 2 turma(s)');
    expect(screen.queryByRole('combobox', { name: 'Secção' })).toBeNull();
    expect(screen.queryByRole('combobox', { name: 'Género' })).toBeNull();
    fireEvent.click(screen.getByRole('radio', { name: 'Horário de cada turma' }));
    expect(text()).toContain('· Manhã · Sala 8A');
    fireEvent.click(screen.getByRole('combobox', { name: 'Nível / ciclo' }));
    fireEvent.click(await screen.findByRole('option', { name: /1\.º ciclo \(7\.ª–9\.ª\)/ }));
    expect(text()).toMatch(/— 1 turma\(s\)/);
    fireEvent.click(screen.getByRole('radio', { name: 'Quadro geral' }));
    const board = screen.getByRole('region', { name: 'Quadro geral' });
    expect(within(board).getAllByRole('rowheader').map((th) => th.textContent)).toEqual(['8A']);
  });

  it('shows the teacher week, the room with its free cells, and the substitutes with the legend', () => {
    openTabs([at('8A-mat', 0, 0), at('8B-fis', 0, 1), at('8A-fis', 0, 1)], (doc) => {
      doc.rooms[0].capacity = 3;
    });
    openTab('Professor');
    expect(text()).toContain('1 tempos por semana no horário.');
    openTab('Sala');
    expect(text()).toContain('Lotação: 3 turmas em simultâneo');
    expect(text()).toContain('+1 lugar(es)');
    openTab('Salas livres');
    expect(text()).toContain('Livre (1)');
    openTab('Substituições');
    expect(text()).toContain('Manhã, 1.º tempo (07:00–07:45) — 8A, Matemática');
    expect(screen.getByText('Rui Mate · 2 t').closest('[title]')?.getAttribute('title')).toBe('Tem aula no tempo ao lado');
    expect(text()).toContain(SUBSTITUTION_LEGEND);
  });

  it('keeps the chosen teacher across tabs, and a lesson of the teacher leads to its class', () => {
    openTabs([at('8A-mat', 0, 0), at('8B-fis', 1, 1)]);
    openTab('Professor');
    const teacher = () => screen.getByRole('combobox', { name: 'Professor' }) as HTMLInputElement;
    expect(teacher().value).toBe('ANA — Ana Lopes');
    fireEvent.click(teacher());
    fireEvent.click(screen.getByRole('option', { name: 'RUI — Rui Mate' }));
    expect(teacher().value).toBe('RUI — Rui Mate');
    expect(screen.getByRole('table', { name: 'Professor — Manhã' }).textContent).toContain('8B');
    openTab('Sala');
    openTab('Professor');
    expect(teacher().value).toBe('RUI — Rui Mate');
    fireEvent.click(within(screen.getByRole('table', { name: 'Professor — Manhã' })).getByRole('link'));
    expect(screen.getByRole('combobox', { name: 'Turma' })).toHaveProperty('value', '8B');
  });

  it('draws a view again from the edited timetable, also on coming back to its tab', () => {
    const store = openTabs([at('8A-mat', 0, 0), at('8B-mat', 1, 1)]);
    openTab('Professor');
    expect(text()).toContain('2 tempos por semana no horário.');
    openTab('Vista geral');
    expect(screen.getAllByTitle('Matemática — Ana Lopes')).toHaveLength(2);
    act(() => void store.apply({ type: 'timetable.remove', key: '8B-mat|1|1' }));
    expect(screen.getAllByTitle('Matemática — Ana Lopes')).toHaveLength(1);
    openTab('Professor');
    expect(text()).toContain('1 tempos por semana no horário.');
    act(() => store.undo());
    expect(text()).toContain('2 tempos por semana no horário.');
  });

  it('shows the chosen room, a class room with its own lessons and free cells', async () => {
    openTabs([at('8A-fis', 0, 0), at('8A-mat', 0, 1), at('8B-mat', 0, 1)]);
    openTab('Sala');
    expect(text()).toContain('8A · FIS · Rui Mate');
    fireEvent.click(screen.getByRole('combobox', { name: 'Sala' }));
    fireEvent.click(await screen.findByRole('option', { name: 'Sala 8A' }));
    expect(screen.getByRole('combobox', { name: 'Sala' })).toHaveProperty('value', 'Sala 8A');
    expect(text()).not.toContain('Lotação');
    expect(text()).not.toContain('8A · FIS');
    const week = screen.getByRole('table', { name: 'Sala — Manhã' });
    expect(within(week).getByText('8A')).toBeTruthy();
    expect(week.textContent).toContain('8A · Mat. · Ana Lopes');
    expect(week.textContent).not.toContain('8B');
    expect(within(week).getAllByText('Livre')).toHaveLength(4 * 5 - 1);
  });

  it('adds up a subject across the school and lists its special-room lessons', () => {
    openTabs([at('8A-fis', 0, 0), at('8B-fis', 2, 1)]);
    openTab('Disciplina / área');
    fireEvent.click(screen.getByRole('combobox', { name: 'Disciplina' }));
    fireEvent.click(screen.getByRole('option', { name: 'FIS — Física' }));
    expect(text()).toContain('2 tempos por semana na escola');
    expect(text()).toContain('8A · RUI · sala esp.');
    openTab('Salas especiais');
    expect(text()).toContain('Laboratório (lotação 1 turma)');
  });
});
