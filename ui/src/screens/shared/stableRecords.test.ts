// A changed section keeps the objects of its unchanged records, so that memoised rows of the
// long tables redraw only where something changed.
import { describe, expect, it } from 'vitest';
import { keepUnchanged, sameValue } from './stableRecords';

describe('sameValue', () => {
  it.each([
    ['equal records', { id: 'a', n: 1, list: ['x', 'y'] }, { id: 'a', n: 1, list: ['x', 'y'] }, true],
    ['a changed field', { id: 'a', n: 1 }, { id: 'a', n: 2 }, false],
    ['a field more', { id: 'a' }, { id: 'a', n: undefined }, false],
    ['a longer list', { list: ['x'] }, { list: ['x', 'y'] }, false],
    ['a list against an object', { v: [] }, { v: {} }, false],
    ['null against an object', { v: null }, { v: {} }, false],
    ['nested objects', { v: { w: [1, { z: 2 }] } }, { v: { w: [1, { z: 2 }] } }, true],
  ])('%s', (_, a, b, same) => {
    expect(sameValue(a, b)).toBe(same);
  });
});

describe('keepUnchanged', () => {
  const before = [
    { id: 't1', name: 'Ana', unavailable: ['0|m|0'] },
    { id: 't2', name: 'Rui', unavailable: [] as string[] },
    { id: 't3', name: 'Eva', unavailable: [] as string[] },
  ];

  it('keeps the old object of every equal record and takes the changed one', () => {
    const next = before.map((t) => ({ ...t, unavailable: [...t.unavailable] }));
    next[1] = { ...next[1], unavailable: ['1|m|2'] };
    const kept = keepUnchanged(before, next);
    expect(kept[0]).toBe(before[0]);
    expect(kept[1]).toBe(next[1]);
    expect(kept[2]).toBe(before[2]);
  });

  it('gives back the old list itself when nothing changed', () => {
    expect(keepUnchanged(before, before.map((t) => ({ ...t })))).toBe(before);
  });

  it('follows additions, removals and a new order by id', () => {
    const moved = [{ ...before[2] }, { ...before[0] }, { id: 't4', name: 'Zé', unavailable: [] }];
    const kept = keepUnchanged(before, moved);
    expect(kept).not.toBe(before);
    expect(kept.map((t) => t.id)).toEqual(['t3', 't1', 't4']);
    expect(kept[0]).toBe(before[2]);
    expect(kept[1]).toBe(before[0]);
  });
});
