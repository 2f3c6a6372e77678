// The one place for the shapes that cross between the interface and the core: the
// document as the core hands it out, the store's state, validation findings and the
// actions the screens send. The document keeps the file's own layout and key names.

declare const brand: unique symbol;
type Brand<T, Name extends string> = T & { readonly [brand]: Name };

export type ShiftId = Brand<string, 'ShiftId'>;
export type RoomId = Brand<string, 'RoomId'>;
export type SubjectId = Brand<string, 'SubjectId'>;
export type PlanColumnId = Brand<string, 'PlanColumnId'>;
export type ClassId = Brand<string, 'ClassId'>;
export type TeacherId = Brand<string, 'TeacherId'>;
export type LessonId = Brand<string, 'LessonId'>;
export type FixedLessonId = Brand<string, 'FixedLessonId'>;

/** Index 0..5 into `days` (Monday to Saturday). */
export type DayIndex = number;

export interface School {
  name: string;
  locality: string;
  country: string;
  year: number;
  /** In snapshots the logo itself stays in the core: null, or "(logo)" when there is one. */
  logo: string | null;
  primaryColor: string;
  accentColor: string;
  genderSeparation: boolean;
  genderSeparationFromGrade: number;
  signatures: string[];
}

export interface Day {
  name: string;
  active: boolean;
}

export interface Shift {
  id: ShiftId;
  name: string;
  start: string;
  duration: number;
  gap: number;
  periods: number;
  bigBreakAfter: number;
  bigBreakDuration: number;
}

export interface Room {
  id: RoomId;
  name: string;
  capacity: number;
}

export type SubjectPreference = 'none' | 'early' | 'late';

export interface Subject {
  id: SubjectId;
  code: string;
  name: string;
  short: string;
  color: string;
  maxPerDay: number | null;
  double: boolean;
  roomId: RoomId | null;
  roomHours: number | null;
  area: string;
  pref: SubjectPreference;
  sameGenderTeacher: boolean;
}

export interface PlanColumn {
  id: PlanColumnId;
  grade: number;
  section: string;
  source: string;
}

export interface PlanRow {
  subjectId: SubjectId;
  hours: Record<string, number | null>;
}

export interface StudyPlan {
  columns: PlanColumn[];
  rows: PlanRow[];
}

export type ClassGender = 'M' | 'F' | 'X';

export interface SchoolClass {
  id: ClassId;
  name: string;
  grade: number;
  section: string;
  gender: ClassGender;
  shiftId: ShiftId;
  room: string;
  directorId: TeacherId | null;
}

export interface Teacher {
  id: TeacherId;
  code: string;
  name: string;
  gender: 'M' | 'F' | '';
  phone: string;
  subjects: string;
  maxPerWeek: number | null;
  maxPerDay: number | null;
  /** "day|shiftId|period" entries, sorted. */
  unavailable: string[];
}

export interface Lesson {
  id: LessonId;
  classId: ClassId;
  subjectId: SubjectId;
  teacherId: TeacherId | null;
  hoursOverride: number | null;
  manual: boolean;
}

export interface FixedLesson {
  id: FixedLessonId;
  lessonId: LessonId;
  day: DayIndex;
  period: number;
}

export interface Rules {
  maxPerDayDefault: number;
  teacherMaxPerDay: number;
  teacherMaxPerWeek: number;
  maxGapConsecutive: number;
  timeLimit: number;
  seed: number;
}

export interface Placement {
  lessonId: LessonId;
  day: DayIndex;
  period: number;
  length: 1 | 2;
  locked: boolean;
  inRoom?: boolean;
}

export interface UnplacedBlock {
  lessonId: LessonId;
  length: number;
  message: string;
}

export interface Timetable {
  generatedAt: string;
  engine: string;
  seconds: number;
  provenMinimum: boolean;
  stoppedByUser: boolean;
  classGaps: number;
  edited?: boolean;
  dataSignature: string;
  placements: Placement[];
  unplaced: UnplacedBlock[];
}

export interface SchoolDocument {
  format: 'quorvel';
  version: number;
  school: School;
  days: Day[];
  shifts: Shift[];
  rooms: Room[];
  subjects: Subject[];
  plan: StudyPlan;
  classes: SchoolClass[];
  teachers: Teacher[];
  lessons: Lesson[];
  fixed: FixedLesson[];
  rules: Rules;
  timetable?: Timetable | null;
}

