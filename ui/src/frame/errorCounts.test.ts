import { describe, expect, it } from 'vitest';
import type { DataIssue, PageKey } from '../core/types';
import { errorCounts } from './errorCounts';

const issue = (page: PageKey, level: DataIssue['level'] = 'error'): DataIssue => ({ level, page, message: `m ${page}` });

describe('errorCounts', () => {
  it('counts errors per page and all of them on the verification entry', () => {
    const issues = [
      issue('turmas'),
      issue('turmas'),
      issue('professores'),
      issue('turmas'),
      issue('professores', 'warning'),
      issue('escola', 'warning'),
    ];
    expect(errorCounts(issues)).toEqual({ turmas: 3, professores: 1, verificacao: 4 });
  });

  it('never puts a badge on the timetable or print entries, yet counts their errors in total', () => {
    const counts = errorCounts([issue('horario'), issue('impressao'), issue('plano')]);
    expect(counts.horario).toBeUndefined();
    expect(counts.impressao).toBeUndefined();
    expect(counts).toEqual({ plano: 1, verificacao: 3 });
  });

  it('shows nothing when there are only warnings or no issues', () => {
    expect(errorCounts([])).toEqual({});
    expect(errorCounts([issue('turmas', 'warning')])).toEqual({});
  });
});
