// @vitest-environment node
// Drives the real WebAssembly core through the same wrapper the page uses.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { frameServices, schoolDocument, scriptedHost } from '../test/fixtures';
import { saveCurrentDocument } from '../frame/documentActions';
import { loadCore, type CoreCaller } from './module';
import { DocumentStore } from './store';
import type { CoreCallName, CoreCalls } from './module';
import type { Action, SchoolDocument } from './types';
import { FULL_WEEK, storedTimetable, testSchool } from '../screens/horario/testSchool';

let core: CoreCaller;

beforeAll(async () => {
  core = await loadCore();
  const probe = core.call('store.state', {});
  if (!probe.ok) throw new Error(`the core build is out of date (${probe.error}); rebuild it or point QUORVEL_CORE at a fresh core.mjs`);
});

describe('DocumentStore on the WebAssembly core', () => {
  let store: DocumentStore;
  let notifications: number;

  beforeEach(() => {
    core.call('store.close', {});
    store = new DocumentStore(core);
    notifications = 0;
    store.subscribe(() => (notifications += 1));
  });

  const text = (name = 'Escola Primária Completa de Magude') => JSON.stringify(schoolDocument(name));

  it('opens a file text and shows its document', () => {
    const opened = store.openText(text(), '/escolas/magude.horario');
    expect(opened.ok).toBe(true);
    const { state, doc, issues } = store.getSnapshot();
    expect(state).toMatchObject({ open: true, path: '/escolas/magude.horario', dirty: false, canUndo: false });
    expect(doc?.school.name).toBe('Escola Primária Completa de Magude');
    expect(doc?.days).toHaveLength(6);
    expect(Array.isArray(issues)).toBe(true);
    expect(notifications).toBe(1);
  });

  it('opens a new school as unsaved', () => {
    store.openText(text(), null);
    expect(store.getSnapshot().state).toMatchObject({ open: true, path: null, dirty: true });
  });

  it('leaves the open school as it was when a text cannot be read', () => {
    store.openText(text('Primeira'), '/a.horario');
    const before = store.getSnapshot();
    const failed = store.openText('{"format":"quorvel","version":2}', '/b.horario');
    expect(failed).toEqual({
      ok: false,
      error: 'Este ficheiro foi criado por uma versão mais recente do Quorvel. Actualize o programa.',
    });
    expect(store.getSnapshot()).toBe(before);
  });

  it('applies an action as one undo step and redraws with the new snapshot', () => {
    store.openText(text(), '/a.horario');
    const applied = store.apply({ type: 'school.set', field: 'name', value: 'Escola Secundária da Matola' });
    expect(applied.ok).toBe(true);
    const after = store.getSnapshot();
    expect(after.doc?.school.name).toBe('Escola Secundária da Matola');
    expect(after.state).toMatchObject({ dirty: true, canUndo: true, undoCount: 1 });

    store.undo();
    expect(store.getSnapshot().doc?.school.name).toBe('Escola Primária Completa de Magude');
    expect(store.getSnapshot().state).toMatchObject({ canRedo: true, dirty: true });
    store.redo();
    expect(store.getSnapshot().doc?.school.name).toBe('Escola Secundária da Matola');
  });

  it('takes only the changed sections from the core and still equals a full snapshot', () => {
    store.openText(text(), '/a.horario');
    const before = store.getSnapshot().doc;
    store.apply({ type: 'school.set', field: 'name', value: 'Escola Secundária da Matola' });
    const after = store.getSnapshot().doc;
    expect(after?.school).not.toBe(before?.school);
    // Untouched sections are the very objects the screens already hold.
    expect(after?.lessons).toBe(before?.lessons);
    expect(after?.plan).toBe(before?.plan);
    const full = core.call('store.snapshot', {});
    expect(full.ok && after).toEqual(full.ok ? full.value : null);
    store.undo();
    const undone = core.call('store.snapshot', {});
    expect(store.getSnapshot().doc).toEqual(undone.ok ? undone.value : null);
    // A school opened afterwards is read whole, not merged with the previous one.
    store.openText(text('Outra escola'), '/b.horario');
    const reopened = core.call('store.snapshot', {});
    expect(store.getSnapshot().doc).toEqual(reopened.ok ? reopened.value : null);
  });

  it('passes a refusal back and keeps the snapshot', () => {
    store.openText(text(), '/a.horario');
    const before = store.getSnapshot();
    const refused = store.apply({ type: 'school.set', field: 'year', value: 'dois mil' } as never);
    expect(refused.ok).toBe(false);
    expect(store.getSnapshot()).toBe(before);
  });

  it('keeps the school dirty when the saved revision is no longer current', () => {
    store.openText(text(), null);
    store.apply({ type: 'school.set', field: 'name', value: 'A' });
    const written = store.serialise();
    if (!written.ok) throw new Error(written.error);
    store.apply({ type: 'school.set', field: 'name', value: 'B' });
    const { session } = store.getSnapshot();
    store.markSaved('/a.horario', written.value.revision, session);
    expect(store.getSnapshot().state).toMatchObject({ path: '/a.horario', dirty: true });

    const current = store.serialise();
    if (!current.ok) throw new Error(current.error);
    store.markSaved('/a.horario', current.value.revision, session);
    expect(store.getSnapshot().state.dirty).toBe(false);
  });

  it('does nothing on undo, redo or apply with no school open', () => {
    store.undo();
    store.redo();
    expect(store.apply({ type: 'school.set', field: 'name', value: 'X' }).ok).toBe(true);
    expect(store.getSnapshot().state.open).toBe(false);
    expect(notifications).toBe(0);
  });

  it('drops the document on close', () => {
    store.openText(text(), '/a.horario');
    store.close();
    expect(store.getSnapshot()).toMatchObject({ doc: null, issues: [] });
    expect(store.getSnapshot().state).toMatchObject({ open: false, path: null, dirty: false });
  });

  it('picks up a school the core already holds', () => {
    store.openText(text('Já aberta'), '/a.horario');
    const second = new DocumentStore(core);
    expect(second.getSnapshot().doc?.school.name).toBe('Já aberta');
  });

  it('saves the exact file text through the host and reads back the same school', async () => {
    const { host, requests } = scriptedHost({ savePath: '/escolas/nova', commands: { save_document: async () => null } });
    const { services } = frameServices(host);
    const real = { ...services, store };
    store.openText(text('Escola 1/2'), null);
    expect(await saveCurrentDocument(real)).toBe(true);
    const args = requests[0]!.args as { path: string; content: string };
    expect(args.path).toBe('/escolas/nova.horario');
    expect(JSON.parse(args.content)).toEqual(schoolDocument('Escola 1/2'));
    expect(store.getSnapshot().state).toMatchObject({ dirty: false, path: '/escolas/nova.horario' });
  });
});

