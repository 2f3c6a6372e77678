// The "Nova escola" wizard in the real window: a national-template school with the gender rule
// from grade 7, two shifts and classes in grades 1, 7 and 10 (sections A, B, C), created through
// the four steps, then the main frame with its error counts and the verification page.
//
// Runs under an X display (run.sh provides Xvfb). QUORVEL_BIN names the executable (default
// build/native/bin/quorvel); screenshots go to QUORVEL_E2E_OUT (default build/native/e2e).
import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { Builder, By, Key, until } from 'selenium-webdriver';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const binary = path.resolve(process.env.QUORVEL_BIN ?? path.join(repo, 'build/native/bin/quorvel'));
const shots = path.resolve(process.env.QUORVEL_E2E_OUT ?? path.join(repo, 'build/native/e2e'));

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForPort(port, child, ms = 15000) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`WebKitWebDriver ended early (${child.exitCode})`);
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.once('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('WebKitWebDriver did not start listening');
}

let driverProcess;
let driver;
let home;

async function screenshot(name) {
  await driver.sleep(400); // let the step bar's and the modal's transitions settle
  fs.mkdirSync(shots, { recursive: true });
  fs.writeFileSync(path.join(shots, `${name}.png`), await driver.takeScreenshot(), 'base64');
}

/** The element whose own text is exactly `text` (an XPath literal safe for these texts). */
function byText(text, tag = '*') {
  return By.xpath(`//${tag}[normalize-space(.)=${JSON.stringify(text)} and not(*[normalize-space(.)=${JSON.stringify(text)}])]`);
}

function buttonNamed(text) {
  return By.xpath(`//button[normalize-space(.)=${JSON.stringify(text)}]`);
}

/** Clicks the button named `text` once its place on screen has stopped moving (the modal resizes
 *  with its content, and a click during that transition lands where the button used to be). */
async function clickSteady(text) {
  let last = '';
  await driver.wait(async () => {
    const rect = JSON.stringify(await driver.findElement(buttonNamed(text)).getRect());
    const steady = rect === last;
    last = rect;
    if (!steady) await driver.sleep(120);
    return steady;
  }, 5000, `"${text}" kept moving`);
  await driver.findElement(buttonNamed(text)).click();
}

/** The input labelled `label` (by its <label for>, or by aria-label). */
async function field(label) {
  const labels = await driver.findElements(
    By.xpath(`//label[normalize-space(text())=${JSON.stringify(label)}]`),
  );
  for (const element of labels) {
    const id = await element.getAttribute('for');
    if (id) return driver.findElement(By.id(id));
  }
  return driver.findElement(By.css(`[aria-label=${JSON.stringify(label)}]`));
}

// WebKitWebDriver keeps a modifier held until the end of one send-keys request, so selecting,
// erasing and typing are three requests.
async function replaceText(input, text) {
  await input.click();
  await input.sendKeys(Key.CONTROL, 'a');
  await input.sendKeys(Key.BACK_SPACE);
  await input.sendKeys(text);
}

async function typeInto(label, text) {
  const input = await field(label);
  await replaceText(input, text);
  return input;
}

async function clickLabel(label) {
  await (await field(label)).click();
}

async function waitForText(text, ms = 10000) {
  return driver.wait(until.elementLocated(byText(text)), ms, `"${text}" did not appear`);
}

async function navBadge(page) {
  const entry = await driver.findElement(By.css(`[data-page="${page}"]`));
  // The badge's accessible name carries the whole count even when its circle cuts the digits.
  const badges = await entry.findElements(By.css('[aria-label$=" erros"]'));
  if (badges.length === 0) return null;
  return Number((await badges[0].getAttribute('aria-label')).split(' ')[0]);
}

/** Runs one scenario; a failed step leaves a picture of the window behind for the log's reader. */
function scenario(name, body) {
  it(name, async () => {
    try {
      await body();
    } catch (error) {
      await screenshot(`wizard-falha-${Date.now()}`).catch(() => {});
      throw error;
    }
  });
}

