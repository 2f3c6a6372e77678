// A frame for tables that may grow large: it scrolls both ways, keeps the table's header row
// at the top and, with `stickyFirstColumn`, the first column at the left. Its height follows
// the window (see frameHeight.ts) and is recomputed whenever the window or the area around
// it changes size. It takes keyboard focus (a coloured ring shows it) so that the arrow keys
// and Page Up/Down scroll it. Its border and rounded corners are drawn around the scrolling
// box rather than by it (see shared.module.css), in the colour of what lies around the frame.
//
// Props: `label` (the table's name for screen readers, e.g. "Turmas"), `stickyFirstColumn`,
// `minWidth` (of the table inside, in px), `empty` (shown instead of the children when set),
// `viewportRef` (the scrolling element, for virtualised lists), `fixedHeight` (skip the rule
// and use this height), `shrink` (a short table keeps its own height, the rule only limits
// it), `children` (usually a DataTable).
//
//   <ScrollFrame label="Professores" stickyFirstColumn>
//     <DataTable head={…}>{rows}</DataTable>
//   </ScrollFrame>
import { useLayoutEffect, useRef, useState, type ReactNode, type Ref } from 'react';
import { frameHeight, pageTop } from './frameHeight';
import classes from './shared.module.css';

export interface ScrollFrameProps {
  label: string;
  stickyFirstColumn?: boolean;
  minWidth?: number;
  empty?: ReactNode;
  viewportRef?: Ref<HTMLDivElement>;
  fixedHeight?: number;
  /** The frame shrinks to a short table instead of filling the window (the rule is then its limit). */
  shrink?: boolean;
  children?: ReactNode;
}

export function ScrollFrame({
  label,
  stickyFirstColumn,
  minWidth,
  empty,
  viewportRef,
  fixedHeight,
  shrink,
  children,
}: ScrollFrameProps) {
  const box = useRef<HTMLDivElement | null>(null);
  const [height, setHeight] = useState<number>(fixedHeight ?? 400);

  // Set on the corners alone: a colour set on the frame would be inherited by the whole table
  // and have it styled again.
  useLayoutEffect(() => {
    const node = box.current;
    if (!node) return;
    const colour = surroundColour(node);
    for (const corner of node.querySelectorAll<HTMLElement>(`.${classes.frameCorner}`)) {
      corner.style.setProperty('--frame-surround', colour);
    }
  }, []);

  useLayoutEffect(() => {
    if (fixedHeight !== undefined) {
      setHeight(fixedHeight);
      return;
    }
    const node = box.current;
    if (!node) return;
    const measure = () => setHeight(frameHeight(window.innerHeight, pageTop(node)));
    measure();
    window.addEventListener('resize', measure);
    // The area above the frame (a panel, a wrapped header) may change height on its own.
    const observer = new ResizeObserver(measure);
    const area = node.parentElement;
    if (area) observer.observe(area);
    if (document.body) observer.observe(document.body);
    return () => {
      window.removeEventListener('resize', measure);
      observer.disconnect();
    };
  }, [fixedHeight]);

  return (
    <div ref={box} className={classes.frameBox} style={empty || shrink ? { maxHeight: height } : { height }}>
      <div
        ref={viewportRef}
        role="region"
        aria-label={label}
        tabIndex={0}
        className={classes.scrollFrame}
        data-sticky-first={stickyFirstColumn ? 'true' : undefined}
      >
        {empty ? (
          <div className={classes.frameEmpty}>{empty}</div>
        ) : (
          <div style={minWidth ? { minWidth } : undefined}>{children}</div>
        )}
      </div>
      <span className={classes.frameRing} aria-hidden="true" />
      {CORNERS.map((corner) => (
        <span key={corner} className={classes.frameCorner} data-corner={corner} aria-hidden="true" />
      ))}
    </div>
  );
}

const CORNERS = ['top-left', 'top-right', 'bottom-left', 'bottom-right'] as const;

/** The background colour the frame stands on: that of its nearest ancestor that has one. */
function surroundColour(node: HTMLElement): string {
  for (let element = node.parentElement; element; element = element.parentElement) {
    const colour = getComputedStyle(element).backgroundColor;
    if (colour && colour !== 'transparent' && !/^rgba\(.*,\s*0\)$/.test(colour)) return colour;
  }
  return getComputedStyle(document.body).backgroundColor || '#fff';
}
