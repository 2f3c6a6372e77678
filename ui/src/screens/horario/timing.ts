// The core calls behind the editor's and the views' redraws, recorded as performance measures
// ("quorvel.horario.…") so that the window benchmark can tell the core's share from the drawing.
export function timedCall<T>(name: string, work: () => T): T {
  const start = performance.now();
  const value = work();
  try {
    performance.measure(`quorvel.horario.${name}`, { start, end: performance.now() });
  } catch {
    // Without user timing only the figure is lost.
  }
  return value;
}
