// The nine tabs of the timetable page on a generated school whose timetable the real solver
// made (through quorvel-cli generate), with one conflict put in by hand: each tab shows what
// the school's data say it must, and the chosen class and teacher survive switching tabs.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { openOnTimetablePage } from './horario-school.mjs';
import { byRole, env, openApp } from './support/index.mjs';

const bin = path.dirname(env.app);
const cli = path.join(bin, 'quorvel-cli');
const generator = path.join(bin, 'quorvel-bench-generate');
const folder = path.join(env.work, 'vistas');
const file = path.join(folder, 'M.horario');

let app;
let school;
let clash; // the class and cell of the hand-made conflict

const tab = (label) => byRole('tab', label);

async function pick(label, option) {
  await app.click(byRole('combobox', label));
  await app.click(byRole('option', option));
  await app.waitFor(async () => (await (await app.find(byRole('combobox', label))).getAttribute('value')) === option, `«${label}» não ficou em «${option}»`);
}

describe('as vistas do horário', () => {
  before(async () => {
    fs.mkdirSync(folder, { recursive: true });
    execFileSync(generator, [folder], { encoding: 'utf8' });
    const fresh = JSON.parse(fs.readFileSync(file, 'utf8'));
    fresh.rules.timeLimit = 10;
    fs.writeFileSync(file, JSON.stringify(fresh, null, 2));
    const generated = spawnSync(cli, ['generate', file], { encoding: 'utf8' });
    assert.equal(generated.status, 0, generated.stdout + generated.stderr);

    // Two blocks of one class at the same time: the later one shows, marked, on the board.
    school = JSON.parse(fs.readFileSync(file, 'utf8'));
    const lessons = new Map(school.lessons.map((l) => [l.id, l]));
    const placements = school.timetable.placements;
    const first = placements.find((p) => p.length === 1);
    const other = placements.find(
      (p) => p !== first && p.length === 1 && lessons.get(p.lessonId).classId === lessons.get(first.lessonId).classId && !p.locked,
    );
    other.day = first.day;
    other.period = first.period;
    fs.writeFileSync(file, JSON.stringify(school, null, 2));
    clash = { classId: lessons.get(first.lessonId).classId };
    assert.notEqual(spawnSync(cli, ['verify', file], { encoding: 'utf8' }).status, 0, 'o conflito feito à mão não conta');

    app = await openApp();
    await openOnTimetablePage(app, file);
  });

  after(async () => {
    if (app) await app.quit();
  });

  it('percorre os nove separadores e mostra em cada um o que os dados dizem', async () => {
    const lessons = new Map(school.lessons.map((l) => [l.id, l]));
    const placements = school.timetable.placements;
    const periodsOf = (filter) => placements.filter(filter).reduce((sum, p) => sum + p.length, 0);
    const sortedClasses = [...school.classes].sort((a, b) => a.grade - b.grade || a.name.localeCompare(b.name, 'pt'));

    // Editar turma: the first class, then another one that must stay chosen.
    await app.find(byRole('grid', 'Grelha da turma'));
    const secondClass = sortedClasses[1];
    await pick('Turma', secondClass.name);
    await app.screenshot('vistas-1-editar-turma');

    await app.click(tab('Grupos de turmas'));
    await app.waitForText(`Todas as turmas — ${school.classes.length} turma(s)`);
    await app.screenshot('vistas-2-grupos');

    await app.click(tab('Professor'));
    const teacher = school.teachers[1];
    await pick('Professor', `${teacher.code} — ${teacher.name}`);
    const weekly = periodsOf((p) => lessons.get(p.lessonId)?.teacherId === teacher.id);
    await app.waitForText(`${weekly} tempos por semana no horário.`);
    await app.screenshot('vistas-3-professor');

    await app.click(tab('Sala'));
    const room = school.rooms[0];
    await app.waitForText(`Lotação: ${room.capacity} ${room.capacity > 1 ? 'turmas' : 'turma'} em simultâneo`);
    if (room.capacity > 1) await app.waitFor(async () => /\+\d+ lugar\(es\)/.test(await app.text()), 'nenhum «+{f} lugar(es)»');
    await app.screenshot('vistas-4-sala');

    await app.click(tab('Salas livres'));
    await app.find(byRole('region', 'Salas livres'));
    await app.waitFor(async () => /Livre( \(\d+\))?/.test(await app.text()), 'nenhuma sala livre');
    await app.screenshot('vistas-5-salas-livres');

    await app.click(tab('Substituições'));
    // The first teacher of the list, on the first day: either blocks or the sentence for none.
    const blockHeading = /^.+, \d+\.º tempo \(\d\d:\d\d–\d\d:\d\d\) — .+, .+$/;
    const heading = await app.waitFor(async () => {
      const blocks = await app.findAll(byRole('group', blockHeading));
      if (blocks.length > 0) return blocks[0];
      return (await app.text()).includes('Este professor não tem aulas neste dia.') ? 'none' : null;
    }, 'nem blocos de substituição nem a frase de dia sem aulas');
    if (heading !== 'none') {
      const badges = await heading.findElements({ css: '[title]' });
      assert.ok(badges.length > 0, 'um bloco sem candidatos nem aviso');
      const hover = await badges[0].getAttribute('title');
      assert.ok(
        ['Já atingiu o máximo diário', 'Tem aula no tempo ao lado', 'Já está na escola neste turno', 'Teria de vir à escola'].includes(hover),
        hover,
      );
      assert.match(await app.driver.executeScript('return arguments[0].textContent;', badges[0]), /^.+ · \d+ t( \(no limite\))?$/);
    }
    await app.screenshot('vistas-6-substituicoes');

    await app.click(tab('Disciplina / área'));
    const usedSubjects = new Set(school.lessons.map((l) => l.subjectId));
    const subject = school.subjects.find((s) => usedSubjects.has(s.id));
    const subjectWeekly = periodsOf((p) => lessons.get(p.lessonId)?.subjectId === subject.id);
    await app.waitForText(`${subjectWeekly} tempos por semana na escola`);
    await app.screenshot('vistas-7-disciplina');

    await app.click(tab('Salas especiais'));
    await app.waitForText(`${room.name} (lotação ${room.capacity} turma${room.capacity > 1 ? 's' : ''})`);
    await app.screenshot('vistas-8-salas-especiais');

    await app.click(tab('Vista geral'));
    const board = await app.find(byRole('region', 'Quadro geral'));
    const marked = await board.findElements({ css: `td[data-class="${clash.classId}"]` });
    const texts = await Promise.all(marked.map((cell) => app.driver.executeScript('return arguments[0].textContent;', cell)));
    assert.ok(texts.some((t) => t.startsWith('⚠ ')), `nenhuma célula marcada na turma do conflito: ${texts.join(' | ')}`);
    await app.screenshot('vistas-9-vista-geral');

    // The chosen class and teacher are still chosen.
    await app.click(tab('Editar turma'));
    assert.equal(await (await app.find(byRole('combobox', 'Turma'))).getAttribute('value'), secondClass.name);
    await app.click(tab('Professor'));
    assert.equal(await (await app.find(byRole('combobox', 'Professor'))).getAttribute('value'), `${teacher.code} — ${teacher.name}`);
  });

  it('uma célula do quadro geral leva à turma em «Editar turma»', async () => {
    await app.click(tab('Vista geral'));
    const board = await app.find(byRole('region', 'Quadro geral'));
    const clashClass = school.classes.find((c) => c.id === clash.classId);
    const cell = (await board.findElements({ css: `td[data-class="${clash.classId}"]` }))[0];
    await app.driver.executeScript('arguments[0].scrollIntoView({ block: "center", inline: "center" });', cell);
    await cell.click();
    await app.find(byRole('grid', 'Grelha da turma'));
    assert.equal(await (await app.find(byRole('combobox', 'Turma'))).getAttribute('value'), clashClass.name);
  });

  it('o quadro geral numa janela pequena mantém a coluna das turmas ao deslocar', async () => {
    await app.driver.manage().window().setRect({ width: 1024, height: 700 });
    await app.click(tab('Vista geral'));
    const board = await app.find(byRole('region', 'Quadro geral'));
    await app.driver.executeScript('arguments[0].scrollLeft = 600;', board);
    const stays = await app.driver.executeScript(
      `const frame = arguments[0]; const th = frame.querySelector('tbody th');
       return Math.abs(th.getBoundingClientRect().left - frame.getBoundingClientRect().left) < 2 && frame.scrollLeft > 0;`,
      board,
    );
    assert.equal(stays, true, 'a coluna das turmas não ficou à vista');
    await app.screenshot('vistas-10-vista-geral-1024');
    await app.driver.manage().window().setRect({ width: 1280, height: 800 });
  });
});
