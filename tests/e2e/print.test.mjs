// Printing through the real window: every kind of sheet saved as PDF through the page and the
// native save dialog, then read back with poppler: only the standard Helvetica fonts, none
// embedded, and the titles, names, page numbers and signature lines a school expects. Also the
// preview, its stale note and the extension rule.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { byRole, byText, env, openApp } from './support/index.mjs';
import { SCHOOL, choose, exportThroughDialog, openPrintPage, orders, prepareSchool } from './print-school.mjs';

const folder = path.join(env.work, 'impressao-pdf');
const out = path.join(folder, 'saidas');

let ui;
let school;
let order;

const savePdf = (keys) => exportThroughDialog(ui, out, { button: 'Guardar PDF…', dialog: 'Guardar PDF', notice: 'PDF guardado', keys });

function pdfPages(file) {
  const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
  const pages = Number(/Pages:\s+(\d+)/.exec(info)[1]);
  const size = /Page size:\s+([\d.]+) x ([\d.]+)/.exec(info).slice(1).map(Number);
  const text = [];
  for (let p = 1; p <= pages; p++) {
    text.push(execFileSync('pdftotext', ['-f', String(p), '-l', String(p), file, '-'], { encoding: 'utf8' }).replace(/\s+/g, ' '));
  }
  return { pages, size, text };
}

function assertStandardFonts(file) {
  const rows = execFileSync('pdffonts', [file], { encoding: 'utf8' }).trim().split('\n').slice(2);
  assert.ok(rows.length > 0, 'o PDF não tem tipos de letra');
  for (const row of rows) {
    const [name] = row.split(/\s+/);
    assert.match(name, /^Helvetica(-Bold|-Oblique|-BoldOblique)?$/, `tipo de letra inesperado: ${row}`);
    // Columns: name type encoding emb sub uni object ID
    assert.match(row, /\s+no\s+no\s+no\s+/, `tipo de letra embutido: ${row}`);
  }
}

