// What the WebAssembly benchmark runners share: building and loading the Node twin of the
// core, calling it as the interface does, and timing with medians.
//   import { loadBenchCore, measure } from './harness.mjs';
//   const { core, call } = await loadBenchCore();   // builds core_node unless --no-build
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { performance } from 'node:perf_hooks';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');

// Builds build/bench-wasm/core/core_node.cjs (QUORVEL_BENCH_WASM_DIR chooses another folder)
// unless the command line says --no-build, then loads it.
export async function loadBenchCore() {
  const buildDir = process.env.QUORVEL_BENCH_WASM_DIR ?? join(root, 'build', 'bench-wasm');
  if (!process.argv.includes('--no-build')) {
    const env = { ...process.env, NODE_PATH: '/usr/share/nodejs' };
    if (!existsSync(join(buildDir, 'build.ninja'))) {
      execFileSync('emcmake', ['cmake', '-S', root, '-B', buildDir, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release'],
        { env, stdio: ['ignore', 'ignore', 'inherit'] });
    }
    execFileSync('cmake', ['--build', buildDir, '--target', 'core_node', '-j', '4'], { env, stdio: 'inherit' });
  }
  const require = createRequire(import.meta.url);
  const core = await require(join(buildDir, 'core', 'core_node.cjs'))();

  // As the interface calls the core (ui/src/core/module.ts): the UTF-8 bytes of the arguments
  // and of the reply cross the boundary through the heap.
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const callText = (name, argsJson) => {
    const bytes = encoder.encode(argsJson);
    const at = core.argsBuffer(bytes.length);
    core.HEAPU8.set(bytes, at);
    const replyAt = core.callBuffered(name);
    return decoder.decode(core.HEAPU8.subarray(replyAt, replyAt + core.replyLength()));
  };
  const answer = (name, replyText) => {
    const reply = JSON.parse(replyText);
    if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
    return reply.value;
  };
  const call = (name, args = {}) => answer(name, callText(name, JSON.stringify(args)));
  // The same call with embind converting the strings, for comparison.
  const stringCall = (name, args = {}) => answer(name, core.call(name, JSON.stringify(args)));
  return { core, call, stringCall };
}

function report(label, times, goalMs) {
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  const worst = times[times.length - 1];
  const verdict = goalMs === undefined ? '' : median < goalMs ? `  (goal < ${goalMs} ms: met)` : `  (goal < ${goalMs} ms: MISSED)`;
  console.log(`${label.padEnd(52)} median ${median.toFixed(2).padStart(8)} ms   worst ${worst.toFixed(2).padStart(8)} ms${verdict}`);
  return median;
}

// Median of the timings of fn over a fixed number of runs, after a few warm-up runs.
export function measure(label, runs, fn, goalMs) {
  for (let i = 0; i < Math.min(3, runs); i++) fn(i);
  const times = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    fn(i);
    times.push(performance.now() - start);
  }
  return report(label, times, goalMs);
}

// Like measure, for functions that return the milliseconds they want counted.
export function measureInside(label, runs, fn) {
  for (let i = 0; i < Math.min(3, runs); i++) fn(i);
  const times = [];
  for (let i = 0; i < runs; i++) times.push(fn(i));
  return report(label, times);
}
