import { useCallback, useEffect } from 'react';
import { useStoreView } from '../core/useStore';
import type { PageKey } from '../core/types';
import { SCREENS } from '../screens/registry';
import { startAutosave } from './autosave';
import { saveCurrentDocument } from './documentActions';
import { Header } from './Header';
import { Navigation } from './Navigation';
import { useFrameServices, useFrameView } from './services';
import { shortcutFor } from './shortcuts';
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

// Reloading the page would drop unsaved changes silently, so the page refuses while dirty.
function useUnloadGuard(dirty: boolean): void {
  useEffect(() => {
    if (!dirty) return;
    const onBeforeUnload = (event: BeforeUnloadEvent) => {
      event.preventDefault();
      event.returnValue = '';
    };
    window.addEventListener('beforeunload', onBeforeUnload);
    return () => window.removeEventListener('beforeunload', onBeforeUnload);
  }, [dirty]);
}

export function MainFrame() {
  const { frame } = useFrameServices();
  const { page } = useFrameView();
  const { state, issues } = useStoreView();
  useShortcuts();
  useAutosave();
  useUnloadGuard(state.dirty);

  const navigate = useCallback((next: PageKey) => frame.setPage(next), [frame]);
  const Screen = SCREENS[page];

  return (
    <>
      <Header />
      <div className={classes.body}>
        <Navigation current={page} issues={issues} onSelect={navigate} />
        <main className={classes.main}>{Screen ? <Screen navigate={navigate} /> : null}</main>
      </div>
    </>
  );
}
