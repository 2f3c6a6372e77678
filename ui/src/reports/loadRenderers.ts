// Loads the writers' module once, on first use; a failed load may be tried again.
export type Renderers = typeof import('./renderers');

let loading: Promise<Renderers> | null = null;

export function loadRenderers(): Promise<Renderers> {
  loading ??= import('./renderers').catch((error: unknown) => {
    loading = null;
    throw error;
  });
  return loading;
}
