// The real application window, driven through WebKitWebDriver: start screen, opening a
// school from the recent list, saving with Ctrl+S through the host, and a damaged file.
// run.sh starts the X server and the driver and passes their addresses in the environment.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { Key } from 'selenium-webdriver';
import { byRole, CALL_HOST, env, openApp } from './support/index.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { work } = env;

const TAGLINE = 'Elaboração de horários escolares sem conflitos — da 1.ª à 12.ª classe.';
const fixture = fs.readFileSync(path.join(here, 'fixtures', 'escola-primaria.horario'));
const schoolPath = path.join(work, 'escolas', 'escola-primaria.horario');
const damagedPath = path.join(work, 'escolas', 'danificado.horario');
const backups = path.join(env.dataHome, 'mz.quorvel.Horarios', 'copias-de-seguranca');

// One class, one teacher, one lesson of two periods on one day: small enough to solve at
// once, real enough for the shipped solver to report progress and write a result.
const PROBLEM = JSON.stringify({
  days: ['Terça-feira'],
  shifts: [{ id: 'm', name: 'Manhã', periods: [{ start: 420, end: 465 }, { start: 470, end: 515 }] }],
  subjects: [{ id: 'fis', name: 'Física', maxPerDay: 3, double: false, room: null, pref: 'early' }],
  rooms: [],
  classes: [{ id: '8A', name: '8.ª A', shift: 'm' }],
  teachers: [{ id: 'rui', name: 'Rui', maxPerWeek: null, maxPerDay: 4, unavailable: [] }],
  lessons: [{ id: 'L1', class: '8A', subject: 'fis', teacher: 'rui', hours: 2, roomHours: 0 }],
  fixed: [],
  settings: { maxPerDayDefault: 2, teacherMaxPerDay: 7, teacherMaxPerWeek: 24, maxGapConsecutive: 10, timeLimit: 5, seed: 1 },
});

let app;
let driver;

function backupNames() {
  return fs.existsSync(backups) ? fs.readdirSync(backups).filter((n) => /^escola-primaria-\d+\.horario$/.test(n)) : [];
}

// A row of the recent list reads its file's name, then its whole path.
const recentRow = (filePath) => byRole('button', `${path.basename(filePath)} ${filePath}`);

async function startApplication() {
  app = await openApp();
  driver = app.driver;
}

