// What the "Nova escola" wizard asks of the core. The presets, the shift spans, the
// plan-periods column, the class count and the final button's wording all come from the core
// (`template.describe`, `school.preview`, `school.create`), so the figures the wizard shows are
// the ones the created document will have.
import type { DocumentStore } from '../../core/store';
import type {
  NewSchoolGradeFit,
  NewSchoolOptions,
  SchoolPreview,
  TemplateDescription,
} from '../../core/types';

export type { NewSchoolGrade, NewSchoolGradeFit, NewSchoolOptions, NewSchoolShift } from '../../core/types';

/** One row of the classes step: its label and the section letters of its count boxes. */
export interface NewSchoolGradeRow {
  grade: number;
  label: string; // "7.ª classe"
  sections: string[]; // [""] below grade 10, ["A", "B", "C"] from grade 10
}

/** What a fresh wizard starts from. */
export interface NewSchoolDefaults {
  options: NewSchoolOptions;
  templates: { key: NewSchoolOptions['template']; label: string }[];
  dayNames: string[]; // six
  gradeRows: NewSchoolGradeRow[]; // twelve
}

/** Everything the wizard shows that follows from its entry. */
export interface NewSchoolPreview {
  nameMissing: boolean;
  noActiveDay: boolean;
  shifts: { startValid: boolean; span: string }[]; // span "" when the shift yields no periods
  grades: NewSchoolGradeFit[];
  classCount: number;
  createLabel: string;
}

/** The wizard's view of the core; the real one goes through the store, tests pass a fake. */
export interface NewSchoolCore {
  /** Throws an Error with the core's text when the core cannot answer. */
  defaults(): NewSchoolDefaults;
  preview(options: NewSchoolOptions): NewSchoolPreview;
  /** Opens the created document in the store as new and unsaved. Rejects with the core's text. */
  create(options: NewSchoolOptions): Promise<void>;
}

function valueOf<T>(reply: { ok: true; value: T } | { ok: false; error: string }): T {
  if (!reply.ok) throw new Error(reply.error);
  return reply.value;
}

export function defaultsFrom(description: TemplateDescription, year: number): NewSchoolDefaults {
  const sectionsOf = (sections: string[]) => (sections.length > 0 ? sections : ['']);
  return {
    options: {
      name: '',
      locality: '',
      year,
      template: description.templates[0]?.key ?? 'MZ',
      genderSeparation: false,
      genderSeparationFromGrade: description.genderSeparationFromGrade,
      days: description.days.map((day) => day.active),
      shifts: description.shifts.map((shift) => ({ ...shift })),
      grades: description.grades.map((g) => ({ grade: g.grade, counts: [...g.counts], shift: g.shift })),
    },
    templates: description.templates,
    dayNames: description.days.map((day) => day.name),
    gradeRows: description.grades.map((g) => ({ grade: g.grade, label: g.label, sections: sectionsOf(g.sections) })),
  };
}

export function previewFrom(options: NewSchoolOptions, preview: SchoolPreview): NewSchoolPreview {
  return {
    // The two refusals that need no calendar or plan: the core's validation words the same
    // conditions as findings once the school exists.
    nameMissing: options.name.trim() === '',
    noActiveDay: !options.days.some(Boolean),
    shifts: preview.shifts.map((shift) => ({ startValid: shift.startValid, span: shift.span ?? '' })),
    grades: preview.grades,
    classCount: preview.classCount,
    createLabel: preview.buttonLabel,
  };
}

export function storeNewSchoolCore(store: DocumentStore): NewSchoolCore {
  return {
    defaults: () => defaultsFrom(valueOf(store.query('template.describe', {})), new Date().getFullYear()),
    preview: (options) => previewFrom(options, valueOf(store.query('school.preview', options))),
    create: async (options) => {
      valueOf(store.createSchool(options));
    },
  };
}