describe('DocumentStore after an edit, on the WebAssembly core', () => {
  let store: DocumentStore;
  let asked: CoreCallName[];

  beforeEach(() => {
    core.call('store.close', {});
    asked = [];
    store = new DocumentStore({
      call<N extends CoreCallName>(name: N, args: CoreCalls[N]['args']) {
        asked.push(name);
        return core.call(name, args);
      },
    });
    const doc = testSchool();
    doc.timetable = storedTimetable(
      FULL_WEEK.map((p) => ({ lessonId: p.lesson, day: p.day, period: p.period, length: p.length, locked: false })) as never,
    );
    store.openText(JSON.stringify(doc), '/boane.horario');
    asked = [];
  });

  const current = (): SchoolDocument => store.getSnapshot().doc as SchoolDocument;
  const expectFullSnapshot = () => {
    const full = core.call('store.snapshot', {});
    expect(current()).toEqual(full.ok ? full.value : 'no snapshot');
  };

  it.each<[string, Action]>([
    ['locks a block', { type: 'timetable.toggleLock', key: '8A-mat|1|0' }],
    ['removes a block', { type: 'timetable.remove', key: '8B-fis|3|1' }],
    ['moves a block to a free period', { type: 'timetable.move', key: '8A-fis|4|0', day: 2, period: 3 }],
  ])('%s: the timetable is patched, the rest and the findings are kept', (_, action) => {
    const before = store.getSnapshot();
    const placements = before.doc!.timetable!.placements;
    expect(store.apply(action).ok).toBe(true);
    expectFullSnapshot();
    const after = current();
    expect(after.lessons).toBe(before.doc!.lessons);
    // The blocks the edit did not touch are the objects the page already held.
    const kept = after.timetable!.placements.filter((p) => placements.includes(p));
    expect(kept.length).toBeGreaterThanOrEqual(placements.length - 1);
    expect(store.getSnapshot().issues).toBe(before.issues);
    expect(asked).not.toContain('validation.issues');

    store.undo();
    expectFullSnapshot();
    expect(current().timetable!.placements).toEqual(placements);
    store.redo();
    expectFullSnapshot();
  });

  it('asks for the findings again only when they change', () => {
    const first = store.getSnapshot().issues;
    expect(first.some((i) => i.message.startsWith('Falta o professor'))).toBe(false);

    store.apply({ type: 'school.set', field: 'name', value: 'Escola Secundária da Namaacha' });
    expect(store.getSnapshot().issues).toBe(first);
    expect(asked).not.toContain('validation.issues');

    const lessons = current().lessons;
    store.apply({ type: 'lesson.set', id: '8B-mat', field: 'teacherId', value: null } as never);
    expectFullSnapshot();
    expect(current().lessons[0]).toBe(lessons[0]);
    expect(current().lessons[3]).not.toBe(lessons[3]);
    const findings = store.getSnapshot().issues;
    expect(findings.map((i) => i.message)).toContain('Falta o professor de Matemática na turma 8B.');
    expect(asked.filter((name) => name === 'validation.issues')).toHaveLength(1);

    store.undo();
    expect(store.getSnapshot().issues).toEqual(first);
    expect(asked.filter((name) => name === 'validation.issues')).toHaveLength(2);
  });
});

