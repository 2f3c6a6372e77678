// Rendering helpers for the wizard and verification tests: Mantine needs a provider and a few
// browser functions that jsdom lacks.
import type { ReactElement } from 'react';
import { MantineProvider } from '@mantine/core';
import { render } from '@testing-library/react';

import type {
  NewSchoolCore,
  NewSchoolDefaults,
  NewSchoolOptions,
  NewSchoolPreview,
} from './newSchoolCore';

export function installBrowserShims(): void {
  if (!window.matchMedia) {
    window.matchMedia = (query: string) =>
      ({
        matches: false,
        media: query,
        onchange: null,
        addListener: () => {},
        removeListener: () => {},
        addEventListener: () => {},
        removeEventListener: () => {},
        dispatchEvent: () => false,
      }) as MediaQueryList;
  }
  if (!('ResizeObserver' in window)) {
    (window as unknown as { ResizeObserver: unknown }).ResizeObserver = class {
      observe() {}
      unobserve() {}
      disconnect() {}
    };
  }
  Element.prototype.scrollIntoView ??= () => {};
}

export function renderWithMantine(ui: ReactElement) {
  installBrowserShims();
  return render(<MantineProvider>{ui}</MantineProvider>);
}

const DAY_NAMES = ['Segunda-feira', 'Terça-feira', 'Quarta-feira', 'Quinta-feira', 'Sexta-feira', 'Sábado'];

/** The entry a fresh wizard starts from, as the core hands it out. */
export function wizardDefaults(): NewSchoolDefaults {
  const grades = Array.from({ length: 12 }, (_, i) => i + 1);
  return {
    options: {
      name: '',
      locality: '',
      year: new Date().getFullYear(),
      template: 'MZ',
      genderSeparation: false,
      genderSeparationFromGrade: 7,
      days: [true, true, true, true, true, false],
      shifts: [
        { name: 'Manhã', start: '07:00', periods: 6 },
        { name: 'Tarde', start: '13:00', periods: 6 },
      ],
      grades: grades.map((grade) => ({ grade, counts: grade >= 10 ? [0, 0, 0] : [0], shift: 0 })),
    },
    templates: [
      { key: 'MZ', label: 'Moçambique — Sistema Nacional de Educação' },
      { key: 'blank', label: 'Em branco' },
    ],
    dayNames: DAY_NAMES,
    gradeRows: grades.map((grade) => ({
      grade,
      label: `${grade}.ª classe`,
      sections: grade >= 10 ? ['A', 'B', 'C'] : [''],
    })),
  };
}

/**
 * A stand-in for the core that answers from a table the test controls. `answer` maps the entry to
 * the preview; the default answers keep every step open and count nothing, so a test sets only
 * the figure it is about.
 */
export class FakeWizardCore implements NewSchoolCore {
  readonly previews: NewSchoolOptions[] = [];
  readonly created: NewSchoolOptions[] = [];
  createFailure: string | null = null;

  constructor(
    private readonly answer: (options: NewSchoolOptions) => Partial<NewSchoolPreview> = () => ({}),
    private readonly fresh: NewSchoolDefaults = wizardDefaults(),
  ) {}

  defaults(): NewSchoolDefaults {
    return structuredClone(this.fresh);
  }

  preview(options: NewSchoolOptions): NewSchoolPreview {
    this.previews.push(options);
    return {
      nameMissing: false,
      noActiveDay: false,
      shifts: options.shifts.map(() => ({ startValid: true, span: '07:00 – 12:15' })),
      grades: options.grades.map((g) => ({ grade: g.grade, need: 0, capacity: 30, text: '—', fits: true })),
      classCount: 0,
      createLabel: 'Criar escola',
      ...this.answer(options),
    };
  }

  async create(options: NewSchoolOptions): Promise<void> {
    if (this.createFailure) throw new Error(this.createFailure);
    this.created.push(options);
  }

  get lastPreview(): NewSchoolOptions {
    return this.previews[this.previews.length - 1];
  }
}
