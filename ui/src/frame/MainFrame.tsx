import { useCallback, useEffect } from 'react';
import { useStoreSelect } from '../core/useStore';
import type { PageKey } from '../core/types';
import { SCREENS } from '../screens/registry';
import { startAutosave } from './autosave';
import { saveCurrentDocument, VALIDATION_FAILED_TITLE } from './documentActions';
import { Header } from './Header';
import { Navigation } from './Navigation';
import { PageNotAvailable } from './PageNotAvailable';
import { PAGES } from './pages';
import { useFrameServices, useFrameView } from './services';
import { shortcutFor } from './shortcuts';
import { leaveAgreed } from './windowClose';
import classes from './frame.module.css';

function useShortcuts(): void {
  const services = useFrameServices();
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const command = shortcutFor(event);
      if (!command) return;
      event.preventDefault();
      if (command === 'save') void saveCurrentDocument(services);
      else if (command === 'undo') services.store.undo();
      else services.store.redo();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [services]);
}

function useAutosave(): void {
  const services = useFrameServices();
  useEffect(() => startAutosave(services.store, () => void saveCurrentDocument(services)), [services]);
}

// Reloading the page would drop unsaved changes silently, so the page refuses while dirty,
// unless the user has just answered the host's question about exactly these changes.
function useUnloadGuard(dirty: boolean): void {
  const { store } = useFrameServices();
  useEffect(() => {
    if (!dirty) return;
    const onBeforeUnload = (event: BeforeUnloadEvent) => {
      if (leaveAgreed(store)) return;
      event.preventDefault();
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => window.removeEventListener('beforeunload', onBeforeUnload);
  }, [dirty, store]);
}

// A validation the core could not carry out is said once per failure, not once per change;
// the counts meanwhile stay as they last were.
function useValidationFailureNotice(failure: string | null): void {
  const { notifyFailure } = useFrameServices();
  useEffect(() => {
    if (failure !== null) notifyFailure(VALIDATION_FAILED_TITLE, failure);
  }, [failure, notifyFailure]);
}

export function MainFrame() {
  const { frame } = useFrameServices();
  const { page } = useFrameView();
  // The frame redraws for what it shows, not for every edit of the school.
  const dirty = useStoreSelect((v) => v.state.dirty);
  const issues = useStoreSelect((v) => v.issues);
  const validationFailure = useStoreSelect((v) => v.validationFailure);
  useShortcuts();
  useAutosave();
  useUnloadGuard(dirty);
  useValidationFailureNotice(validationFailure);

  const navigate = useCallback((next: PageKey) => frame.setPage(next), [frame]);
  const Screen = SCREENS[page];
  const label = PAGES.find((entry) => entry.key === page)?.label ?? page;

  return (
    <>
      <Header />
      <div className={classes.body}>
        <Navigation current={page} issues={issues} onSelect={navigate} />
        <main className={classes.main} aria-label={label}>
          {Screen ? <Screen navigate={navigate} /> : <PageNotAvailable title={label} />}
        </main>
      </div>
    </>
  );
}
