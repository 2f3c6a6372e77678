// Session helpers for the end-to-end tests: start the real window, find controls as a person
// does (by role and accessible name, or by the exact text shown), act only when the control
// can really take the action, and wait for what the window shows instead of for a time.
//
//   import { byRole, byText, openApp } from './support/index.mjs';
//
//   const app = await openApp();                       // a new window of the built application
//   await app.click(byRole('button', 'Nova escola'));   // waits until it can be clicked
//   await app.type(byRole('textbox', 'Nome da escola'), 'Escola Primária de Mecanhelas');
//   await app.waitForText('Indique o nome da escola');
//   await app.waitForGone(byRole('dialog'));
//   await app.screenshot('wizard-1');                 // after transitions have settled
//   await app.quit();
//
// Locators (plain values, searched afresh on every look, only displayed elements count):
//   byRole(role, name?, { within? })  role as ARIA names it ('button', 'link', 'textbox',
//                                      'checkbox', 'combobox', 'dialog', 'heading', …) and the
//                                      accessible name: a string compared exactly after white
//                                      space is folded, or a RegExp; no name matches any.
//   byText(text, { within? })          the innermost element whose shown text is exactly text
//                                      (string or RegExp).
//   `within` is a WebElement that the search stays inside.
//
// The session (`app`), every wait ending in an error that says what was awaited and what the
// window showed, with a picture "falha-….png" beside the screenshots:
//   app.driver                          the selenium-webdriver driver, for anything else
//   app.find(target) / app.findAll(target)
//                                       the one matching element (waits until there is exactly
//                                       one) / all matching elements now (no wait)
//   app.click(target)                   waits until exactly one element matches and it is
//                                       displayed, enabled, standing still and not covered
//                                       (modal overlays and notifications fading out count as
//                                       covering), then clicks it
//   app.clickable(target)               waits as click does and returns the element, unclicked
//   app.type(target, text, { expect? }) clicks the field, replaces its text with text and waits
//                                       until its value is `expect` (default text; null: no check)
//   app.choose(target, label)           picks the option shown as label in a <select>
//   app.reload({ discard? })            reloads the page and waits for it; with unsaved changes the
//                                       window asks first, and only discard: true answers "Não"
//                                       (driver.navigate().refresh() would wait for that answer)
//   app.press(...keys)                  keys to the focused element (selenium's Key values)
//   app.focused()                       { role, name, tag } of the focused element, or null
//   app.describe(element)               { role, name, tag } of an element
//   app.waitForText(text) / app.waitForGone(target or text)
//   app.waitFor(check, message)         polls async check() until it returns a truthy value,
//                                       which it returns ({ timeout, picture: false } for a
//                                       wait expected to run out, without a failure picture)
//   app.text() / app.textOf(element)    the text shown in the window / in an element, white space
//                                       folded (WebDriver's own getText can miss text in
//                                       transformed or fading parts of this page)
//   app.settle()                        waits until no transition or finite animation runs
//   app.screenshot(name)                settles, then writes name.png to the screenshot folder
//   app.quit()
// Targets are locators or WebElements. Every wait takes { timeout } in milliseconds (default
// `WAIT`, generous so that a loaded machine passes).
//
// CALL_HOST: a script for driver.executeAsyncScript(CALL_HOST, command, args) that sends one
// host command as the interface does and gives { ok, value } or { ok, error }.
//
// openApp({ home }): with `home`, the window runs under a WebKitWebDriver of its own whose home,
// data, cache and configuration folders are inside that folder (a first start, with no recent
// files); without it, under run.sh's driver and folders (see `env`). openApp({ binary }) starts
// another copy of the application (one beside a stand-in solver, say) instead of `env.app`.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';
import { Builder, Key, WebElement } from 'selenium-webdriver';
import { ACTIONABLE, BODY_TEXT, DESCRIBE, DESCRIBE_FOCUSED, FIND_BY_ROLE, FIND_BY_TEXT, SETTLED } from './page.mjs';

