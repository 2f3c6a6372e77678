// The host asks the page before its window closes (the title bar's close button) or the page
// reloads: the answer says whether the page may go. See windowMayClose for the question asked.
import { useEffect } from 'react';
import type { DocumentStore, StoreView } from '../core/store';
import { windowMayClose, type FrameServices } from './documentActions';

declare global {
  interface Window {
    __quorvelCloseRequest?: () => Promise<boolean>;
  }
}

// The school exactly as it was when the user agreed to let the page go. The unload guard then
// stays quiet, so the user is not asked twice; any change after that is guarded again.
let agreedToLeave: StoreView | null = null;

/** True when the user has already agreed to drop the school as it is now. */
export function leaveAgreed(store: DocumentStore): boolean {
  return agreedToLeave !== null && agreedToLeave === store.getSnapshot();
}

export function useWindowCloseRequest(services: FrameServices): void {
  useEffect(() => {
    let pending: Promise<boolean> | null = null;
    // A second request while the question is shown waits for the same answer.
    const request = () => {
      pending ??= windowMayClose(services)
        .then((mayGo) => {
          if (mayGo) agreedToLeave = services.store.getSnapshot();
          return mayGo;
        })
        .finally(() => {
          pending = null;
        });
      return pending;
    };
    window.__quorvelCloseRequest = request;
    return () => {
      if (window.__quorvelCloseRequest === request) delete window.__quorvelCloseRequest;
    };
  }, [services]);
}
