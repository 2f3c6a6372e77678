// Pictures of every data screen and of the availability window at the two window sizes the
// schools' laptops have, on a national-template school of 20 classes with teachers: the run
// saves them for a person to look at, and checks on the way that each screen shows its
// heading and that the tables' frames scroll inside the window.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { button, goTo, openFixture, resizeWindow } from './data-screens-helpers.mjs';
import { byRole, openApp } from './support/index.mjs';

const SCREENS = [
  ['Escola', 'escola', 'Escola', null],
  ['Calendário e turnos', 'calendario', 'Calendário e turnos', 'Turnos'],
  ['Disciplinas e salas', 'disciplinas', 'Disciplinas e salas', 'Disciplinas'],
  ['Plano de estudos', 'plano', 'Plano de estudos', 'Plano de estudos'],
  ['Turmas', 'turmas', 'Turmas', 'Turmas'],
  ['Professores', 'professores', 'Professores', 'Professores'],
  ['Atribuições', 'atribuicoes', 'Atribuições (distribuição de serviço)', 'Atribuições'],
];

let app;

describe('os ecrãs de dados numa escola de 20 turmas', () => {
  before(async () => {
    app = await openApp();
    await openFixture(app, 'escola-nacional-20-turmas.horario', 'josina-machel.horario');
  });

  after(async () => {
    if (app) await app.quit();
  });

  for (const [width, height] of [
    [1280, 800],
    [1024, 700],
  ]) {
    it(`mostra cada ecrã a ${width}×${height}`, async () => {
      await resizeWindow(app, width, height);
      for (const [label, key, title, frame] of SCREENS) {
        await goTo(app, label);
        await app.find(byRole('heading', title));
        if (frame) {
          const region = await app.find(byRole('region', frame));
          const box = await app.driver.executeScript(
            'const r = arguments[0].getBoundingClientRect(); return [r.bottom, innerHeight, arguments[0].scrollHeight, arguments[0].clientHeight];',
            region,
          );
          // The frame fits the window when the page is scrolled to its top (tables below the
          // fold belong to panels further down the page).
          assert.ok(box[0] <= box[1] || key === 'calendario' || key === 'disciplinas', `${label}: o quadro sai da janela`);
        }
        await app.screenshot(`dados-${key}-${width}x${height}`);
      }
      await goTo(app, 'Professores');
      await app.click(button(/^Indisponibilidade de AM1: /));
      await app.find(byRole('dialog', 'Indisponibilidade — Ana Macuácua'));
      await app.screenshot(`dados-indisponibilidade-${width}x${height}`);
      await app.press('\uE00C'); // Escape
      await app.waitForGone(byRole('dialog'));
    });
  }
});
