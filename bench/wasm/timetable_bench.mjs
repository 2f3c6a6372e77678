// WebAssembly figures of the timetable engine on the large school, measured on the Node twin
// of the core (the same C++ as the web view's module):
//   node bench/wasm/timetable_bench.mjs [--no-build]
// Builds build/bench-wasm/core/core_node.cjs with Emscripten first unless --no-build
// (QUORVEL_BENCH_WASM_DIR chooses another build folder).
// Goal: the class editor's target map (5 days × 12 periods) under 50 ms.
import { loadBenchCore, measure } from './harness.mjs';

const { core, call } = await loadBenchCore();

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
  met = measure(`target map, placed block, ${label}`, 10, () => { accepted = core.timetableTargetMap(true); }, 50) < 50 && met;
  console.log(`  ${accepted} of 60 cells accepted`);
  met = measure(`target map, missing block, ${label}`, 10, () => { accepted = core.timetableTargetMap(false); }, 50) < 50 && met;
  console.log(`  ${accepted} of 60 cells accepted`);
  const key = core.timetableFirstUnlockedKey();
  const lessonId = key.slice(0, key.lastIndexOf('|', key.lastIndexOf('|') - 1));
  met = measure(`timetable.candidates (JSON), ${label}`, 10,
    () => call('timetable.candidates', { item: { key, lessonId, length: 1 }, periods: 12 }), 50) < 50 && met;
}
maps('generated timetable');
console.log('keeping only the conflict-free blocks (a timetable the application accepts)…');
core.timetableKeepConflictFreeBlocks();
console.log(`  ${call('store.snapshot').timetable.placements.length} placements, ${core.timetableConflictCount()} conflicts`);
measure('verifyPlacements, accepted timetable', 30, () => core.timetableConflictCount());
maps('accepted timetable');
call('store.close');
if (!met) process.exitCode = 1;
