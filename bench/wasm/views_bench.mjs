// WebAssembly figures of the timetable page's views on the large school (100 classes, 2 500
// placements), on the Node twin of the core: each call as the page makes it, reply parsed.
// bench/horario/horario_window.mjs measures the same tabs in the window, drawing included.
//   node bench/wasm/views_bench.mjs [--no-build]
// The page asks once per version of the timetable and choice; these are the figures of that
// first time. Goals (whole tab, in the window): open under 200 ms (general board 300 ms), a
// change of choice under 50 ms, so the core's part should stay well below.
import { loadBenchCore, measure } from './harness.mjs';

const { core, call } = await loadBenchCore();
call('store.openText', { text: core.largeSchoolText(), path: null });
const doc = call('store.snapshot');
const rooms = call('reports.rooms');
const special = rooms.find((r) => r.kind === 'special');
const classRoom = rooms.find((r) => r.kind === 'class');
const subjects = call('views.subjectChoices').subjects;
const board = call('views.board');
console.log(`large school: ${doc.classes.length} classes, ${doc.timetable.placements.length} placements; ` +
  `board ${board.rows.length} rows, ${board.kinds.length} distinct cells, reply ${JSON.stringify(board).length} characters`);

measure('views.board (Vista geral)', 20, () => call('views.board'), 50);
measure('views.groups, every class (Grupos de turmas)', 20, () => call('views.groups', { filter: {}, cards: false }), 50);
measure('views.groups, cards of one grade', 20, () => call('views.groups', { filter: { grade: doc.classes[0].grade }, cards: true }), 50);
measure('views.teacher', 20, (i) => call('views.teacher', { teacherId: doc.teachers[i % doc.teachers.length].id }), 20);
measure(`views.room, special room (${special?.name})`, 20, () => call('views.room', { roomId: special.id }), 20);
measure(`views.room, class room (${classRoom?.name})`, 20, () => call('views.room', { roomId: classRoom.id }), 20);
measure('reports.rooms', 20, () => call('reports.rooms'), 20);
measure('views.freeRooms', 20, (i) => call('views.freeRooms', { day: i % 5, shiftId: doc.shifts[0].id }), 20);
measure('views.substitutions', 20, (i) => call('views.substitutions', { teacherId: doc.teachers[i % doc.teachers.length].id, day: 0 }), 20);
measure('views.subjectChoices', 20, () => call('views.subjectChoices'), 20);
measure('views.subject', 20, (i) => call('views.subject', { subjectIds: [subjects[i % subjects.length].id], areaMode: false }), 20);
measure('views.specialRooms', 20, () => call('views.specialRooms'), 20);
call('store.close');
