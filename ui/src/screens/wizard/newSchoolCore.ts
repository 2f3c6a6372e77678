// What the "Nova escola" wizard asks of the core. The wizard itself knows no rule: the presets,
// the shift spans, the plan-periods column and the class count all come from these calls, so the
// figures it shows are the ones the created document will have.

/** One of the two shifts as the wizard collects it. */
export interface NewSchoolShift {
  name: string;
  start: string; // as typed, "hh:mm" when valid
  periods: number; // 1..10
}

/** Classes to create for one grade: one count for grades 1 to 9, three (sections A, B, C) from 10. */
export interface NewSchoolGrade {
  grade: number;
  counts: number[]; // each 0..9
  shift: number; // position into `shifts`
}

export type TemplateKey = 'MZ' | 'blank';

/** The whole entry of the wizard; `school.create` builds the document from it. */
export interface NewSchoolOptions {
  name: string;
  locality: string;
  year: number;
  template: TemplateKey;
  genderSeparation: boolean;
  genderSeparationFromGrade: number;
  days: boolean[]; // six, Monday to Saturday
  shifts: NewSchoolShift[]; // two
  grades: NewSchoolGrade[]; // twelve, grade 1 first
}

/** One row of the classes step: its label and the section letters of its count fields. */
export interface NewSchoolGradeRow {
  grade: number;
  label: string; // "7.ª classe"
  sections: string[]; // [""] below grade 10, ["A", "B", "C"] from grade 10
}

/** `school.wizardDefaults` {} */
export interface NewSchoolDefaults {
  options: NewSchoolOptions;
  dayNames: string[]; // six
  gradeRows: NewSchoolGradeRow[]; // twelve
}

/** `school.wizardPreview` {…options} — everything the wizard shows that follows from the entry. */
export interface NewSchoolPreview {
  nameMissing: boolean; // the name is empty after removing blanks
  noActiveDay: boolean;
  shifts: { startValid: boolean; span: string }[]; // span "" when the shift yields no periods
  grades: NewSchoolGradeFit[]; // twelve, grade 1 first
  classCount: number; // classes "Criar escola" will make (pairs count twice)
  createLabel: string; // "Criar escola", "Criar escola (1 turma)", "Criar escola (4 turmas)"
}

/** The "Tempos do plano / turno" cell of one grade. */
export interface NewSchoolGradeFit {
  grade: number;
  need: number; // 0 with the blank template
  capacity: number; // ticked days × periods of the chosen shift
  text: string; // "—", "{need} / {capacity}" or the advice shown in red
  fits: boolean; // shown green; true when need is 0
}

/** The wizard's view of the core; the real one goes through the JSON API, tests pass a fake. */
export interface NewSchoolCore {
  defaults(): NewSchoolDefaults;
  preview(options: NewSchoolOptions): NewSchoolPreview;
  /** Opens the created document in the store as new and unsaved. Rejects with the core's text. */
  create(options: NewSchoolOptions): Promise<void>;
}

/** A synchronous JSON call into the core: name and arguments in, the reply's value out; throws
 * an Error carrying the core's message on `{ok:false}`. */
export type CoreCall = <T>(name: string, args: object) => T;

export function newSchoolCore(call: CoreCall, afterCreate: () => void): NewSchoolCore {
  return {
    defaults: () => call<NewSchoolDefaults>('school.wizardDefaults', {}),
    preview: (options) => call<NewSchoolPreview>('school.wizardPreview', options),
    create: async (options) => {
      call<unknown>('school.create', options);
      afterCreate();
    },
  };
}
