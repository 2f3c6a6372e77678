// Opening a school file on the timetable page, for the timetable tests and the window benchmark.
import path from 'node:path';
import { byRole } from './support/index.mjs';

/** Puts `file` in the start screen's recent list, opens it and goes to the page "Horário". */
export async function openOnTimetablePage(app, file) {
  await app.driver.executeScript('localStorage.setItem("quorvel.recentes", JSON.stringify(arguments[0]));', [file]);
  await app.reload({ discard: true }); // the previous school may have unsaved changes
  await app.click(byRole('button', `${path.basename(file)} ${file}`));
  const navigation = await app.find(byRole('navigation', 'Navegação'));
  await app.click(byRole('button', /^Horário/, { within: navigation }));
  await app.find(byRole('heading', 'Horário'));
}