export { CALL_HOST } from './page.mjs';

export { Key };

/** Default time for any wait, in milliseconds. */
export const WAIT = 30000;
const POLL = 50; // between two looks at the window
// Asked before a close or a reload drops unsaved changes.
const UNSAVED_QUESTION = 'Há alterações por gravar. Deseja gravá-las antes de fechar?';

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} não está definida; corra os testes com tests/e2e/run.sh`);
  return value;
}

/** Where run.sh put things: the application, its folders, the screenshots. */
export const env = {
  get webdriverUrl() { return required('QUORVEL_E2E_WEBDRIVER'); },
  get app() { return required('QUORVEL_E2E_APP'); },
  /** A scratch folder for the whole run. */
  get work() { return required('QUORVEL_E2E_WORK'); },
  get shots() { return required('QUORVEL_E2E_SHOTS'); },
  get dataHome() { return required('XDG_DATA_HOME'); },
  get cacheHome() { return required('XDG_CACHE_HOME'); },
};

const matcher = (want) =>
  want instanceof RegExp ? { regexp: want.source, flags: want.flags } : { text: String(want).replace(/\s+/g, ' ').trim() };

const shown = (want) => (want instanceof RegExp ? String(want) : `«${want}»`);

export function byRole(role, name = null, { within = null } = {}) {
  return {
    description: `${role}${name === null ? '' : ` ${shown(name)}`}`,
    search: (driver) => driver.executeScript(FIND_BY_ROLE, role, name === null ? null : matcher(name), within),
  };
}

export function byText(text, { within = null } = {}) {
  return {
    description: `o texto ${shown(text)}`,
    search: (driver) => driver.executeScript(FIND_BY_TEXT, matcher(text), within),
  };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function describeTarget(target) {
  return target instanceof WebElement ? 'o elemento' : target.description;
}

// A look that hits an element replaced by a new render meanwhile simply looks again.
// Errors that mean "not yet" to a wait: the element went or is not there yet, or the page was
// being replaced while WebDriver ran a script in it (a reload: "…before the unload event").
function transient(error) {
  if (['StaleElementReferenceError', 'NoSuchElementError', 'ElementNotInteractableError'].includes(error?.name)) return true;
  return /before the unload event/i.test(String(error?.message ?? ''));
}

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

async function waitForPort(port, child) {
  const deadline = Date.now() + WAIT;
  while (Date.now() < deadline) {
    if (child.exitCode !== null) throw new Error(`o WebKitWebDriver terminou logo (${child.exitCode})`);
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => {
        socket.end();
        resolve(true);
      });
      socket.once('error', () => resolve(false));
    });
    if (open) return;
    await sleep(POLL);
  }
  throw new Error('o WebKitWebDriver não começou a escutar');
}

// A driver of its own, for a window that must start with empty folders.
async function privateDriver(home) {
  const folders = { XDG_DATA_HOME: 'data', XDG_CACHE_HOME: 'cache', XDG_CONFIG_HOME: 'config' };
  const childEnv = { ...process.env, HOME: home };
  for (const [name, folder] of Object.entries(folders)) {
    childEnv[name] = path.join(home, folder);
    fs.mkdirSync(childEnv[name], { recursive: true });
  }
  const port = await freePort();
  const log = fs.openSync(path.join(home, 'webdriver.log'), 'a');
  const child = spawn('WebKitWebDriver', ['--host=127.0.0.1', `--port=${port}`], {
    env: childEnv,
    stdio: ['ignore', log, log],
  });
  fs.closeSync(log);
  await waitForPort(port, child);
  return { url: `http://127.0.0.1:${port}`, child };
}

export async function openApp({ home = null, binary = env.app } = {}) {
  const own = home ? await privateDriver(home) : null;
  const driver = await new Builder()
    .usingServer(own ? own.url : env.webdriverUrl)
    .withCapabilities({ browserName: 'quorvel', 'webkitgtk:browserOptions': { binary, args: [] } })
    .build();
  await driver.manage().setTimeouts({ implicit: 0, script: 60000 });
  return new Session(driver, own?.child ?? null);
}

