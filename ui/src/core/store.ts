// The open school as the interface sees it. The document and its history live in the core;
// this object keeps the latest state, snapshot and validation findings so that React can
// read them synchronously (useSyncExternalStore) and redraw only when they change.
import type { CoreCallName, CoreCalls, CoreCaller, CoreResult } from './module';
import {
  CLOSED_STATE,
  type Action,
  type DataIssue,
  type ImportOutcome,
  type ListPatch,
  type SectionPatches,
  type NewSchoolOptions,
  type SchoolDocument,
  type SerialisedDocument,
  type StoreState,
} from './types';

export interface StoreView {
  readonly state: StoreState;
  /** The open document; null while the start screen is shown. */
  readonly doc: SchoolDocument | null;
  /**
   * Validation findings of `doc`. When the core fails to validate, the last findings it gave
   * for this school stay (so the counts do not vanish) and `validationFailure` says why.
   */
  readonly issues: readonly DataIssue[];
  readonly validationFailure: string | null;
  /**
   * Counts opens and closes. A save that finishes after the school it wrote was closed or
   * replaced must not mark the new one as saved, and revisions alone cannot tell them apart
   * once the core starts a new history.
   */
  readonly session: number;
}

const NO_ISSUES: readonly DataIssue[] = Object.freeze([]);

export class DocumentStore {
  private view: StoreView = { state: CLOSED_STATE, doc: null, issues: NO_ISSUES, validationFailure: null, session: 0 };
  private readonly listeners = new Set<() => void>();
  private logoCache: { revision: number; session: number; logo: string | null } | null = null;
  // The core's generation of the findings in `view.issues`; null when they must be asked for.
  private findingsGeneration: number | null = null;

  constructor(private readonly core: CoreCaller) {
    const state = core.call('store.state', {});
    if (state.ok && state.value.open) this.refresh(state.value, true);
  }

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly getSnapshot = (): StoreView => this.view;

  /** Parses a school file's text and opens it; a failure leaves the store as it was. */
  openText(text: string, path: string | null): CoreResult<StoreState> {
    return this.run(this.core.call('store.openText', { text, path }), true);
  }

  /** Creates a school from the wizard's options and opens it, new and unsaved. */
  createSchool(options: NewSchoolOptions): CoreResult<StoreState> {
    return this.run(this.core.call('school.create', options), true);
  }

  /** A core call that reads or computes without touching the open school (form previews). */
  query<N extends CoreCallName>(name: N, args: CoreCalls[N]['args']): CoreResult<CoreCalls[N]['value']> {
    return this.core.call(name, args);
  }

  /**
   * Stores a solver's answer for the run named `run` when it passes the core's checks; the
   * outcome says what became of it. One undo step when stored.
   */
  importSolverResult(resultText: string, run: string): CoreResult<ImportOutcome> {
    if (!this.view.state.open) return { ok: false, error: 'Nenhuma escola aberta.' };
    const reply = this.core.call('timetable.import', { resultText, run });
    if (reply.ok && reply.value.outcome === 'stored') this.refresh(reply.value.state, false);
    return reply;
  }

  close(): void {
    this.run(this.core.call('store.close', {}), true);
  }

  /** One user command, one undo step; the core may refuse it with a message. */
  apply(action: Action): CoreResult<StoreState> {
    if (!this.view.state.open) return { ok: true, value: this.view.state };
    return this.run(this.core.call('store.apply', { action }), false);
  }

  undo(): void {
    if (this.view.state.open && this.view.state.canUndo) this.run(this.core.call('store.undo', {}), false);
  }

  redo(): void {
    if (this.view.state.open && this.view.state.canRedo) this.run(this.core.call('store.redo', {}), false);
  }

  /** The file text of the current version, with the revision it belongs to. */
  serialise(): CoreResult<SerialisedDocument> {
    return this.core.call('store.serialise', {});
  }

  /**
   * Records a finished save of `revision` to `path`. The core keeps the document dirty when
   * it changed meanwhile; a save that belonged to an earlier session is ignored.
   */
  markSaved(path: string, revision: number, session: number): void {
    if (session !== this.view.session || !this.view.state.open) return;
    this.run(this.core.call('store.markSaved', { path, revision }), false);
  }

