// A changed section of the school arrives from the core as a list of new objects, even when a
// single record in it changed. The long tables memoise their rows on the record's identity, so
// they keep the previous object of every record whose content is the same: after one edit only
// the edited row redraws.
//
//   const teachers = useStableRecords(doc.teachers);   // same objects as before but the changed one
import { useRef } from 'react';

/** Equality of values as they come from JSON: primitives, arrays and plain objects. */
export function sameValue(a: unknown, b: unknown): boolean {
  if (a === b) return true;
  if (typeof a !== 'object' || typeof b !== 'object' || a === null || b === null) return false;
  if (Array.isArray(a)) {
    if (!Array.isArray(b) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i += 1) if (!sameValue(a[i], b[i])) return false;
    return true;
  }
  if (Array.isArray(b)) return false;
  const left = a as Record<string, unknown>;
  const right = b as Record<string, unknown>;
  const keys = Object.keys(left);
  if (keys.length !== Object.keys(right).length) return false;
  for (const key of keys) if (!(key in right) || !sameValue(left[key], right[key])) return false;
  return true;
}

/**
 * `next` with each record replaced by the previous list's object of the same id when the two
 * are equal; the previous list itself when nothing changed.
 */
export function keepUnchanged<T extends { id: string }>(previous: readonly T[] | null, next: readonly T[]): readonly T[] {
  if (previous === null || previous === next) return next;
  const before = new Map<string, T>();
  for (const record of previous) before.set(record.id, record);
  let same = previous.length === next.length;
  const kept = next.map((record, index) => {
    const old = before.get(record.id);
    const result = old !== undefined && sameValue(old, record) ? old : record;
    if (result !== previous[index]) same = false;
    return result;
  });
  return same ? previous : kept;
}

export function useStableRecords<T extends { id: string }>(list: readonly T[]): readonly T[] {
  const last = useRef<{ input: readonly T[]; output: readonly T[] } | null>(null);
  const seen = last.current;
  if (seen && seen.input === list) return seen.output;
  const output = keepUnchanged(seen?.output ?? null, list);
  last.current = { input: list, output };
  return output;
}

/** `value`, or the previous one when equal to it: an option list rebuilt per version keeps its identity. */
export function useStableValue<T>(value: T): T {
  const last = useRef<{ value: T } | null>(null);
  if (last.current && sameValue(last.current.value, value)) return last.current.value;
  last.current = { value };
  return value;
}