class Session {
  constructor(driver, driverProcess) {
    this.driver = driver;
    this.driverProcess = driverProcess;
  }

  async text() {
    return this.driver.executeScript(BODY_TEXT);
  }

  async textOf(element) {
    return this.driver.executeScript("return arguments[0].innerText.replace(/\\s+/g, ' ').trim();", element);
  }

  async describe(element) {
    return this.driver.executeScript(DESCRIBE, element);
  }

  async focused() {
    return this.driver.executeScript(DESCRIBE_FOCUSED);
  }

  async findAll(target) {
    if (target instanceof WebElement) return [target];
    return (await target.search(this.driver)) ?? [];
  }

  async find(target, { timeout = WAIT } = {}) {
    let count = 0;
    return this.waitFor(
      async () => {
        const found = await this.findAll(target);
        count = found.length;
        return count === 1 ? found[0] : null;
      },
      () => `${describeTarget(target)}: ${count === 0 ? 'não apareceu' : `há ${count} e devia haver um só`}`,
      { timeout },
    );
  }

  async click(target, { timeout = WAIT } = {}) {
    const element = await this.clickable(target, { timeout });
    await element.click();
  }

  async type(target, text, { expect = text, timeout = WAIT } = {}) {
    const clicked = await this.clickable(target, { timeout });
    await clicked.click();
    // A long table's field is a plain box that gives way to the real input when clicked: the
    // text goes to what took the focus.
    const element = (await this.connected(clicked)) ? clicked : await this.driver.switchTo().activeElement();
    // WebKitWebDriver holds a modifier until the end of one request, so selecting, erasing and
    // typing are three requests.
    await element.sendKeys(Key.CONTROL, 'a');
    await element.sendKeys(Key.BACK_SPACE);
    if (text !== '') await element.sendKeys(text);
    if (expect !== null) {
      let value = '';
      await this.waitFor(
        async () => (value = await element.getAttribute('value')) === expect,
        () => `${describeTarget(target)} ficou com «${value}» em vez de «${expect}»`,
        { timeout },
      );
    }
    return element;
  }

  async choose(target, label, { timeout = WAIT } = {}) {
    const select = await this.clickable(target, { timeout });
    const option = await this.driver.executeScript(
      `const [select, label] = arguments;
       return [...select.options].find((o) => o.textContent.replace(/\\s+/g, ' ').trim() === label) ?? null;`,
      select,
      label,
    );
    if (!option) assert.fail(`${describeTarget(target)} não tem a opção «${label}»`);
    await option.click();
    await this.waitFor(
      () => this.driver.executeScript('return arguments[0].selectedOptions[0] === arguments[1];', select, option),
      `${describeTarget(target)} não ficou em «${label}»`,
      { timeout },
    );
  }

  async reload({ discard = false, timeout = WAIT } = {}) {
    // The page's own reload: WebDriver's refresh would wait, unanswered, for the question the
    // window asks when a school has unsaved changes.
    await this.driver.executeScript('window.__e2eBeforeReload = true; setTimeout(() => location.reload(), 0);');
    const outcome = await this.waitFor(
      async () => {
        if (await this.driver.executeScript('return window.__e2eBeforeReload !== true && document.readyState === "complete";')) {
          return 'reloaded';
        }
        return (await this.text()).includes(UNSAVED_QUESTION) ? 'asked' : null;
      },
      'a página não recarregou nem perguntou pelas alterações por gravar',
      { timeout },
    );
    if (outcome === 'asked') {
      if (!discard) assert.fail('a escola tem alterações por gravar: use reload({ discard: true }) para as largar');
      await this.click(byRole('button', 'Não', { within: await this.find(byRole('dialog')) }));
      await this.waitFor(
        () => this.driver.executeScript('return window.__e2eBeforeReload !== true && document.readyState === "complete";'),
        'a página não recarregou depois de «Não»',
        { timeout },
      );
    }
    await this.waitFor(async () => (await this.text()).trim() !== '', 'a página recarregada ficou em branco', { timeout });
  }

