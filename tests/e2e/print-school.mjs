// What the printing tests share: a generated school of 24 classes with a timetable from the
// shipped solver, the page "Impressão" opened on it, and the native save dialog answered with
// xdotool (WebDriver cannot reach it).
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { byRole, env } from './support/index.mjs';

export const SCHOOL = 'Escola Secundária de Malhangalene';
const bin = () => path.dirname(env.app);

function run(program, args) {
  const done = spawnSync(path.join(bin(), program), args, { encoding: 'utf8' });
  if (done.error) throw done.error;
  assert.equal(done.status, 0, `${program} ${args.join(' ')}:\n${done.stdout}${done.stderr}`);
  return done.stdout;
}

/** Writes the benchmark generator's schools (S, M, T, I, L, XL) into `folder`. */
export function generateSchools(folder) {
  fs.mkdirSync(folder, { recursive: true });
  run('quorvel-bench-generate', [folder]);
}

/** Solves the school briefly with the shipped solver and stores the timetable; returns its data. */
export function solveSchool(schoolPath) {
  const folder = path.dirname(schoolPath);
  const data = JSON.parse(fs.readFileSync(schoolPath, 'utf8'));
  data.rules.timeLimit = 4; // a short search is enough for sheets
  fs.writeFileSync(schoolPath, JSON.stringify(data));
  const problem = path.join(folder, 'problema.json');
  const result = path.join(folder, 'resultado.json');
  fs.writeFileSync(problem, run('quorvel-cli', ['problem', schoolPath]));
  spawnSync(path.join(bin(), 'quorvel-solver'), ['--input', problem, '--output', result, '--stop-file', path.join(folder, 'parar')]);
  run('quorvel-cli', ['import', schoolPath, result]);
  const school = JSON.parse(fs.readFileSync(schoolPath, 'utf8'));
  assert.ok(school.timetable.placements.length > 0);
  return school;
}

/** The generated 24-class school in `folder`, with a stored timetable. */
export function prepareSchool(folder) {
  fs.mkdirSync(env.shots, { recursive: true });
  generateSchools(folder);
  const schoolPath = path.join(folder, 'M.horario');
  return { schoolPath, school: solveSchool(schoolPath) };
}

/** Opens the school from the recent list with `out` as the remembered export folder, then the print page. */
export async function openPrintPage(ui, schoolPath, out) {
  await ui.driver.executeScript(
    'localStorage.setItem("quorvel.recentes", JSON.stringify([arguments[0]])); localStorage.setItem("quorvel.pastaExportacao", arguments[1]); localStorage.removeItem("quorvel.opcoesImpressao");',
    schoolPath,
    out,
  );
  await ui.driver.navigate().refresh();
  await ui.click(byRole('button', `${path.basename(schoolPath)} ${schoolPath}`));
  const { name, year } = JSON.parse(fs.readFileSync(schoolPath, 'utf8')).school;
  await ui.waitForText(`— ${name} (${year})`);
  await ui.click(byRole('button', 'Impressão', { within: await ui.find(byRole('navigation', 'Navegação')) }));
  await ui.find(byRole('heading', 'Impressão'));
}

/** Presses keys (or types texts given as { type }) in the native dialog with this title once it shows. */
export async function answerDialog(ui, title, keys) {
  let id = '';
  await ui.waitFor(() => {
    try {
      id = execFileSync('xdotool', ['search', '--onlyvisible', '--name', `^${title}$`], { encoding: 'utf8' }).trim().split('\n')[0];
    } catch {
      id = '';
    }
    return id !== '';
  }, `o diálogo «${title}» não apareceu`);
  execFileSync('xdotool', ['windowfocus', '--sync', id]);
  for (const key of keys) {
    if (key.type) execFileSync('xdotool', ['type', '--delay', '20', key.type]);
    else execFileSync('xdotool', ['key', '--delay', '100', key]);
  }
}

const exportsIn = (out) => new Set(fs.readdirSync(out).filter((n) => /\.(pdf|xlsx)$/i.test(n)));

/**
 * Presses the export button, accepts the proposed path in the dialog and waits for the new
 * file, the green notice with its path and the button free again; returns the file's path.
 */
export async function exportThroughDialog(ui, out, { button, dialog, notice, keys = ['Return'] }) {
  const before = exportsIn(out);
  await ui.click(byRole('button', button));
  await answerDialog(ui, dialog, keys);
  const name = await ui.waitFor(() => [...exportsIn(out)].find((n) => !before.has(n)) ?? false, 'nenhum ficheiro novo na pasta');
  const file = path.join(out, name);
  await ui.waitFor(async () => (await ui.text()).includes(`${notice} ${file}`), `sem o aviso «${notice}» com o caminho`);
  await ui.waitFor(async () => (await ui.find(byRole('button', button))).isEnabled(), 'o botão ficou ocupado');
  return file;
}

/** Picks an option of a choice field. */
export async function choose(ui, label, option) {
  await ui.click(byRole('combobox', label));
  await ui.click(byRole('option', option));
  await ui.waitForGone(byRole('option', option));
}

/** The school's lists in the orders the sheets use. */
export function orders(school) {
  const collator = new Intl.Collator('pt');
  return {
    classes: [...school.classes].sort((a, b) => a.grade - b.grade || collator.compare(a.name, b.name)),
    firstTeacher: [...school.teachers].sort((a, b) => collator.compare(a.name, b.name))[0],
    activeDays: school.days.filter((d) => d.active).map((d) => d.name),
    taughtSubject: school.subjects.find((s) => school.lessons.some((l) => l.subjectId === s.id)),
  };
}
