import type { DataIssue, PageKey } from '../core/types';

// Pages that never carry a badge: the timetable and print pages have no data of their own.
const WITHOUT_BADGE: ReadonlySet<PageKey> = new Set<PageKey>(['horario', 'impressao']);

/** Error counts per navigation entry; the verification entry counts every error. */
export function errorCounts(issues: readonly DataIssue[]): Partial<Record<PageKey, number>> {
  const counts: Partial<Record<PageKey, number>> = {};
  let total = 0;
  for (const issue of issues) {
    if (issue.level !== 'error') continue;
    total += 1;
    if (issue.page === 'verificacao' || WITHOUT_BADGE.has(issue.page)) continue;
    counts[issue.page] = (counts[issue.page] ?? 0) + 1;
  }
  if (total > 0) counts.verificacao = total;
  return counts;
}