  async press(...keys) {
    await this.driver.actions().sendKeys(...keys).perform();
  }

  async waitForText(text, { timeout = WAIT } = {}) {
    const want = String(text).replace(/\s+/g, ' ').trim();
    let seen = '';
    await this.waitFor(
      async () => (seen = await this.text()).includes(want),
      () => `o texto «${want}» não apareceu; a janela mostra: ${seen.slice(0, 800)}`,
      { timeout },
    );
  }

  async waitForGone(target, { timeout = WAIT } = {}) {
    if (typeof target === 'string') {
      const want = target.replace(/\s+/g, ' ').trim();
      await this.waitFor(async () => !(await this.text()).includes(want), `o texto «${want}» não saiu da janela`, {
        timeout,
      });
      return;
    }
    await this.waitFor(async () => (await this.findAll(target)).length === 0, `${describeTarget(target)} não saiu`, {
      timeout,
    });
  }

  async waitFor(check, message, { timeout = WAIT, picture = true } = {}) {
    const deadline = Date.now() + timeout;
    for (;;) {
      try {
        const value = await check();
        if (value) return value;
      } catch (error) {
        if (!transient(error)) throw error;
      }
      if (Date.now() > deadline) {
        if (picture) await this.failurePicture();
        assert.fail(typeof message === 'function' ? message() : message);
      }
      await sleep(POLL);
    }
  }

  async settle({ timeout = WAIT } = {}) {
    await this.waitFor(() => this.driver.executeAsyncScript(SETTLED), 'a janela não parou de se mexer', { timeout });
  }

  async screenshot(name) {
    await this.settle();
    fs.mkdirSync(env.shots, { recursive: true });
    fs.writeFileSync(path.join(env.shots, `${name}.png`), await this.driver.takeScreenshot(), 'base64');
  }

  async quit() {
    try {
      await this.driver.quit();
    } finally {
      if (this.driverProcess && this.driverProcess.exitCode === null) {
        const ended = new Promise((resolve) => this.driverProcess.once('exit', resolve));
        this.driverProcess.kill('SIGTERM');
        await ended;
      }
    }
  }

  /** Whether a found element is still in the page (not replaced by a new render). */
  async connected(element) {
    try {
      return await this.driver.executeScript('return arguments[0].isConnected;', element);
    } catch (error) {
      if (error?.name === 'StaleElementReferenceError') return false;
      throw error;
    }
  }

  /** The text a field shows: an input's value, or the text of a box drawn in its place. */
  async shownValue(target) {
    const element = target instanceof WebElement ? target : await this.find(target);
    return this.driver.executeScript(
      'const el = arguments[0]; return el.localName === "input" || el.localName === "textarea" ? el.value : el.textContent;',
      element,
    );
  }

  async clickable(target, { timeout = WAIT } = {}) {
    let reason = '';
    return this.waitFor(
      async () => {
        const found = await this.findAll(target);
        if (found.length !== 1) {
          reason = found.length === 0 ? 'não apareceu' : `há ${found.length} e devia haver um só`;
          return null;
        }
        reason = await this.driver.executeAsyncScript(ACTIONABLE, found[0]);
        return reason === '' ? found[0] : null;
      },
      () => `não foi possível carregar em ${describeTarget(target)}: ${reason}`,
      { timeout },
    );
  }

  async failurePicture() {
    try {
      fs.mkdirSync(env.shots, { recursive: true });
      const name = `falha-${new Date().toISOString().replace(/[:.]/g, '-')}.png`;
      fs.writeFileSync(path.join(env.shots, name), await this.driver.takeScreenshot(), 'base64');
    } catch {
      // The picture is a help for the reader of the log; the failure itself is what counts.
    }
  }
}
