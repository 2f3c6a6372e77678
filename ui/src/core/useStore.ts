import { createContext, useContext, useSyncExternalStore } from 'react';
import type { DocumentStore, StoreView } from './store';

export const DocumentStoreContext = createContext<DocumentStore | null>(null);

export function useDocumentStore(): DocumentStore {
  const store = useContext(DocumentStoreContext);
  if (!store) throw new Error('DocumentStoreContext em falta');
  return store;
}

/** The open school, its state and its findings; redraws the caller when any of them change. */
export function useStoreView(): StoreView {
  const store = useDocumentStore();
  return useSyncExternalStore(store.subscribe, store.getSnapshot);
}

/**
 * One part of the store's view; redraws the caller only when that part changes, so a part
 * must be a value the store keeps (a section of the document, a flag), not one built here.
 *
 *   const classes = useStoreSelect((v) => v.doc?.classes);
 */
export function useStoreSelect<T>(select: (view: StoreView) => T): T {
  const store = useDocumentStore();
  return useSyncExternalStore(store.subscribe, () => select(store.getSnapshot()));
}
