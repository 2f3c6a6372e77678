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
