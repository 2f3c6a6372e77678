// Two or more builds of the Node twin of the core timed side by side in one process, on the
// large school, so that a change of build flags or of the core is measured under the same load:
// the builds take turns in short rounds and each figure is the median over all its rounds.
//
//   node bench/wasm/compare_builds.mjs <build folder> <build folder> …
//
// A build folder is one configured with emcmake (as bench/wasm/harness.mjs does) in which the
// core_node target was built: <folder>/core/core_node.cjs. For example, to weigh a flag:
//   node bench/wasm/reports_bench.mjs            # builds build/bench-wasm
//   cp -r build/bench-wasm/core /tmp/before/     # then change the flag and build again
//   node bench/wasm/compare_builds.mjs /tmp/before build/bench-wasm
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { performance } from 'node:perf_hooks';

const folders = process.argv.slice(2);
if (folders.length < 2) {
  console.error('usage: node bench/wasm/compare_builds.mjs <build folder> <build folder> …');
  process.exit(2);
}

const require = createRequire(import.meta.url);
const encoder = new TextEncoder();
const decoder = new TextDecoder();
const builds = [];
for (const folder of folders) {
  const core = await require(resolve(folder, 'core', 'core_node.cjs'))();
  // As the interface calls the core (ui/src/core/module.ts): UTF-8 bytes through the heap.
  const call = (name, args = {}) => {
    const bytes = encoder.encode(JSON.stringify(args));
    const at = core.argsBuffer(bytes.length);
    core.HEAPU8.set(bytes, at);
    const replyAt = core.callBuffered(name);
    const reply = JSON.parse(decoder.decode(core.HEAPU8.subarray(replyAt, replyAt + core.replyLength())));
    if (!reply.ok) throw new Error(`${folder}: ${name}: ${reply.error}`);
    return reply.value;
  };
  call('store.openText', { text: core.largeSchoolText(), path: null });
  builds.push({ folder, core, call });
}

// Sheet lists are kept by the core for the same arguments: each run changes the teacher label.
let changes = 0;
const sheetArgs = (kind) => ({
  selection: { kind },
  options: { color: true, teacherLabel: ++changes % 2 === 1 ? 'code' : 'name', signatures: true, paper: null },
});
let renames = 0;
const cases = [
  ['store.apply + store.snapshotChanges', ({ call }) => {
    call('store.apply', { action: { type: 'school.set', field: 'name', value: `Escola ${++renames}` } });
    call('store.snapshotChanges', { full: false });
  }],
  ['validation.issues', ({ call }) => call('validation.issues')],
  ['plan.loads', ({ call }) => call('plan.loads')],
  ['store.serialise', ({ call }) => call('store.serialise')],
  ['verifyPlacements', ({ core }) => core.timetableConflictCount()],
  ['reports.sheets turmas', ({ call }) => call('reports.sheets', sheetArgs('turmas'))],
  ['reports.sheetCount turmas', ({ call }) => call('reports.sheetCount', sheetArgs('turmas'))],
  ['reports.sheets professores', ({ call }) => call('reports.sheets', sheetArgs('professores'))],
  ['reports.sheets salasLivres', ({ call }) => call('reports.sheets', sheetArgs('salasLivres'))],
];

const rounds = 7;
const perRound = 8;
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const name = (folder) => folder.replace(/\/+$/, '').split('/').pop();
console.log(`${''.padEnd(38)}${builds.map((b) => name(b.folder).padStart(14)).join('')}   (ms, medians)`);
for (const [label, run] of cases) {
  // A build without the call (an older core) shows a dash in its column.
  const present = builds.map((build) => {
    try {
      for (let i = 0; i < 3; i++) run(build);
      return true;
    } catch {
      return false;
    }
  });
  const times = builds.map(() => []);
  for (let round = 0; round < rounds; round++) {
    builds.forEach((build, k) => {
      if (!present[k]) return;
      for (let i = 0; i < perRound; i++) {
        const start = performance.now();
        run(build);
        times[k].push(performance.now() - start);
      }
    });
  }
  console.log(`${label.padEnd(38)}${times.map((t, k) => (present[k] ? median(t).toFixed(2) : '—').padStart(14)).join('')}`);
}
