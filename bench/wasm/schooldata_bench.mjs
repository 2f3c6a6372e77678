// WebAssembly figures of validation and lesson synchronisation on the large school, measured on
// the Node twin of the core (the same C++ as the web view's module):
//   node bench/wasm/schooldata_bench.mjs [--no-build]
// Builds build/bench-wasm/core/core_node.cjs with Emscripten first unless --no-build.
// Goal: under 5 ms each. Also checks that Portuguese ordering in WebAssembly (Intl.Collator)
// gives the order the native build (ICU) gives.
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

const text = core.largeSchoolText();
call('store.openText', { text, path: '/home/ana/escola.horario' });
const snapshot = call('store.snapshot');
console.log(`large school: ${snapshot.classes.length} classes, ${snapshot.teachers.length} teachers, ` +
  `${snapshot.lessons.length} lessons`);

let issues = 0;
measure('validateDocument', 50, () => { issues = core.validateOpenDocument(); }, 5);
measure('validation.issues (with JSON reply + parse)', 50, () => { call('validation.issues'); }, 5);
console.log(`  ${issues} findings`);
// The generated school's lessons do not follow its plan, so a first run re-creates most of
// them; after the store holds the result, each run is what a plan or class edit costs.
let added = 0;
measure('syncLessons, generated lessons', 20, () => { added = core.syncOpenDocument(); });
console.log(`  ${added} lessons added per run (one fresh identifier each)`);
core.storeSyncedLessons();
measure('syncLessons, lessons in line with the plan', 50, () => { added = core.syncOpenDocument(); }, 5);
console.log(`  ${added} lessons added per run`);
measure('validateDocument, lessons in line with the plan', 50, () => { issues = core.validateOpenDocument(); }, 5);
measure('plan.loads (with JSON reply + parse)', 50, () => { call('plan.loads'); });
call('store.close');

// The same list the native collation test sorts, with the order ICU gives natively.
const names = ['Óscar', 'ana', 'Zé', 'Álvaro', 'Ana', 'árvore', 'Ângela', 'avó', 'avô', 'Avo',
  'Bruno', 'Ç', 'Carla', 'Cábula', 'Élio', 'Eduardo'];
const native = ['Álvaro', 'ana', 'Ana', 'Ângela', 'árvore', 'Avo', 'avó', 'avô', 'Bruno', 'Ç', 'Cábula',
  'Carla', 'Eduardo', 'Élio', 'Óscar', 'Zé'];
const classes = ['10.ª B', 'A2', '1.ª A', 'A10', 'Sala 2', 'Sala 10', '2.ª A', 'a1'];
const nativeClasses = ['1.ª A', '10.ª B', '2.ª A', 'a1', 'A10', 'A2', 'Sala 10', 'Sala 2'];
const nativeNumeric = ['1.ª A', '2.ª A', '10.ª B', 'a1', 'A2', 'A10', 'Sala 2', 'Sala 10'];
const same = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const checks = [
  same(call('text.sort', { items: names }), native),
  same(call('text.sort', { items: classes }), nativeClasses),
  same(call('text.sort', { items: classes, numeric: true }), nativeNumeric),
];
console.log(`Portuguese order in WebAssembly equals the native order: ${checks.every(Boolean) ? 'yes' : 'NO'}`);
if (!checks.every(Boolean)) process.exitCode = 1;
