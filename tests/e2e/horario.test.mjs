// The timetable page in the real window with the shipped quorvel-solver: generating on
// generated schools, stopping a long run, a partial timetable with its reasons, the gate of
// data errors, and the class editor driven with a real pointer.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { Origin } from 'selenium-webdriver';
import { openOnTimetablePage } from './horario-school.mjs';
import { byRole, byText, env, Key, openApp } from './support/index.mjs';

const bin = path.dirname(env.app);
const cli = path.join(bin, 'quorvel-cli');
const generator = path.join(bin, 'quorvel-bench-generate');
const folder = path.join(env.work, 'horario');
// Long enough for each school to end by itself; XL is stopped by hand long before its limit.
const TIME_LIMITS = { M: 15, I: 25, XL: 600 };
const RUN_WAIT = 120000;

let app;

function runCli(args) {
  const run = spawnSync(cli, args, { encoding: 'utf8' });
  if (run.error) throw run.error;
  return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

function schoolFile(key, change = () => {}) {
  const file = path.join(folder, `${key}.horario`);
  const school = JSON.parse(fs.readFileSync(file, 'utf8'));
  if (TIME_LIMITS[key]) school.rules.timeLimit = TIME_LIMITS[key];
  change(school);
  fs.writeFileSync(file, JSON.stringify(school, null, 2));
  return file;
}

/** The blocks of the class editor as the grid shows them. */
function editorBlocks() {
  return app.driver.executeScript(`return [...document.querySelectorAll('[data-block]')].map((el) => {
    const [lessonId, day, period] = el.dataset.block.split('|');
    return { key: el.dataset.block, lessonId, day: +day, period: +period, length: +el.dataset.length,
             locked: el.dataset.locked === 'true' };
  });`);
}

const blockAt = (key) => app.find({ description: `o bloco ${key}`, search: (d) => d.findElements({ css: `[data-block="${key}"]` }) });
const cellAt = (day, period) =>
  app.find({ description: `a célula ${day}|${period}`, search: (d) => d.findElements({ css: `[data-cell="${day}|${period}"]` }) });
const cellState = async (day, period) => (await cellAt(day, period)).getAttribute('data-target');

/** Presses on an element and moves past the 6-pixel threshold, so that the drag starts. */
async function startDrag(element) {
  await app.driver.actions({ async: true }).move({ origin: element }).press().perform();
  await app.driver.actions({ async: true }).move({ origin: Origin.POINTER, x: 5, y: 3 }).move({ origin: Origin.POINTER, x: 5, y: 3 }).perform();
}

async function dragOver(element) {
  await app.driver.actions({ async: true }).move({ origin: element, duration: 150 }).perform();
  await app.driver.actions({ async: true }).move({ origin: element, x: 1, y: 1 }).perform();
}

async function drop() {
  await app.driver.actions({ async: true }).release().perform();
}

async function startGeneration(label) {
  await app.click(byRole('button', label));
}

describe('a página Horário', () => {
  before(async () => {
    fs.mkdirSync(folder, { recursive: true });
    execFileSync(generator, [folder], { encoding: 'utf8' });
    app = await openApp();
  });

  after(async () => {
    if (app) await app.quit();
  });

  describe('na escola M', () => {
    let file;
    before(() => {
      file = schoolFile('M');
    });

    it('gera com o progresso do motor e grava um horário completo que a verificação aceita', async () => {
      await openOnTimetablePage(app, file);
      await app.waitForText('Ainda não há horário. Clique em "Gerar horário".');
      await app.screenshot('horario-01-vazio');
      await startGeneration('Gerar horário');
      await app.find(byRole('button', 'Parar'));
      // The phase texts come from the solver's own reports.
      await app.waitFor(
        async () => /A construir o horário|A optimizar \(CP-SAT\)/.test(await app.text()),
        'nenhum texto de fase do motor',
        { timeout: RUN_WAIT },
      );
      await app.waitFor(async () => /[1-9]\d* s decorridos · tempo máximo 15 s/.test(await app.text()), 'o tempo decorrido não avançou');
      await app.screenshot('horario-02-a-calcular');
      await app.waitForText('Horário completo', { timeout: RUN_WAIT });
      const summary = await app.find(byRole('region', 'Resumo do horário'));
      await app.find(byText('Completo', { within: summary }));
      await app.find(byText('Sem conflitos', { within: summary }));
      await app.find(byText('776 / 776 tempos colocados', { within: summary }));
      await app.find(byText(/^Gerado em \d\d\/\d\d\/\d{4} \d\d:\d\d:\d\d$/, { within: summary }));
      await app.screenshot('horario-03-completo');

      await app.click(byRole('button', 'Gravar'));
      await app.waitForGone('alterações por gravar');
      const verified = runCli(['verify', file]);
      assert.equal(verified.status, 0, `conflitos no ficheiro gravado:\n${verified.stdout}${verified.stderr}`);
      assert.ok(JSON.parse(fs.readFileSync(file, 'utf8')).timetable.placements.length > 0);
    });

    it('no editor troca, recusa, tranca, coloca um bloco, anula e recalcula com as trancadas', async () => {
      const grid = await app.find(byRole('grid', 'Grelha da turma'));
      await app.driver.executeScript('arguments[0].scrollIntoView({ block: "start" });', grid);
      const blocks = await editorBlocks();
      const singles = blocks.filter((b) => b.length === 1 && !b.locked);
      const double = blocks.find((b) => b.length === 2);
      assert.ok(singles.length >= 3 && double, 'a primeira turma não tem blocos simples e duplos que cheguem');

      // A drag over a double block: the cell beneath says why not, the drop is refused.
      const moving = singles[0];
      await startDrag(await blockAt(moving.key));
      await app.waitFor(async () => (await cellState(double.day, double.period)) === 'recusado', 'a grelha não se coloriu');
      await dragOver(await cellAt(double.day, double.period));
      const under = await cellAt(double.day, double.period);
      assert.equal(await under.getAttribute('title'), 'O destino já está ocupado por outra aula desta turma.');
      await app.waitFor(async () => (await under.getAttribute('data-over')) === 'true', 'a célula por baixo não escureceu');
      await app.screenshot('horario-04-editor-a-arrastar');
      await drop();
      await app.waitForText('Alteração não permitida');
      await app.waitForText('O destino já está ocupado por outra aula desta turma.');
      assert.ok((await editorBlocks()).some((b) => b.key === moving.key), 'o bloco recusado mudou de lugar');

      // A swap of two single blocks, onto one the core allows.
      await startDrag(await blockAt(moving.key));
      let partner = null;
      await app.waitFor(async () => {
        for (const b of singles.slice(1)) {
          if ((await cellState(b.day, b.period)) === 'permitido') return (partner = b);
        }
        return null;
      }, 'nenhum bloco simples da turma aceita a troca');
      await dragOver(await blockAt(partner.key));
      await drop();
      const swappedA = `${moving.lessonId}|${partner.day}|${partner.period}`;
      const swappedB = `${partner.lessonId}|${moving.day}|${moving.period}`;
      await app.waitFor(async () => {
        const keys = (await editorBlocks()).map((b) => b.key);
        return keys.includes(swappedA) && keys.includes(swappedB);
      }, 'os dois blocos não trocaram');
      await app.waitForText('· com alterações manuais');

      // A locked block does not move when dragged.
      const locking = singles[2];
      const lockButtons = await app.findAll(byRole('button', 'Trancar (o recálculo mantém esta aula aqui)', { within: await blockAt(locking.key) }));
      await app.click(lockButtons[0]);
      await app.waitFor(async () => (await editorBlocks()).find((b) => b.key === locking.key)?.locked, 'o bloco não ficou trancado');
      const free = (await editorBlocks()).find((b) => b.length === 1 && !b.locked && b.key !== swappedA);
      await startDrag(await blockAt(locking.key));
      await dragOver(await cellAt(free.day, free.period));
      assert.equal(await cellState(free.day, free.period), 'livre', 'um bloco trancado começou a ser arrastado');
      await drop();
      assert.ok((await editorBlocks()).some((b) => b.key === locking.key && b.locked));

      // A block taken out comes back as a chip, which is dragged into the grid.
      const removed = (await editorBlocks()).find((b) => b.length === 1 && !b.locked && b.key !== locking.key);
      await app.click((await app.findAll(byRole('button', 'Retirar do horário', { within: await blockAt(removed.key) })))[0]);
      const chip = await app.find({ description: 'a ficha por colocar', search: (d) => d.findElements({ css: '[data-chip]' }) });
      const before = await editorBlocks();
      await app.driver.executeScript(
        'arguments[0].scrollIntoView({ block: "end" });',
        await app.find(byRole('region', 'Por colocar nesta turma')),
      );
      await startDrag(chip);
      // An allowed cell in sight, for the pointer to reach.
      const target = await app.waitFor(
        () =>
          app.driver.executeScript(
            `const c = [...document.querySelectorAll('[data-target="permitido"]')].find((el) => {
               const r = el.getBoundingClientRect(); return r.top >= 0 && r.bottom <= window.innerHeight; });
             return c ? c.dataset.cell : null;`,
          ),
        'a ficha não tem destino permitido à vista',
      );
      const [day, period] = target.split('|').map(Number);
      await dragOver(await cellAt(day, period));
      await drop();
      await app.waitFor(async () => (await app.findAll({ search: (d) => d.findElements({ css: '[data-chip]' }) })).length === 0, 'a ficha não saiu');
      assert.ok((await editorBlocks()).some((b) => b.key === `${removed.lessonId}|${day}|${period}`));

      // Ctrl+Z: the chip is back and the placements are those before the drop.
      await app.click(byRole('heading', 'Horário'));
      await app.driver.actions().keyDown(Key.CONTROL).sendKeys('z').keyUp(Key.CONTROL).perform();
      await app.waitFor(async () => (await app.findAll({ search: (d) => d.findElements({ css: '[data-chip]' }) })).length === 1, 'Ctrl+Z não devolveu a ficha');
      assert.deepEqual(
        (await editorBlocks()).map((b) => b.key).sort(),
        before.map((b) => b.key).sort(),
      );

      // The recalculation keeps the locked block where it is.
      const lockedHere = (await editorBlocks()).filter((b) => b.locked).map((b) => b.key);
      const recalculate = await app.find(byRole('button', /^Recalcular \(manter \d+ trancadas\)$/));
      const lockedCount = Number((await app.describe(recalculate)).name.match(/\d+/)[0]);
      await app.click(recalculate);
      await app.waitForText(
        `As ${lockedCount} aula(s) trancada(s) ficam no lugar; todas as outras são recalculadas (pode anular com Ctrl+Z). Continuar?`,
      );
      await app.click(byRole('button', 'Sim'));
      await app.find(byRole('button', 'Parar'));
      await app.waitFor(async () => /Horário (completo|parcial)/.test(await app.text()), 'o recálculo não terminou', { timeout: RUN_WAIT });
      await app.waitForGone(byRole('button', 'Parar'));
      const after = await editorBlocks();
      assert.ok(after.some((b) => b.key === locking.key && b.locked), 'o bloco trancado à mão saiu do lugar');
      for (const key of lockedHere) assert.ok(after.some((b) => b.key === key && b.locked), `o bloco trancado ${key} saiu do lugar`);
      await app.waitForGone('· com alterações manuais');
    });
  });

  it('avisa quando os dados mudaram depois de o horário ter sido gerado', async () => {
    // The M file as saved above, with a teacher renamed outside the application.
    const file = schoolFile('M', (school) => {
      assert.ok(school.timetable, 'o horário de M não foi gravado');
      school.teachers[0].name += ' Júnior';
    });
    await openOnTimetablePage(app, file);
    await app.waitForText('Os dados foram alterados depois de o horário ter sido gerado. Gere de novo para os incluir.');
    await app.screenshot('horario-06-desactualizado');
  });

  it('na escola I mostra o horário parcial com o mínimo provado e os motivos', async () => {
    await openOnTimetablePage(app, schoolFile('I'));
    await startGeneration('Gerar horário');
    await app.waitForText('Horário parcial', { timeout: RUN_WAIT });
    const missing = await app.find(byRole('region', 'Aulas por colocar'));
    // The overloaded teacher leaves three periods out; the laboratory's shortage is held in
    // the classes' rooms instead, so it leaves none.
    await app.find(byText(/^Aulas por colocar \(3 tempos\) — pode colocá-las à mão no editor, por turma$/, { within: missing }));
    await app.waitForText('Está provado que, com estes dados, não é possível colocar mais aulas sem quebrar regras.');
    await app.click(byRole('button', 'Mostrar as outras 2'));
    const reasons = await missing.getText();
    assert.equal((reasons.match(/Esta aula não cabe em nenhum tempo do turno: em cada um, /g) ?? []).length, 3, reasons);
    assert.match(reasons, /Carlota Uamusse Langa dá aula noutra turma/);
    assert.doesNotMatch(reasons, /Laboratório/);
    await app.find(byRole('button', 'Mostrar menos'));
    await app.screenshot('horario-05-parcial');
  });

  it('na escola XL pára a pedido e guarda o melhor horário encontrado', async () => {
    await openOnTimetablePage(app, schoolFile('XL'));
    await startGeneration('Gerar horário');
    await app.waitFor(async () => /[3-9] s decorridos · tempo máximo 600 s/.test(await app.text()), 'o cálculo não chegou aos 3 s', {
      timeout: RUN_WAIT,
    });
    // The stopping state can be short: the page itself notes what it showed, and when.
    await app.driver.executeScript(`
      window.__stopping = { text: false, disabled: false, stored: null, clicked: null };
      const seen = window.__stopping;
      new MutationObserver(() => {
        const stop = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Parar');
        if (document.body.innerText.includes('A parar e a guardar o melhor horário encontrado…')) seen.text = true;
        if (stop && stop.disabled) seen.disabled = true;
        if (seen.stored === null && document.body.innerText.includes('· interrompido pelo utilizador')) seen.stored = performance.now();
      }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
      document.addEventListener('click', (e) => { if (e.target.closest('button')?.textContent.trim() === 'Parar') seen.clicked = performance.now(); }, true);`);
    await app.click(byRole('button', 'Parar'));
    await app.waitForText('· interrompido pelo utilizador', { timeout: RUN_WAIT });
    const seen = await app.driver.executeScript('return window.__stopping;');
    assert.equal(seen.text, true, 'o texto de paragem não apareceu');
    assert.equal(seen.disabled, true, 'o botão Parar não ficou desactivado');
    console.log(`XL: do clique em Parar ao horário guardado, ${Math.round(seen.stored - seen.clicked)} ms`);
    await app.find(byRole('region', 'Resumo do horário'));
  });

  it('numa escola com erros nos dados não deixa gerar e lista os erros', async () => {
    const file = schoolFile('S', (school) => {
      school.classes[0].shiftId = 'turno-inexistente';
    });
    const reported = runCli(['validate', file]);
    assert.notEqual(reported.status, 0, 'a escola alterada não tem erros');
    await openOnTimetablePage(app, file);
    const alert = await app.find(byRole('alert', /^Há \d+ erro\(s\) nos dados$/));
    const listed = await alert.getText();
    const errors = reported.stdout.split('\n').filter((line) => line.startsWith('error\t')).map((line) => line.split('\t')[2]);
    assert.ok(errors.length > 0, reported.stdout);
    for (const message of errors.slice(0, 5)) assert.ok(listed.includes(`• ${message}`), `falta «${message}» em:\n${listed}`);
    assert.equal(await (await app.find(byRole('button', 'Gerar horário'))).isEnabled(), false);
    await app.find(byRole('button', 'Ver todos na Verificação'));
  });
});
