// The teachers screen on the real WebAssembly core, in a frame of a set height: the long table
// draws only the rows in view but keeps the one being typed in, and the availability window
// marks periods one at a time or a whole day, with one shared tooltip.
import { MantineProvider } from '@mantine/core';
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { loadCore, type CoreCaller } from '../../core/module';
import { DocumentStore } from '../../core/store';
import type { SchoolDocument } from '../../core/types';
import { DocumentStoreContext } from '../../core/useStore';
import type { FrameServices } from '../../frame/documentActions';
import type { FileHost } from '../../frame/fileRoutines';
import { FrameStore } from '../../frame/frameStore';
import { FrameServicesContext } from '../../frame/services';
import { installBrowserStandIns } from '../../test/render';
import { testSchool } from '../horario/testSchool';
import { TeachersScreen } from './TeachersScreen';

let core: CoreCaller;
const FRAME_HEIGHT = 450;

beforeAll(async () => {
  core = await loadCore();
  installBrowserStandIns();
  // jsdom lays nothing out: the table's scroll frame gets a height, everything else keeps 0.
  Object.defineProperty(HTMLElement.prototype, 'clientHeight', {
    configurable: true,
    get(this: HTMLElement) {
      return this.getAttribute('role') === 'region' ? FRAME_HEIGHT : 0;
    },
  });
});

afterAll(() => {
  delete (HTMLElement.prototype as { clientHeight?: number }).clientHeight;
});
afterEach(() => cleanup());

function school(teachers: number): SchoolDocument {
  const doc = testSchool();
  doc.teachers = Array.from({ length: teachers }, (_, i) => {
    const code = `T${String(i + 1).padStart(3, '0')}`;
    return { id: `t${i}`, code, name: `Professor ${code}`, gender: '', phone: '', subjects: '', maxPerWeek: null, maxPerDay: null, unavailable: [] } as never;
  });
  doc.lessons = doc.lessons.map((l) => ({ ...l, teacherId: 't0' as never }));
  return doc;
}

function openScreen(doc: SchoolDocument) {
  core.call('store.close', {});
  const store = new DocumentStore(core);
  act(() => {
    const opened = store.openText(JSON.stringify(doc), null);
    if (!opened.ok) throw new Error(opened.error);
  });
  const failures: string[] = [];
  const services: FrameServices = {
    store,
    frame: new FrameStore(),
    host: {} as FileHost,
    notifyFailure: (title, message) => failures.push(`${title}: ${message}`),
    ask: async () => true,
    askOrCancel: async () => 'yes',
  };
  render(
    <MantineProvider>
      <DocumentStoreContext.Provider value={store}>
        <FrameServicesContext.Provider value={services}>
          <TeachersScreen navigate={() => {}} />
        </FrameServicesContext.Provider>
      </DocumentStoreContext.Provider>
    </MantineProvider>,
  );
  const frame = screen.getByRole('region', { name: 'Professores' });
  const scrollTo = (top: number) =>
    act(() => {
      frame.scrollTop = top;
      fireEvent.scroll(frame);
    });
  return { store, frame, scrollTo, failures };
}

const codeField = (code: string) => screen.queryByRole('textbox', { name: `Nome de ${code}` });

describe('the long teachers table', () => {
  it('draws only the rows in view and tells screen readers how many there are', () => {
    const { frame, scrollTo } = openScreen(school(300));
    const table = within(frame).getByRole('table');
    expect(table.getAttribute('aria-rowcount')).toBe('301');
    const drawn = () => within(frame).getAllByRole('row').filter((r) => r.hasAttribute('data-key'));
    expect(drawn().length).toBeGreaterThan(FRAME_HEIGHT / 45);
    expect(drawn().length).toBeLessThan(30);
    expect(codeField('T001')).not.toBeNull();
    expect(codeField('T300')).toBeNull();

    scrollTo(300 * 45);
    expect(codeField('T300')).not.toBeNull();
    expect(codeField('T001')).toBeNull();
    // Each drawn row keeps its place in the whole list, and its stripe follows that place.
    const last = drawn()[drawn().length - 1];
    expect(last.getAttribute('aria-rowindex')).toBe('301');
    expect(last.getAttribute('data-stripe')).toBe('tinted');
  });

  it('keeps the row being typed in, and its neighbours, drawn while scrolled away, and commits it when left', () => {
    const { store, scrollTo } = openScreen(school(300));
    act(() => codeField('T002')!.focus());
    // The row's plain box gave way to the real field, which has the focus.
    const name = document.activeElement as HTMLInputElement;
    expect(name).toBe(codeField('T002'));
    expect(name.localName).toBe('input');
    fireEvent.change(name, { target: { value: 'Paula Chiziane' } });
    scrollTo(250 * 45);
    expect(codeField('T150')).toBeNull();
    expect((codeField('T002') as HTMLInputElement).value).toBe('Paula Chiziane');
    // Tab and Shift+Tab find the fields of the rows around it.
    expect(codeField('T001')).not.toBeNull();
    expect(codeField('T003')).not.toBeNull();
    act(() => (codeField('T002') as HTMLInputElement).blur());
    expect(store.getSnapshot().doc!.teachers[1].name).toBe('Paula Chiziane');
  });
});

