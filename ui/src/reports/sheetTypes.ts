// The printed sheets as the core's reports.sheets call hands them out: what is on each sheet,
// not how it is drawn. The PDF and spreadsheet writers draw the same list.

export interface LessonCell {
  type: 'lesson';
  lines: string[];
  color: string | null;
  /** Periods covered downwards (grid) or rightwards (board). */
  span: number;
  conflict?: boolean;
  /** Lines of equal rank (one per class in a room, …) rather than a main line and details. */
  list?: boolean;
}

export interface ContCell {
  type: 'cont';
  color: string | null;
  last: boolean;
}

export interface FreeCell {
  type: 'free';
  text: string;
}

export type SheetCell = LessonCell | ContCell | FreeCell;
export type CellEntry = SheetCell | null;

export interface PeriodRow {
  label: string;
  time: string;
  breakAfter: string | null;
}

export interface GridSection {
  title: string;
  columns: string[];
  rows: PeriodRow[];
  cells: CellEntry[][];
}

export interface MatrixRow {
  label: string;
  /** Day-major: every period of the first active day, then the next day, … */
  cells: CellEntry[];
}

export interface MatrixSection {
  title: string;
  days: string[];
  periods: string[];
  times: string[];
  rows: MatrixRow[];
}

export interface TableColumn {
  label: string;
  width: number;
  align: 'left' | 'center';
}

export interface TableRow {
  style: 'normal' | 'subtotal' | 'total';
  cells: (string | number)[];
  sumOf?: number[];
}

interface SheetBase {
  name: string;
  title: string;
  subtitle: string;
  paper: 'A4' | 'A3';
  orientation: 'landscape' | 'portrait';
  notes: string[];
}

export interface GridSheet extends SheetBase {
  kind: 'grid';
  sections: GridSection[];
}

export interface MatrixSheet extends SheetBase {
  kind: 'matrix';
  sections: MatrixSection[];
}

export interface TableSheet extends SheetBase {
  kind: 'table';
  columns: TableColumn[];
  rows: TableRow[];
  sumColumn: number | null;
}

export type ReportSheet = GridSheet | MatrixSheet | TableSheet;

export interface SheetSet {
  sheets: ReportSheet[];
  label: string;
}

/** What the page shows of a sheet set while nothing is drawn: how many, and its label. */
export interface SheetCount {
  count: number;
  label: string;
}

/** How a print should look; stored between sessions by the print page. */
export interface PrintOptions {
  color: boolean;
  teacherLabel: 'name' | 'code' | 'none';
  signatures: boolean;
  paper: 'A4' | 'A3' | null;
}

export type PrintKind =
  | 'turmas'
  | 'professores'
  | 'salas'
  | 'geral'
  | 'disciplina'
  | 'distribuicao'
  | 'substituicoes'
  | 'salasLivres';

export interface ClassFilterChoice {
  level?: string;
  grade?: number | null;
  section?: string;
  gender?: string;
}

/** What to print; held by the print page while it is open. */
export interface PrintSelection {
  kind: PrintKind;
  filter: ClassFilterChoice;
  classIds: string[];
  teacherIds: string[];
  roomIds: string[];
  subjectMode: 'disciplina' | 'area';
  subjectId: string | null;
  area: string | null;
  teacherId: string | null;
  day: number | null;
}

/** The school record as the writers use it, with the logo itself rather than the snapshot's mark. */
export interface PrintSchool {
  name: string;
  locality: string;
  year: number;
  logo: string | null;
  primaryColor: string;
  accentColor: string;
  signatures: string[];
}

/** reports.choices: the lists the print page's fields offer, in their order. */
export interface PrintChoices {
  levels: { code: string; label: string }[];
  grades: number[];
  sections: string[];
  teachers: { id: string; code: string; name: string }[];
  rooms: { id: string; name: string; kind: 'special' | 'class' }[];
  subjects: { id: string; code: string; name: string }[];
  areas: string[];
  days: { day: number; name: string }[];
}
