/// <reference types="vitest/config" />
import { fileURLToPath } from 'node:url';
import path from 'node:path';
import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';

const uiRoot = path.dirname(fileURLToPath(import.meta.url));
const repoRoot = path.resolve(uiRoot, '..');
// The core is built by CMake outside this folder; the build script says where.
const corePath = path.resolve(process.env.QUORVEL_CORE ?? path.join(repoRoot, 'build/wasm/core/core.mjs'));

export default defineConfig({
  plugins: [react()],
  // The host serves the bundle at quorvel://app/, so absolute paths resolve against that origin.
  base: '/',
  publicDir: false,
  resolve: {
    alias: { 'quorvel-core': corePath },
  },
  server: { fs: { allow: [repoRoot, path.dirname(corePath)] } },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The host embeds these files by name, so the names must not change between builds.
    cssCodeSplit: false,
    assetsInlineLimit: 0,
    chunkSizeWarningLimit: 4096,
    rollupOptions: {
      output: {
        entryFileNames: 'assets/main.js',
        chunkFileNames: 'assets/[name].js',
        assetFileNames: (asset) =>
          (asset.names ?? []).some((n) => n.endsWith('.css')) ? 'assets/style.css' : 'assets/[name][extname]',
      },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    testTimeout: 20000,
  },
});
