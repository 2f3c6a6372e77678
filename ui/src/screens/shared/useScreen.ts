// What every data screen needs from the store: the open document, a way to send one action,
// the deletion question, and figures the core derives from the current version.
import { useMemo } from 'react';
import type { CoreCallName, CoreCalls } from '../../core/module';
import type { Action, SchoolDocument } from '../../core/types';
import { useDocumentStore, useStoreView } from '../../core/useStore';
import { useFrameServices } from '../../frame/services';

export const REFUSED_TITLE = 'Alteração recusada';

/** The open school; the data screens are only shown while one is open. */
export function useSchool(): SchoolDocument {
  const { doc } = useStoreView();
  if (!doc) throw new Error('Nenhuma escola aberta');
  return doc;
}

/** Sends one action (one undo step); a refusal is shown in a red notification. */
export function useApply(): (action: Action) => boolean {
  const store = useDocumentStore();
  const services = useFrameServices();
  return useMemo(
    () => (action: Action) => {
      const result = store.apply(action);
      if (!result.ok) services.notifyFailure(REFUSED_TITLE, result.error);
      return result.ok;
    },
    [store, services],
  );
}

/** The yes/no question of deletions that reach other records ("\n" breaks the line). */
export function useAsk(): (question: string) => Promise<boolean> {
  return useFrameServices().ask;
}

/**
 * A figure the core computes from the open school (loads, badges, sorted lists), asked once
 * per version of the document rather than once per row or per render.
 */
export function useDerived<N extends CoreCallName>(name: N, args: CoreCalls[N]['args']): CoreCalls[N]['value'] | null {
  const store = useDocumentStore();
  const { doc, state } = useStoreView();
  const key = JSON.stringify(args);
  return useMemo(() => {
    if (!doc) return null;
    const reply = store.query(name, JSON.parse(key) as CoreCalls[N]['args']);
    return reply.ok ? reply.value : null;
    // The version of the document is what the answer depends on.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [store, name, key, doc, state.revision]);
}
