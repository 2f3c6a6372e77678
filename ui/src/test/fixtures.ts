// Builders shared by the interface tests: a school document, an in-memory settings store,
// a stand-in for the core's store calls and a scripted host.
import type { CoreCaller, CoreCalls, CoreResult } from '../core/module';
import { DocumentStore } from '../core/store';
import type { DataIssue, SchoolDocument, StoreState } from '../core/types';
import type { FrameServices } from '../frame/documentActions';
import type { FileHost } from '../frame/fileRoutines';
import { FrameStore } from '../frame/frameStore';
import type { HostCommand, HostCommands } from '../host';
import type { SettingsStorage } from '../frame/recentFiles';

export function schoolDocument(name = 'Escola Secundária de Chamanculo', year = 2025): SchoolDocument {
  return {
    format: 'quorvel',
    version: 1,
    school: {
      name,
      locality: 'Maputo',
      country: 'MZ',
      year,
      logo: null,
      primaryColor: '#3d1c06',
      accentColor: '#c9a25e',
      genderSeparation: false,
      genderSeparationFromGrade: 7,
      signatures: ['O Director Pedagógico', 'O Director da Escola'],
    },
    days: ['Segunda-feira', 'Terça-feira', 'Quarta-feira', 'Quinta-feira', 'Sexta-feira', 'Sábado'].map(
      (dayName, index) => ({ name: dayName, active: index < 5 }),
    ),
    shifts: [],
    rooms: [],
    subjects: [],
    plan: { columns: [], rows: [] },
    classes: [],
    teachers: [],
    lessons: [],
    fixed: [],
    rules: {
      maxPerDayDefault: 2,
      teacherMaxPerDay: 7,
      teacherMaxPerWeek: 24,
      maxGapConsecutive: 10,
      timeLimit: 60,
      seed: 1,
    },
    timetable: null,
  };
}

export function memorySettings(initial: Record<string, string> = {}): SettingsStorage & { data: Map<string, string> } {
  const data = new Map(Object.entries(initial));
  return {
    data,
    getItem: (key) => data.get(key) ?? null,
    setItem: (key, value) => void data.set(key, value),
  };
}

/**
 * Plays the core's store contract (open, apply, undo, redo, markSaved with revisions) over
 * plain JSON, so the frame's flows can be exercised without the WebAssembly build.
 */
export class FakeCore implements CoreCaller {
  doc: SchoolDocument | null = null;
  path: string | null = null;
  dirty = false;
  past: SchoolDocument[] = [];
  future: SchoolDocument[] = [];
  revision = 0;
  issues: DataIssue[] = [];
  /** When set, the validation call fails with this message. */
  validationFailure: string | null = null;
  calls: string[] = [];

