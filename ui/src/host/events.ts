// Host events arrive through one page function that the host calls by name; listeners
// subscribe per event name.

export type HostEventHandler = (payload: string) => void;

const handlers = new Map<string, Set<HostEventHandler>>();

function deliver(name: string, payload: unknown): void {
  const set = handlers.get(name);
  if (!set) return;
  const text = typeof payload === 'string' ? payload : JSON.stringify(payload ?? null);
  // A copy, so a handler may unsubscribe itself while the event is delivered.
  for (const handler of [...set]) {
    try {
      handler(text);
    } catch (error) {
      console.error(`Erro ao tratar o evento ${name}:`, error);
    }
  }
}

export function installHostEvents(): void {
  if (typeof window !== 'undefined') window.__quorvelHostEvent = deliver;
}

export function listen(name: string, handler: HostEventHandler): () => void {
  installHostEvents();
  let set = handlers.get(name);
  if (!set) {
    set = new Set();
    handlers.set(name, set);
  }
  set.add(handler);
  return () => {
    const current = handlers.get(name);
    current?.delete(handler);
    if (current && current.size === 0) handlers.delete(name);
  };
}
