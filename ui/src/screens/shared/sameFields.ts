// Rows of the data tables redraw only when what they show changes. A changed section of the
// school crosses from the core as new objects, every record of it, so a row compares its
// record field by field rather than by identity.

/** True when both records have the same keys with the same (===) values. */
export function sameFields<T extends object>(a: T | undefined | null, b: T | undefined | null): boolean {
  if (a === b) return true;
  if (!a || !b) return false;
  const keys = Object.keys(a) as (keyof T)[];
  if (keys.length !== Object.keys(b).length) return false;
  return keys.every((key) => a[key] === b[key]);
}

