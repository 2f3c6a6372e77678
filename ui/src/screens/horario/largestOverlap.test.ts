import { describe, expect, it } from 'vitest';
import type { ClientRect, DroppableContainer } from '@dnd-kit/core';
import { largestOverlap } from './largestOverlap';

const rect = (left: number, top: number, width: number, height: number): ClientRect => ({
  left,
  top,
  width,
  height,
  right: left + width,
  bottom: top + height,
});

// Two columns of two cells, 100 × 50, listed in an order that is not the day order.
const cells: [string, number, ClientRect][] = [
  ['1|0', 2, rect(100, 0, 100, 50)],
  ['0|1', 1, rect(0, 50, 100, 50)],
  ['0|0', 0, rect(0, 0, 100, 50)],
  ['1|1', 3, rect(100, 50, 100, 50)],
];

function over(dragged: ClientRect): string | null {
  const droppableRects = new Map(cells.map(([id, , r]) => [id, r]));
  const droppableContainers = cells.map(([id, order]) => ({ id, data: { current: { order } } }) as unknown as DroppableContainer);
  const found = largestOverlap({
    active: {} as never,
    collisionRect: dragged,
    droppableRects: droppableRects as never,
    droppableContainers,
    pointerCoordinates: null,
  });
  return found.length > 0 ? String(found[0].id) : null;
}

describe('the drop target of a dragged block', () => {
  it.each([
    ['mostly over the right column', rect(140, 5, 100, 50), '1|0'],
    ['mostly over the lower row', rect(10, 40, 100, 50), '0|1'],
    ['exactly across four cells picks the earliest', rect(50, 25, 100, 50), '0|0'],
    ['across two columns equally picks the earlier day', rect(50, 50, 100, 50), '0|1'],
    ['outside the grid', rect(300, 300, 100, 50), null],
  ])('%s', (_case, dragged, expected) => {
    expect(over(dragged)).toBe(expected);
  });
});
