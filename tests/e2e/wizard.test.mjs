// The "Nova escola" wizard in the real window: a national-template school with the gender rule
// from grade 7, two shifts and classes in grades 1, 7 and 10 (sections A, B, C), created through
// the four steps, then the main frame with its error counts and the verification page.
// The window starts with folders of its own, as on a first start.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { byRole, byText, env, openApp } from './support/index.mjs';

let app;

const button = (name, options) => byRole('button', name, options);
const field = (name) => byRole('textbox', name);
// A navigation entry's name carries its badge: "Turmas 2 erros".
const navEntry = async (label) =>
  byRole('button', new RegExp(`^${label}( \\d+ erros?)?$`), { within: await app.find(byRole('navigation', 'Navegação')) });

/** The error count on a navigation entry (its badge's accessible name), or null without one. */
async function navBadge(label) {
  const { name } = await app.describe(await app.find(await navEntry(label)));
  const count = name.match(/ (\d+) erros?$/);
  return count ? Number(count[1]) : null;
}

async function waitForCurrentPage(label) {
  await app.waitFor(
    async () => (await (await app.find(await navEntry(label))).getAttribute('aria-current')) === 'page',
    `a página «${label}» não ficou a actual`,
  );
}

/** The number shown in a verification panel's count. */
async function panelCount(panel) {
  const count = await app.find(byText(/^\d+$/, { within: panel }));
  return app.driver.executeScript('return arguments[0].innerText.trim();', count);
}

