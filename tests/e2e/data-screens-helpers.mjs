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

/** Copies a fixture into the run's folder and opens it from the start screen's recent list. */
export async function openFixture(app, fixture, name = fixture) {
  const target = path.join(env.work, 'escolas', name);
  fs.mkdirSync(path.dirname(target), { recursive: true });
  fs.copyFileSync(path.join(here, 'fixtures', fixture), target);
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
 * Ctrl+L (open) or in its name box (save), then Return.
 */
export async function answerFileDialog(app, title, filePath, { save = false } = {}) {
  let id = '';
  await app.waitFor(() => (id = windowId(`^${title}$`)) !== '', `o diálogo «${title}» não apareceu`);
  execFileSync('xdotool', ['windowfocus', '--sync', id]);
  // The chooser builds its widgets a little after mapping its window; wait until a key
  // reaches the location box, which then shows up as a text entry with our text.
  if (!save) execFileSync('xdotool', ['key', '--window', id, '--delay', '80', 'ctrl+l']);
  else execFileSync('xdotool', ['key', '--window', id, '--delay', '80', 'ctrl+a', 'BackSpace']);
  execFileSync('xdotool', ['type', '--window', id, '--delay', '20', filePath]);
  execFileSync('xdotool', ['key', '--window', id, '--delay', '80', 'Return']);
  await app.waitFor(() => windowId(`^${title}$`) === '', `o diálogo «${title}» não fechou`);
}