/** The store's bookkeeping as the core reports it after every operation. */
export interface StoreState {
  open: boolean;
  path: string | null;
  dirty: boolean;
  canUndo: boolean;
  canRedo: boolean;
  undoCount: number;
  redoCount: number;
  /** Grows on every open, update, undo and redo; a save remembers it. */
  revision: number;
}

export const CLOSED_STATE: StoreState = Object.freeze({
  open: false,
  path: null,
  dirty: false,
  canUndo: false,
  canRedo: false,
  undoCount: 0,
  redoCount: 0,
  revision: 0,
});

export interface SerialisedDocument {
  text: string;
  revision: number;
}

/** Screen keys, in navigation order; validation findings name one of them. */
export const PAGE_KEYS = [
  'escola',
  'calendario',
  'disciplinas',
  'plano',
  'turmas',
  'professores',
  'atribuicoes',
  'verificacao',
  'horario',
  'impressao',
] as const;
export type PageKey = (typeof PAGE_KEYS)[number];

export interface DataIssue {
  level: 'error' | 'warning';
  page: PageKey;
  message: string;
}

// ---- Actions: one user command is one action, applied by the core as one undo step.

export type SchoolTextField = 'name' | 'locality' | 'primaryColor' | 'accentColor';

export type SchoolSetAction =
  | { type: 'school.set'; field: SchoolTextField; value: string }
  | { type: 'school.set'; field: 'year'; value: number };

/** The class editor's edits of the stored timetable; `key` names a block ("{lessonId}|{day}|{period}"). */
export type TimetableAction =
  | { type: 'timetable.move'; key: string; day: DayIndex; period: number }
  | { type: 'timetable.remove'; key: string }
  | { type: 'timetable.toggleLock'; key: string }
  | { type: 'timetable.place'; lessonId: LessonId; length: number; day: DayIndex; period: number };

export type SchoolScreenAction =
  | { type: 'school.set'; field: 'genderSeparation'; value: boolean }
  | { type: 'school.set'; field: 'genderSeparationFromGrade'; value: number }
  /** The data URL `read_image` returned; null takes the logo away. */
  | { type: 'school.setLogo'; value: string | null }
  | { type: 'school.setSignature'; index: number; value: string };

export type ShiftTextField = 'name' | 'start';
export type ShiftNumberField = 'duration' | 'gap' | 'periods' | 'bigBreakAfter' | 'bigBreakDuration';
export type RuleField = keyof Rules;

export type CalendarAction =
  | { type: 'day.setActive'; index: DayIndex; active: boolean }
  | { type: 'shift.add' }
  | { type: 'shift.set'; id: ShiftId; field: ShiftTextField; value: string }
  | { type: 'shift.set'; id: ShiftId; field: ShiftNumberField; value: number }
  | { type: 'shift.remove'; id: ShiftId }
  | { type: 'rules.set'; field: RuleField; value: number };

export type SubjectTextField = 'code' | 'name' | 'short' | 'area' | 'color' | 'pref';
export type SubjectAction =
  | { type: 'subject.add' }
  | { type: 'subject.set'; id: SubjectId; field: SubjectTextField; value: string }
  | { type: 'subject.set'; id: SubjectId; field: 'maxPerDay' | 'roomHours'; value: number | null }
  | { type: 'subject.set'; id: SubjectId; field: 'double' | 'sameGenderTeacher'; value: boolean }
  | { type: 'subject.set'; id: SubjectId; field: 'roomId'; value: RoomId | null }
  | { type: 'subject.remove'; id: SubjectId }
  | { type: 'room.add' }
  | { type: 'room.set'; id: RoomId; field: 'name'; value: string }
  | { type: 'room.set'; id: RoomId; field: 'capacity'; value: number }
  | { type: 'room.remove'; id: RoomId };

export type PlanAction =
  | { type: 'plan.setHours'; subjectId: SubjectId; columnId: PlanColumnId; value: number | null }
  | { type: 'plan.addRow'; subjectId: SubjectId }
  | { type: 'plan.removeRow'; subjectId: SubjectId }
  | { type: 'plan.addColumn'; grade: number; section: string }
  | { type: 'plan.removeColumn'; id: PlanColumnId };

