// Speed of the data screens in the real window, on the generated XL school (120 classes,
// 189 teachers, 1 440 lessons; larger than the 100-class school the goals name):
//   - a keystroke in a field (goal: never waits for the core; the field keeps the text alone);
//   - one committed field and one plan cell: the action, the changed sections of the snapshot,
//     the validation, the badges and the re-render (goals < 16 ms and < 50 ms);
//   - opening each data screen (goal < 150 ms; "Atribuições" < 200 ms);
//   - one teacher chosen in "Atribuições" (goal < 30 ms), one availability click (< 16 ms);
//   - scrolling the whole assignments table (goal: never below 30 frames a second).
// Each step is timed inside the page: "trabalho" is the synchronous work from the user's event
// to React's commit, "até à imagem" adds the layout and paint of the next frame. The window
// runs under Xvfb with software rendering, on a shared two-core machine.
//
//   tests/e2e/run.sh "$PWD/bench/data/data_screens_window.mjs"
import { after, before, describe, it } from 'node:test';
import { goTo } from '../../tests/e2e/data-screens-helpers.mjs';
import { byRole } from '../../tests/e2e/support/index.mjs';
import { openXlSchool } from './xl-school.mjs';

let app;
const figures = [];
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const ms = (x) => `${x.toFixed(1)} ms`;

// Runs `act` inside the page; resolves with the synchronous work and the time until the next
// frame has been drawn.
const TIMED = String.raw`
  const done = arguments[arguments.length - 1];
  const act = new Function('args', arguments[0]);
  const args = arguments[1];
  const t0 = performance.now();
  Promise.resolve().then(() => {
    act(args);
    const work = performance.now() - t0;
    requestAnimationFrame(() => setTimeout(() => done({ work, frame: performance.now() - t0 }), 0));
  });`;

async function timed(body, args = null) {
  return app.driver.executeAsyncScript(TIMED, body, args);
}

// Sets an input's text as typing would (React reads the native value setter).
// A long table's field is a plain box until focused; once focused it is the input.
const FIND_INPUT = `
  const findInput = (name) => document.querySelector('input[aria-label="' + name + '"]') ??
    document.querySelector('[role="textbox"][aria-label="' + name + '"]') ??
    [...document.querySelectorAll('label')].find((l) => l.textContent.trim() === name)?.control;`;
const TYPE_INTO = `${FIND_INPUT}
  const input = findInput(args.label);
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  setter.call(input, args.text);
  input.dispatchEvent(new Event('input', { bubbles: true }));`;

async function typeAndCommit(label, texts) {
  await app.driver.executeScript(`${FIND_INPUT} findInput(arguments[0]).focus();`, label);
  const keystrokes = [];
  for (const text of texts) keystrokes.push((await timed(TYPE_INTO, { label, text })).work);
  const commit = await timed(`${FIND_INPUT} findInput(args.label).blur();`, { label });
  return { keystrokes, commit };
}

function record(what, list, goal) {
  const works = list.map((x) => x.work);
  const frames = list.map((x) => x.frame);
  figures.push([what, `${ms(median(works))} (máx. ${ms(Math.max(...works))})`, `${ms(median(frames))} (máx. ${ms(Math.max(...frames))})`, goal]);
}

