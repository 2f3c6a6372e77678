// The page's view of a run it started: running, stopping, the progress sentence and the
// elapsed seconds. All of it belongs to the page and is gone when the page is left; the run
// itself carries on (generation.ts).
import { useCallback, useEffect, useRef, useState } from 'react';
import type { DocumentStore } from '../../core/store';
import type { SolverProgress } from '../../core/types';
import type { Invoke } from '../../host';
import { generateTimetable, stopSolver, type RunNotices } from './generation';

/** Subscribes to a host event; the subscription may complete later than the call. */
export type Listen = (name: string, handler: (payload: string) => void) => (() => void) | Promise<() => void>;

export const PROGRESS_EVENT = 'solver-progress';

/**
 * Listens from now until the returned function is called. When that happens before the
 * registration has completed, the listener is removed as soon as it is in place.
 */
export function listenUntilLeft(listen: Listen, name: string, handler: (payload: string) => void): () => void {
  let left = false;
  let unlisten: (() => void) | null = null;
  void Promise.resolve(listen(name, handler)).then((remove) => {
    if (left) remove();
    else unlisten = remove;
  });
  return () => {
    left = true;
    if (unlisten) unlisten();
    unlisten = null;
  };
}

export interface GenerationView {
  running: boolean;
  stopping: boolean;
  progressText: string;
  elapsed: number;
  start(keepLocked: boolean): void;
  stop(): void;
}

interface GenerationOptions {
  store: DocumentStore;
  invoke: Invoke;
  ask(question: string): Promise<boolean>;
  listen: Listen;
  notices: RunNotices;
  /** The running panel's clock; tests may give their own. */
  now?: () => number;
}

const ELAPSED_TICK_MS = 500;

export function useGeneration({ store, invoke, ask, listen, notices, now = Date.now }: GenerationOptions): GenerationView {
  const [running, setRunning] = useState(false);
  const [stopping, setStopping] = useState(false);
  const [progressText, setProgressText] = useState('');
  const [elapsed, setElapsed] = useState(0);
  const startedAt = useRef(0);
  const progress = useRef<SolverProgress>({});
  const runningRef = useRef(false);
  const shown = useRef(true);

  const resetProgress = useCallback(() => {
    progress.current = {};
    const text = store.query('timetable.progressText', { state: {} });
    setProgressText(text.ok ? text.value : '');
  }, [store]);

  // Progress reports count only while this page shows a run it started.
  useEffect(() => {
    shown.current = true;
    const stopListening = listenUntilLeft(listen, PROGRESS_EVENT, (line) => {
      if (!runningRef.current || !shown.current) return;
      const merged = store.query('timetable.progress', { state: progress.current, line });
      if (!merged.ok) return;
      progress.current = merged.value;
      const text = store.query('timetable.progressText', { state: merged.value });
      if (text.ok) setProgressText(text.value);
    });
    return () => {
      shown.current = false;
      stopListening();
    };
  }, [listen, store]);

  useEffect(() => {
    if (!running) return;
    const tick = () => setElapsed(Math.round((now() - startedAt.current) / 1000));
    const timer = setInterval(tick, ELAPSED_TICK_MS);
    return () => clearInterval(timer);
  }, [running, now]);

  const start = useCallback(
    (keepLocked: boolean) => {
      if (runningRef.current) return;
      void generateTimetable({ store, invoke, ask, notices }, keepLocked, {
        started: () => {
          runningRef.current = true;
          startedAt.current = now();
          resetProgress();
          setElapsed(0);
          setStopping(false);
          setRunning(true);
        },
        ended: () => {
          runningRef.current = false;
          if (!shown.current) return;
          setRunning(false);
          setStopping(false);
        },
      });
    },
    [store, invoke, ask, notices, now, resetProgress],
  );

  const stop = useCallback(() => {
    if (!runningRef.current) return;
    setStopping(true);
    void stopSolver(invoke, notices);
  }, [invoke, notices]);

  return { running, stopping, progressText, elapsed, start, stop };
}
