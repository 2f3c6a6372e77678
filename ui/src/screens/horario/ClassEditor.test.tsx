// The class editor on the real core: clicks, the keyboard and the lock and remove buttons
// (the pointer drags are exercised in the real window by the end-to-end tests).
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { Notifications } from '@mantine/notifications';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { loadCore, type CoreCaller } from '../../core/module';
import { DocumentStore } from '../../core/store';
import { DocumentStoreContext, useStoreView } from '../../core/useStore';
import type { Placement, SchoolDocument } from '../../core/types';
import { installBrowserStandIns } from '../../test/render';
import { TimetableTabs } from './TimetableTabs';
import { storedTimetable, testSchool } from './testSchool';

let core: CoreCaller;

beforeAll(async () => {
  core = await loadCore();
  installBrowserStandIns();
});

afterEach(() => cleanup());

const at = (lessonId: string, day: number, period: number, length = 1, locked = false) =>
  ({ lessonId, day, period, length, locked }) as Placement;

function openEditor(placements: Placement[]) {
  const doc: SchoolDocument = testSchool();
  doc.timetable = storedTimetable(placements);
  core.call('store.close', {});
  const store = new DocumentStore(core);
  act(() => void store.openText(JSON.stringify(doc), null));
  const view = render(
    <MantineProvider>
      <Notifications />
      <DocumentStoreContext.Provider value={store}>
        <Live store={store} />
      </DocumentStoreContext.Provider>
    </MantineProvider>,
  );
  return { store, view };
}

// Redraws with every new version of the document, as the page does.
function Live({ store }: { store: DocumentStore }) {
  const { doc } = useStoreView();
  const summary = store.query('timetable.summary', {});
  if (!doc || !summary.ok || !summary.value) return null;
  return <TimetableTabs store={store} />;
}

const block = (key: string) => document.querySelector(`[data-block="${key}"]`) as HTMLElement;
const cell = (day: number, period: number) => document.querySelector(`[data-cell="${day}|${period}"]`) as HTMLElement;
const classPicker = () => screen.getByRole('combobox', { name: 'Turma' }) as HTMLInputElement;
const placements = (store: DocumentStore) => store.getSnapshot().doc?.timetable?.placements ?? [];

