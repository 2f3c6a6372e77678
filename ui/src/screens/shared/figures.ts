// Figures the core derives for the long tables, asked again only when what they are computed
// from changes, rather than after every edit: a teacher's name, phone or unavailable periods,
// a class's room or director leave the loads and the table orders as they were, and the
// records the core did not change keep their identity (see the store's partial snapshots).
import { useMemo } from 'react';
import type { CoreCallName, CoreCalls } from '../../core/module';
import type { SchoolDocument } from '../../core/types';
import { useDocumentStore } from '../../core/useStore';

function useQuery<N extends CoreCallName>(name: N, args: CoreCalls[N]['args'], inputs: unknown[]): CoreCalls[N]['value'] | null {
  const store = useDocumentStore();
  return useMemo(() => {
    const reply = store.query(name, args);
    return reply.ok ? reply.value : null;
    // `inputs` are what the answer is computed from.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [store, name, ...inputs]);
}

/** What of the classes the loads read: the plan column (grade, section) and the shift. */
function classesKey(doc: SchoolDocument): string {
  return doc.classes.map((c) => `${c.id}\u0001${c.grade}\u0001${c.section}\u0001${c.shiftId}`).join('\u0002');
}

/**
 * `plan.loads`: the classes' and teachers' weekly loads and each lesson's worth. They read the
 * lessons, the plan, the subjects, the calendar (capacity), the rules, the classes' columns and
 * shifts, and the teachers' weekly limits.
 */
export function usePlanLoads(doc: SchoolDocument) {
  const limits = doc.teachers.map((t) => `${t.id}\u0001${t.maxPerWeek ?? ''}`).join('\u0002');
  return useQuery('plan.loads', {}, [doc.lessons, doc.plan, doc.subjects, doc.shifts, doc.days, doc.rules, classesKey(doc), limits]);
}

/** `classes.filter` without a filter: the classes by grade and then name; it reads the classes only. */
export function useClassOrder(doc: SchoolDocument) {
  return useQuery('classes.filter', { filter: {} }, [doc.classes]);
}

/**
 * `assignments.rows`: the assignments table's order, gender marks and unassigned count. They
 * read the lessons, the classes, the subjects, the plan (a lesson's worth), the calendar and
 * rules, the teachers' names and genders, and whether the school separates by gender.
 */
export function useAssignmentRows(doc: SchoolDocument) {
  const teachers = doc.teachers.map((t) => `${t.id}\u0001${t.gender}\u0001${t.name}`).join('\u0002');
  return useQuery('assignments.rows', {}, [
    doc.lessons,
    doc.classes,
    doc.subjects,
    doc.plan,
    doc.shifts,
    doc.days,
    doc.rules,
    teachers,
    doc.school.genderSeparation,
  ]);
}