/** Every action the core accepts. New screens add their members here. */
export type ClassAction =
  /** gender null: the automatic entry (a pair from the school's separation grade on). */
  | { type: 'class.create'; grade: number; letter: string; section: string; shiftId: ShiftId; gender: ClassGender | null }
  | { type: 'class.set'; id: ClassId; field: 'name' | 'room' | 'section'; value: string }
  | { type: 'class.set'; id: ClassId; field: 'gender'; value: ClassGender }
  | { type: 'class.set'; id: ClassId; field: 'shiftId'; value: ShiftId }
  | { type: 'class.set'; id: ClassId; field: 'directorId'; value: TeacherId | null }
  | { type: 'class.remove'; id: ClassId };

export type TeacherAction =
  | { type: 'teacher.add' }
  | { type: 'teacher.set'; id: TeacherId; field: 'code' | 'name' | 'phone' | 'subjects'; value: string }
  | { type: 'teacher.set'; id: TeacherId; field: 'gender'; value: Teacher['gender'] }
  | { type: 'teacher.set'; id: TeacherId; field: 'maxPerWeek' | 'maxPerDay'; value: number | null }
  | { type: 'teacher.remove'; id: TeacherId }
  /** One cell, or a day's periods of one shift as a group. */
  | { type: 'teacher.toggleUnavailable'; id: TeacherId; keys: string[] };

export type LessonAction =
  | { type: 'lessons.sync' }
  | { type: 'lesson.set'; id: LessonId; field: 'teacherId'; value: TeacherId | null }
  | { type: 'lesson.set'; id: LessonId; field: 'hoursOverride'; value: number | null }
  | { type: 'lesson.addExtra'; classId: ClassId; subjectId: SubjectId }
  | { type: 'lesson.remove'; id: LessonId }
  | { type: 'lessons.assignClass'; classId: ClassId; teacherId: TeacherId };

export type Action =
  | SchoolSetAction
  | TimetableAction
  | SchoolScreenAction
  | CalendarAction
  | SubjectAction
  | PlanAction
  | ClassAction
  | TeacherAction
  | LessonAction;

export type ActionType = Action['type'];

// ---- The new-school wizard: what it collects and what the core answers about it.

/** One of the wizard's two shifts. */
export interface NewSchoolShift {
  name: string;
  /** As typed; "hh:mm" when valid. */
  start: string;
  /** 1..10. */
  periods: number;
}

/** Classes to create for one grade: one count for grades 1 to 9, three (sections A, B, C) from 10. */
export interface NewSchoolGrade {
  grade: number;
  /** Each 0..9. */
  counts: number[];
  /** Position into the wizard's shifts. */
  shift: number;
}

/** The whole entry of the wizard, as `school.create` and `school.preview` take it. */
export interface NewSchoolOptions {
  name: string;
  locality: string;
  year: number;
  template: 'MZ' | 'blank';
  genderSeparation: boolean;
  genderSeparationFromGrade: number;
  /** Six, Monday to Saturday. */
  days: boolean[];
  /** Two. */
  shifts: NewSchoolShift[];
  /** Twelve, grade 1 first. */
  grades: NewSchoolGrade[];
}

/** `template.describe`: the templates, the grades and the presets the wizard starts from. */
export interface TemplateDescription {
  /** The national template first ("MZ"), then "blank". */
  templates: { key: 'MZ' | 'blank'; label: string }[];
  /** Twelve, grade 1 first; `sections` is empty below grade 10; `counts` and `shift` are the presets. */
  grades: {
    grade: number;
    label: string;
    level: string;
    sections: string[];
    need: Record<string, number>;
    counts: number[];
    shift: number;
  }[];
  shifts: NewSchoolShift[];
  /** Six, Monday to Saturday, with the preset ticks. */
  days: { name: string; active: boolean }[];
  genderLabels: Record<string, string>;
  sectionNames: Record<string, string>;
  maxPeriods: number;
  maxClasses: number;
  genderSeparationFromGrade: number;
}

/** The "Tempos do plano / turno" cell of one grade. */
export interface NewSchoolGradeFit {
  grade: number;
  /** 0 with the blank template. */
  need: number;
  /** Ticked days × periods of the chosen shift. */
  capacity: number;
  /** "—", "{need} / {capacity}" or the advice shown in red. */
  text: string;
  /** Shown green; true when need is 0. */
  fits: boolean;
}

