// The first four data screens in the real window, from an empty-template school made by the
// wizard: identity, colours and a logo chosen in the native dialog; days and a night shift;
// subjects, a special room and the study plan of grade 7; a deletion with its question and
// its undo; then the file is saved, closed, opened again and every value is there.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import {
  answerFileDialog,
  button,
  control,
  enter,
  field,
  goTo,
  navCount,
  pick,
  pickerInput,
  waitForQuestion,
} from './data-screens-helpers.mjs';
import { Key, byRole, env, openApp } from './support/index.mjs';

let app;
let home;
let schoolFile;
const logoFile = () => path.join(home, 'logotipo.png');

const value = async (target) => (await app.find(target)).getAttribute('value');

describe('os ecrãs Escola, Calendário, Disciplinas e Plano numa escola nova', () => {
  before(async () => {
    home = fs.mkdtempSync(path.join(env.work, 'dados-'));
    // A real PNG, as a school would have it.
    execFileSync('convert', ['-size', '160x90', 'gradient:#3d1c06-#c9a25e', logoFile()]);
    // Larger than the 3 MB a logo may have: the host refuses it.
    fs.writeFileSync(path.join(home, 'grande-demais.png'), Buffer.alloc(3_200_000, 7));
    schoolFile = path.join(home, 'Escola Básica de Chiúre 2026.horario');
    app = await openApp({ home });
  });

  after(async () => {
    if (app) await app.quit();
  });

  it('cria uma escola em branco com uma turma da 7.ª classe', async () => {
    await app.click(button('Nova escola'));
    await app.type(field('Nome da escola'), 'Escola Básica de Chiúre');
    await app.type(field('Ano lectivo'), '2026');
    await app.click(button('Seguinte'));
    await app.click(byRole('radio', 'Em branco'));
    await app.click(button('Seguinte'));
    await app.waitForText('Dias lectivos');
    await app.click(byRole('checkbox', 'Sábado'));
    await app.click(button('Seguinte'));
    await app.type(field('7.ª classe'), '1');
    await app.click(button('Criar escola (1 turma)'));
    await app.find(byRole('heading', 'Escola'));
  });

  it('muda a identificação, as cores e o logótipo no ecrã Escola', async () => {
    // A rule that fails keeps the stored name.
    const name = field('Nome da escola');
    await app.type(name, '');
    await app.waitForText('Obrigatório');
    await (await app.find(name)).sendKeys('\uE004'); // Tab leaves the field
    await app.waitFor(async () => (await value(name)) === 'Escola Básica de Chiúre', 'o nome não voltou');
    await enter(app, name, 'Escola Básica Completa de Chiúre');
    await app.waitForText('— Escola Básica Completa de Chiúre (2026)');

    await enter(app, field('Ano lectivo'), '1999', { expect: '2026' });
    await enter(app, field('Ano lectivo'), '2027', { expect: '2027' });
    await app.waitForText('(2027)');
    await enter(app, field('Cor principal'), '#224466', { expect: '#224466' });

    // A file the host refuses: its message under "Logótipo", nothing stored.
    await app.click(button('Escolher imagem…'));
    await answerFileDialog(app, 'Escolher logótipo', path.join(home, 'grande-demais.png'));
    await app.waitFor(
      async () => (await app.text()).includes('Logótipo A imagem é demasiado grande (máximo 3 MB).'),
      'a recusa do anfitrião não apareceu sob «Logótipo»',
    );
    await app.waitForText('Sem logótipo');
    // Red notifications stay until closed.
    await app.click(byRole('button', null, { within: await app.find(byRole('alert')) }));
    await app.waitForGone(byRole('alert'));

    await app.click(button('Escolher imagem…'));
    await answerFileDialog(app, 'Escolher logótipo', logoFile());
    await app.find(byRole('img', 'Logótipo da escola'));
    await app.find(button('Mudar imagem…'));
    await app.find(button('Retirar'));
    await enter(app, field('Assinatura 2'), 'A Directora da Escola');
    await app.screenshot('dados-walk-escola');
  });

  it('desmarca o sábado e acrescenta um turno da noite com outro horário', async () => {
    await goTo(app, 'Calendário e turnos');
    const saturday = byRole('checkbox', 'Sábado');
    assert.equal(await (await app.find(saturday)).isSelected(), true);
    await app.click(saturday);
    await app.waitFor(async () => !(await (await app.find(saturday)).isSelected()), 'o sábado ficou marcado');

    await app.click(button('Acrescentar turno'));
    await app.find(field('Turno Noite'));
    // The added night overlaps the afternoon (ends 18:15): one calendar error.
    await app.waitFor(async () => (await navCount(app, 'Calendário e turnos')) === 1, 'falta o erro dos turnos sobrepostos');
    await app.waitForText('18:00 – 21:40');
    // An invalid start shows its rule and goes back; a late start clears the overlap.
    const start = field('Início do turno Noite');
    await app.type(start, '7h30');
    await app.waitForText('hh:mm');
    await (await app.find(start)).sendKeys('\uE004');
    await app.waitFor(async () => (await value(start)) === '18:00', 'o início não voltou');
    await enter(app, start, '18:30', { expect: '18:30' });
    await app.waitFor(async () => (await navCount(app, 'Calendário e turnos')) === 0, 'o erro dos turnos ficou');
    // Out of range: 150 minutes is stored as 120.
    await enter(app, field('Duração (min) do turno Noite'), '150', { expect: '120' });
    await enter(app, field('Duração (min) do turno Noite'), '50', { expect: '50' });
    await enter(app, field('N.º de tempos do turno Noite'), '4', { expect: '4' });
    await app.waitForText('18:30 – 22:05');
    await app.waitForText('4.º tempo — 21:15 às 22:05');
    await enter(app, field('Semente (para variantes do horário)'), '7', { expect: '7' });
    await app.screenshot('dados-walk-calendario');
  });

  it('acrescenta disciplinas, uma sala especial e os seus tempos', async () => {
    await goTo(app, 'Disciplinas e salas');
    await app.click(button('Nova disciplina'));
    // A subject without a code is an error of this screen.
    await app.waitFor(async () => (await navCount(app, 'Disciplinas e salas')) === 1, 'falta o erro do código');
    await enter(app, field('Código de Nova disciplina'), '  mat ', { expect: 'MAT' });
    await app.waitFor(async () => (await navCount(app, 'Disciplinas e salas')) === 0, 'o erro do código ficou');
    await enter(app, field('Nome de MAT'), 'Matemática');
    await app.click(byRole('checkbox', 'Tempos duplos de MAT'));

    await app.click(button('Nova sala'));
    await enter(app, field('Nome da sala Nova sala'), 'Laboratório de Química', { expect: 'Laboratório de Química' });
    await enter(app, field('Lotação de Laboratório de Química'), '0', { expect: '1' });

    await app.click(button('Nova disciplina'));
    await enter(app, field('Código de Nova disciplina'), 'qui', { expect: 'QUI' });
    await enter(app, field('Nome de QUI'), 'Química');
    assert.deepEqual(await app.findAll(field('Tempos na sala de QUI')), []);
    await pick(app, 'Sala especial de QUI', 'Laboratório de Química');
    await enter(app, field('Tempos na sala de QUI'), '1', { expect: '1' });
    await app.waitFor(async () => (await app.text()).includes('QUI'), 'a sala não mostra quem a usa');
    await app.screenshot('dados-walk-disciplinas');
  });

  it('Tab percorre a linha de uma disciplina pela ordem das colunas e Shift+Tab volta', async () => {
    // The area, colour and list boxes are plain until entered; entering them by keyboard must
    // leave the focus on the real field, in the columns' order, with the focus border shown.
    const order = [
      'Código de Química',
      'Nome de QUI',
      'Abreviatura de QUI',
      'Área curricular de QUI',
      'Cor de QUI',
      'Máx./dia de QUI',
      'Tempos duplos de QUI',
      'Sala especial de QUI',
      'Tempos na sala de QUI',
      'Preferência de QUI',
      'Apagar a disciplina QUI',
    ];
    const focused = () => app.driver.executeScript('return document.activeElement?.getAttribute("aria-label") ?? null;');
    const border = (name) =>
      app.driver.executeScript(
        'return getComputedStyle(document.querySelector(`[aria-label="${arguments[0]}"]`)).borderTopColor;',
        name,
      );
    await app.click(field(order[0]));
    await app.waitFor(async () => (await focused()) === order[0], `«${order[0]}» não ficou com o foco`);
    // The border takes the focus colour (after its short transition).
    await app.waitFor(async () => (await border(order[0])) !== (await border(order[1])), 'o campo com o foco não se distingue');
    for (const name of order.slice(1)) {
      await app.press(Key.TAB);
      await app.waitFor(async () => (await focused()) === name, `Tab não chegou a «${name}»`);
    }
    for (const name of [...order].reverse().slice(1, 8)) {
      await app.driver.actions().keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();
      await app.waitFor(async () => (await focused()) === name, `Shift+Tab não voltou a «${name}»`);
    }
    await app.press(Key.ESCAPE);
  });

  it('acrescenta a coluna da 7.ª classe ao plano com os seus valores', async () => {
    await goTo(app, 'Plano de estudos');
    await app.click(button('Classe / secção'));
    await app.find(byRole('dialog', 'Nova coluna do plano'));
    await app.type(field('Classe'), '7');
    await app.click(button('Acrescentar', { within: await app.find(byRole('dialog')) }));
    await app.waitForGone(byRole('dialog'));
    await app.find(byRole('columnheader', '7.ª'));

    for (const code of ['MAT', 'QUI']) {
      await pick(app, 'Acrescentar disciplina ao plano', new RegExp(`^${code} — `));
      await app.click(button('Acrescentar'));
      await app.find(field(`${code} na 7.ª`));
    }
    // Each value is stored with the lessons of 7.ª A following: two lessons without teacher.
    await enter(app, field('MAT na 7.ª'), '45', { expect: '40' });
    await enter(app, field('MAT na 7.ª'), '5', { expect: '5' });
    await enter(app, field('QUI na 7.ª'), '3', { expect: '3' });
    await app.waitFor(async () => (await navCount(app, 'Atribuições')) === 2, 'faltam as duas atribuições sem professor');
    const totals = await app.find(byRole('row', /^Total semanal/));
    await app.waitFor(async () => (await app.describe(totals)).name === 'Total semanal 8', 'o total da 7.ª não é 8');
    await app.screenshot('dados-walk-plano');
  });

  it('apaga uma disciplina com atribuições depois da pergunta e um Ctrl+Z traz tudo de volta', async () => {
    await goTo(app, 'Disciplinas e salas');
    await app.click(button('Apagar a disciplina QUI'));
    // Two lines: the question, then what else goes.
    const question = 'Apagar a disciplina "Química"?\nSerão também apagadas 1 atribuição(ões) desta disciplina.';
    await waitForQuestion(app, question);
    await app.click(button('Sim'));
    await app.waitForGone(byRole('dialog'));
    await app.waitForGone(field('Código de Química'));
    await app.waitFor(async () => (await navCount(app, 'Atribuições')) === 1, 'a atribuição de QUI ficou');

    await control(app, 'z');
    await app.find(field('Código de Química'));
    await app.waitFor(async () => (await navCount(app, 'Atribuições')) === 2, 'a atribuição de QUI não voltou');
    assert.equal(await value(field('Tempos na sala de QUI')), '1');
    await goTo(app, 'Plano de estudos');
    assert.equal(await value(field('QUI na 7.ª')), '3');
  });

  it('grava, fecha, volta a abrir e encontra cada valor', async () => {
    await control(app, 's');
    await answerFileDialog(app, 'Gravar escola', schoolFile, { save: true });
    await app.waitForText(path.basename(schoolFile));
    await app.waitForGone('alterações por gravar');
    await app.click(button('Fechar escola'));
    await app.click(byRole('button', `${path.basename(schoolFile)} ${schoolFile}`));

    await app.find(byRole('heading', 'Escola'));
    assert.equal(await value(field('Nome da escola')), 'Escola Básica Completa de Chiúre');
    assert.equal(await value(field('Ano lectivo')), '2027');
    assert.equal(await value(field('Cor principal')), '#224466');
    assert.equal(await value(field('Assinatura 2')), 'A Directora da Escola');
    await app.find(byRole('img', 'Logótipo da escola'));

    await goTo(app, 'Calendário e turnos');
    assert.equal(await (await app.find(byRole('checkbox', 'Sábado'))).isSelected(), false);
    assert.equal(await value(field('Início do turno Noite')), '18:30');
    assert.equal(await value(field('Duração (min) do turno Noite')), '50');
    assert.equal(await value(field('Semente (para variantes do horário)')), '7');

    await goTo(app, 'Disciplinas e salas');
    assert.equal(await (await app.find(byRole('checkbox', 'Tempos duplos de MAT'))).isSelected(), true);
    assert.equal(await (await pickerInput(app, 'Sala especial de QUI')).getAttribute('value'), 'Laboratório de Química');
    assert.equal(await value(field('Tempos na sala de QUI')), '1');

    await goTo(app, 'Plano de estudos');
    assert.equal(await value(field('MAT na 7.ª')), '5');
    assert.equal(await value(field('QUI na 7.ª')), '3');

    const saved = JSON.parse(fs.readFileSync(schoolFile, 'utf8'));
    assert.match(saved.school.logo, /^data:image\/png;base64,iVBORw0KGgo/);
    assert.equal(saved.lessons.length, 2);
    assert.equal(saved.days[5].active, false);
  });
});
