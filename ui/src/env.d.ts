/// <reference types="vite/client" />

// The core's Emscripten module (see vite.config.ts for where it comes from).
declare module 'quorvel-core' {
  import type { CoreModule } from './core/module';
  const createCore: (overrides?: Record<string, unknown>) => Promise<CoreModule>;
  export default createCore;
}
