// WebAssembly figures of the school file and the document store, measured on the Node
// twin of the core (the same C++ as the web view's module):
//   node bench/wasm/document_bench.mjs [--no-build]
// Builds build/bench-wasm/core/core_node.cjs with Emscripten first unless --no-build.
import { loadBenchCore, measure, measureInside } from './harness.mjs';

const { core, call, stringCall } = await loadBenchCore();

// The same calls answered by the raw-text handlers (see core/wasm/api_document.h).
function rawCall(name, args = {}) {
  const reply = JSON.parse(core.rawCall(name, JSON.stringify(args)));
  if (!reply.ok) throw new Error(`${name}: ${reply.error}`);
  return reply.value;
}

const text = core.largeSchoolText();
console.log(`large school: ${(text.length / 1048576).toFixed(2)} MB of file text (JavaScript string length)`);

measure('store.openText (parse + open)', 15, () => call('store.openText', { text, path: '/home/ana/escola.horario' }), 50);
measure('store.serialise', 15, () => call('store.serialise'), 50);
// As the page opens and saves a school: the file text itself crosses the heap, not a JSON
// string holding it (openFileBuffered / serialiseBuffered in core/wasm/embind.cpp).
const encoder = new TextEncoder();
const decoder = new TextDecoder();
measure('open as the page does (file text through the heap)', 15, () => {
  const bytes = encoder.encode(text);
  const at = core.argsBuffer(bytes.length);
  core.HEAPU8.set(bytes, at);
  const replyAt = core.openFileBuffered('/home/ana/escola.horario', true);
  const reply = JSON.parse(decoder.decode(core.HEAPU8.subarray(replyAt, replyAt + core.replyLength())));
  if (!reply.ok) throw new Error(reply.error);
}, 50);
measure('save as the page does (file text through the heap)', 15, () => {
  const at = core.serialiseBuffered();
  decoder.decode(core.HEAPU8.subarray(at, at + core.replyLength()));
  call('store.state');
}, 50);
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
call('store.snapshotChanges', { full: true });
measure('store.apply + store.snapshotChanges, as the page does', 60, (i) => {
  call('store.apply', rename(i));
  call('store.snapshotChanges', { full: false });
}, 10);
measure('store.undo + store.snapshotChanges', 60, () => { call('store.undo'); call('store.snapshotChanges', { full: false }); }, 10);
measure('store.redo + store.snapshotChanges', 60, () => { call('store.redo'); call('store.snapshotChanges', { full: false }); }, 10);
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
  `document with logo ${mb(opened)} MB; wasm memory ${mb(core.HEAP8.length)} MB)  (goal < 30 MB: ${full - opened < 30 * 1048576 ? 'met' : 'MISSED'})`);
