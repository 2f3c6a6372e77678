// @vitest-environment node
// The wizard's calls on the real WebAssembly core, through the same store the page uses: the
// shapes the wizard sends must be the ones the core reads, and the figures it shows must be the
// ones the created school has.
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';

import { loadCore, type CoreCaller } from '../../core/module';
import { DocumentStore } from '../../core/store';
import { storeNewSchoolCore, type NewSchoolCore, type NewSchoolDefaults, type NewSchoolOptions } from './newSchoolCore';

let caller: CoreCaller;

beforeAll(async () => {
  caller = await loadCore();
  const probe = caller.call('template.describe', {});
  if (!probe.ok) throw new Error(`the core build is out of date (${probe.error}); rebuild it or point QUORVEL_CORE at a fresh core.mjs`);
});

let store: DocumentStore;
let core: NewSchoolCore;
let fresh: NewSchoolDefaults;

beforeEach(() => {
  caller.call('store.close', {});
  store = new DocumentStore(caller);
  core = storeNewSchoolCore(store);
  fresh = core.defaults();
});

/** The fresh entry with some grades' counts (and shifts) set; grade → counts. */
function entry(edit: Partial<NewSchoolOptions>, counts: Record<number, number[]> = {}, shifts: Record<number, number> = {}) {
  const options: NewSchoolOptions = { ...structuredClone(fresh.options), name: 'Escola Secundária de Cuamba', ...edit };
  options.grades = options.grades.map((g) => ({
    ...g,
    counts: counts[g.grade] ?? g.counts,
    shift: shifts[g.grade] ?? g.shift,
  }));
  return options;
}

describe('the wizard on the real core', () => {
  it('starts from the national template, Monday to Friday and the two default shifts', () => {
    expect(fresh.templates).toEqual([
      { key: 'MZ', label: 'Moçambique — Sistema Nacional de Educação' },
      { key: 'blank', label: 'Em branco' },
    ]);
    expect(fresh.options).toMatchObject({
      name: '',
      template: 'MZ',
      genderSeparation: false,
      genderSeparationFromGrade: 7,
      year: new Date().getFullYear(),
      days: [true, true, true, true, true, false],
      shifts: [
        { name: 'Manhã', start: '07:00', periods: 6 },
        { name: 'Tarde', start: '13:00', periods: 6 },
      ],
    });
    expect(fresh.dayNames).toHaveLength(6);
    expect(fresh.gradeRows.map((r) => r.label)).toEqual(Array.from({ length: 12 }, (_, i) => `${i + 1}.ª classe`));
    expect(fresh.gradeRows[8].sections).toEqual(['']);
    expect(fresh.gradeRows[9].sections).toEqual(['A', 'B', 'C']);
    expect(fresh.options.grades.every((g) => g.counts.every((c) => c === 0) && g.shift === 0)).toBe(true);
  });

  it('previews the plan periods each grade needs against the chosen shift', () => {
    const preview = core.preview(entry({}, {}, { 9: 1 }));
    const text = (grade: number) => preview.grades[grade - 1].text;
    expect(text(1)).toBe('28 / 30');
    expect(text(4)).toBe('30 / 30');
    expect(text(7)).toBe('32 > 30 — escolha um turno com mais tempos ou ajuste depois');
    expect(preview.grades[6].fits).toBe(false);
    expect(preview.grades[0].fits).toBe(true);

    const longer = core.preview(entry({ shifts: [{ name: 'Manhã', start: '07:00', periods: 7 }, fresh.options.shifts[1]] }));
    expect(longer.grades[11].text).toBe('33 / 35');

    const blank = core.preview(entry({ template: 'blank' }));
    expect(blank.grades.map((g) => g.text)).toEqual(Array(12).fill('—'));
  });

  it('previews shift spans, flagging a start that is not a time', () => {
    const preview = core.preview(
      entry({
        shifts: [
          { name: 'Manhã', start: '07:00', periods: 3 },
          { name: 'Tarde', start: '13h', periods: 6 },
        ],
      }),
    );
    expect(preview.shifts[0]).toEqual({ startValid: true, span: '07:00 – 09:45' });
    expect(preview.shifts[1]).toEqual({ startValid: false, span: '' });
  });

  it('counts the pairs of the gender rule in the final button', () => {
    const options = entry({ genderSeparation: true, genderSeparationFromGrade: 7 }, { 6: [2], 7: [1] });
    const preview = core.preview(options);
    expect(preview.classCount).toBe(4);
    expect(preview.createLabel).toBe('Criar escola (4 turmas)');
    expect(core.preview(entry({}, { 3: [1] })).createLabel).toBe('Criar escola (1 turma)');
    expect(core.preview(entry({})).createLabel).toBe('Criar escola');
  });

  it('opens the created school as new and unsaved, with its classes and their missing teachers', async () => {
    await core.create(entry({ genderSeparation: true, genderSeparationFromGrade: 7 }, { 6: [2], 7: [1], 11: [2, 1, 0] }, { 11: 1 }));
    const { state, doc, issues } = store.getSnapshot();
    expect(state).toMatchObject({ open: true, path: null, dirty: true });
    expect(doc?.school.name).toBe('Escola Secundária de Cuamba');
    expect(doc?.classes.map((c) => c.name)).toEqual([
      '6.ª A',
      '6.ª B',
      '7.ª A — Masculino',
      '7.ª A — Feminino',
      '11.ª A1 — Masculino',
      '11.ª A1 — Feminino',
      '11.ª A2 — Masculino',
      '11.ª A2 — Feminino',
      '11.ª B — Masculino',
      '11.ª B — Feminino',
    ]);
    const afternoon = doc?.shifts[1].id;
    expect(doc?.classes.filter((c) => c.grade === 11).every((c) => c.shiftId === afternoon)).toBe(true);
    expect(issues.some((i) => i.level === 'error' && i.page === 'atribuicoes' && i.message.startsWith('Falta o professor de '))).toBe(true);
  });

  it('applies the ticked days and the shifts as entered', async () => {
    await core.create(
      entry({
        template: 'blank',
        days: [true, true, true, true, true, true],
        shifts: [
          { name: 'Manhã', start: '06:30', periods: 5 },
          { name: '', start: '12:00', periods: 4 },
        ],
      }),
    );
    const doc = store.getSnapshot().doc;
    expect(doc?.days.map((d) => d.active)).toEqual([true, true, true, true, true, true]);
    expect(doc?.shifts.map((s) => [s.name, s.start, s.periods])).toEqual([
      ['Manhã', '06:30', 5],
      ['', '12:00', 4],
    ]);
    expect(doc?.subjects).toEqual([]);
    expect(doc?.classes).toEqual([]);
  });
});
