// The real application window, driven through WebKitWebDriver: start screen, opening a
// school from the recent list, saving with Ctrl+S through the host, and a damaged file.
// run.sh starts the X server and the driver and passes their addresses in the environment.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { Builder, By, Key, until } from 'selenium-webdriver';

const here = path.dirname(fileURLToPath(import.meta.url));
const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} não está definida; corra os testes com tests/e2e/run.sh`);
  return value;
};
const webdriverUrl = env('QUORVEL_E2E_WEBDRIVER');
const app = env('QUORVEL_E2E_APP');
const work = env('QUORVEL_E2E_WORK');
const shots = env('QUORVEL_E2E_SHOTS');
const dataHome = env('XDG_DATA_HOME');

const TAGLINE = 'Elaboração de horários escolares sem conflitos — da 1.ª à 12.ª classe.';
const WAIT = 20000;
const fixture = fs.readFileSync(path.join(here, 'fixtures', 'escola-primaria.horario'));
const schoolPath = path.join(work, 'escolas', 'escola-primaria.horario');
const damagedPath = path.join(work, 'escolas', 'danificado.horario');
const backups = path.join(dataHome, 'mz.quorvel.Horarios', 'copias-de-seguranca');

let driver;

async function screenshot(name) {
  fs.mkdirSync(shots, { recursive: true });
  fs.writeFileSync(path.join(shots, `${name}.png`), await driver.takeScreenshot(), 'base64');
}

// What a person reads in the window, white space folded.
async function bodyText() {
  const text = await driver.executeScript('return document.body ? document.body.innerText : "";');
  return text.replace(/\s+/g, ' ');
}

async function waitForText(text) {
  const until = Date.now() + WAIT;
  let seen = '';
  while (Date.now() < until) {
    seen = await bodyText();
    if (seen.includes(text)) return;
    await new Promise((resolve) => setTimeout(resolve, 150));
  }
  await screenshot(`falha-${Date.now()}`);
  assert.fail(`o texto «${text}» não apareceu; a janela mostra: ${seen.slice(0, 600)}`);
}

async function waitFor(condition, message) {
  const until = Date.now() + WAIT;
  while (Date.now() < until) {
    if (condition()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(message);
}

function backupNames() {
  return fs.existsSync(backups) ? fs.readdirSync(backups).filter((n) => /^escola-primaria-\d+\.horario$/.test(n)) : [];
}

async function clickRecent(filePath) {
  const row = await driver.wait(until.elementLocated(By.css(`[title="${filePath}"]`)), WAIT);
  await row.click();
}

describe('a janela do Quorvel', () => {
  before(async () => {
    fs.mkdirSync(path.dirname(schoolPath), { recursive: true });
    fs.writeFileSync(schoolPath, fixture);
    // An old time stamp shows that the save really rewrote the file.
    fs.utimesSync(schoolPath, new Date('2020-01-01T00:00:00Z'), new Date('2020-01-01T00:00:00Z'));
    fs.copyFileSync(path.join(here, 'fixtures', 'danificado.horario'), damagedPath);
    driver = await new Builder()
      .usingServer(webdriverUrl)
      .withCapabilities({ browserName: 'quorvel', 'webkitgtk:browserOptions': { binary: app, args: [] } })
      .build();
  });

  after(async () => {
    if (driver) await driver.quit();
  });

  it('mostra o ecrã inicial com o lema e a versão', async () => {
    await waitForText(TAGLINE);
    await waitForText('Versão 0.1.0');
    assert.equal(await driver.getTitle(), 'Quorvel');
    await screenshot('01-ecra-inicial');
  });

  it('abre uma escola da lista de recentes e mostra o nome e o ano no cabeçalho', async () => {
    await driver.executeScript(
      'localStorage.setItem("quorvel.recentes", JSON.stringify(arguments[0]));',
      [schoolPath, damagedPath],
    );
    await driver.navigate().refresh();
    await clickRecent(schoolPath);
    await waitForText('Escola Primária de Chamanculo (2026)');
    await screenshot('02-escola-aberta');
  });

  it('grava com Ctrl+S no formato exacto e guarda a versão anterior nas cópias de segurança', async () => {
    assert.deepEqual(backupNames(), []);
    await driver.actions().keyDown(Key.CONTROL).sendKeys('s').keyUp(Key.CONTROL).perform();
    await waitFor(() => backupNames().length === 1, 'a cópia de segurança não apareceu');
    await waitFor(() => fs.statSync(schoolPath).mtimeMs > Date.parse('2021-01-01'), 'o ficheiro não foi regravado');
    assert.ok(fs.readFileSync(schoolPath).equals(fixture), 'o ficheiro gravado difere do formato exacto');
    assert.ok(fs.readFileSync(path.join(backups, backupNames()[0])).equals(fixture), 'a cópia não é a versão anterior');
    assert.equal(fs.existsSync(`${schoolPath}.tmp`), false);
    await screenshot('03-gravado');
  });

  it('explica que um ficheiro danificado não abre e oferece retirá-lo dos recentes', async () => {
    await driver.navigate().refresh();
    await waitForText(TAGLINE);
    await clickRecent(damagedPath);
    await waitForText('Não foi possível abrir');
    await waitForText('O ficheiro está danificado ou não é um ficheiro do Quorvel.');
    await waitForText('Retirar este ficheiro da lista de recentes?');
    const yes = await driver.wait(until.elementLocated(By.xpath('//button[normalize-space(.)="Sim"]')), WAIT);
    await driver.wait(until.elementIsVisible(yes), WAIT);
    await driver.sleep(400); // let the question finish appearing before the picture
    await screenshot('04-ficheiro-danificado');
    await yes.click();
    await driver.wait(
      async () => {
        const stored = await driver.executeScript('return localStorage.getItem("quorvel.recentes");');
        return JSON.stringify(JSON.parse(stored ?? '[]')) === JSON.stringify([schoolPath]);
      },
      WAIT,
      'o ficheiro danificado ficou na lista de recentes',
    );
  });
});
