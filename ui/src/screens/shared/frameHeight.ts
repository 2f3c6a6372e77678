// The height rule of the scroll frame: the frame reaches down to 16 px above the window's
// lower edge; when that leaves less than 320 px it takes the window height less 92 px
// instead, and never less than 200 px.

export const FRAME_BOTTOM_GAP = 16;
export const FRAME_SHORT_GAP = 92;
export const FRAME_ROOMY_MIN = 320;
export const FRAME_MIN = 200;

/** `top` is the frame's upper edge measured from the top of the page (not of the viewport). */
export function frameHeight(windowHeight: number, top: number): number {
  const h = windowHeight - top - FRAME_BOTTOM_GAP;
  const height = h >= FRAME_ROOMY_MIN ? h : windowHeight - FRAME_SHORT_GAP;
  return Math.max(FRAME_MIN, Math.round(height));
}

/** The element's top edge from the top of its scrolled ancestors' content, in pixels. */
export function pageTop(element: HTMLElement): number {
  let top = element.getBoundingClientRect().top;
  for (let node = element.parentElement; node; node = node.parentElement) top += node.scrollTop;
  return top + (window.scrollY || 0);
}