describe('new school wizard in the real window', () => {
  before(async () => {
    app = await openApp({ home: fs.mkdtempSync(path.join(env.work, 'assistente-')) });
  });

  after(async () => {
    if (app) await app.quit();
  });

  it('creates a national-template school and opens it unsaved with its error counts', async () => {
    await app.click(button('Nova escola'));

    // Step "Escola": blank name refused, then a name, the locality and the year.
    await app.waitForText('Indique o nome da escola');
    const next = async () => app.find(button('Seguinte'));
    assert.equal(await (await next()).isEnabled(), false, '"Seguinte" must wait for a name');
    await app.type(field('Nome da escola'), 'Escola Secundária de Lichinga');
    await app.type(field('Localidade'), 'Lichinga');
    await app.type(field('Ano lectivo'), '2026');
    await app.waitForGone('Indique o nome da escola');
    await app.screenshot('wizard-1-escola');
    await app.click(button('Seguinte'));

    // Step "Modelo": the national template with the gender rule from grade 7.
    await app.waitForText('Moçambique — Sistema Nacional de Educação');
    await app.click(byRole('checkbox', 'Turmas separadas por género (Masculino / Feminino)'));
    const from = await app.find(byRole('combobox', 'Separar a partir da'));
    assert.equal(await from.getAttribute('value'), '7');
    await app.screenshot('wizard-2-modelo');
    await app.click(button('Seguinte'));

    // Step "Dias e turnos": Monday to Friday, the afternoon from 12:30 with 7 periods.
    await app.waitForText('Dias lectivos');
    const starts = await app.waitFor(async () => {
      const found = await app.findAll(field('Início'));
      return found.length === 2 ? found : null;
    }, 'the two shifts did not appear');
    await app.type(starts[1], '25:00');
    await app.waitForText('hh:mm');
    assert.equal(await (await next()).isEnabled(), false, 'an invalid start must block');
    await app.type(starts[1], '12:30');
    const periods = await app.findAll(field('N.º de tempos'));
    await app.type(periods[1], '7');
    await app.waitForText('12:30 – 18:35');
    await app.waitForText('07:00 – 12:15');
    await app.screenshot('wizard-3-dias-e-turnos');
    await app.click(button('Seguinte'));

    // Step "Turmas": two classes in grade 1, one in grade 7, one per section in grade 10, which
    // goes to the afternoon; pairs from grade 7 make 2 + 2 + 6 classes.
    await app.waitForText('Tempos do plano / turno');
    await app.type(field('1.ª classe'), '2');
    await app.type(field('7.ª classe'), '1');
    await app.type(field('10.ª classe A'), '1');
    await app.type(field('10.ª classe B'), '1');
    await app.type(field('10.ª classe C'), '1');
    await app.choose(byRole('combobox', 'Turno da 10.ª classe'), 'Tarde');
    await app.waitForText('32 > 30 — escolha um turno com mais tempos ou ajuste depois');
    await app.waitForText('33 / 35');
    await app.screenshot('wizard-4-turmas');
    await app.click(button('Criar escola (10 turmas)'));

    // The main frame on "Escola", new and unsaved, with the new school's error counts.
    await app.waitForText('Ainda não gravado • alterações por gravar');
    await waitForCurrentPage('Escola');
    // Every lesson lacks its teacher: 3 per grade-1 class, 13 per grade-7 class and 10 per
    // grade-10 class; grade 7 (32 periods) exceeds the morning's 30.
    assert.equal(await navBadge('Atribuições'), 2 * 3 + 2 * 13 + 6 * 10);
    assert.equal(await navBadge('Turmas'), 2);
    assert.equal(await navBadge('Verificação'), 94);
    assert.equal(await navBadge('Escola'), null);
    await app.screenshot('wizard-5-escola-criada');

    // The verification page lists them and leads to the screen concerned.
    await app.click(await navEntry('Verificação'));
    await app.waitForText('Verificação dos dados');
    const errors = await app.find(byRole('region', 'Erros'));
    assert.equal(await panelCount(errors), '94');
    assert.deepEqual(await app.findAll(byRole('region', 'Avisos')), []);
    await app.waitForText('A turma 7.ª A — Masculino tem 32 tempos semanais, mas o turno só oferece 30.');
    await app.waitForText('Falta o professor de Português na turma 1.ª A.');
    await app.screenshot('wizard-6-verificacao');
    // Both findings on the classes lead there; the first one does.
    await app.click((await app.findAll(button('Turmas', { within: errors })))[0]);
    await waitForCurrentPage('Turmas');
  });

  it('a blank school whose morning has three periods shows only the warnings', async () => {
    // Close the school left open by the previous scenario without saving it.
    await app.click(button('Fechar escola'));
    await app.waitForText('Há alterações por gravar. Deseja gravá-las antes de fechar?');
    await app.click(button('Não'));
    await app.waitForGone(byRole('dialog'));

    await app.click(button('Nova escola'));
    await app.type(field('Nome da escola'), 'Escola Primária de Mecanhelas');
    // A cancel keeps the entry while the start screen stays.
    await app.click(button('Cancelar'));
    await app.waitForGone(byRole('dialog'));
    await app.click(button('Nova escola'));
    const name = await app.find(field('Nome da escola'));
    assert.equal(await name.getAttribute('value'), 'Escola Primária de Mecanhelas', 'the name typed before the cancel is gone');
    await app.click(button('Seguinte'));

    await app.click(byRole('radio', 'Em branco'));
    // The window shrinks once the note goes; the click waits for the button to stand still.
    await app.waitForGone(byText(/^Inclui as disciplinas e o plano de estudos/));
    await app.click(button('Seguinte'));
    await app.waitForText('Dias lectivos');

    // Three periods preview with the break before the last period...
    await app.type((await app.findAll(field('N.º de tempos')))[0], '3');
    await app.waitForText('07:00 – 09:45');
    await app.click(button('Seguinte'));
    await app.waitForText('Tempos do plano / turno');
    await app.click(button('Criar escola'));

    // ...while the created shift keeps its break after period 3, which the validation warns about.
    await app.waitForText('Ainda não gravado • alterações por gravar');
    assert.equal(await navBadge('Verificação'), null);
    await app.click(await navEntry('Verificação'));
    await app.waitForText('Turno Manhã: o intervalo maior está depois do último tempo.');
    assert.deepEqual(await app.findAll(byRole('region', 'Erros')), []);
    const warnings = await app.find(byRole('region', 'Avisos'));
    assert.equal(await panelCount(warnings), '1');
    await app.screenshot('wizard-7-so-avisos');
    await app.click(button('Calendário', { within: warnings }));
    await waitForCurrentPage('Calendário e turnos');
  });
});
