// WebAssembly figures of the print page's sheet lists on the large school (100 classes), on the
// Node twin of the core; bench/print/print_window.mjs measures the same call in the window.
//   node bench/wasm/reports_bench.mjs [--no-build]
// Goal: the list of 100 class sheets rebuilt under 20 ms after a change (call, reply and parse).
import { loadBenchCore, measure, measureInside } from './harness.mjs';

const { core, call } = await loadBenchCore();
call('store.openText', { text: core.largeSchoolText(), path: null });

const options = { color: true, teacherLabel: 'name', signatures: true, paper: null };
const args = (kind) => ({ selection: { kind }, options });
const set = call('reports.sheets', args('turmas'));
console.log(`large school: ${set.sheets.length} class sheets, reply ${JSON.stringify(set).length} characters`);

measure('reports.sheets turmas (call, reply, JSON.parse)', 30, () => call('reports.sheets', args('turmas')), 20);
measureInside('  of which inside the core', 30, () => core.rawCallInsideMs('reports.sheets', JSON.stringify(args('turmas'))));
for (const kind of ['professores', 'salas', 'geral', 'distribuicao', 'salasLivres']) {
  measure(`reports.sheets ${kind}`, 10, () => call('reports.sheets', args(kind)));
}