describe('the class editor', () => {
  it('lays out the grid of the first class with its blocks and chips', () => {
    openEditor([at('8A-mat', 0, 0), at('8A-por', 1, 2, 2, true), at('8B-mat', 0, 1)]);
    expect(classPicker()).toHaveProperty('value', '8A');
    expect(screen.getAllByRole('gridcell')).toHaveLength(5 * 4);
    expect(screen.getByText('1.º tempo')).toBeTruthy();
    expect(screen.getByText('07:00–07:45')).toBeTruthy();
    expect(block('8A-mat|0|0').textContent).toContain('Mat.');
    expect(block('8A-mat|0|0').textContent).toContain('Ana Lopes');
    expect(block('8A-por|1|2').textContent).toContain('POR (2)');
    expect(block('8B-mat|0|1')).toBeNull();
    // The locked block has its lock and no remove button.
    expect(screen.getAllByRole('button', { name: 'Destrancar' })).toHaveLength(1);
    expect(screen.getAllByRole('button', { name: 'Retirar do horário' })).toHaveLength(1);
    expect(screen.getByText('Mat. · ANA · faltam 2')).toBeTruthy();
    expect(screen.getByText('FIS · RUI · faltam 2')).toBeTruthy();
  });

  it('colours every cell from the core once a block is chosen, and moves it on a click', () => {
    const { store } = openEditor([at('8A-mat', 0, 0), at('8A-por', 1, 2, 2)]);
    expect(cell(2, 1).dataset.target).toBe('livre');
    fireEvent.click(block('8A-mat|0|0'));
    expect(cell(2, 1).dataset.target).toBe('permitido');
    expect(cell(1, 3).dataset.target).toBe('recusado');
    expect(cell(1, 3).title).toBe('O destino já está ocupado por outra aula desta turma.');
    const steps = store.getSnapshot().state.undoCount;
    fireEvent.click(cell(2, 1));
    expect(placements(store)[0]).toMatchObject({ lessonId: '8A-mat', day: 2, period: 1 });
    expect(store.getSnapshot().doc?.timetable?.edited).toBe(true);
    expect(store.getSnapshot().state.undoCount).toBe(steps + 1);
    // The selection is gone after the move.
    expect(cell(3, 3).dataset.target).toBe('livre');
  });

  it('tells why a click is refused, and a locked block refuses every cell', async () => {
    const { store } = openEditor([at('8A-mat', 0, 0, 1, true), at('8A-fis', 2, 0)]);
    fireEvent.click(block('8A-mat|0|0'));
    expect(cell(4, 3).dataset.target).toBe('recusado');
    expect(cell(4, 3).title).toBe('A aula está trancada. Destranque-a primeiro.');
    fireEvent.click(cell(4, 3));
    expect(await screen.findByText('Alteração não permitida')).toBeTruthy();
    expect(screen.getByText('A aula está trancada. Destranque-a primeiro.')).toBeTruthy();
    expect(placements(store)[0]).toMatchObject({ day: 0, period: 0, locked: true });

    fireEvent.click(screen.getByRole('button', { name: 'Destrancar' }));
    expect(placements(store)[0].locked).toBe(false);
  });

  it('selects, deselects and switches between blocks and chips', () => {
    openEditor([at('8A-mat', 0, 0), at('8A-fis', 2, 0)]);
    const mat = block('8A-mat|0|0');
    fireEvent.click(mat);
    expect(mat.getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(mat);
    expect(mat.getAttribute('aria-pressed')).toBe('false');
    expect(cell(3, 3).dataset.target).toBe('livre');
    fireEvent.click(mat);
    const chip = screen.getByRole('button', { name: 'POR · EVA · faltam 2' });
    fireEvent.click(chip);
    expect(chip.getAttribute('aria-pressed')).toBe('true');
    expect(block('8A-mat|0|0').getAttribute('aria-pressed')).toBe('false');
    // A double chip does not fit in the last period.
    expect(cell(4, 3).title).toBe('O bloco não cabe nesse tempo.');
  });

  it('places a chip, and the chip and its box go with the last missing period', () => {
    const { store } = openEditor([
      at('8A-mat', 0, 0),
      at('8A-mat', 1, 0),
      at('8A-mat', 2, 0),
      at('8A-fis', 3, 0),
      at('8A-fis', 4, 0),
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'POR · EVA · faltam 2' }));
    fireEvent.click(cell(0, 2));
    expect(placements(store).at(-1)).toMatchObject({ lessonId: '8A-por', day: 0, period: 2, length: 2 });
    expect(screen.queryByText(/Por colocar nesta turma/)).toBeNull();
  });

  it('removes an unlocked block without selecting it', () => {
    const { store } = openEditor([at('8A-mat', 0, 0), at('8A-fis', 2, 0)]);
    fireEvent.click(screen.getAllByRole('button', { name: 'Retirar do horário' })[0]);
    expect(placements(store).map((p) => p.lessonId)).toEqual(['8A-fis']);
    expect(screen.getByText('Mat. · ANA · faltam 3')).toBeTruthy();
  });

  it('moves the selected block with the arrow keys and Enter, and Escape lets it go', () => {
    const { store } = openEditor([at('8A-mat', 0, 0), at('8A-fis', 2, 0)]);
    const grid = screen.getByRole('grid', { name: 'Grelha da turma' });
    fireEvent.click(block('8A-mat|0|0'));
    fireEvent.keyDown(grid, { key: 'ArrowRight' });
    fireEvent.keyDown(grid, { key: 'ArrowDown' });
    expect(cell(1, 1).dataset.over).toBe('true');
    fireEvent.keyDown(grid, { key: 'Enter' });
    expect(placements(store)[0]).toMatchObject({ day: 1, period: 1 });

    fireEvent.click(block('8A-fis|2|0'));
    fireEvent.keyDown(grid, { key: 'Escape' });
    expect(block('8A-fis|2|0').getAttribute('aria-pressed')).toBe('false');
    fireEvent.keyDown(grid, { key: 'Enter' });
    expect(placements(store)[1]).toMatchObject({ day: 2, period: 0 });
  });

  it('keeps the chosen class across tabs but clears the selection', async () => {
    openEditor([at('8A-mat', 0, 0), at('8B-mat', 1, 1)]);
    const picker = classPicker();
    fireEvent.click(picker);
    fireEvent.click(await screen.findByRole('option', { name: '8B' }));
    await waitFor(() => expect(block('8B-mat|1|1')).toBeTruthy());
    fireEvent.click(block('8B-mat|1|1'));
    fireEvent.click(screen.getByRole('tab', { name: 'Professor' }));
    expect(block('8B-mat|1|1')).toBeNull();
    fireEvent.click(screen.getByRole('tab', { name: 'Editar turma' }));
    expect(classPicker()).toHaveProperty('value', '8B');
    expect(block('8B-mat|1|1').getAttribute('aria-pressed')).toBe('false');
  });
});