  call<N extends keyof CoreCalls>(name: N, args: CoreCalls[N]['args']): CoreResult<CoreCalls[N]['value']> {
    this.calls.push(name);
    const ok = (value: unknown) => ({ ok: true, value }) as CoreResult<CoreCalls[N]['value']>;
    const fail = (error: string) => ({ ok: false, error }) as CoreResult<CoreCalls[N]['value']>;
    const a = args as Record<string, unknown>;
    switch (name) {
      case 'store.openText': {
        let parsed: unknown;
        try {
          parsed = JSON.parse(a.text as string);
        } catch {
          return fail('O ficheiro está danificado ou não é um ficheiro do Quorvel.');
        }
        if ((parsed as { format?: unknown })?.format !== 'quorvel') return fail('Este ficheiro não é um ficheiro do Quorvel.');
        this.doc = parsed as SchoolDocument;
        this.path = (a.path as string | null) ?? null;
        this.dirty = this.path === null;
        this.past = [];
        this.future = [];
        this.revision += 1;
        return ok(this.state());
      }
      case 'store.close':
        this.doc = null;
        this.path = null;
        this.dirty = false;
        this.past = [];
        this.future = [];
        return ok(this.state());
      case 'store.apply': {
        if (!this.doc) return ok(this.state());
        const action = a.action as { type: string; field: string; value: unknown };
        if (action.type !== 'school.set') return fail(`Acção desconhecida: ${action.type}`);
        const copy = structuredClone(this.doc);
        (copy.school as unknown as Record<string, unknown>)[action.field] = action.value;
        this.past.push(this.doc);
        this.future = [];
        this.doc = copy;
        this.dirty = true;
        this.revision += 1;
        return ok(this.state());
      }
      case 'store.undo':
        if (this.doc && this.past.length > 0) {
          this.future.unshift(this.doc);
          this.doc = this.past.pop()!;
          this.dirty = true;
          this.revision += 1;
        }
        return ok(this.state());
      case 'store.redo':
        if (this.doc && this.future.length > 0) {
          this.past.push(this.doc);
          this.doc = this.future.shift()!;
          this.dirty = true;
          this.revision += 1;
        }
        return ok(this.state());
      case 'store.markSaved':
        if (this.doc) {
          this.path = a.path as string;
          if (a.revision === this.revision) this.dirty = false;
        }
        return ok(this.state());
      case 'store.state':
        return ok(this.state());
      case 'store.snapshot':
        return ok(this.doc ? structuredClone(this.doc) : null);
      case 'store.snapshotChanges':
        return ok(this.doc ? { full: true, changed: structuredClone(this.doc), removed: [] } : null);
      case 'store.serialise':
        return ok({ text: JSON.stringify(this.doc, null, 2), revision: this.revision });
      case 'store.logo':
        return ok(null);
      case 'validation.issues':
        return this.validationFailure !== null ? fail(this.validationFailure) : ok(this.issues);
      default:
        return fail(`Operação desconhecida: ${name}`);
    }
  }

  private state(): StoreState {
    return {
      open: this.doc !== null,
      path: this.path,
      dirty: this.dirty,
      canUndo: this.past.length > 0,
      canRedo: this.future.length > 0,
      undoCount: this.past.length,
      redoCount: this.future.length,
      revision: this.revision,
    };
  }
}

type CommandHandler = { [C in HostCommand]?: (args: HostCommands[C]['args']) => Promise<HostCommands[C]['value']> };

/** A host whose commands and dialogs answer as the test says, recording every request. */
export function scriptedHost(options: {
  commands?: CommandHandler;
  openPath?: string | null;
  savePath?: string | null;
  settings?: SettingsStorage;
}) {
  const requests: { command: HostCommand; args: unknown }[] = [];
  const dialogs: { kind: 'open' | 'save'; options: unknown }[] = [];
  const host: FileHost = {
    settings: options.settings ?? memorySettings(),
    invoke: (async (command: HostCommand, args: never) => {
      requests.push({ command, args });
      const handler = options.commands?.[command] as ((a: unknown) => Promise<unknown>) | undefined;
      if (!handler) throw new Error(`comando inesperado ${command}`);
      return handler(args);
    }) as FileHost['invoke'],
    openFileDialog: async (dialogOptions) => {
      dialogs.push({ kind: 'open', options: dialogOptions });
      return options.openPath ?? null;
    },
    saveFileDialog: async (dialogOptions) => {
      dialogs.push({ kind: 'save', options: dialogOptions });
      return options.savePath ?? null;
    },
  };
  return { host, requests, dialogs };
}

/** The frame's collaborators around a FakeCore; answers and notifications are recorded. */
export function frameServices(host: FileHost, answers: (boolean | 'yes' | 'no' | 'cancel')[] = []) {
  const core = new FakeCore();
  const store = new DocumentStore(core);
  const frame = new FrameStore();
  const failures: { title: string; message: string }[] = [];
  const questions: string[] = [];
  const services: FrameServices = {
    store,
    frame,
    host,
    notifyFailure: (title, message) => failures.push({ title, message }),
    ask: async (question) => {
      questions.push(question);
      const answer = answers.shift();
      if (typeof answer !== 'boolean') throw new Error(`pergunta inesperada: ${question}`);
      return answer;
    },
    askOrCancel: async (question) => {
      questions.push(question);
      const answer = answers.shift();
      if (typeof answer !== 'string') throw new Error(`pergunta inesperada: ${question}`);
      return answer;
    },
  };
  return { core, store, frame, services, failures, questions };
}