describe('calls through the heap', () => {
  it('carry large texts with characters outside ASCII intact in both directions', () => {
    const doc = schoolDocument('Escola Básica de Nhamatanda — “Ngungunhane” 🏫');
    // A logo of about 3 MB makes both the argument and the reply cross the heap in bulk.
    doc.school.logo = `data:image/png;base64,${'QUJD'.repeat(786_432)}`;
    const opened = core.call('store.openText', { text: JSON.stringify(doc), path: null });
    expect(opened.ok).toBe(true);
    const logo = core.call('store.logo', {});
    expect(logo.ok && logo.value).toBe(doc.school.logo);
    const written = core.call('store.serialise', {});
    expect(written.ok).toBe(true);
    if (!written.ok) return;
    const reread = JSON.parse(written.value.text);
    expect(reread.school.name).toBe('Escola Básica de Nhamatanda — “Ngungunhane” 🏫');
    expect(reread.school.logo).toBe(doc.school.logo);
    const state = core.call('store.state', {});
    expect(state.ok && written.value.revision).toBe(state.ok ? state.value.revision : -1);
    // A failure reply travels the same way, as does saving with nothing open.
    core.call('store.close', {});
    expect(core.call('store.serialise', {})).toEqual({ ok: false, error: 'Nenhuma escola aberta.' });
    const refused = core.call('store.openText', { text: '{"format":"outro"}', path: null });
    expect(refused).toEqual({ ok: false, error: 'Este ficheiro não é um ficheiro do Quorvel.' });
  });
});
