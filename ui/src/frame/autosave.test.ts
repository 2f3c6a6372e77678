import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DocumentStore } from '../core/store';
import { FakeCore, schoolDocument } from '../test/fixtures';
import { AUTOSAVE_DELAY_MS, startAutosave } from './autosave';

describe('autosave', () => {
  let store: DocumentStore;
  let saves: number;
  let stop: () => void;

  beforeEach(() => {
    vi.useFakeTimers();
    store = new DocumentStore(new FakeCore());
    saves = 0;
    stop = startAutosave(store, () => (saves += 1));
  });

  afterEach(() => {
    stop();
    vi.useRealTimers();
  });

  const text = JSON.stringify(schoolDocument());
  const edit = (value: string) => store.apply({ type: 'school.set', field: 'name', value });

  it('waits a minute after the last change of a school with a file', () => {
    expect(AUTOSAVE_DELAY_MS).toBe(60_000);
    store.openText(text, '/e.horario');
    edit('A');
    vi.advanceTimersByTime(59_999);
    expect(saves).toBe(0);
    vi.advanceTimersByTime(1);
    expect(saves).toBe(1);
  });

  it('starts the minute again on every change', () => {
    store.openText(text, '/e.horario');
    edit('A');
    vi.advanceTimersByTime(40_000);
    edit('B');
    vi.advanceTimersByTime(40_000);
    store.undo();
    vi.advanceTimersByTime(59_000);
    expect(saves).toBe(0);
    vi.advanceTimersByTime(1_000);
    expect(saves).toBe(1);
  });

  it('never saves a school that has no file yet', () => {
    store.openText(text, null);
    edit('A');
    vi.advanceTimersByTime(10 * AUTOSAVE_DELAY_MS);
    expect(saves).toBe(0);
  });

  it('stops waiting when the school becomes clean or is closed', () => {
    store.openText(text, '/e.horario');
    edit('A');
    store.markSaved('/e.horario', store.getSnapshot().state.revision, store.getSnapshot().session);
    vi.advanceTimersByTime(AUTOSAVE_DELAY_MS);
    expect(saves).toBe(0);
    edit('B');
    store.close();
    vi.advanceTimersByTime(AUTOSAVE_DELAY_MS);
    expect(saves).toBe(0);
  });

  it('does nothing after it is stopped', () => {
    store.openText(text, '/e.horario');
    edit('A');
    stop();
    vi.advanceTimersByTime(AUTOSAVE_DELAY_MS);
    expect(saves).toBe(0);
  });
});
