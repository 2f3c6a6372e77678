import { describe, expect, it } from 'vitest';
import { frameHeight } from './frameHeight';

describe('frameHeight', () => {
  it.each([
    // window height, frame top, height
    [800, 200, 584], // room enough: down to 16 px above the window's edge
    [800, 464, 320], // exactly 320 left
    [800, 500, 708], // less than 320 left: window height less 92
    [250, 100, 200], // never below 200
    [700, 150, 534],
  ])('a window %i high with the frame at %i gives %i', (windowHeight, top, height) => {
    expect(frameHeight(windowHeight, top)).toBe(height);
  });
});
