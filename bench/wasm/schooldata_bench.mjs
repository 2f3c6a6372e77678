// WebAssembly figures of validation and lesson synchronisation on the large school, measured on
// the Node twin of the core (the same C++ as the web view's module):
//   node bench/wasm/schooldata_bench.mjs [--no-build]
// Builds build/bench-wasm/core/core_node.cjs with Emscripten first unless --no-build.
// Goal: under 5 ms each. Also checks that Portuguese ordering in WebAssembly (Intl.Collator)
// gives the order the native build (ICU) gives.
import { loadBenchCore, measure } from './harness.mjs';

const { core, call } = await loadBenchCore();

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
measure('assignments.rows (with JSON reply + parse)', 50, () => { call('assignments.rows'); });
measure('classes.filter (with JSON reply + parse)', 50, () => { call('classes.filter', { filter: {} }); });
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