describe('a impressão em PDF a partir da página Impressão', () => {
  before(async () => {
    ({ school } = prepareSchool(folder));
    order = orders(school);
    fs.mkdirSync(out, { recursive: true });
    ui = await openApp();
    await openPrintPage(ui, path.join(folder, 'M.horario'), out);
  });

  after(async () => {
    await ui?.quit();
  });

  // Each kind: how to choose it, and what its PDF must show.
  const kinds = [
    {
      card: 'Horários das turmas',
      expect: () => ({ sheets: school.classes.length, first: [`Horário da turma ${order.classes[0].name}`], last: [`Horário da turma ${order.classes.at(-1).name}`] }),
    },
    { card: 'Horários dos professores', expect: () => ({ first: [`Horário do(a) professor(a) ${order.firstTeacher.name}`, 'tempos por semana'] }) },
    { card: 'Horários das salas', expect: () => ({ first: [`Horário da sala: ${school.rooms[0].name}`, 'Lotação:'] }) },
    { card: 'Quadro geral', expect: () => ({ sheets: 1, a3: true, first: ['Quadro geral das turmas', 'Turma', order.classes[0].name, 'Legenda:'] }) },
    {
      card: 'Por disciplina ou área',
      choose: () => choose(ui, 'Disciplina', `${order.taughtSubject.code} — ${order.taughtSubject.name}`),
      expect: () => ({ sheets: 1, first: [`Horário da disciplina: ${order.taughtSubject.name}`, 'tempos por semana na escola'] }),
    },
    { card: 'Distribuição de serviço', expect: () => ({ portrait: true, first: ['Distribuição de serviço docente', 'Professor(a)', 'Tempos/'], last: ['Total da escola'] }) },
    {
      card: 'Folha de substituições',
      choose: async () => {
        await choose(ui, 'Professor(a) que falta', `${order.firstTeacher.code} — ${order.firstTeacher.name}`);
        await choose(ui, 'Dia', order.activeDays[0]);
      },
      expect: () => ({ sheets: 1, first: ['Folha de substituições', `Professor(a) ausente: ${order.firstTeacher.name}`, 'Professores livres (sugestão)', 'Rubrica'] }),
    },
    { card: 'Salas livres', expect: () => ({ sheets: order.activeDays.length, first: [`Salas livres — ${order.activeDays[0]}`, 'Livre'] }) },
  ];

  for (const kind of kinds) {
    it(`guarda «${kind.card}» em PDF com Helvetica, títulos, páginas e assinaturas`, async () => {
      await ui.click(byRole('radio', kind.card));
      if (kind.choose) await kind.choose();
      const want = kind.expect();
      if (want.sheets) await ui.waitForText(`${want.sheets} folha(s)`);
      const file = await savePdf();
      assertStandardFonts(file);
      const pdf = pdfPages(file);
      const slug = kind.card.normalize('NFD').replace(/[^\w]+/g, '-').toLowerCase();
      execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', file, path.join(env.shots, `impressao-${slug}`)]);
      if (want.sheets) assert.ok(pdf.pages >= want.sheets, `${pdf.pages} páginas para ${want.sheets} folhas`);
      const [w, h] = pdf.size.map(Math.round);
      assert.deepEqual([w, h], want.a3 ? [1191, 842] : want.portrait ? [595, 842] : [842, 595]);
      for (const text of want.first) assert.ok(pdf.text[0].includes(text), `falta «${text}» na 1.ª página de ${path.basename(file)}`);
      for (const text of want.last ?? []) assert.ok(pdf.text.at(-1).includes(text), `falta «${text}» na última página`);
      assert.ok(pdf.text[0].includes(SCHOOL.toUpperCase()), 'sem o nome da escola no cabeçalho');
      pdf.text.forEach((page, i) => assert.ok(page.includes(`Página ${i + 1} de ${pdf.pages}`), `página ${i + 1} sem o número`));
      const all = pdf.text.join(' ');
      for (const signature of school.school.signatures) assert.ok(all.includes(signature), `sem a assinatura «${signature}»`);
      assert.ok(path.basename(file).startsWith('Horário - '), path.basename(file));
      assert.ok(path.basename(file).endsWith(` - ${SCHOOL} 2026.pdf`), path.basename(file));
    });
  }

  it('mostra a pré-visualização, avisa quando ficou para trás e acrescenta .pdf a um nome sem extensão', async () => {
    await ui.click(byRole('radio', 'Quadro geral'));
    await ui.click(byRole('button', 'Pré-visualizar'));
    const region = await ui.find(byRole('region', 'Pré-visualização'));
    await ui.waitFor(
      async () => Number(await (await region.findElement({ css: '[data-pages-drawn]' })).getAttribute('data-pages-drawn')) >= 1,
      'a primeira página não foi desenhada',
    );
    await ui.find(byRole('img', /^Página 1 de \d+$/, { within: region }));
    await ui.driver.executeScript('arguments[0].scrollIntoView()', region);
    await ui.screenshot('impressao-previsualizacao');

    await ui.click(byText('Preto e branco'));
    const stale = 'A pré-visualização não corresponde às últimas escolhas: carregue de novo em Pré-visualizar.';
    await ui.waitForText(stale);
    await ui.click(byRole('button', 'Pré-visualizar'));
    await ui.waitForGone(byText(stale));
    const stored = await ui.driver.executeScript('return JSON.parse(localStorage.getItem("quorvel.opcoesImpressao"));');
    assert.deepEqual(stored, { color: false, teacherLabel: 'name', signatures: true, paper: null });

    const typed = path.join(out, 'quadro-sem-extensao');
    const file = await savePdf(['ctrl+a', { type: typed }, 'Return']);
    assert.equal(file, `${typed}.pdf`);
    assertStandardFonts(file);
  });
});
