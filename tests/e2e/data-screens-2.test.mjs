// The classes, teachers and assignments screens in the real window, on a national-template
// school without classes: classes single and in pairs, a section change that the lessons
// follow, teachers with limits and unavailable periods, the teaching load given with the
// pickers and with "Monodocência", an extra subject worth nothing, a teacher's deletion undone;
// until the verification page says all is right. The saved file then passes quorvel-cli.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { button, control, enter, field, goTo, navCount, openFixture, pick, waitForQuestion } from './data-screens-helpers.mjs';
import { byRole, env, Key, openApp } from './support/index.mjs';

let app;
let schoolFile;


/** The one table row whose shown text matches (the fields' values are not part of it). */
async function rowWith(pattern) {
  return app.find(byRole('row', pattern));
}

async function createClass({ grade, letter, gender }) {
  await app.click(button('Nova turma'));
  const dialog = await app.find(byRole('dialog', 'Nova turma'));
  await app.type(field('Classe', { within: dialog }), String(grade));
  // The letter turns to upper case as it is typed.
  if (letter) {
    await app.type(field(grade >= 10 ? 'Identificação (ex.: B, B1)' : 'Turma (letra)', { within: dialog }), letter, {
      expect: letter.toUpperCase(),
    });
  }
  if (gender) await pick(app, 'Género', gender, { within: dialog });
  await app.click(button('Criar', { within: dialog }));
  await app.waitForGone(byRole('dialog'));
}

async function addTeacher(code, name) {
  await app.click(button('Novo professor'));
  await enter(app, field('Código de Novo professor'), code.toLowerCase(), { expect: code });
  await enter(app, field(`Nome de ${code}`), name, { expect: name });
  await enter(app, field(`Máx./semana de ${code}`), '40', { expect: '40' });
}

async function monodocency(className, teacherCode) {
  await pick(app, 'Filtrar por turma', className);
  await pick(app, 'Professor da turma', new RegExp(`^${teacherCode} — `));
  await app.click(button('Atribuir'));
  await app.waitFor(async () => !(await app.text()).includes('— escolher —'), `${className} ficou com disciplinas sem professor`);
}