describe('new school wizard in the real window', () => {
  before(async () => {
    assert.ok(fs.existsSync(binary), `no executable at ${binary}`);
    home = fs.mkdtempSync(path.join(os.tmpdir(), 'quorvel-wizard-'));
    const env = {
      ...process.env,
      HOME: home,
      XDG_DATA_HOME: path.join(home, 'data'),
      XDG_CACHE_HOME: path.join(home, 'cache'),
      XDG_CONFIG_HOME: path.join(home, 'config'),
    };
    for (const folder of ['data', 'cache', 'config']) fs.mkdirSync(path.join(home, folder), { recursive: true });
    const port = await freePort();
    driverProcess = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: ['ignore', 'inherit', 'inherit'] });
    await waitForPort(port, driverProcess);
    driver = await new Builder()
      .usingServer(`http://127.0.0.1:${port}`)
      .withCapabilities({
        browserName: 'quorvel',
        'webkitgtk:browserOptions': { binary, args: [] },
      })
      .build();
    await driver.manage().setTimeouts({ implicit: 0, script: 10000 });
  });

  after(async () => {
    if (driver) await driver.quit().catch(() => {});
    if (driverProcess && driverProcess.exitCode === null) driverProcess.kill('SIGTERM');
    if (home) fs.rmSync(home, { recursive: true, force: true });
  });

  scenario('creates a national-template school and opens it unsaved with its error counts', async () => {
    await driver.wait(until.elementLocated(buttonNamed('Nova escola')), 20000, 'start screen did not appear');
    await driver.findElement(buttonNamed('Nova escola')).click();

    // Step "Escola": blank name refused, then a name, the locality and the year.
    await waitForText('Indique o nome da escola');
    const next = () => driver.findElement(buttonNamed('Seguinte'));
    assert.equal(await next().isEnabled(), false, '"Seguinte" must wait for a name');
    await typeInto('Nome da escola', 'Escola Secundária de Lichinga');
    await typeInto('Localidade', 'Lichinga');
    await typeInto('Ano lectivo', '2026');
    assert.equal(await next().isEnabled(), true);
    await screenshot('wizard-1-escola');
    await clickSteady('Seguinte');

    // Step "Modelo": the national template with the gender rule from grade 7.
    await waitForText('Moçambique — Sistema Nacional de Educação');
    await clickLabel('Turmas separadas por género (Masculino / Feminino)');
    const from = await driver.wait(until.elementLocated(By.css('select')), 5000, 'no starting-grade choice');
    assert.equal(await from.getAttribute('id'), await (await field('Separar a partir da')).getAttribute('id'));
    assert.equal(await from.getAttribute('value'), '7');
    await screenshot('wizard-2-modelo');
    await clickSteady('Seguinte');

    // Step "Dias e turnos": Monday to Friday, the afternoon from 12:30 with 7 periods.
    await waitForText('Dias lectivos');
    const startBoxes = await driver.wait(async () => {
      const found = await driver.findElements(By.xpath("//label[normalize-space(text())='Início']"));
      return found.length >= 2 ? found : null;
    }, 5000, 'the two shifts did not appear');
    const afternoonStart = await driver.findElement(By.id(await startBoxes[1].getAttribute('for')));
    await replaceText(afternoonStart, '25:00');
    await waitForText('hh:mm');
    assert.equal(await next().isEnabled(), false, 'an invalid start must block');
    await replaceText(afternoonStart, '12:30');
    const periodBoxes = await driver.findElements(By.xpath("//label[normalize-space(text())='N.º de tempos']"));
    const afternoonPeriods = await driver.findElement(By.id(await periodBoxes[1].getAttribute('for')));
    await replaceText(afternoonPeriods, '7');
    await waitForText('12:30 – 18:35');
    await waitForText('07:00 – 12:15');
    await screenshot('wizard-3-dias-e-turnos');
    await clickSteady('Seguinte');

    // Step "Turmas": two classes in grade 1, one in grade 7, one per section in grade 10, which
    // goes to the afternoon; pairs from grade 7 make 2 + 2 + 6 classes.
    await waitForText('Tempos do plano / turno');
    await typeInto('1.ª classe', '2');
    await typeInto('7.ª classe', '1');
    await typeInto('10.ª classe A', '1');
    await typeInto('10.ª classe B', '1');
    await typeInto('10.ª classe C', '1');
    const shiftOf10 = await field('Turno da 10.ª classe');
    await shiftOf10.findElement(By.css('option[value="1"]')).click();
    await waitForText('32 > 30 — escolha um turno com mais tempos ou ajuste depois');
    await waitForText('33 / 35');
    await screenshot('wizard-4-turmas');
    const create = await driver.findElement(buttonNamed('Criar escola (10 turmas)'));
    await create.click();

    // The main frame on "Escola", new and unsaved, with the new school's error counts.
    await waitForText('Ainda não gravado • alterações por gravar', 15000);
    const escola = await driver.findElement(By.css('[data-page="escola"]'));
    assert.equal(await escola.getAttribute('data-active'), 'true');
    // Every lesson lacks its teacher: 3 per grade-1 class, 13 per grade-7 class and 10 per
    // grade-10 class; grade 7 (32 periods) exceeds the morning's 30.
    assert.equal(await navBadge('atribuicoes'), 2 * 3 + 2 * 13 + 6 * 10);
    assert.equal(await navBadge('turmas'), 2);
    assert.equal(await navBadge('verificacao'), 94);
    assert.equal(await navBadge('escola'), null);
    await screenshot('wizard-5-escola-criada');

    // The verification page lists them and leads to the screen concerned.
    await driver.findElement(By.css('[data-page="verificacao"]')).click();
    await waitForText('Verificação dos dados');
    const errorsPanel = await driver.findElement(By.css('[data-testid="panel-Erros"]'));
    const count = await errorsPanel.findElement(By.css('[data-testid="issue-count"]'));
    assert.equal(await driver.executeScript('return arguments[0].textContent', count), '94');
    assert.equal((await driver.findElements(By.css('[data-testid="panel-Avisos"]'))).length, 0);
    await waitForText('A turma 7.ª A — Masculino tem 32 tempos semanais, mas o turno só oferece 30.');
    await waitForText('Falta o professor de Português na turma 1.ª A.');
    await screenshot('wizard-6-verificacao');
    await errorsPanel.findElement(buttonNamed('Turmas')).click();
    await driver.wait(async () => {
      const entry = await driver.findElement(By.css('[data-page="turmas"]'));
      return (await entry.getAttribute('data-active')) === 'true';
    }, 5000, 'the "Turmas" button did not lead to the classes screen');
  });
  scenario('a blank school whose morning has three periods shows only the warnings', async () => {
    // Close the school left open by the previous scenario without saving it.
    await driver.findElement(By.css('[aria-label="Fechar escola"]')).click();
    await waitForText('Há alterações por gravar. Deseja gravá-las antes de fechar?');
    await driver.findElement(buttonNamed('Não')).click();
    await driver.wait(until.elementLocated(buttonNamed('Nova escola')), 10000, 'start screen did not come back');

    await driver.findElement(buttonNamed('Nova escola')).click();
    await waitForText('Indique o nome da escola');
    await typeInto('Nome da escola', 'Escola Primária de Mecanhelas');
    // A cancel keeps the entry while the start screen stays.
    await driver.findElement(buttonNamed('Cancelar')).click();
    await driver.wait(until.stalenessOf(await driver.findElement(By.css('[role="dialog"]'))), 5000);
    await driver.findElement(buttonNamed('Nova escola')).click();
    const name = await driver.wait(until.elementLocated(By.css('[role="dialog"] input')), 5000);
    await driver.wait(async () => (await name.getAttribute('value')) === 'Escola Primária de Mecanhelas', 5000,
      'the name typed before the cancel is gone');
    await clickSteady('Seguinte');

    await waitForText('Em branco');
    const note = await driver.findElement(By.css('[data-testid="template-note"]'));
    await clickLabel('Em branco');
    // The window shrinks once the note goes; click on where the button is then.
    await driver.wait(until.stalenessOf(note), 5000, 'the national note stayed with the blank template');
    await clickSteady('Seguinte');
    await waitForText('Dias lectivos');

    // Three periods preview with the break before the last period...
    const periodBoxes = await driver.findElements(By.xpath("//label[normalize-space(text())='N.º de tempos']"));
    await replaceText(await driver.findElement(By.id(await periodBoxes[0].getAttribute('for'))), '3');
    await waitForText('07:00 – 09:45');
    await clickSteady('Seguinte');
    await waitForText('Tempos do plano / turno');
    await clickSteady('Criar escola');

    // ...while the created shift keeps its break after period 3, which the validation warns about.
    await waitForText('Ainda não gravado • alterações por gravar', 15000);
    assert.equal(await navBadge('verificacao'), null);
    await driver.findElement(By.css('[data-page="verificacao"]')).click();
    await waitForText('Turno Manhã: o intervalo maior está depois do último tempo.');
    assert.equal((await driver.findElements(By.css('[data-testid="panel-Erros"]'))).length, 0);
    const warnings = await driver.findElement(By.css('[data-testid="panel-Avisos"]'));
    const count = await warnings.findElement(By.css('[data-testid="issue-count"]'));
    assert.equal(await driver.executeScript('return arguments[0].textContent', count), '1');
    await screenshot('wizard-7-so-avisos');
    await warnings.findElement(buttonNamed('Calendário')).click();
    await driver.wait(async () => {
      const entry = await driver.findElement(By.css('[data-page="calendario"]'));
      return (await entry.getAttribute('data-active')) === 'true';
    }, 5000, 'the "Calendário" button did not lead to the calendar screen');
  });
});