/** `school.preview`: what the wizard shows that follows from its entry. */
export interface SchoolPreview {
  /** Per shift; `span` is null when the shift yields no periods. */
  shifts: { startValid: boolean; periods: number; span: string | null }[];
  /** Twelve, grade 1 first. */
  grades: NewSchoolGradeFit[];
  /** Classes "Criar escola" will make (pairs count twice). */
  classCount: number;
  /** "Criar escola", "Criar escola (1 turma)", "Criar escola (4 turmas)". */
  buttonLabel: string;
}

/**
 * Changes to a list the page already holds: each run `[at, removed, records]` puts `records`
 * in the place of `removed` elements from index `at` of the list before, runs in list order.
 */
export interface ListPatch<T> {
  splices: [number, number, T[]][];
}

/** A timetable as changes to the one the page holds: every field but the lists, whole. */
export interface TimetablePatch {
  fields: Omit<Timetable, 'placements' | 'unplaced'>;
  placements: ListPatch<Placement>;
  unplaced: ListPatch<UnplacedBlock>;
}

/** The sections the core may send as patches besides the timetable. */
type ListSection = 'days' | 'shifts' | 'rooms' | 'subjects' | 'classes' | 'teachers' | 'lessons' | 'fixed';

export type SectionPatches = { [K in ListSection]?: ListPatch<SchoolDocument[K][number]> } & {
  timetable?: TimetablePatch;
};

/** The sections of the document that changed since the core last answered this question. */
export interface SnapshotChanges {
  full: boolean;
  changed: Partial<SchoolDocument>;
  /** Sections of which few records changed, as changes to the page's copy. */
  patched?: SectionPatches;
  removed: (keyof SchoolDocument)[];
  /** The generation of the validation findings; the same number means the same findings. */
  findings?: number;
}

// ---- The timetable page: what the core answers about the stored timetable and a run.

export interface ConflictCell {
  classId?: ClassId;
  teacherId?: TeacherId;
  day: DayIndex;
  /** -1 for the whole day. */
  period: number;
}

export interface Conflict {
  code: string;
  message: string;
  cells: ConflictCell[];
}

export interface MissingBlockInfo {
  lessonId: LessonId;
  missing: number;
  blockLength: number;
}

/** `timetable.summary`: the stored timetable checked against the current data. */
export interface TimetableSummary {
  hasTimetable: boolean;
  signature: string;
  stale: boolean;
  conflicts: Conflict[];
  totals: { placed: number; total: number };
  missing: MissingBlockInfo[];
  /** Sum of `missing`. */
  missingPeriods: number;
  /** The solver's reasons of the blocks still missing, in stored order. */
  reasons: string[];
  lockedCount: number;
}

/** `timetable.import`: what became of a solver's answer. */
export type ImportOutcome =
  | { outcome: 'error'; messages: string[] }
  | { outcome: 'rejected'; message: string; conflicts: Conflict[] }
  | { outcome: 'stored'; status: string; unplacedCount: number; warnings: string[]; state: StoreState };

/** The merged progress reports of a run. */
export interface SolverProgress {
  phase?: string;
  attempt?: number;
  attempts?: number;
  unplaced?: number;
  solutions?: number;
}

/** A block of the grid (with its key) or a missing block (without) being dragged or selected. */
export interface DragItem {
  key?: string;
  lessonId: LessonId;
  length: number;
}

/** "{day}|{period}" → whether the active item may go there, and why not. */
export type TargetMap = Record<string, { ok: boolean; reason?: string }>;

export interface EditorBlock {
  key: string;
  lessonId: LessonId;
  day: DayIndex;
  period: number;
  length: number;
  locked: boolean;
  title: string;
  teacher: string;
  color: string;
}

export interface EditorChip {
  lessonId: LessonId;
  blockLength: number;
  missing: number;
  text: string;
  color: string;
}

/** `timetable.classEditor`: one class's grid as the editor draws it. */
export interface ClassEditorView {
  found: boolean;
  shiftName: string;
  days: { index: DayIndex; name: string }[];
  periods: { label: string; times: string }[];
  blocks: EditorBlock[];
  chips: EditorChip[];
}

// ---- Figures the core derives from the open school, asked once per version.

export interface PeriodInfo {
  index: number;
  /** "1.º tempo" */
  label: string;
  start: string;
  end: string;
  startMinutes: number;
  endMinutes: number;
}

