// A generated school of 24 classes solved through the real window: the page's channel starts the
// shipped quorvel-solver with the school's problem, the progress arrives as events, and the
// result it returns is stored by quorvel-cli import under the same verification as the page's.
// run.sh starts the X server and the driver and passes their addresses in the environment.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { byRole, env, openApp } from './support/index.mjs';

const { work, cacheHome } = env;
const app = env.app;

// The command-line tools are built beside the application.
const bin = path.dirname(app);
const cli = path.join(bin, 'quorvel-cli');
const generator = path.join(bin, 'quorvel-bench-generate');

const folder = path.join(work, 'motor');
const schoolPath = path.join(folder, 'M.horario');
const resultPath = path.join(folder, 'resultado-M.json');
const SCHOOL_HEADER = 'Escola Secundária de Malhangalene (2026)';
// The solver stops by itself at its limit; keep the run short but long enough to finish M.
const TIME_LIMIT = 15;

let ui;
let driver;
let problem;
let solved; // { result, events, millis }

function runCli(args) {
  const run = spawnSync(cli, args, { encoding: 'utf8' });
  if (run.error) throw run.error;
  return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

describe('o motor de cálculo a partir da janela', () => {
  before(async () => {
    fs.mkdirSync(folder, { recursive: true });
    execFileSync(generator, [folder], { encoding: 'utf8' });
    const school = JSON.parse(fs.readFileSync(schoolPath, 'utf8'));
    assert.equal(school.timetable ?? null, null, 'a escola gerada já tem horário');
    school.rules.timeLimit = TIME_LIMIT;
    fs.writeFileSync(schoolPath, JSON.stringify(school, null, 2));
    const checked = runCli(['validate', schoolPath]);
    assert.equal(checked.status, 0, `a escola gerada tem erros:\n${checked.stdout}${checked.stderr}`);
    const built = runCli(['problem', schoolPath]);
    assert.equal(built.status, 0, built.stderr);
    problem = built.stdout;
    assert.equal(JSON.parse(problem).settings.timeLimit, TIME_LIMIT);
    ui = await openApp();
    driver = ui.driver;
  });

  // Runs the solver through the page's channel, as the timetable page does, collecting the
  // progress events on the way.
  async function solveThroughWindow(problemText, limit) {
    await driver.manage().setTimeouts({ script: (limit + 30) * 1000 });
    return driver.executeAsyncScript(
      `const [problem, done] = arguments;
       const events = [];
       const previous = window.__quorvelHostEvent;
       window.__quorvelHostEvent = (name, payload) => {
         events.push([name, payload]);
         if (previous) previous(name, payload);
       };
       const started = performance.now();
       window.webkit.messageHandlers.quorvel.postMessage({ command: 'run_solver', args: { problem } }).then(
         (value) => done({ ok: true, value, events, millis: performance.now() - started }),
         (error) => done({ ok: false, error: String(error && error.message !== undefined ? error.message : error), events }),
       );`,
      problemText,
    );
  }

  it('corre o quorvel-solver pelo canal da página e devolve o resultado com o progresso', async () => {
    const outcome = await solveThroughWindow(problem, TIME_LIMIT);
    assert.equal(outcome.ok, true, outcome.error);
    assert.equal(typeof outcome.value, 'string');
    fs.writeFileSync(resultPath, outcome.value);
    const result = JSON.parse(outcome.value);
    solved = { result, events: outcome.events, millis: outcome.millis };
    console.log(
      `M pelo anfitrião: ${(outcome.millis / 1000).toFixed(2)} s na janela, ${result.stats?.seconds} s no motor, ` +
        `estado ${result.status}, ${result.placements?.length} blocos, ${result.unplaced?.length ?? 0} por colocar, ` +
        `${outcome.events.length} eventos`,
    );
    assert.ok(['complete', 'partial'].includes(result.status), `estado inesperado: ${outcome.value.slice(0, 400)}`);
    assert.ok(result.placements.length > 0, 'o resultado não tem aulas colocadas');
    assert.ok(outcome.millis < (TIME_LIMIT + 20) * 1000, 'o motor passou muito do seu limite de tempo');

    assert.ok(outcome.events.length > 0, 'nenhum evento de progresso');
    for (const [name, payload] of outcome.events) {
      assert.equal(name, 'solver-progress');
      assert.equal(typeof payload, 'string');
    }
    const reports = outcome.events.map(([, payload]) => payload).filter((p) => p.startsWith('{')).map((p) => JSON.parse(p));
    assert.ok(reports.some((r) => r.phase !== undefined), 'nenhum relatório com a fase');
    if (result.status === 'complete') {
      assert.ok(reports.some((r) => r.unplaced === 0), 'um horário completo sem relatório de 0 por colocar');
    }
    // The run's files go once the run has ended.
    const cache = path.join(cacheHome, 'mz.quorvel.Horarios');
    assert.deepEqual(fs.readdirSync(cache).filter((n) => /^(problema|resultado|parar)-/.test(n)), []);
  });

  it('importa o resultado na escola, que então se verifica sem conflitos', async () => {
    assert.ok(solved, 'o motor não correu');
    const before = fs.readFileSync(schoolPath, 'utf8');
    const imported = runCli(['import', schoolPath, resultPath]);
    assert.equal(imported.status, 0, `import recusou:\n${imported.stdout}${imported.stderr}`);
    assert.match(imported.stdout, /^Horário gravado em .*: \d+ \/ \d+ tempos colocados\.\n/);
    assert.notEqual(fs.readFileSync(schoolPath, 'utf8'), before);
    assert.deepEqual(fs.readdirSync(folder).filter((n) => n.includes('.tmp')), []);

    const verified = runCli(['verify', schoolPath]);
    assert.equal(verified.status, 0, `conflitos no horário guardado:\n${verified.stdout}${verified.stderr}`);
    assert.equal(verified.stdout, '');

    const stored = JSON.parse(fs.readFileSync(schoolPath, 'utf8')).timetable;
    assert.ok(stored, 'o ficheiro não tem horário');
    assert.equal(stored.placements.length, solved.result.placements.length);
    assert.ok(stored.placements.length > 0);
    if (solved.result.status === 'complete') assert.deepEqual(stored.unplaced, []);
    assert.equal(stored.dataSignature, runCli(['signature', schoolPath]).stdout.trim());
    // Every weekly period of the school is in the timetable, bar the unplaced blocks.
    const [, placed, total] = imported.stdout.match(/: (\d+) \/ (\d+) tempos/);
    const missing = stored.unplaced.reduce((sum, u) => sum + u.length, 0);
    assert.equal(Number(placed) + missing, Number(total));
    if (solved.result.status === 'complete') assert.equal(placed, total);

    // Over a stored timetable the import replaces it: the same result is accepted again.
    const again = runCli(['import', schoolPath, resultPath]);
    assert.equal(again.status, 0, again.stdout + again.stderr);
  });

  it('abre na janela a escola com o horário importado', async () => {
    await driver.executeScript('localStorage.setItem("quorvel.recentes", JSON.stringify(arguments[0]));', [schoolPath]);
    await driver.navigate().refresh();
    await ui.click(byRole('button', `${path.basename(schoolPath)} ${schoolPath}`));
    await ui.waitForText(SCHOOL_HEADER);
    const navigation = await ui.find(byRole('navigation', 'Navegação'));
    await ui.click(byRole('button', 'Verificação', { within: navigation }));
    // The import left the school's data as they were: still nothing to correct.
    await ui.waitForText('Tudo certo');
    await ui.screenshot('motor-01-escola-M-importada');
  });

  it('completa uma escola H8 em que todas as turmas, professores e salas estão ocupados em todos os tempos', async () => {
    // Eight classes, teachers and rooms of one place, each busy in all 30 periods of the week:
    // the timetable exists (the school is built from one) and must come back complete, with
    // every period in its room, within the limit.
    const limit = 20;
    const tight = path.join(work, 'ocupada');
    fs.mkdirSync(tight, { recursive: true });
    execFileSync(generator, [tight, '1', '--family', 'H'], { encoding: 'utf8' });
    const file = path.join(tight, 'H8.horario');
    const school = JSON.parse(fs.readFileSync(file, 'utf8'));
    school.rules.timeLimit = limit;
    fs.writeFileSync(file, JSON.stringify(school, null, 2));
    assert.equal(runCli(['validate', file]).status, 0, 'a escola H8 tem erros');
    const built = runCli(['problem', file]);
    assert.equal(built.status, 0, built.stderr);

    const outcome = await solveThroughWindow(built.stdout, limit);
    assert.equal(outcome.ok, true, outcome.error);
    const result = JSON.parse(outcome.value);
    console.log(`H8 pelo anfitrião: ${(outcome.millis / 1000).toFixed(2)} s, estado ${result.status}`);
    assert.equal(result.status, 'complete', JSON.stringify(result.unplaced?.slice(0, 3)));
    assert.deepEqual(result.unplaced, []);
    assert.equal(result.stats.room_periods_outside, 0);
    assert.equal(result.placements.reduce((sum, g) => sum + g.length, 0), 240);
    assert.ok(result.placements.every((g) => g.room === true), 'um tempo ficou fora da sala');
    assert.ok(outcome.millis < (limit + 20) * 1000, 'o motor passou muito do seu limite de tempo');
    const reports = outcome.events.map(([, payload]) => payload).filter((p) => p.startsWith('{')).map((p) => JSON.parse(p));
    assert.ok(reports.some((r) => r.unplaced === 0 && r.outside === 0), 'nenhum relatório do horário completo');

    const resultFile = path.join(tight, 'resultado-H8.json');
    fs.writeFileSync(resultFile, outcome.value);
    const imported = runCli(['import', file, resultFile]);
    assert.equal(imported.status, 0, imported.stdout + imported.stderr);
    assert.match(imported.stdout, /: 240 \/ 240 tempos colocados\./);
    assert.equal(runCli(['verify', file]).stdout, '');
  });

  after(async () => {
    if (ui) await ui.quit();
  });
});
