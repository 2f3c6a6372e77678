// The desktop around the page, for what WebDriver cannot reach: the application's own windows
// (its native dialogs and questions) and the close button a window manager would offer.
//
//   import { closeButton, pressInWindow, windowIds } from './support/desktop.mjs';
//
//   await closeButton(app);                       // as the title bar's close button does
//   await pressInWindow(app, 'Gravar escola', ['Return']);
//   windowIds('Quorvel — Horários Escolares');     // [] once the window has gone
//
// Windows are named by their exact title. Waits go through the session's waitFor, so a window
// that never appears fails with its title and leaves a picture behind.
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));

export const MAIN_WINDOW = 'Quorvel — Horários Escolares';

const escape = (title) => title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&');

/** The X ids of the shown windows titled exactly `title`. */
export function windowIds(title) {
  try {
    const found = execFileSync('xdotool', ['search', '--onlyvisible', '--name', `^${escape(title)}$`], { encoding: 'utf8' });
    return found.trim().split('\n').filter(Boolean);
  } catch {
    return []; // xdotool answers "nothing found" with a failure status
  }
}

/** Waits for the window titled `title` and returns its id. */
export async function waitForWindow(app, title) {
  return app.waitFor(() => windowIds(title)[0] ?? null, `a janela «${title}» não apareceu`);
}

/** Waits until no window is titled `title`. */
export async function waitForWindowGone(app, title) {
  await app.waitFor(() => windowIds(title).length === 0, `a janela «${title}» não fechou`);
}

/** Sends the close request of the title bar's close button to the main window. */
export async function closeButton(app, title = MAIN_WINDOW) {
  const id = await waitForWindow(app, title);
  execFileSync('/usr/bin/python3', [path.join(here, 'close-window.py'), id]);
}

/** Focuses the window titled `title` once it is shown and types keys (xdotool names) into it. */
export async function pressInWindow(app, title, keys) {
  const id = await waitForWindow(app, title);
  execFileSync('xdotool', ['windowfocus', '--sync', id]);
  execFileSync('xdotool', ['key', '--delay', '100', ...keys]);
}
