// Saves a named, changed school a minute after its last change. A school without a file is
// never written behind the user's back: the first save asks where.
import type { StoreView } from '../core/store';

export const AUTOSAVE_DELAY_MS = 60_000;

interface Watched {
  subscribe(listener: () => void): () => void;
  getSnapshot(): StoreView;
}

export function startAutosave(store: Watched, save: () => void, delayMs = AUTOSAVE_DELAY_MS): () => void {
  let timer: ReturnType<typeof setTimeout> | null = null;
  let lastKey = '';

  const reschedule = () => {
    const { state, session } = store.getSnapshot();
    const key = JSON.stringify([session, state.open, state.path, state.dirty, state.revision]);
    if (key === lastKey) return;
    lastKey = key;
    if (timer !== null) clearTimeout(timer);
    timer = null;
    if (state.open && state.path !== null && state.dirty) {
      timer = setTimeout(() => {
        timer = null;
        save();
      }, delayMs);
    }
  };

  reschedule();
  const unsubscribe = store.subscribe(reschedule);
  return () => {
    unsubscribe();
    if (timer !== null) clearTimeout(timer);
    timer = null;
  };
}