describe('the load badge', () => {
  it.each([
    ['the weekly limit', { type: 'teacher.set', id: 't0', field: 'maxPerWeek', value: 10 }, '14 / 10'],
    ['a lesson override', { type: 'lesson.set', id: '8A-mat', field: 'hoursOverride', value: 5 }, '16 / 24'],
    ['the general rule', { type: 'rules.set', field: 'teacherMaxPerWeek', value: 12 }, '14 / 12'],
  ])('follows %s, and stays right after edits that leave the loads alone', (_, action, shown) => {
    const { store } = openScreen(school(3));
    const row = () => screen.getByRole('textbox', { name: 'Nome de T001' }).closest('tr')!;
    expect(within(row()).getByText('14 / 24')).toBeTruthy();
    act(() => {
      store.apply({ type: 'teacher.set', id: 't0', field: 'name', value: 'Ana Lopes' } as never);
      store.apply({ type: 'teacher.toggleUnavailable', id: 't0', keys: ['0|m|0'] } as never);
    });
    expect(within(row()).getByText('14 / 24')).toBeTruthy();
    act(() => {
      const applied = store.apply(action as never);
      if (!applied.ok) throw new Error(applied.error);
    });
    expect(within(row()).getByText(shown)).toBeTruthy();
  });
});

describe('the availability window', () => {
  const day = 'Segunda-feira';

  it('marks one period, then the whole day, and unmarks the day, counting them on the row', () => {
    const { store } = openScreen(school(3));
    fireEvent.click(screen.getByRole('button', { name: 'Indisponibilidade de T002: Definir' }));
    const dialog = screen.getByRole('dialog', { name: 'Indisponibilidade — Professor T002' });
    const cell = (n: number) => within(dialog).getByRole('button', { name: `${day} ${n}.º tempo` });
    const marks = () => store.getSnapshot().doc!.teachers[1].unavailable;

    fireEvent.click(cell(3));
    expect(cell(3).getAttribute('aria-pressed')).toBe('true');
    expect(cell(1).getAttribute('aria-pressed')).toBe('false');
    expect(marks()).toEqual(['0|m|2']);
    screen.getByRole('button', { name: 'Indisponibilidade de T002: 1 tempos' });

    // With one of its four periods marked, the day's header marks the other three...
    fireEvent.click(within(dialog).getByRole('button', { name: `${day}, turno Manhã` }));
    expect([1, 2, 3, 4].map((n) => cell(n).getAttribute('aria-pressed'))).toEqual(['true', 'true', 'true', 'true']);
    screen.getByRole('button', { name: 'Indisponibilidade de T002: 4 tempos' });
    // ...and, all marked, unmarks them all.
    fireEvent.click(within(dialog).getByRole('button', { name: `${day}, turno Manhã` }));
    expect(marks()).toEqual([]);
    screen.getByRole('button', { name: 'Indisponibilidade de T002: Definir' });
    // Other teachers are untouched.
    expect(store.getSnapshot().doc!.teachers[0].unavailable).toEqual([]);
  });

  it('shows the state of the cell under the pointer after a pause, and follows a click', async () => {
    openScreen(school(3));
    fireEvent.click(screen.getByRole('button', { name: 'Indisponibilidade de T001: Definir' }));
    const dialog = screen.getByRole('dialog');
    const cell = within(dialog).getByRole('button', { name: `${day} 2.º tempo` });
    const started = performance.now();
    fireEvent.mouseOver(cell);
    expect(screen.queryByRole('tooltip')).toBeNull();
    await waitFor(() => expect(screen.getByRole('tooltip').textContent).toBe('Disponível'));
    expect(performance.now() - started).toBeGreaterThanOrEqual(390);
    fireEvent.click(cell);
    expect(screen.getByRole('tooltip').textContent).toBe('Indisponível');
    fireEvent.mouseOut(cell, { relatedTarget: dialog });
    expect(screen.queryByRole('tooltip')).toBeNull();
  });
});
