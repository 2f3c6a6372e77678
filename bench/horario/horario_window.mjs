// Timetable page speed in the real window, on the generated 120-class school (three shifts,
// Saturday) with a timetable from a short run of the shipped solver:
//   - choosing a block in the class editor: target map from the core, every cell recoloured
//     (goal < 50 ms);
//   - a move stored and redrawn (goal < 50 ms);
//   - the frames while a block is dragged within its own cell and across cells (goal: 60 per
//     second, so no frame above ~17 ms), beside those of a second with nothing happening, which
//     say how many frames the machine itself lets slip;
//   - each of the nine tabs opening, the general board of all classes among them (goals
//     < 200 ms, board < 300 ms), the first time after an edit and again;
//   - a change of choice in the teacher, room and free-rooms tabs (goal < 50 ms).
// Each figure is the time from the click (dispatched inside the page) to the first frame after
// the page has redrawn: a requestAnimationFrame callback followed by a zero timeout, so that
// layout and paint of that frame are included.
//
//   tests/e2e/run.sh "$PWD/bench/horario/horario_window.mjs"
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { openOnTimetablePage } from '../../tests/e2e/horario-school.mjs';
import { byRole, env, openApp } from '../../tests/e2e/support/index.mjs';

const bin = path.dirname(env.app);
const folder = path.join(env.work, 'bench-horario');
const file = path.join(folder, 'XL.horario');
const figures = [];
let app;

// Clicks an element from inside the page and answers how long until the next painted frame.
// The page records its core calls as "quorvel.horario.…" measures; their sum is the core's part.
const TIMED_CLICK = `
  const [element, done] = arguments;
  performance.clearMeasures();
  const start = performance.now();
  element.click();
  let script = 0;
  // React draws in a microtask queued by the click; this one runs after it.
  queueMicrotask(() => { script = performance.now() - start; });
  requestAnimationFrame(() => setTimeout(() => {
    const total = performance.now() - start;
    const core = performance.getEntriesByType('measure').filter((m) => m.name.startsWith('quorvel.horario.'))
      .reduce((sum, m) => sum + m.duration, 0);
    done({ total, core, script });
  }, 0));`;

/** { total, core } in milliseconds. */
async function timedClick(element) {
  return app.driver.executeAsyncScript(TIMED_CLICK, element);
}