describe('a janela do Quorvel', () => {
  before(async () => {
    fs.mkdirSync(path.dirname(schoolPath), { recursive: true });
    fs.writeFileSync(schoolPath, fixture);
    // An old time stamp shows that the save really rewrote the file.
    fs.utimesSync(schoolPath, new Date('2020-01-01T00:00:00Z'), new Date('2020-01-01T00:00:00Z'));
    fs.copyFileSync(path.join(here, 'fixtures', 'danificado.horario'), damagedPath);
    await startApplication();
  });

  it('mostra o ecrã inicial com o lema e a versão', async () => {
    await app.waitForText(TAGLINE);
    await app.waitForText('Versão 0.1.0');
    // The window itself, as the desktop sees it: its title and its initial inner size.
    const ids = execFileSync('xdotool', ['search', '--name', '^Quorvel — Horários Escolares$'], { encoding: 'utf8' })
      .trim()
      .split('\n');
    assert.equal(ids.length, 1, 'uma só janela com o título da aplicação');
    const geometry = execFileSync('xdotool', ['getwindowgeometry', ids[0]], { encoding: 'utf8' });
    assert.match(geometry, /Geometry: 1280x800/);
    await app.screenshot('01-ecra-inicial');
  });

  it('abre uma escola da lista de recentes e mostra o nome e o ano no cabeçalho', async () => {
    await driver.executeScript(
      'localStorage.setItem("quorvel.recentes", JSON.stringify(arguments[0]));',
      [schoolPath, damagedPath],
    );
    await driver.navigate().refresh();
    await app.click(recentRow(schoolPath));
    await app.waitForText('Escola Primária de Chamanculo (2026)');
    await app.screenshot('02-escola-aberta');
  });

  it('grava com Ctrl+S no formato exacto e guarda a versão anterior nas cópias de segurança', async () => {
    assert.deepEqual(backupNames(), []);
    await driver.actions().keyDown(Key.CONTROL).sendKeys('s').keyUp(Key.CONTROL).perform();
    await app.waitFor(() => backupNames().length === 1, 'a cópia de segurança não apareceu');
    await app.waitFor(() => fs.statSync(schoolPath).mtimeMs > Date.parse('2021-01-01'), 'o ficheiro não foi regravado');
    await app.waitForText('escola-primaria.horario');
    await app.waitForGone('alterações por gravar');
    assert.ok(fs.readFileSync(schoolPath).equals(fixture), 'o ficheiro gravado difere do formato exacto');
    assert.ok(fs.readFileSync(path.join(backups, backupNames()[0])).equals(fixture), 'a cópia não é a versão anterior');
    assert.equal(fs.existsSync(`${schoolPath}.tmp`), false);
    await app.screenshot('03-gravado');
  });

  it('explica que um ficheiro danificado não abre e oferece retirá-lo dos recentes', async () => {
    await driver.navigate().refresh();
    await app.waitForText(TAGLINE);
    await app.click(recentRow(damagedPath));
    await app.waitForText('Não foi possível abrir');
    await app.waitForText('O ficheiro está danificado ou não é um ficheiro do Quorvel.');
    await app.waitForText('Retirar este ficheiro da lista de recentes?');
    await app.screenshot('04-ficheiro-danificado');
    await app.click(byRole('button', 'Sim'));
    await app.waitFor(async () => {
      const stored = await driver.executeScript('return localStorage.getItem("quorvel.recentes");');
      return JSON.stringify(JSON.parse(stored ?? '[]')) === JSON.stringify([schoolPath]);
    }, 'o ficheiro danificado ficou na lista de recentes');
    await app.waitForGone(recentRow(damagedPath));
  });
  it('responde pelo canal da página e recusa nomes e argumentos errados', async () => {
    const refusals = [
      ['Load_Document', { path: schoolPath }, 'Comando desconhecido: Load_Document'],
      ['load_document', { path: 7 }, 'O comando load_document precisa do argumento path como texto.'],
      ['load_document', null, 'O comando load_document precisa do argumento path como texto.'],
      ['save_export', { path: path.join(work, 'r.pdf'), database64: '' }, 'O comando save_export precisa do argumento dataBase64 como texto.'],
      ['load_document', { path: damagedPath.replace('.horario', '.nada') }, `Não foi possível abrir ${damagedPath.replace('.horario', '.nada')}: No such file or directory (os error 2)`],
    ];
    for (const [command, args, text] of refusals) {
      assert.deepEqual(await driver.executeAsyncScript(CALL_HOST, command, args), { ok: false, error: text });
    }
    assert.equal(fs.existsSync(path.join(work, 'r.pdf.tmp')), false);
    const loaded = await driver.executeAsyncScript(CALL_HOST, 'load_document', { path: schoolPath });
    assert.deepEqual(loaded, { ok: true, value: fixture.toString('utf8') });
    const stopped = await driver.executeAsyncScript(CALL_HOST, 'stop_solver', {});
    assert.deepEqual(stopped, { ok: true, value: null });
    // A school with a large logo: megabytes of text both ways, byte for byte.
    const bigPath = path.join(work, 'escolas', 'grande.horario');
    const sizes = await driver.executeAsyncScript(
      `const [file, done] = arguments;
       const text = '{"logo":"data:image/png;base64,' + 'QUJD'.repeat(1 << 20) + '","nome":"Escola Primária — 1.ª"}';
       const post = (command, args) => window.webkit.messageHandlers.quorvel.postMessage({ command, args });
       post('save_document', { path: file, content: text })
         .then(() => post('load_document', { path: file }))
         .then((back) => done({ same: back === text, length: back.length }), (e) => done({ error: String(e.message ?? e) }));`,
      bigPath,
    );
    const expected = '{"logo":"data:image/png;base64,' + 'QUJD'.repeat(1 << 20) + '","nome":"Escola Primária — 1.ª"}';
    assert.deepEqual(sizes, { same: true, length: expected.length });
    assert.ok(fs.readFileSync(bigPath).equals(Buffer.from(expected, 'utf8')));

    // A web address is for the desktop's browser; the window stays on the interface. The refusal
    // is over when a marker set after it has run is still there: the page was not replaced.
    await driver.executeScript(
      'window.__stayed = false; window.location.href = "https://quorvel.mz/"; setTimeout(() => { window.__stayed = true; }, 0);',
    );
    await app.waitFor(() => driver.executeScript('return window.__stayed === true;'), 'a página foi substituída');
    assert.match(await driver.executeScript('return window.location.href;'), /^quorvel:\/\/app\//);
    await app.waitForText(TAGLINE);
  });

  it('corre o motor de cálculo, entrega o progresso como eventos e responde quando ele termina', async () => {
    const outcome = await driver.executeAsyncScript(
      `const [problem, done] = arguments;
       const events = [];
       const previous = window.__quorvelHostEvent;
       window.__quorvelHostEvent = (name, payload) => {
         events.push([name, payload]);
         if (previous) previous(name, payload);
       };
       let whileRunning = null;
       const run = window.webkit.messageHandlers.quorvel.postMessage({ command: 'run_solver', args: { problem } });
       window.webkit.messageHandlers.quorvel
         .postMessage({ command: 'backups_folder', args: {} })
         .then((value) => { whileRunning = value; });
       run.then(
         (value) => done({ ok: true, value, events, whileRunning }),
         (error) => done({ ok: false, error: String(error && error.message !== undefined ? error.message : error), events }),
       );`,
      PROBLEM,
    );
    assert.equal(outcome.ok, true, outcome.error);
    const result = JSON.parse(outcome.value);
    assert.ok(['complete', 'partial'].includes(result.status), `estado inesperado: ${result.status}`);
    assert.ok(outcome.events.length > 0, 'nenhum evento de progresso');
    for (const [name, payload] of outcome.events) {
      assert.equal(name, 'solver-progress');
      assert.equal(typeof payload, 'string');
      assert.equal(payload, payload.trim());
    }
    assert.ok(outcome.events.some(([, payload]) => payload.startsWith('{') && 'phase' in JSON.parse(payload)));
    assert.equal(outcome.whileRunning, backups);
    const cache = path.join(process.env.XDG_CACHE_HOME, 'mz.quorvel.Horarios');
    assert.deepEqual(fs.readdirSync(cache).filter((n) => /^(problema|resultado|parar)-/.test(n)), []);
  });

  it('abre os diálogos nativos de abrir e gravar pela operação da plataforma', async () => {
    // The page asks; the answer is kept on the page until the dialog has been dealt with.
    const ask = (message) =>
      driver.executeScript(
        `window.__dialogAnswer = undefined;
         window.webkit.messageHandlers.quorvelPlatform.postMessage(arguments[0]).then(
           (value) => { window.__dialogAnswer = { value }; },
           (error) => { window.__dialogAnswer = { error: String(error && error.message !== undefined ? error.message : error) }; });`,
        message,
      );
    const answer = () =>
      app.waitFor(async () => (await driver.executeScript('return window.__dialogAnswer;')) ?? false, 'o diálogo não respondeu');
    const pressInDialog = async (title, keys, picture) => {
      let id = '';
      await app.waitFor(() => {
        try {
          id = execFileSync('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`], { encoding: 'utf8' }).trim().split('\n')[0];
        } catch {
          id = '';
        }
        return id !== '';
      }, `o diálogo «${title}» não apareceu`);
      // The dialog is a window of its own, outside the web view: photograph the whole screen.
      if (picture) execFileSync('import', ['-window', 'root', path.join(env.shots, `${picture}.png`)]);
      execFileSync('xdotool', ['windowfocus', '--sync', id]);
      execFileSync('xdotool', ['key', '--delay', '100', ...keys]);
    };
    const filters = [{ name: 'Escola (Quorvel)', extensions: ['horario'] }];

    await ask({ op: 'openFile', options: { title: 'Abrir escola', filters, multiple: false, directory: false } });
    await pressInDialog('Abrir escola', ['Escape']);
    assert.deepEqual(await answer(), { value: null });

    const chosen = path.join(work, 'escolas', 'Nova escola 2026');
    await ask({ op: 'saveFile', options: { title: 'Gravar escola', filters, defaultPath: chosen } });
    await pressInDialog('Gravar escola', ['Return'], '06-dialogo-gravar');
    assert.deepEqual(await answer(), { value: chosen }, 'o diálogo não acrescenta extensão');
  });

  it('guarda a lista de recentes de uma sessão para a seguinte', async () => {
    await app.quit();
    app = null;
    await startApplication();
    await app.waitForText(TAGLINE);
    const stored = await driver.executeScript('return localStorage.getItem("quorvel.recentes");');
    assert.deepEqual(JSON.parse(stored), [schoolPath]);
    await app.waitForText('escola-primaria.horario');
    await app.screenshot('05-recentes-apos-reinicio');
  });

  after(async () => {
    if (app) await app.quit();
  });
});
