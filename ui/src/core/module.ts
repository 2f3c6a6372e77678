// The typed face of the core's single entry point, Module.call(name, argsJson).
import createCore from 'quorvel-core';
import type { PrintChoices, PrintOptions, PrintSelection, SheetCount, SheetSet } from '../reports/sheetTypes';
import type {
  Action,
  AreaEntry,
  AssignmentRows,
  CalendarWeek,
  ClassEditorView,
  ClassId,
  Conflict,
  DataIssue,
  DragItem,
  ImportOutcome,
  PlanGrid,
  SchoolLoads,
  NewSchoolOptions,
  SchoolDocument,
  SchoolPreview,
  SerialisedDocument,
  SnapshotChanges,
  SolverProgress,
  StoreState,
  TargetMap,
  TemplateDescription,
  TimetableSummary,
  TeacherViewData,
  SpecialRoomsData,
  SubjectChoicesData,
  SubjectViewData,
  BoardData,
  GroupFilter,
  GroupsData,
  RoomEntryData,
  RoomWeekData,
  FreeRoomsData,
  SubstitutionBlockData,
} from './types';

/** What the Emscripten module offers the interface. */
export interface CoreModule {
  call(name: string, argsJson: string): string;
  // The same call with the UTF-8 bytes moved by the page (see core/wasm/embind.cpp): large
  // texts such as a school file cross the boundary many times faster this way.
  argsBuffer?(length: number): number;
  callBuffered?(name: string): number;
  replyLength?(): number;
  // Opening and saving a school with the file text itself in the heap, not inside a JSON
  // string: spares escaping and unescaping 4 MB on every open and save.
  openFileBuffered?(path: string, hasPath: boolean): number;
  serialiseBuffered?(): number;
  HEAPU8?: Uint8Array;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

function callThroughHeap(module: Required<CoreModule>, name: string, argsJson: string): string {
  const bytes = encoder.encode(argsJson);
  const at = module.argsBuffer(bytes.length);
  module.HEAPU8.set(bytes, at); // read HEAPU8 after argsBuffer: the heap may have grown
  const replyAt = module.callBuffered(name);
  const length = module.replyLength();
  return decoder.decode(module.HEAPU8.subarray(replyAt, replyAt + length));
}

function sendCall(module: CoreModule, name: string, argsJson: string): string {
  if (module.argsBuffer && module.callBuffered && module.replyLength && module.HEAPU8) {
    return callThroughHeap(module as Required<CoreModule>, name, argsJson);
  }
  return module.call(name, argsJson);
}

function heapText(module: Required<CoreModule>, at: number): string {
  return decoder.decode(module.HEAPU8.subarray(at, at + module.replyLength()));
}

/** store.openText with the file text passed as it is. */
function openFileThroughHeap(module: Required<CoreModule>, text: string, path: string | null): string {
  const bytes = encoder.encode(text);
  const at = module.argsBuffer(bytes.length);
  module.HEAPU8.set(bytes, at);
  return heapText(module, module.openFileBuffered(path ?? '', path !== null));
}

function hasFileCalls(module: CoreModule): module is Required<CoreModule> {
  return Boolean(module.openFileBuffered && module.serialiseBuffered && module.argsBuffer && module.replyLength && module.HEAPU8);
}

type NoArgs = Record<string, never>;

export interface CoreCalls {
  'store.openText': { args: { text: string; path: string | null }; value: StoreState };
  'store.close': { args: NoArgs; value: StoreState };
  'store.undo': { args: NoArgs; value: StoreState };
  'store.redo': { args: NoArgs; value: StoreState };
  'store.apply': { args: { action: Action }; value: StoreState };
  'store.markSaved': { args: { path: string; revision: number }; value: StoreState };
  'store.state': { args: NoArgs; value: StoreState };
  'store.snapshot': { args: NoArgs; value: SchoolDocument | null };
  'store.snapshotChanges': { args: { full: boolean }; value: SnapshotChanges | null };
  'store.logo': { args: NoArgs; value: string | null };
  'store.serialise': { args: NoArgs; value: SerialisedDocument };
  'document.newId': { args: NoArgs; value: string };
  'validation.issues': { args: NoArgs; value: DataIssue[] };
  'school.create': { args: NewSchoolOptions; value: StoreState };
  'template.describe': { args: NoArgs; value: TemplateDescription };
  'school.preview': { args: NewSchoolOptions; value: SchoolPreview };
  'calendar.week': { args: NoArgs; value: CalendarWeek };
  'classes.filter': { args: { filter: Record<string, string | number | null> }; value: { classIds: ClassId[]; description: string } };
  'plan.areas': { args: NoArgs; value: AreaEntry[] };
  'plan.grid': { args: NoArgs; value: PlanGrid };
  'plan.loads': { args: NoArgs; value: SchoolLoads };
  'text.sort': { args: { items: string[]; numeric?: boolean }; value: string[] };
  'lessons.syncCounts': { args: NoArgs; value: { added: number; removed: number } };
  'assignments.rows': { args: NoArgs; value: AssignmentRows };
  'timetable.candidates': { args: { item: DragItem }; value: TargetMap };
  'timetable.classEditor': { args: { classId: ClassId }; value: ClassEditorView };
  'timetable.classes': { args: NoArgs; value: { id: ClassId; name: string }[] };
  'timetable.import': { args: { resultText: string; run?: string }; value: ImportOutcome };
  'timetable.problem': { args: { keepLocked: boolean; run?: string }; value: string };
  'timetable.progress': { args: { state: SolverProgress; line: string }; value: SolverProgress };
  'timetable.progressText': { args: { state: SolverProgress }; value: string };
  'timetable.signature': { args: NoArgs; value: string | null };
  'timetable.summary': { args: NoArgs; value: TimetableSummary | null };
  'timetable.verify': { args: NoArgs; value: Conflict[] };
  'reports.sheets': { args: { selection: PrintSelection; options: PrintOptions }; value: SheetSet };
  'reports.sheetCount': { args: { selection: PrintSelection; options: PrintOptions }; value: SheetCount };
  'reports.exportFileName': { args: { label: string; extension: 'pdf' | 'xlsx' }; value: string };
  'reports.choices': { args: NoArgs; value: PrintChoices };
  'reports.rooms': { args: NoArgs; value: RoomEntryData[] };
  'views.teacher': { args: { teacherId: string }; value: TeacherViewData };
  'views.specialRooms': { args: NoArgs; value: SpecialRoomsData };
  'views.subjectChoices': { args: NoArgs; value: SubjectChoicesData };
  'views.subject': { args: { subjectIds: string[]; areaMode: boolean }; value: SubjectViewData };
  'views.board': { args: { classIds?: string[] }; value: BoardData };
  'views.groups': { args: { filter: GroupFilter; cards: boolean }; value: GroupsData };
  'views.room': { args: { roomId: string }; value: RoomWeekData };
  'views.freeRooms': { args: { day: number; shiftId: string }; value: FreeRoomsData };
  'views.substitutions': { args: { teacherId: string; day: number }; value: SubstitutionBlockData[] };
}

export type CoreCallName = keyof CoreCalls;

export type CoreResult<T> = { ok: true; value: T } | { ok: false; error: string };

export interface CoreCaller {
  call<N extends CoreCallName>(name: N, args: CoreCalls[N]['args']): CoreResult<CoreCalls[N]['value']>;
}

export function coreCaller(module: CoreModule): CoreCaller {
  return {
    call(name, args) {
      let reply: string;
      try {
        if (hasFileCalls(module) && name === 'store.openText') {
          const { text, path } = args as CoreCalls['store.openText']['args'];
          reply = openFileThroughHeap(module, text, path);
        } else if (hasFileCalls(module) && name === 'store.serialise') {
          const at = module.serialiseBuffered();
          if (at !== 0) {
            const text = heapText(module, at);
            const state = JSON.parse(sendCall(module, 'store.state', '{}')) as { value: StoreState };
            return { ok: true, value: { text, revision: state.value.revision } as never };
          }
          reply = sendCall(module, name, '{}'); // nothing open: the call's own refusal
        } else {
          reply = sendCall(module, name, JSON.stringify(args));
        }
      } catch (error) {
        // A throw inside the module means a bug in the core; keep the page alive anyway.
        return { ok: false, error: `Erro interno do núcleo: ${String(error)}` };
      }
      const parsed = JSON.parse(reply) as { ok: boolean; value?: unknown; error?: string };
      return parsed.ok
        ? { ok: true, value: (parsed.value ?? null) as never }
        : { ok: false, error: parsed.error ?? 'Erro desconhecido do núcleo.' };
    },
  };
}

// Imported statically so that the core (its WebAssembly inlined) travels inside main.js.
export async function loadCore(): Promise<CoreCaller> {
  return coreCaller(await createCore());
}
