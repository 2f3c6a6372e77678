// A small school for the timetable page's tests: one morning shift of 4 periods on 5 days,
// a laboratory, subjects MAT (3 a week), FIS (2, in the lab) and POR (2, one double block),
// classes 8A and 8B each with its three lessons and teachers ANA, RUI, EVA.
import type { Placement, SchoolDocument, Timetable } from '../../core/types';
import { schoolDocument } from '../../test/fixtures';

export function testSchool(): SchoolDocument {
  const doc = schoolDocument('Escola Secundária de Boane', 2026);
  doc.shifts = [
    { id: 'm', name: 'Manhã', start: '07:00', duration: 45, gap: 5, periods: 4, bigBreakAfter: 2, bigBreakDuration: 20 } as never,
  ];
  doc.rooms = [{ id: 'lab', name: 'Laboratório', capacity: 1 } as never];
  const subject = (id: string, code: string, name: string, extra: object = {}) =>
    ({
      id,
      code,
      name,
      short: '',
      color: '#1c7ed6',
      maxPerDay: null,
      double: false,
      roomId: null,
      roomHours: null,
      area: '',
      pref: 'none',
      sameGenderTeacher: false,
      ...extra,
    }) as never;
  doc.subjects = [
    subject('mat', 'MAT', 'Matemática', { short: 'Mat.', color: '#2f9e44' }),
    subject('fis', 'FIS', 'Física', { roomId: 'lab', color: '#ae3ec9' }),
    subject('por', 'POR', 'Português', { double: true, color: '#e8590c' }),
  ];
  doc.plan = {
    columns: [{ id: 'c8', grade: 8, section: '', source: '' } as never],
    rows: [
      { subjectId: 'mat', hours: { c8: 3 } } as never,
      { subjectId: 'fis', hours: { c8: 2 } } as never,
      { subjectId: 'por', hours: { c8: 2 } } as never,
    ],
  };
  doc.classes = ['8A', '8B'].map(
    (name) => ({ id: name, name, grade: 8, section: '', gender: 'X', shiftId: 'm', room: `Sala ${name}`, directorId: null }) as never,
  );
  const teacher = (id: string, code: string, name: string) =>
    ({ id, code, name, gender: '', phone: '', subjects: '', maxPerWeek: null, maxPerDay: null, unavailable: [] }) as never;
  doc.teachers = [teacher('ana', 'ANA', 'Ana Lopes'), teacher('rui', 'RUI', 'Rui Mate'), teacher('eva', 'EVA', 'Eva Sousa')];
  doc.lessons = ['8A', '8B'].flatMap((c) =>
    [
      ['mat', 'ana'],
      ['fis', 'rui'],
      ['por', 'eva'],
    ].map(([s, t]) => ({ id: `${c}-${s}`, classId: c, subjectId: s, teacherId: t, hoursOverride: null, manual: false }) as never),
  );
  return doc;
}

export interface ResultPlacement {
  lesson: string;
  day: number;
  period: number;
  length: number;
  fixed?: boolean;
}

/** A solver answer in the result file's own shape. */
export function solverResult(options: {
  status: string;
  placements: ResultPlacement[];
  unplaced?: { lesson: string; length: number; message: string }[];
  stats?: Record<string, unknown>;
  issues?: { level: string; message: string }[];
}): string {
  return JSON.stringify({
    status: options.status,
    stats: { engine: 'cpsat', seconds: 3.2, class_gaps: 0, ...options.stats },
    placements: options.placements.map((p) => ({ fixed: false, room: false, ...p })),
    unplaced: options.unplaced ?? [],
    issues: options.issues ?? [],
  });
}

/** Every period of 8A and 8B without a conflict: 14 periods; 8A in period 1, 8B in period 2. */
export const FULL_WEEK: ResultPlacement[] = [
  ...['8A', '8B'].flatMap((c, k) => [
    { lesson: `${c}-mat`, day: 0, period: k, length: 1 },
    { lesson: `${c}-mat`, day: 1, period: k, length: 1 },
    { lesson: `${c}-mat`, day: 2, period: k, length: 1 },
    { lesson: `${c}-fis`, day: 3, period: k, length: 1 },
    { lesson: `${c}-fis`, day: 4, period: k, length: 1 },
  ]),
  { lesson: '8A-por', day: 0, period: 2, length: 2 },
  { lesson: '8B-por', day: 1, period: 2, length: 2 },
];

/** A stored timetable for a document, placements as given. */
export function storedTimetable(placements: Placement[], extra: Partial<Timetable> = {}): Timetable {
  return {
    generatedAt: '2026-03-01T10:15:30.000Z',
    engine: 'heuristic',
    seconds: 12.5,
    provenMinimum: false,
    stoppedByUser: false,
    classGaps: 0,
    dataSignature: '00000000',
    placements,
    unplaced: [],
    ...extra,
  };
}