  /** The logo's data URL, kept out of the snapshot because it can be megabytes long. */
  logo(): string | null {
    const { state, session } = this.view;
    if (!state.open) return null;
    const cached = this.logoCache;
    if (cached && cached.revision === state.revision && cached.session === session) return cached.logo;
    const reply = this.core.call('store.logo', {});
    const logo = reply.ok ? reply.value : null;
    this.logoCache = { revision: state.revision, session, logo };
    return logo;
  }

  private run(result: CoreResult<StoreState>, newSession: boolean): CoreResult<StoreState> {
    if (result.ok) this.refresh(result.value, newSession);
    return result;
  }

  private refresh(state: StoreState, newSession: boolean): void {
    const previous = this.view;
    const session = newSession ? previous.session + 1 : previous.session;
    let { doc, issues, validationFailure } = previous;
    if (!state.open) {
      doc = null;
      issues = NO_ISSUES;
      validationFailure = null;
      this.findingsGeneration = null;
    } else if (newSession || !previous.state.open || state.revision !== previous.state.revision) {
      const fresh = newSession || !previous.state.open;
      const read = this.readDocument(previous.doc, fresh);
      doc = read.doc;
      // The findings cross again only when the core says they changed: a timetable edit
      // leaves them as they were, and so does most typing in the data screens.
      const known = !fresh && validationFailure === null && read.findings !== null && read.findings === this.findingsGeneration;
      if (!known) {
        const reply = this.core.call('validation.issues', {});
        if (reply.ok) {
          issues = Array.isArray(reply.value) ? reply.value : NO_ISSUES;
          validationFailure = null;
          this.findingsGeneration = read.findings;
        } else {
          if (fresh) issues = NO_ISSUES; // another school's findings would mislead
          validationFailure = reply.error;
          this.findingsGeneration = null;
        }
      }
    }
    if (sameState(state, previous.state) && doc === previous.doc && session === previous.session) return;
    this.view = { state, doc, issues, validationFailure, session };
    for (const listener of [...this.listeners]) listener();
  }

  // Only the sections that changed cross from the core, long lists as patches of the copy
  // held here; the others keep their objects, so screens that read them see the very same
  // values (and parsing stays small). Unchanged records inside a patched list keep theirs too.
  private readDocument(previous: SchoolDocument | null, full: boolean): { doc: SchoolDocument | null; findings: number | null } {
    const reply = this.core.call('store.snapshotChanges', { full: full || previous === null });
    if (!reply.ok || reply.value === null) return { doc: null, findings: null };
    const { changed, removed, patched } = reply.value;
    const whole = reply.value.full || previous === null;
    const doc = (whole ? { ...changed } : { ...previous, ...changed }) as SchoolDocument;
    if (!whole && patched) applyPatches(doc, previous, patched);
    for (const key of removed) delete (doc as Partial<SchoolDocument>)[key];
    return { doc, findings: typeof reply.value.findings === 'number' ? reply.value.findings : null };
  }
}

function spliced<T>(before: readonly T[], patch: ListPatch<T>): T[] {
  const out: T[] = [];
  let at = 0;
  for (const [start, removed, records] of patch.splices) {
    while (at < start) out.push(before[at++]);
    for (const record of records) out.push(record);
    at = start + removed;
  }
  while (at < before.length) out.push(before[at++]);
  return out;
}

function applyPatches(doc: SchoolDocument, previous: SchoolDocument, patches: SectionPatches): void {
  const target = doc as unknown as Record<string, unknown>;
  const source = previous as unknown as Record<string, unknown>;
  for (const [key, patch] of Object.entries(patches)) {
    if (key === 'timetable') {
      const before = previous.timetable;
      const change = patch as NonNullable<SectionPatches['timetable']>;
      if (!before) throw new Error('o núcleo mandou alterações de um horário que a página não tem');
      doc.timetable = {
        ...change.fields,
        placements: spliced(before.placements, change.placements),
        unplaced: spliced(before.unplaced, change.unplaced),
      };
    } else {
      target[key] = spliced(source[key] as readonly unknown[], patch as ListPatch<unknown>);
    }
  }
}

function sameState(a: StoreState, b: StoreState): boolean {
  return (
    a.open === b.open &&
    a.path === b.path &&
    a.dirty === b.dirty &&
    a.canUndo === b.canUndo &&
    a.canRedo === b.canRedo &&
    a.undoCount === b.undoCount &&
    a.redoCount === b.redoCount &&
    a.revision === b.revision
  );
}
