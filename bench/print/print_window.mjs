// Printing speed in the real window, on schools cut from the generated 120-class school to 100
// and to 80 classes, each with a timetable from a short run of the shipped solver:
//   - the sheet list of 100 class sheets rebuilt after a change of an option (goal < 20 ms),
//     and the sheets themselves handed to the preview;
//   - the first print loading the writers' module (goal < 1 s);
//   - the PDF of 80 class sheets (goal < 5 s) and its preview's first page (goal < 2 s more);
//   - the workbook of 80 class sheets (goal < 3 s);
// with the sizes of the saved files. The page records each step as a performance measure
// ("quorvel.impressao.…", ui/src/reports/timing.ts); this script reads them from the window.
//
//   tests/e2e/run.sh "$PWD/bench/print/print_window.mjs"
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { byRole, byText, env, openApp } from '../../tests/e2e/support/index.mjs';
import { exportThroughDialog, generateSchools, openPrintPage, solveSchool } from '../../tests/e2e/print-school.mjs';

const folder = path.join(env.work, 'bench-impressao');
const out = path.join(folder, 'saidas');
let ui;
const figures = [];

/** The school cut to its first `count` classes (by grade), with their lessons only. */
function cutSchool(source, count, target) {
  const school = JSON.parse(fs.readFileSync(source, 'utf8'));
  const kept = new Set([...school.classes].sort((a, b) => a.grade - b.grade).slice(0, count).map((c) => c.id));
  school.classes = school.classes.filter((c) => kept.has(c.id));
  school.lessons = school.lessons.filter((l) => kept.has(l.classId));
  const lessons = new Set(school.lessons.map((l) => l.id));
  school.fixed = school.fixed.filter((f) => lessons.has(f.lessonId));
  school.timetable = null;
  fs.writeFileSync(target, JSON.stringify(school));
}

async function measures(name) {
  return ui.driver.executeScript(`return performance.getEntriesByName(arguments[0]).map((e) => e.duration);`, `quorvel.impressao.${name}`);
}

async function waitForMeasure(name, count) {
  return ui.waitFor(async () => {
    const list = await measures(name);
    return list.length >= count ? list : false;
  }, `sem a medida ${name}`, { timeout: 120000 });
}

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

describe('impressão: tempos na janela', () => {
  before(async () => {
    fs.mkdirSync(out, { recursive: true });
    const generated = path.join(folder, 'gerado');
    generateSchools(generated);
    for (const count of [100, 80]) {
      const dir = path.join(folder, `escola-${count}`);
      fs.mkdirSync(dir, { recursive: true });
      cutSchool(path.join(generated, 'XL.horario'), count, path.join(dir, 'M.horario'));
      solveSchool(path.join(dir, 'M.horario'));
    }
    ui = await openApp();
  });

  after(async () => {
    await ui?.quit();
    console.log('\n| Passo | Medida |\n|---|---|');
    for (const [what, value] of figures) console.log(`| ${what} | ${value} |`);
  });

  it('reconstrói a lista de 100 folhas de turma depois de uma mudança', async () => {
    await openPrintPage(ui, path.join(folder, 'escola-100', 'M.horario'), out);
    await ui.waitForText('100 folha(s)');
    const before = (await measures('folhas')).length;
    const changes = 12;
    for (let i = 0; i < changes; i++) {
      await ui.click(byText(i % 2 === 0 ? 'Código' : 'Nome'));
      await waitForMeasure('folhas', before + i + 1);
    }
    const list = (await measures('folhas')).slice(before);
    figures.push([`lista de 100 folhas de turma (mediana de ${changes} mudanças)`, `${median(list).toFixed(1)} ms (máx. ${Math.max(...list).toFixed(1)} ms)`]);
  });

  it('carrega o módulo, gera o PDF de 80 folhas, mostra a pré-visualização e o livro Excel', async () => {
    await openPrintPage(ui, path.join(folder, 'escola-80', 'M.horario'), out);
    await ui.waitForText('80 folha(s)');
    await ui.click(byRole('button', 'Pré-visualizar'));
    const [module] = await waitForMeasure('modulo', 1);
    const [pdf] = await waitForMeasure('pdf', 1);
    const [preview] = await waitForMeasure('previsualizacao', 1);
    const [sheets] = await waitForMeasure('conteudo', 1);
    figures.push(['as 80 folhas entregues à pré-visualização', `${sheets.toFixed(1)} ms`]);
    figures.push(['primeira impressão: carregar o módulo dos escritores', `${module.toFixed(0)} ms`]);
    figures.push(['PDF de 80 folhas de turma (pré-visualização)', `${(pdf / 1000).toFixed(2)} s`]);
    figures.push(['pré-visualização: primeira página desenhada após o PDF', `${(preview / 1000).toFixed(2)} s`]);

    const pdfFile = await exportThroughDialog(ui, out, { button: 'Guardar PDF…', dialog: 'Guardar PDF', notice: 'PDF guardado' });
    const pdfTimes = await waitForMeasure('pdf', 2);
    figures.push(['PDF de 80 folhas de turma (Guardar PDF…, módulo já carregado)', `${(pdfTimes[1] / 1000).toFixed(2)} s, ${(fs.statSync(pdfFile).size / 1024).toFixed(0)} KiB`]);

    const xlsxFile = await exportThroughDialog(ui, out, { button: 'Exportar Excel…', dialog: 'Exportar para Excel', notice: 'Excel guardado' });
    const [xlsx] = await waitForMeasure('xlsx', 1);
    figures.push(['livro Excel de 80 folhas de turma', `${(xlsx / 1000).toFixed(2)} s, ${(fs.statSync(xlsxFile).size / 1024).toFixed(0)} KiB`]);
    assert.ok(fs.statSync(xlsxFile).size > 0);
  });
});
