// The spreadsheet export through the real window: every kind saved as a workbook through the
// page and the native dialog, read with openpyxl (worksheet names, merged double lessons) and
// opened by LibreOffice in headless mode, converted to PDF and CSV (titles, signature lines,
// totals). On the distribution sheet a teacher's number is changed with openpyxl and, after
// LibreOffice recalculates, the teacher's subtotal and the school total follow.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { byRole, env, openApp } from './support/index.mjs';
import { SCHOOL, choose, exportThroughDialog, openPrintPage, orders, prepareSchool } from './print-school.mjs';

const folder = path.join(env.work, 'impressao-xlsx');
const out = path.join(folder, 'saidas');
const converted = path.join(folder, 'convertidos');
const profile = path.join(folder, 'perfil-libreoffice');

let ui;
let school;
let order;
const files = {}; // card → workbook path

/** Names, merged ranges and cell values of every worksheet, read by openpyxl. */
function inspect(file) {
  const script = `
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(json.dumps([{"name": ws.title, "merges": [str(r) for r in ws.merged_cells.ranges],
  "rows": [[c.value for c in row] for row in ws.iter_rows()]} for ws in book.worksheets], default=str))`;
  return JSON.parse(execFileSync('/usr/bin/python3', ['-c', script, file], { encoding: 'utf8' }));
}

/** LibreOffice in headless mode, with a private profile that recalculates formulas on load. */
function libreoffice(args) {
  if (!fs.existsSync(profile)) {
    fs.mkdirSync(path.join(profile, 'user'), { recursive: true });
    fs.writeFileSync(
      path.join(profile, 'user', 'registrymodifications.xcu'),
      `<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
`,
    );
  }
  execFileSync('soffice', [`-env:UserInstallation=file://${profile}`, '--headless', '--norestore', ...args], { encoding: 'utf8', timeout: 120000 });
}

const CSV_ALL_SHEETS = 'csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,false,false,false,-1';

