// The words of the timetable summary, from what the core counted.
import type { Timetable } from '../../core/types';

const two = (n: number) => String(n).padStart(2, '0');

/** "30/12/2026 09:05:07": the local time of an ISO instant, day first, 24-hour clock. */
export function formatMoment(iso: string): string {
  const at = new Date(iso);
  if (Number.isNaN(at.getTime())) return iso;
  return (
    `${two(at.getDate())}/${two(at.getMonth() + 1)}/${at.getFullYear()} ` +
    `${two(at.getHours())}:${two(at.getMinutes())}:${two(at.getSeconds())}`
  );
}

/** "Gerado em … · interrompido pelo utilizador · com alterações manuais". */
export function generatedLine(timetable: Pick<Timetable, 'generatedAt' | 'stoppedByUser' | 'edited'>): string {
  let line = `Gerado em ${formatMoment(timetable.generatedAt)}`;
  if (timetable.stoppedByUser) line += ' · interrompido pelo utilizador';
  if (timetable.edited) line += ' · com alterações manuais';
  return line;
}

export function engineBadge(timetable: Pick<Timetable, 'engine' | 'seconds'>): string {
  return `${timetable.engine === 'cpsat' ? 'Optimizado (CP-SAT)' : 'Heurística'} · ${timetable.seconds} s`;
}

export function recalculateLabel(locked: number): string {
  return `Recalcular (manter ${locked} trancada${locked > 1 ? 's' : ''})`;
}
