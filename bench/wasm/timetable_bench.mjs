// WebAssembly figures of the timetable engine on the large school, measured on the Node twin
// of the core (the same C++ as the web view's module):
//   node bench/wasm/timetable_bench.mjs [--no-build]
// Builds build/bench-wasm/core/core_node.cjs with Emscripten first unless --no-build
// (QUORVEL_BENCH_WASM_DIR chooses another build folder).
// Goal: the class editor's target map (5 days × 12 periods) under 50 ms.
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

function call(name, args = {}) {
  const reply = JSON.parse(core.call(name, JSON.stringify(args)));
  if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
  return reply.value;
}

// Median of the timings of fn over a fixed number of runs, after warm-up runs.
function measure(label, runs, fn, goalMs) {
  for (let i = 0; i < Math.min(2, runs); i++) fn(i);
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
  console.log(`${label.padEnd(52)} median ${median.toFixed(2).padStart(8)} ms   worst ${worst.toFixed(2).padStart(8)} ms${verdict}`);
  return median < (goalMs ?? Infinity);
}

call('store.openText', { text: core.largeSchoolText(), path: null });
const snapshot = call('store.snapshot');
console.log(`large school: ${snapshot.classes.length} classes, ${snapshot.lessons.length} lessons, ` +
  `${snapshot.timetable.placements.length} placements, ${core.timetableConflictCount()} conflicts`);

let bytes = 0;
measure('buildSolverProblem + compact text', 30, () => { bytes = core.timetableProblemBytes(); });
console.log(`  ${bytes} bytes`);
measure('timetable.problem (with JSON reply + parse)', 30, () => call('timetable.problem', { keepLocked: true }));
measure('computeDataSignature', 30, () => core.timetableSignature());
measure('verifyPlacements', 30, () => core.timetableConflictCount());

let met = true;
let accepted = 0;
core.timetableTwelvePeriods();
function maps(label) {
  met = measure(`target map, placed block, ${label}`, 10, () => { accepted = core.timetableTargetMap(true); }, 50) && met;
  console.log(`  ${accepted} of 60 cells accepted`);
  met = measure(`target map, missing block, ${label}`, 10, () => { accepted = core.timetableTargetMap(false); }, 50) && met;
  console.log(`  ${accepted} of 60 cells accepted`);
  const key = core.timetableFirstUnlockedKey();
  const lessonId = key.slice(0, key.lastIndexOf('|', key.lastIndexOf('|') - 1));
  met = measure(`timetable.candidates (JSON), ${label}`, 10,
    () => call('timetable.candidates', { item: { key, lessonId, length: 1 }, periods: 12 }), 50) && met;
}
maps('generated timetable');
console.log('keeping only the conflict-free blocks (a timetable the application accepts)…');
core.timetableKeepConflictFreeBlocks();
console.log(`  ${call('store.snapshot').timetable.placements.length} placements, ${core.timetableConflictCount()} conflicts`);
measure('verifyPlacements, accepted timetable', 30, () => core.timetableConflictCount());
maps('accepted timetable');
call('store.close');
if (!met) process.exitCode = 1;