function csvRows(file) {
  return fs
    .readFileSync(file, 'utf8')
    .trim()
    .split('\n')
    .map((line) => [...line.matchAll(/("([^"]|"")*"|[^,]*)(,|$)/g)].map((m) => m[1].replace(/^"|"$/g, '').replaceAll('""', '"')).slice(0, -1));
}

describe('a exportação para Excel a partir da página Impressão', () => {
  before(async () => {
    ({ school } = prepareSchool(folder));
    order = orders(school);
    fs.mkdirSync(out, { recursive: true });
    fs.mkdirSync(converted, { recursive: true });
    ui = await openApp();
    await openPrintPage(ui, path.join(folder, 'M.horario'), out);
  });

  after(async () => {
    await ui?.quit();
  });

  const kinds = [
    { card: 'Horários das turmas', names: () => order.classes.map((c) => c.name) },
    { card: 'Horários dos professores' },
    { card: 'Horários das salas', names: () => school.rooms.map((r) => r.name) },
    { card: 'Quadro geral', names: () => ['Quadro geral das turmas'] },
    { card: 'Por disciplina ou área', choose: () => choose(ui, 'Disciplina', `${order.taughtSubject.code} — ${order.taughtSubject.name}`) },
    { card: 'Distribuição de serviço', names: () => ['Distribuição de serviço'] },
    {
      card: 'Folha de substituições',
      choose: async () => {
        await choose(ui, 'Professor(a) que falta', `${order.firstTeacher.code} — ${order.firstTeacher.name}`);
        await choose(ui, 'Dia', order.activeDays[0]);
      },
    },
    { card: 'Salas livres', names: () => order.activeDays.map((d) => `Salas livres ${d}`) },
  ];

  it('exporta os oito tipos pelo diálogo «Exportar para Excel»', async () => {
    for (const kind of kinds) {
      await ui.click(byRole('radio', kind.card));
      if (kind.choose) await kind.choose();
      const file = await exportThroughDialog(ui, out, { button: 'Exportar Excel…', dialog: 'Exportar para Excel', notice: 'Excel guardado' });
      assert.ok(file.endsWith(` - ${SCHOOL} 2026.xlsx`), file);
      files[kind.card] = file;
    }
  });

  it('tem os nomes das folhas, a escola no cabeçalho e os tempos duplos unidos', () => {
    for (const kind of kinds) {
      const sheets = inspect(files[kind.card]);
      if (kind.names) assert.deepEqual(sheets.map((s) => s.name), kind.names(), kind.card);
      for (const sheet of sheets) assert.equal(sheet.rows[0][0], SCHOOL.toUpperCase(), `${kind.card}: ${sheet.name}`);
    }
    // Class sheets: a double lesson is one cell over two period rows (never over the break).
    const classSheets = inspect(files['Horários das turmas']);
    const vertical = classSheets.flatMap((s) => s.merges).filter((m) => /^([A-Z]+)(\d+):\1(\d+)$/.test(m) && Number(m.match(/^[A-Z]+(\d+)/)[1]) >= 6);
    assert.ok(vertical.length > 0, 'nenhuma aula dupla unida nas folhas das turmas');
    // The board: doubles merge to the right.
    const boardMerges = inspect(files['Quadro geral'])[0].merges.filter((m) => /^[A-Z]+(\d+):[A-Z]+\1$/.test(m) && Number(m.match(/\d+/)[0]) >= 8);
    assert.ok(boardMerges.length > 0, 'nenhuma aula dupla unida no quadro geral');
  });

  it('abre no LibreOffice, converte para PDF e CSV com títulos, assinaturas e totais', () => {
    const all = Object.values(files);
    libreoffice(['--convert-to', 'pdf', '--outdir', converted, ...all]);
    for (const file of all) {
      const pdf = path.join(converted, path.basename(file).replace(/\.xlsx$/, '.pdf'));
      assert.ok(fs.existsSync(pdf), `sem PDF de ${path.basename(file)}`);
      const text = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' }).replace(/\s+/g, ' ');
      assert.ok(text.includes(SCHOOL.toUpperCase()), `${path.basename(pdf)} sem o nome da escola`);
      for (const signature of school.school.signatures) assert.ok(text.includes(signature), `${path.basename(pdf)} sem «${signature}»`);
    }
    execFileSync('pdftoppm', ['-png', '-r', '50', '-f', '1', '-l', '1', path.join(converted, path.basename(files['Horários das turmas']).replace(/\.xlsx$/, '.pdf')), path.join(env.shots, 'excel-turmas')]);
    execFileSync('pdftoppm', ['-png', '-r', '50', '-f', '1', '-l', '1', path.join(converted, path.basename(files['Distribuição de serviço']).replace(/\.xlsx$/, '.pdf')), path.join(env.shots, 'excel-distribuicao')]);

    libreoffice(['--convert-to', CSV_ALL_SHEETS, '--outdir', converted, files['Distribuição de serviço']]);
    const csv = fs.readdirSync(converted).find((n) => n.endsWith('.csv') && n.includes('Distribuição'));
    assert.ok(csv, 'sem CSV da distribuição');
    const rows = csvRows(path.join(converted, csv));
    const total = rows.find((r) => r[3] === 'Total da escola');
    assert.ok(total && Number(total[4]) > 0, `sem o total da escola: ${JSON.stringify(total)}`);
    const subtotals = rows.filter((r) => r[3]?.startsWith('Total ') && r[3] !== 'Total da escola');
    assert.equal(subtotals.length, new Set(school.lessons.map((l) => l.teacherId)).size);
    assert.equal(Number(total[4]), subtotals.reduce((sum, r) => sum + Number(r[4]), 0));
  });

  it('recalcula o subtotal do professor e o total da escola depois de mudar um número', () => {
    const source = files['Distribuição de serviço'];
    const edited = path.join(folder, 'distribuicao-alterada.xlsx');
    // The first teacher's first row gets 5 more periods.
    const script = `
import sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
ws = book.worksheets[0]
ws["E6"] = int(ws["E6"].value) + 5
book.save(sys.argv[2])`;
    execFileSync('/usr/bin/python3', ['-c', script, source, edited]);
    const before = inspect(source)[0].rows;
    const subtotalRow = before.findIndex((r, i) => i >= 5 && typeof r[3] === 'string' && r[3].startsWith('Total ') && r[3] !== 'Total da escola');
    assert.ok(subtotalRow > 5, 'sem subtotal do primeiro professor');
    assert.match(String(before[subtotalRow][4]), /^=SUM\(E6(,E\d+)*\)$/, 'o subtotal não é uma fórmula viva');

    const recalculated = path.join(folder, 'recalculado');
    fs.mkdirSync(recalculated, { recursive: true });
    libreoffice(['--convert-to', CSV_ALL_SHEETS, '--outdir', recalculated, edited]);
    const original = path.join(folder, 'original');
    fs.mkdirSync(original, { recursive: true });
    libreoffice(['--convert-to', CSV_ALL_SHEETS, '--outdir', original, source]);
    const read = (dir) => csvRows(path.join(dir, fs.readdirSync(dir).find((n) => n.endsWith('.csv'))));
    const [was, now] = [read(original), read(recalculated)];
    const value = (rows, label) => Number(rows.find((r) => r[3] === label)[4]);
    const teacherTotal = before[subtotalRow][3];
    assert.equal(value(now, teacherTotal), value(was, teacherTotal) + 5, `${teacherTotal} não acompanhou`);
    assert.equal(value(now, 'Total da escola'), value(was, 'Total da escola') + 5, 'o total da escola não acompanhou');
  });
});