describe('os ecrãs Turmas, Professores e Atribuições até «Tudo certo»', () => {
  before(async () => {
    app = await openApp();
    schoolFile = await openFixture(app, 'escola-nacional-sem-turmas.horario', 'mocuba.horario');
  });

  after(async () => {
    if (app) await app.quit();
  });

  it('cria uma turma da 7.ª classe, um par M + F e uma turma da 10.ª que muda de secção', async () => {
    await goTo(app, 'Turmas');
    await app.waitForText('Ainda não há turmas. Clique em "Nova turma".');
    await createClass({ grade: 7, letter: 'a' });
    await app.find(field('Nome da turma 7.ª A'));
    await rowWith(/32 \/ 35 Apagar a turma 7\.ª A$/);

    // With the gender rule from grade 7, the automatic entry makes a pair.
    await goTo(app, 'Escola');
    await app.click(byRole('checkbox', 'Separar as turmas em Masculino e Feminino'));
    await goTo(app, 'Turmas');
    await app.waitForText('e tem o seu género (Masculino, Feminino ou Misto).');
    await createClass({ grade: 8, letter: 'A' });
    await app.find(field('Nome da turma 8.ª A — Masculino'));
    await app.find(field('Nome da turma 8.ª A — Feminino'));
    // A mixed grade-10 class in section A (its preset), then moved to section B.
    await createClass({ grade: 10, gender: 'Misto' });
    await app.find(field('Nome da turma 10.ª A'));
    await rowWith(/33 \/ 35 Apagar a turma 10\.ª A$/);
    await pick(app, 'Secção de 10.ª A', 'B');
    await rowWith(/32 \/ 35 Apagar a turma 10\.ª A$/);
    await app.screenshot('dados-walk-turmas');
  });

  it('acrescenta professores e marca a segunda-feira e dois tempos de uma professora', async () => {
    await goTo(app, 'Professores');
    await app.waitForText('Ainda não há professores.');
    await addTeacher('AN', 'Ana Macuácua');
    await addTeacher('BS', 'Bento Sitoe');
    await addTeacher('CN', 'Carlos Nhantumbo');
    await addTeacher('DM', 'Dulce Mondlane');
    await addTeacher('EC', 'Ernesto Cossa');

    await app.click(button('Indisponibilidade de AN: Definir'));
    const dialog = await app.find(byRole('dialog', 'Indisponibilidade — Ana Macuácua'));
    await app.click(button('Segunda-feira, turno Manhã', { within: dialog }));
    const morning = await app.find(byRole('table', 'Indisponibilidade no turno Manhã'));
    await app.waitFor(
      async () => (await (await app.find(button('Segunda-feira 7.º tempo', { within: morning }))).getAttribute('aria-pressed')) === 'true',
      'a segunda-feira não ficou marcada',
    );
    await app.click(button('Terça-feira 1.º tempo', { within: morning }));
    await app.click(button('Quinta-feira 3.º tempo', { within: morning }));
    await app.find(button('Indisponibilidade de AN: 9 tempos'));
    await app.screenshot('dados-walk-indisponibilidade');
    await app.press('\uE00C');
    await app.waitForGone(byRole('dialog'));
  });

  it('distribui o serviço com as listas e com «Monodocência» e ajusta uma disciplina extra a 0', async () => {
    await goTo(app, 'Atribuições');
    const missing = await navCount(app, 'Atribuições');
    assert.ok(missing > 40, `só ${missing} atribuições sem professor`);
    await app.find(button(`Sem professor: ${missing}`));

    await pick(app, 'Filtrar por turma', '10.ª A');
    await pick(app, 'Professor de MAT na turma 10.ª A', /^DM — Dulce Mondlane \(0 t\)$/);
    // The label follows the load at once.
    await app.find(button(`Sem professor: ${missing - 1}`));
    await monodocency('10.ª A', 'EC');
    await monodocency('7.ª A', 'AN');
    await monodocency('8.ª A — Masculino', 'BS');
    await monodocency('8.ª A — Feminino', 'CN');
    await app.find(button('Sem professor: 0'));

    await pick(app, 'Filtrar por turma', '7.ª A');
    await pick(app, 'Disciplina extra para esta turma', /^FIL — /);
    await app.click(button('Acrescentar'));
    // Worth one period and without teacher, the extra subject is a missing assignment...
    await app.find(button('Sem professor: 1'));
    await enter(app, field('Ajuste de FIL na turma 7.ª A'), '0', { expect: '0' });
    // ...until its "Ajuste" makes it worth nothing.
    await app.find(button('Sem professor: 0'));

    // The row's fields are plain boxes until reached: Tab goes on from the override to the
    // teacher's list, and Shift+Tab comes back to the override's field with its text selected.
    const override = 'Ajuste de FIL na turma 7.ª A';
    const teacher = 'Professor de FIL na turma 7.ª A';
    await app.click(field(override));
    await app.waitFor(async () => (await app.focused())?.tag === 'input', `«${override}» não ficou um campo com o foco`);
    await app.press(Key.TAB);
    await app.waitFor(async () => (await app.focused())?.name === teacher, `o Tab não chegou a «${teacher}»`);
    await app.driver.actions().keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();
    await app.waitFor(async () => {
      const now = await app.focused();
      return now?.name === override && now.tag === 'input';
    }, `o Shift+Tab não voltou a «${override}»`);
    assert.deepEqual(
      await app.driver.executeScript('const f = document.activeElement; return [f.value, f.selectionStart, f.selectionEnd];'),
      ['0', 0, 1],
    );
    await app.press(Key.ESCAPE);
    await app.waitFor(async () => (await app.shownValue(field(override))) === '0', `«${override}» não mostra 0`);
    await app.screenshot('dados-walk-atribuicoes');
  });

  it('apaga a directora de turma depois da pergunta e um Ctrl+Z repõe tudo', async () => {
    await goTo(app, 'Turmas');
    await pick(app, 'Director de turma de 7.ª A', 'AN — Ana Macuácua');
    await goTo(app, 'Professores');
    await app.click(button('Apagar o professor AN'));
    const question = 'Apagar o professor Ana Macuácua?\nAs suas 13 atribuições ficam sem professor.';
    await waitForQuestion(app, question);
    await app.click(button('Sim'));
    await app.waitForGone(field('Nome de AN'));
    await app.waitFor(async () => (await navCount(app, 'Atribuições')) === 13, 'as 13 atribuições não ficaram sem professor');

    await control(app, 'z');
    await app.find(field('Nome de AN'));
    await app.waitFor(async () => (await navCount(app, 'Atribuições')) === 0, 'as atribuições não voltaram');
    await goTo(app, 'Turmas');
    // The director's cell is a plain box until entered and the real list once focused.
    const name = 'Director de turma de 7.ª A';
    const input = await app.waitFor(async () => {
      for (const role of ['textbox', 'combobox']) {
        const found = await app.findAll(byRole(role, name));
        if (found.length === 1) return found[0];
      }
      return null;
    }, `«${name}» não apareceu`);
    assert.equal(await app.shownValue(input), 'AN — Ana Macuácua');
  });

  it('mostra «Tudo certo», grava, e o quorvel-cli aceita o ficheiro', async () => {
    await goTo(app, 'Verificação');
    await app.waitForText('Tudo certo');
    await app.waitForText('Os dados estão completos e coerentes. Pode avançar para a geração do horário.');
    await app.screenshot('dados-walk-tudo-certo');
    await control(app, 's');
    await app.waitForGone('alterações por gravar');

    const cli = path.join(path.dirname(env.app), 'quorvel-cli');
    const validate = spawnSync(cli, ['validate', schoolFile], { encoding: 'utf8' });
    assert.equal(validate.status, 0, validate.stdout + validate.stderr);
    assert.doesNotMatch(validate.stdout, /^error/m);
    const problem = spawnSync(cli, ['problem', schoolFile], { encoding: 'utf8', maxBuffer: 64 * 1024 * 1024 });
    assert.equal(problem.status, 0, problem.stderr);
    const parsed = JSON.parse(problem.stdout);
    assert.equal(parsed.classes.length, 4);
    assert.equal(parsed.teachers.length, 5);
  });
});