describe('ecrãs de dados: tempos na janela', () => {
  before(async () => {
    app = await openXlSchool('bench-dados');
  });

  after(async () => {
    await app?.quit();
    console.log('\n| Passo | Trabalho (mediana) | Até à imagem (mediana) | Objectivo |\n|---|---|---|---|');
    for (const row of figures) console.log(`| ${row.join(' | ')} |`);
  });

  it('abre cada ecrã de dados', async () => {
    const screens = ['Escola', 'Calendário e turnos', 'Disciplinas e salas', 'Plano de estudos', 'Turmas', 'Professores', 'Atribuições'];
    const times = Object.fromEntries(screens.map((s) => [s, []]));
    for (let round = 0; round < 3; round += 1) {
      for (const label of screens) {
        await goTo(app, 'Verificação');
        times[label].push(
          await timed(
            `[...document.querySelectorAll('nav button')].find((b) => b.textContent.trim().startsWith(args)).click();`,
            label,
          ),
        );
        await goTo(app, label);
      }
    }
    for (const label of screens) record(`abrir «${label}»`, times[label], label === 'Atribuições' ? '< 200 ms' : '< 150 ms');
  });

  it('escreve num campo e grava-o ao sair', async () => {
    await goTo(app, 'Escola');
    const runs = [];
    const keys = [];
    for (let i = 0; i < 5; i += 1) {
      const name = `Escola Secundária Geral ${i}`;
      const texts = Array.from({ length: 8 }, (_, k) => name.slice(0, name.length - 7 + k));
      const { keystrokes, commit } = await typeAndCommit('Nome da escola', texts);
      keys.push(...keystrokes);
      runs.push(commit);
    }
    figures.push(['uma tecla num campo (sem chamada ao núcleo)', `${ms(median(keys))} (máx. ${ms(Math.max(...keys))})`, '—', 'não espera']);
    record('gravar um campo (nome da escola)', runs, '< 16 ms');

    await goTo(app, 'Professores');
    const teacherRuns = [];
    const label = await app.driver.executeScript(
      `return document.querySelector('[aria-label^="Máx./semana de "]').getAttribute('aria-label');`,
    );
    for (let i = 0; i < 5; i += 1) teacherRuns.push((await typeAndCommit(label, [String(20 + i)])).commit);
    record('gravar um campo (máx./semana de um professor, com as cargas)', teacherRuns, '< 16 ms');
  });

  it('grava uma célula do plano, que sincroniza as atribuições', async () => {
    await goTo(app, 'Plano de estudos');
    const label = await app.driver.executeScript(
      `return [...document.querySelectorAll('input[aria-label$=" na 7.ª"]')].find((i) => i.value !== '').getAttribute('aria-label');`,
    );
    const runs = [];
    for (let i = 0; i < 6; i += 1) runs.push((await typeAndCommit(label, [String(i % 2 === 0 ? 6 : 5)])).commit);
    record('gravar uma célula do plano (com syncLessons)', runs, '< 50 ms');
  });

  it('grava um campo da tabela de disciplinas', async () => {
    await goTo(app, 'Disciplinas e salas');
    const label = await app.driver.executeScript(
      `return document.querySelector('input[aria-label^="Abreviatura de "]').getAttribute('aria-label');`,
    );
    const runs = [];
    for (let i = 0; i < 5; i += 1) runs.push((await typeAndCommit(label, [`Abr. ${i}`])).commit);
    record('gravar um campo da tabela de disciplinas', runs, '< 16 ms');
  });

  it('escolhe um professor numa atribuição', async () => {
    await goTo(app, 'Atribuições');
    const runs = [];
    for (let i = 0; i < 5; i += 1) {
      // The picker becomes a real list when pressed.
      await app.driver.executeScript(`const input = document.querySelectorAll('[aria-label^="Professor de "]')[arguments[0]];
        input.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));`, i);
      await app.waitFor(async () => (await app.findAll(byRole('option'))).length > 5, 'a lista de professores não abriu');
      runs.push(
        await timed(`const options = [...document.querySelectorAll('[role="option"]')]; options[args].click();`, 3 + i),
      );
      await app.waitForGone(byRole('listbox'));
    }
    record('escolher um professor (acção, cargas, linhas visíveis)', runs, '< 30 ms');
  });

  it('percorre a tabela inteira de atribuições', async () => {
    // Opened afresh: the filters start empty.
    await goTo(app, 'Verificação');
    await goTo(app, 'Atribuições');
    const result = await app.driver.executeAsyncScript(String.raw`
      const done = arguments[0];
      const frame = document.querySelector('[role="region"][aria-label="Atribuições"]');
      frame.scrollTop = 0;
      const stamps = [];
      const step = () => {
        stamps.push(performance.now());
        const last = stamps.length > 1 && frame.scrollTop === step.top;
        step.top = frame.scrollTop;
        // A saturated machine may draw only a few frames a second: stop after 40 s.
        const late = stamps[stamps.length - 1] - stamps[0] > 40000;
        if (last || late || frame.scrollTop + frame.clientHeight >= frame.scrollHeight - 1) {
          const gaps = stamps.slice(1).map((t, i) => t - stamps[i]);
          done({ frames: gaps.length, total: stamps[stamps.length - 1] - stamps[0], worst: Math.max(...gaps),
                 reached: frame.scrollTop + frame.clientHeight,
                 rows: frame.querySelectorAll('tbody tr').length, height: frame.scrollHeight, view: frame.clientHeight });
          return;
        }
        frame.scrollTop += 300;
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);`);
    const fps = (result.frames * 1000) / result.total;
    figures.push([
      `percorrer as atribuições, 300 px por imagem (${result.frames} imagens, ${result.reached} de ${result.height} px, vista de ${result.view} px, ${result.rows} linhas desenhadas)`,
      `${fps.toFixed(0)} imagens/s em média`,
      `pior intervalo ${ms(result.worst)} (${(1000 / result.worst).toFixed(0)} imagens/s)`,
      '≥ 30 imagens/s',
    ]);
  });

  it('marca um tempo na janela de indisponibilidade', async () => {
    await goTo(app, 'Professores');
    await app.driver.executeScript(`document.querySelector('button[aria-label^="Indisponibilidade de "]').click();`);
    await app.find(byRole('dialog', /^Indisponibilidade — /));
    const runs = [];
    for (let i = 0; i < 8; i += 1) {
      runs.push(await timed(`document.querySelectorAll('[role="dialog"] td button')[args].click();`, i % 4));
    }
    record('um clique na janela de indisponibilidade', runs, '< 16 ms');
  });
});
