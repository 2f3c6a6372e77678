// WebAssembly figures of the print page's sheet lists on the large school (100 classes), on the
// Node twin of the core; bench/print/print_window.mjs measures the same call in the window.
//   node bench/wasm/reports_bench.mjs [--no-build]
// Goal: the list of 100 class sheets rebuilt under 20 ms after a change (call, reply and parse).
// The core keeps the last set built for the same arguments, so every run changes the teacher
// label, as the page's option does, unless it measures the kept set on purpose.
import { loadBenchCore, measure, measureInside } from './harness.mjs';

const { core, call } = await loadBenchCore();
call('store.openText', { text: core.largeSchoolText(), path: null });

let changes = 0;
const options = (changed) => ({ color: true, teacherLabel: changed && ++changes % 2 === 1 ? 'code' : 'name', signatures: true, paper: null });
const args = (kind, changed = false) => ({ selection: { kind }, options: options(changed) });
const set = call('reports.sheets', args('turmas'));
console.log(`large school: ${set.sheets.length} class sheets, reply ${JSON.stringify(set).length} characters`);

measure('reports.sheetCount turmas, after a change (the page)', 30, () => call('reports.sheetCount', args('turmas', true)), 20);
measureInside('  of which inside the core', 30, () => core.rawCallInsideMs('reports.sheetCount', JSON.stringify(args('turmas', true))));
measure('reports.sheets turmas, after a change', 30, () => call('reports.sheets', args('turmas', true)), 20);
measureInside('  of which inside the core', 30, () => core.rawCallInsideMs('reports.sheets', JSON.stringify(args('turmas', true))));
measure('reports.sheets turmas, kept set (the preview)', 30, () => call('reports.sheets', args('turmas')));
for (const kind of ['professores', 'salas', 'geral', 'distribuicao', 'salasLivres']) {
  measure(`reports.sheets ${kind}`, 10, () => call('reports.sheets', args(kind, true)));
}
