// What the "Nova escola" wizard asks of the core. The wizard itself knows no rule: the presets,
// the shift spans, the plan-periods column and the class count all come from these calls, so the
// figures it shows are the ones the created document will have.
import type { DocumentStore } from '../../core/store';
import type { NewSchoolDefaults, NewSchoolOptions, NewSchoolPreview } from '../../core/types';

export type {
  NewSchoolDefaults,
  NewSchoolGrade,
  NewSchoolGradeFit,
  NewSchoolGradeRow,
  NewSchoolOptions,
  NewSchoolPreview,
  NewSchoolShift,
} from '../../core/types';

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

export function storeNewSchoolCore(store: DocumentStore): NewSchoolCore {
  return {
    defaults: () => valueOf(store.query('school.wizardDefaults', {})),
    preview: (options) => valueOf(store.query('school.wizardPreview', options)),
    create: async (options) => {
      valueOf(store.createSchool(options));
    },
  };
}
