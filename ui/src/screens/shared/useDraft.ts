// The local copy a commit-on-leave field edits: it follows the stored value whenever that
// changes elsewhere (undo, redo, another screen), Enter leaves the field, and Escape leaves it
// without committing. `leave(draft)` is called with the typed text when the field is left.
import { useRef, useState, type KeyboardEvent } from 'react';

export function useDraft<T>(stored: T, leave: (draft: string) => void) {
  const [draft, setDraft] = useState<string | null>(null);
  const [seen, setSeen] = useState(stored);
  const cancelled = useRef(false);
  if (seen !== stored) {
    setSeen(stored);
    setDraft(null);
  }

  return {
    draft,
    type(text: string) {
      cancelled.current = false;
      setDraft(text);
    },
    onBlur() {
      const typed = draft;
      setDraft(null);
      if (cancelled.current) {
        cancelled.current = false;
        return;
      }
      if (typed !== null) leave(typed);
    },
    /** Handles Enter and Escape; true when the key was one of them. */
    onKeyDown(event: KeyboardEvent<HTMLInputElement>): boolean {
      if (event.key === 'Enter') {
        event.preventDefault();
        event.currentTarget.blur();
        return true;
      }
      if (event.key === 'Escape') {
        event.preventDefault();
        cancelled.current = true;
        setDraft(null);
        event.currentTarget.blur();
        return true;
      }
      return false;
    },
  };
}
