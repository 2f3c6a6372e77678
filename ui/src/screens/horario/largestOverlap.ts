// The drop target is the cell the dragged image covers most; on equal cover the cell that
// comes first in day and period order, which each cell carries as `order` in its data.
import type { ClientRect, Collision, CollisionDetection, DroppableContainer } from '@dnd-kit/core';

function overlapArea(a: ClientRect, b: ClientRect): number {
  const width = Math.min(a.right, b.right) - Math.max(a.left, b.left);
  const height = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
  return width > 0 && height > 0 ? width * height : 0;
}

function orderOf(container: DroppableContainer): number {
  const order = (container.data.current as { order?: unknown } | undefined)?.order;
  return typeof order === 'number' ? order : Number.MAX_SAFE_INTEGER;
}

export const largestOverlap: CollisionDetection = ({ collisionRect, droppableRects, droppableContainers }) => {
  let best: DroppableContainer | null = null;
  let bestArea = 0;
  for (const container of droppableContainers) {
    const rect = droppableRects.get(container.id);
    if (!rect) continue;
    const area = overlapArea(collisionRect, rect);
    if (area <= 0) continue;
    if (area > bestArea || (area === bestArea && best !== null && orderOf(container) < orderOf(best))) {
      best = container;
      bestArea = area;
    }
  }
  if (!best) return [];
  const collision: Collision = { id: best.id, data: { droppableContainer: best, value: bestArea } };
  return [collision];
};