async function css(selector) {
  return app.driver.findElements({ css: selector });
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const worst = (list) => Math.max(...list);

// Samples are { total, core } or plain durations.
function record(what, samples, goal) {
  const totals = samples.map((x) => (typeof x === 'number' ? x : x.total));
  // A saturated machine may paint no frame at all during a short phase.
  if (totals.length === 0) {
    figures.push({ what, median: null, worst: null, core: null, script: null, n: 0, goal });
    return;
  }
  const timed = samples.filter((x) => typeof x !== 'number');
  const part = (key) => (timed.length ? median(timed.map((x) => x[key])) : null);
  figures.push({ what, median: median(totals), worst: worst(totals), core: part('core'), script: part('script'), n: totals.length, goal });
}

async function openTab(label) {
  const tab = await app.find(byRole('tab', label));
  return timedClick(tab);
}

/** Picks `option` in the Select labelled `label`, timing the click on the option. */
async function timedChoice(label, option) {
  await app.click(byRole('combobox', label));
  const target = await app.find(byRole('option', option));
  return timedClick(target);
}

/** Moves some unlocked block of the class in the editor to a cell the editor allows. */
async function moveOneBlock() {
  await openTab('Editar turma');
  const click = (element) => app.driver.executeScript('arguments[0].click();', element);
  for (const block of await css('[data-block]:not([data-locked])')) {
    await click(block);
    const allowed = await css('[data-target="permitido"]');
    if (allowed.length > 0) {
      await click(allowed[0]);
      await app.waitFor(async () => (await css('[data-target="permitido"]')).length === 0, 'o bloco não foi largado');
      return;
    }
    await click(block);
  }
  assert.fail('nenhum bloco da turma se pode mover');
}

describe('página Horário: tempos na janela', () => {
  before(async () => {
    fs.mkdirSync(folder, { recursive: true });
    execFileSync(path.join(bin, 'quorvel-bench-generate'), [folder], { encoding: 'utf8' });
    const school = JSON.parse(fs.readFileSync(file, 'utf8'));
    school.rules.timeLimit = 10;
    fs.writeFileSync(file, JSON.stringify(school));
    const solved = spawnSync(path.join(bin, 'quorvel-cli'), ['generate', file], { encoding: 'utf8' });
    assert.equal(solved.status, 0, solved.stdout + solved.stderr);
    app = await openApp();
    await app.driver.manage().setTimeouts({ script: 60000 });
    await openOnTimetablePage(app, file);
    await app.find(byRole('grid', 'Grelha da turma'));
  });

  after(async () => {
    if (!app) return;
    await app.quit();
    console.log('\n| O quê | mediana (ms) | pior (ms) | núcleo (ms) | até ao fim do desenho React (ms) | amostras | objectivo (ms) |\n|---|---|---|---|---|---|---|');
    const shown = (x) => (x === null ? '—' : x.toFixed(1));
    for (const f of figures) {
      console.log(`| ${f.what} | ${shown(f.median)} | ${shown(f.worst)} | ${shown(f.core)} | ${shown(f.script)} | ${f.n} | ${f.goal} |`);
    }
  });

  it('editor: escolher um bloco e largá-lo', async () => {
    const grid = await app.find(byRole('grid', 'Grelha da turma'));
    await app.driver.executeScript('arguments[0].scrollIntoView({ block: "start" });', grid);
    const choose = [];
    const drop = [];
    for (let round = 0; round < 12; round += 1) {
      const blocks = await css('[data-block]:not([data-locked])');
      const block = blocks[round % blocks.length];
      choose.push(await timedClick(block));
      const allowed = await css('[data-target="permitido"]');
      if (allowed.length === 0) {
        await timedClick(block); // nowhere to go: let it go again
        continue;
      }
      drop.push(await timedClick(allowed[Math.floor(allowed.length / 2)]));
    }
    record('editor: escolher um bloco (mapa de destinos + grelha)', choose, 50);
    record('editor: largar (gravar + redesenhar)', drop, 50);
  });

  it('editor: fotogramas durante o arrasto', async () => {
    const block = (await css('[data-block]:not([data-locked])'))[0];
    const startFrames = () =>
      app.driver.executeScript(`
        cancelAnimationFrame(window.__raf);
        window.__frames = [];
        let last = performance.now();
        const tick = (now) => { window.__frames.push(now - last); last = now; if (window.__frames.length < 100000) window.__raf = requestAnimationFrame(tick); };
        window.__raf = requestAnimationFrame(tick);`);
    const takeFrames = () => app.driver.executeScript('cancelAnimationFrame(window.__raf); return window.__frames.slice(1);');
    const move = (origin, x, y, duration) => app.driver.actions({ async: true }).move({ origin, x, y, duration }).perform();

    // The same second with nothing happening: how many frames the machine itself lets slip.
    await startFrames();
    await app.driver.executeAsyncScript('setTimeout(arguments[0], 1000)');
    const idle = await takeFrames();

    await app.driver.actions({ async: true }).move({ origin: block }).press().perform();
    // Past the 6-pixel activation distance, still inside the block's own cell: the drag starts.
    await move(block, 14, 0, 0);
    await app.waitFor(async () => (await css('[data-over="true"]')).length === 1, 'o arrasto não começou');
    await startFrames();
    for (let i = 0; i < 30; i += 1) await move(block, 14 + (i % 10) - 5, (i % 6) - 3, 0);
    const within = await takeFrames();

    const cells = await css('[data-cell]');
    await startFrames();
    for (let i = 0; i < 20; i += 1) await move(cells[(i * 7) % cells.length], 0, 0, 50);
    const across = await takeFrames();
    await app.driver.actions({ async: true }).release().perform();

    const slow = (frames) => frames.filter((f) => f > 17).length;
    record('sem nada a acontecer: intervalo entre fotogramas', idle, 16.7);
    record('arrasto dentro da célula: intervalo entre fotogramas', within, 16.7);
    record('arrasto pela grelha: intervalo entre fotogramas', across, 16.7);
    console.log(`fotogramas acima de 17 ms: parado ${slow(idle)} de ${idle.length}, dentro da célula ${slow(within)} de ${within.length}, pela grelha ${slow(across)} de ${across.length}`);
  });

  it('separadores: abrir cada um e mudar de escolha', async () => {
    const opens = new Map();
    const tabs = ['Grupos de turmas', 'Professor', 'Sala', 'Salas livres', 'Substituições', 'Disciplina / área', 'Salas especiais', 'Vista geral', 'Editar turma'];
    // A first round, not counted, runs each tab's code once. Then a block moves in the editor,
    // so that in the next round each tab asks the core for the new version of the timetable;
    // later rounds find the answers the page kept for that version.
    for (const label of tabs) await openTab(label);
    await moveOneBlock();
    for (let round = 0; round < 4; round += 1) {
      for (const label of tabs) {
        const took = await openTab(label);
        opens.set(label, [...(opens.get(label) ?? []), took]);
      }
    }
    for (const label of tabs) {
      const [first, ...again] = opens.get(label);
      const goal = label === 'Vista geral' || label === 'Grupos de turmas' ? 300 : 200;
      record(`abrir «${label}», primeira vez nesta versão`, [first], goal);
      record(`abrir «${label}», outra vez`, again, goal);
    }

    const school = JSON.parse(fs.readFileSync(file, 'utf8'));
    await openTab('Professor');
    const teacherChanges = [];
    for (const t of school.teachers.slice(1, 6)) teacherChanges.push(await timedChoice('Professor', `${t.code} — ${t.name}`));
    record('mudar de professor', teacherChanges, 50);

    await openTab('Sala');
    const roomChanges = [];
    // The special rooms in turn, twice round: each change goes to another room (the first
    // visit of each asks the core, the second finds the kept answer).
    for (let i = 1; i <= 2 * school.rooms.length; i += 1) {
      const name = school.rooms[i % school.rooms.length].name;
      if ((await (await app.find(byRole('combobox', 'Sala'))).getAttribute('value')) === name) continue;
      roomChanges.push(await timedChoice('Sala', name));
    }
    record('mudar de sala', roomChanges, 50);

    await openTab('Salas livres');
    const dayChanges = [];
    const days = school.days.filter((d) => d.active).map((d) => d.name);
    for (const d of [...days.slice(1), days[0]]) dayChanges.push(await timedChoice('Dia', d));
    record('mudar de dia (salas livres)', dayChanges, 50);
  });
});