/** `calendar.week`: every shift's periods and span (null when the shift yields none). */
export interface CalendarWeek {
  activeDays: DayIndex[];
  shifts: { id: ShiftId; periods: PeriodInfo[]; span: string | null }[];
}

/** `plan.loads`: weekly loads; `lessonHours` and `lessonPlanHours` follow the order of `lessons`. */
export interface SchoolLoads {
  classes: { id: ClassId; load: number; capacity: number; columnId: PlanColumnId | null }[];
  teachers: { id: TeacherId; load: number; limit: number }[];
  lessonHours: number[];
  lessonPlanHours: number[];
}

/** `plan.grid`: the plan's columns in display order. */
export interface PlanGrid {
  columns: { id: PlanColumnId; grade: number; section: string; label: string; tooltip: string; total: number }[];
}

export interface AreaEntry {
  area: string;
  subjectIds: SubjectId[];
}

// ---- The read-only views of the timetable page's tabs, as the core lays them out.

export interface ViewRow {
  number: string;
  times: string;
  start: string;
}

export interface LessonTag {
  top: string;
  bottom: string;
  color: string;
}

export interface ViewDay {
  index: DayIndex;
  name: string;
}

export interface TextTable {
  shiftName: string;
  rows: ViewRow[];
  cells: { lines: string[]; over: boolean }[][];
}

export interface TeacherViewData {
  days: ViewDay[];
  weekly: number;
  tables: { shiftName: string; rows: ViewRow[]; cells: { tags: LessonTag[]; clash: boolean }[][] }[];
}

export interface SpecialRoomsData {
  days: ViewDay[];
  rooms: { name: string; capacityLine: string; tables: TextTable[] }[];
}

export interface SubjectChoicesData {
  subjects: { id: SubjectId; label: string }[];
  areas: { area: string; subjectIds: SubjectId[] }[];
}

export interface SubjectViewData {
  days: ViewDay[];
  weekly: number;
  tables: TextTable[];
}

/** A board cell: o = outside the class's shift, m = conflict mark, t = text, c = colour, h = tooltip. */
/**
 * The general board, compact: `kinds` lists each distinct cell look once (text, colour,
 * tooltip); a row's `cells` hold, day by day and period by period, -1 outside the class's
 * shift, 0 for a free cell or the position in `kinds` plus one; `marks` are the positions of
 * the cells in conflict.
 */
export interface BoardData {
  days: string[];
  columns: number;
  kinds: { t: string; c: string; h: string }[];
  rows: BoardRowData[];
}

export interface BoardRowData {
  classId: ClassId;
  name: string;
  cells: number[];
  marks?: number[];
}

export interface ClassCardData {
  classId?: ClassId;
  name: string;
  detail: string;
  rows: ViewRow[];
  days: string[];
  cells: (LessonTag | null)[][];
}

export interface GroupFilter {
  level?: string;
  grade?: number;
  section?: string;
  gender?: string;
}

export interface GroupsData {
  options: {
    levels: { value: string; label: string }[];
    grades: { value: number; label: string }[];
    sections: string[];
    genders: boolean;
  };
  classIds: ClassId[];
  description: string;
  cards?: ClassCardData[];
}

/** A room as the room views offer it: a special room by its id, a class room as "sala:{name}". */
export interface RoomEntryData {
  id: string;
  name: string;
  kind: 'special' | 'class';
  capacity: number;
}

export interface RoomWeekData {
  days: ViewDay[];
  found: boolean;
  special: boolean;
  capacity: number;
  tables: {
    shiftName: string;
    free: number;
    rows: ViewRow[];
    cells: { free: boolean; lines: string[]; over: boolean; spare: number }[][];
  }[];
}

export interface FreeRoomsData {
  days: ViewDay[];
  shifts: { id: ShiftId; name: string }[];
  rooms: string[];
  rows: { label: string; cells: { names: string[]; remaining: number; occupied: boolean }[] }[];
}

export interface SubstitutionBlockData {
  heading: string;
  candidates: { text: string; style: 'limit' | 'adjacent' | 'present' | 'away' }[];
}

/** `assignments.rows`: positions into `lessons` in display order, gender marks by position. */
export interface AssignmentRows {
  order: number[];
  warnings: Record<string, string>;
  /** Lessons without teacher worth more than 0 periods. */
  unassigned: number;
}
