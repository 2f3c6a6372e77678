// What the data-screen tests share on top of the support module: opening a fixture school
// from the recent list, moving between pages, resizing the window, and answering the native
// file dialogs, which WebDriver cannot reach, through the X server with xdotool.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { byRole, env } from './support/index.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
export const WINDOW_TITLE = '^Quorvel — Horários Escolares$';

export const button = (name, options) => byRole('button', name, options);
export const field = (name, options) => byRole('textbox', name, options);

/**
 * Copies a fixture (a name in fixtures/, or an absolute path) into the run's folder and opens
 * it from the start screen's recent list.
 */
export async function openFixture(app, fixture, name = path.basename(fixture)) {
  const target = path.join(env.work, 'escolas', name);
  fs.mkdirSync(path.dirname(target), { recursive: true });
  fs.copyFileSync(path.isAbsolute(fixture) ? fixture : path.join(here, 'fixtures', fixture), target);
  await app.driver.executeScript('localStorage.setItem("quorvel.recentes", JSON.stringify([arguments[0]]));', target);
  await app.driver.navigate().refresh();
  await app.click(byRole('button', `${path.basename(target)} ${target}`));
  await app.waitFor(async () => (await app.findAll(byRole('navigation', 'Navegação'))).length === 1, 'a escola não abriu');
  return target;
}

/** Makes a page current through the navigation bar (its entry's name may carry a count). */
export async function goTo(app, label) {
  const nav = await app.find(byRole('navigation', 'Navegação'));
  const entry = byRole('button', new RegExp(`^${label.replace(/[()]/g, '\\$&')}( \\d+ erros?)?$`), { within: nav });
  await app.click(entry);
  await app.waitFor(async () => (await (await app.find(entry)).getAttribute('aria-current')) === 'page', `«${label}» não abriu`);
}

/** The error count on a navigation entry, or 0 without a badge. */
export async function navCount(app, label) {
  const nav = await app.find(byRole('navigation', 'Navegação'));
  const entry = await app.find(byRole('button', new RegExp(`^${label}( \\d+ erros?)?$`), { within: nav }));
  const { name } = await app.describe(entry);
  const count = name.match(/ (\d+) erros?$/);
  return count ? Number(count[1]) : 0;
}

function windowId(title = WINDOW_TITLE) {
  try {
    return execFileSync('xdotool', ['search', '--name', title], { encoding: 'utf8' }).trim().split('\n')[0];
  } catch {
    return '';
  }
}

/** Resizes the application window and waits until the page has the new inner size. */
export async function resizeWindow(app, width, height) {
  execFileSync('xdotool', ['windowsize', '--sync', windowId(), String(width), String(height)]);
  await app.waitFor(
    async () => (await app.driver.executeScript('return [innerWidth, innerHeight];')).join('x') === `${width}x${height}`,
    `a janela não ficou com ${width}×${height}`,
  );
  await app.settle();
}

/**
 * Answers a native file dialog titled `title`: the GTK chooser takes a typed path after
 * Ctrl+L (open) or in its name box (save), then Return. The chooser may first complete the
 * typed name in a pop-up that takes one Return for itself, so Return is pressed again, as a
 * person would, while the dialog stays open.
 */
export async function answerFileDialog(app, title, filePath, { save = false } = {}) {
  let id = '';
  await app.waitFor(() => (id = windowId(`^${title}$`)) !== '', `o diálogo «${title}» não apareceu`);
  execFileSync('xdotool', ['windowfocus', '--sync', id]);
  if (!save) execFileSync('xdotool', ['key', '--window', id, '--delay', '100', 'ctrl+l']);
  else execFileSync('xdotool', ['key', '--window', id, '--delay', '100', 'ctrl+a', 'BackSpace']);
  execFileSync('xdotool', ['type', '--window', id, '--delay', '25', filePath]);
  for (let attempt = 0; attempt < 6 && windowId(`^${title}$`) !== ''; attempt += 1) {
    execFileSync('xdotool', ['key', '--window', id, 'Return']);
    try {
      // A wait that is expected to run out now and then: no failure picture for it.
      await app.waitFor(() => windowId(`^${title}$`) === '', 'ainda aberto', { timeout: 3000, picture: false });
    } catch {
      // still open: the Return went to the completion; look again
    }
  }
  if (windowId(`^${title}$`) !== '') {
    execFileSync('import', ['-window', 'root', path.join(env.shots, `falha-dialogo-${Date.now()}.png`)]);
    throw new Error(`o diálogo «${title}» não fechou`);
  }
}

/** A picker (a searchable or plain select box) by its accessible name. */
export async function pickerInput(app, name, options) {
  return app.waitFor(async () => {
    for (const role of ['combobox', 'textbox']) {
      const found = await app.findAll(byRole(role, name, options));
      if (found.length === 1) return found[0];
    }
    return null;
  }, `a lista «${name}» não apareceu`);
}

/** Opens a picker and chooses the option shown as `label`. */
export async function pick(app, name, label, options) {
  await app.click(await pickerInput(app, name, options));
  await app.click(byRole('option', label));
  await app.waitForGone(byRole('listbox'));
}

/**
 * Types into a commit-on-leave field and leaves it with Enter. A long table's field turns back
 * into a plain box when left, so the shown text is read from the field found again.
 */
export async function enter(app, target, text, { expect } = {}) {
  const element = await app.type(target, text, { expect: null });
  await element.sendKeys('\uE007'); // Enter
  if (expect !== undefined) {
    await app.waitFor(
      async () => (await app.shownValue((await app.connected(element)) ? element : target)) === expect,
      `o campo não ficou com «${expect}»`,
    );
  }
  return element;
}

/** Presses a key with Control held. */
export async function control(app, key) {
  const { Key } = await import('./support/index.mjs');
  await app.driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform();
}

/** Waits for the yes/no question with exactly this text ("\n" a line break in it). */
export async function waitForQuestion(app, question) {
  await app.waitFor(
    () =>
      app.driver.executeScript(
        'return [...document.querySelectorAll("[role=dialog]")].some((d) => d.textContent.includes(arguments[0]));',
        question,
      ),
    `a pergunta «${question}» não apareceu`,
  );
}
