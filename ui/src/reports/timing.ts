// Durations of the print page's steps, recorded as performance measures ("quorvel.impressao.…")
// so that the benchmark in the real window can read them with performance.getEntriesByName.

export function measureSince(name: string, start: number): void {
  try {
    performance.measure(`quorvel.impressao.${name}`, { start, end: performance.now() });
  } catch {
    // An engine without user timing only loses the figure.
  }
}

export function timed<T>(name: string, work: () => T): T {
  const start = performance.now();
  const value = work();
  measureSince(name, start);
  return value;
}

export async function timedAsync<T>(name: string, work: () => Promise<T>): Promise<T> {
  const start = performance.now();
  const value = await work();
  measureSince(name, start);
  return value;
}
