// WebAssembly figures of the school file and the document store, measured on the Node
// twin of the core (the same C++ as the web view's module):
//   node bench/wasm/document_bench.mjs [--no-build]
// Builds build/bench-wasm/core/core_node.cjs with Emscripten first unless --no-build.
import { execFileSync } from 'node:child_process';
import { createRequire } from 'node:module';
import { existsSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { performance } from 'node:perf_hooks';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const buildDir = process.env.QUORVEL_BENCH_WASM_DIR ?? join(root, 'build', 'bench-wasm');
const modulePath = join(buildDir, 'core', 'core_node.cjs');

if (!process.argv.includes('--no-build')) {
  const env = { ...process.env, NODE_PATH: '/usr/share/nodejs' };
  if (!existsSync(join(buildDir, 'build.ninja'))) {
    execFileSync('emcmake', ['cmake', '-S', root, '-B', buildDir, '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release'],
      { env, stdio: ['ignore', 'ignore', 'inherit'] });
  }
  execFileSync('cmake', ['--build', buildDir, '--target', 'core_node', '-j', '4'], { env, stdio: 'inherit' });
}

const require = createRequire(import.meta.url);
const createCore = require(modulePath);
const core = await createCore();

// As the interface calls the core (ui/src/core/module.ts): the UTF-8 bytes of the arguments
// and of the reply cross the boundary through the heap.
const encoder = new TextEncoder();
const decoder = new TextDecoder();
function callText(name, argsJson) {
  const bytes = encoder.encode(argsJson);
  const at = core.argsBuffer(bytes.length);
  core.HEAPU8.set(bytes, at);
  const replyAt = core.callBuffered(name);
  return decoder.decode(core.HEAPU8.subarray(replyAt, replyAt + core.replyLength()));
}

function call(name, args = {}) {
  const reply = JSON.parse(callText(name, JSON.stringify(args)));
  if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
  return reply.value;
}

// The same call with embind converting the strings, for comparison.
function stringCall(name, args = {}) {
  const reply = JSON.parse(core.call(name, JSON.stringify(args)));
  if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
  return reply.value;
}

// The same calls answered by the raw-text handlers (see core/wasm/api_document.h).
function rawCall(name, args = {}) {
  const reply = JSON.parse(core.rawCall(name, JSON.stringify(args)));
  if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
  return reply.value;
}

// Median of the timings of fn over a fixed number of runs, after warm-up runs.
function measure(label, runs, fn, goalMs) {
  for (let i = 0; i < Math.min(3, runs); i++) fn(i);
  const times = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    fn(i);
    times.push(performance.now() - start);
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(times.length / 2)];
  const worst = times[times.length - 1];
  const verdict = goalMs === undefined ? '' : median < goalMs ? `  (goal < ${goalMs} ms: met)` : `  (goal < ${goalMs} ms: MISSED)`;
  console.log(`${label.padEnd(46)} median ${median.toFixed(2).padStart(8)} ms   worst ${worst.toFixed(2).padStart(8)} ms${verdict}`);
  return median;
}

// Like measure, for functions that return the milliseconds they want counted.
function measureInside(label, runs, fn) {
  for (let i = 0; i < Math.min(3, runs); i++) fn(i);
  const times = [];
  for (let i = 0; i < runs; i++) times.push(fn(i));
  times.sort((a, b) => a - b);
  console.log(`${label.padEnd(46)} median ${times[Math.floor(times.length / 2)].toFixed(2).padStart(8)} ms   worst ${times[times.length - 1].toFixed(2).padStart(8)} ms`);
}

const text = core.largeSchoolText();
console.log(`large school: ${(text.length / 1048576).toFixed(2)} MB of file text (JavaScript string length)`);

measure('store.openText (parse + open)', 15, () => call('store.openText', { text, path: '/home/ana/escola.horario' }), 50);
measure('store.serialise', 15, () => call('store.serialise'), 50);
measure('store.openText, strings through embind', 15, () => stringCall('store.openText', { text, path: '/home/ana/escola.horario' }), 50);
measure('store.serialise, strings through embind', 15, () => stringCall('store.serialise'), 50);
measure('raw store.openText', 15, () => rawCall('store.openText', { text, path: '/home/ana/escola.horario' }), 50);
measure('raw store.serialise', 15, () => rawCall('store.serialise'), 50);

const rename = (i) => ({ action: { type: 'school.set', field: 'name', value: `Escola ${i}` } });
measure('store.apply', 60, (i) => call('store.apply', rename(i)), 10);
measure('store.apply + store.snapshot (+ JSON.parse)', 60, (i) => {
  call('store.apply', rename(i));
  call('store.snapshot');
}, 10);
measure('store.undo + store.snapshot', 60, () => { call('store.undo'); call('store.snapshot'); }, 10);
measure('store.redo + store.snapshot', 60, () => { call('store.redo'); call('store.snapshot'); }, 10);
measure('store.apply + raw store.snapshot (+ JSON.parse)', 60, (i) => {
  call('store.apply', rename(i));
  rawCall('store.snapshot');
}, 10);
measure('store.undo + raw store.snapshot', 60, () => { call('store.undo'); rawCall('store.snapshot'); }, 10);
measure('store.redo + raw store.snapshot', 60, () => { call('store.redo'); rawCall('store.snapshot'); }, 10);

// Where the time of the large texts goes: JavaScript's own work on the call's text, the
// strings' trip through embind, and the core itself.
{
  const args = { text, path: '/home/ana/escola.horario' };
  let argsText;
  measure('  JSON.stringify of the openText arguments', 15, () => { argsText = JSON.stringify(args); });
  measureInside('  raw store.openText inside the core', 15, () => core.rawCallInsideMs('store.openText', argsText));
  let reply;
  measure('  raw store.openText, string in and out', 15, () => { reply = core.rawCall('store.openText', argsText); });
  measureInside('  raw store.serialise inside the core', 15, () => core.rawCallInsideMs('store.serialise', '{}'));
  measure('  raw store.serialise, string out', 15, () => { reply = core.rawCall('store.serialise', '{}'); });
  measure('  JSON.parse of the serialise reply', 15, () => JSON.parse(reply));
  measureInside('  raw store.snapshot inside the core (cached)', 15, () => core.rawCallInsideMs('store.snapshot', '{}'));
  measureInside('  store.apply + raw store.snapshot inside the core', 15,
    (i) => core.rawCallInsideMs('store.apply', JSON.stringify(rename(i))) + core.rawCallInsideMs('store.snapshot', '{}'));
}

// Memory held by 100 undo steps: heap in use after a fresh open, then after 100 actions.
call('store.close');
call('store.openText', { text, path: '/home/ana/escola.horario' });
const opened = core.heapInUse();
for (let i = 0; i < 100; i++) call('store.apply', rename(i));
const full = core.heapInUse();
const state = call('store.state');
const mb = (bytes) => (bytes / 1048576).toFixed(1);
console.log(`history of ${state.undoCount} undo steps: ${mb(full - opened)} MB held (${mb((full - opened) / 100)} MB per step; ` +
  `document with logo ${mb(opened)} MB; wasm memory ${mb(core.HEAP8.length)} MB)  (goal < 100 MB: ${full - opened < 100 * 1048576 ? 'met' : 'MISSED'})`);
