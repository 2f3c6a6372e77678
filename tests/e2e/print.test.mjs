// Printing through the real window: a generated school of 24 classes with a timetable from the
// shipped solver, every kind of sheet saved as PDF through the page and the native save dialog
// (answered with xdotool, as WebDriver cannot reach it), then read back with poppler: only the
// standard Helvetica fonts, none embedded, and the titles, names, page numbers and signature
// lines a school expects. Also the preview, its stale note and the extension rule.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { byRole, byText, env, openApp } from './support/index.mjs';

const bin = path.dirname(env.app);
const folder = path.join(env.work, 'impressao');
const out = path.join(folder, 'saidas');
const schoolPath = path.join(folder, 'M.horario');
const SCHOOL = 'Escola Secundária de Malhangalene';

let ui;
let driver;
let school;

function run(program, args) {
  const done = spawnSync(path.join(bin, program), args, { encoding: 'utf8' });
  if (done.error) throw done.error;
  assert.equal(done.status, 0, `${program} ${args.join(' ')}:\n${done.stdout}${done.stderr}`);
  return done.stdout;
}

/** Presses keys in the native dialog with this title once it shows. */
async function answerDialog(title, keys) {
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

function exportsNow() {
  return new Set(fs.readdirSync(out).filter((n) => /\.(pdf|xlsx)$/i.test(n)));
}

/** Waits for a file the export wrote since `before`; returns its path. */
async function newExport(before) {
  const name = await ui.waitFor(() => [...exportsNow()].find((n) => !before.has(n)) ?? false, 'nenhum ficheiro novo na pasta');
  return path.join(out, name);
}

async function savePdf() {
  const before = exportsNow();
  await ui.click(byRole('button', 'Guardar PDF…'));
  await answerDialog('Guardar PDF', ['Return']);
  const file = await newExport(before);
  await ui.waitFor(async () => (await ui.text()).includes(`PDF guardado ${file}`), 'sem o aviso «PDF guardado» com o caminho');
  // The busy state ends with the export.
  await ui.waitFor(async () => (await (await ui.find(byRole('button', 'Guardar PDF…'))).isEnabled()), 'o botão ficou ocupado');
  return file;
}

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

async function choose(label, option) {
  await ui.click(byRole('combobox', label));
  await ui.click(byRole('option', option));
  await ui.waitForGone(byRole('option', option));
}

describe('a impressão em PDF a partir da página Impressão', () => {
  before(async () => {
    fs.mkdirSync(out, { recursive: true });
    fs.mkdirSync(env.shots, { recursive: true });
    run('quorvel-bench-generate', [folder]);
    const data = JSON.parse(fs.readFileSync(schoolPath, 'utf8'));
    data.rules.timeLimit = 4; // a short search is enough for sheets
    fs.writeFileSync(schoolPath, JSON.stringify(data));
    const problem = path.join(folder, 'problema.json');
    const result = path.join(folder, 'resultado.json');
    fs.writeFileSync(problem, run('quorvel-cli', ['problem', schoolPath]));
    spawnSync(path.join(bin, 'quorvel-solver'), ['--input', problem, '--output', result, '--stop-file', path.join(folder, 'parar')]);
    run('quorvel-cli', ['import', schoolPath, result]);
    school = JSON.parse(fs.readFileSync(schoolPath, 'utf8'));
    assert.ok(school.timetable.placements.length > 0);

    ui = await openApp();
    driver = ui.driver;
    await driver.executeScript(
      'localStorage.setItem("quorvel.recentes", JSON.stringify([arguments[0]])); localStorage.setItem("quorvel.pastaExportacao", arguments[1]); localStorage.removeItem("quorvel.opcoesImpressao");',
      schoolPath,
      out,
    );
    await driver.navigate().refresh();
    await ui.click(byRole('button', `${path.basename(schoolPath)} ${schoolPath}`));
    await ui.waitForText(`— ${SCHOOL} (2026)`);
    await ui.click(byRole('button', 'Impressão', { within: await ui.find(byRole('navigation', 'Navegação')) }));
    await ui.find(byRole('heading', 'Impressão'));
  });

  after(async () => {
    await ui?.quit();
  });

  const byGrade = () => [...school.classes].sort((a, b) => a.grade - b.grade || a.name.localeCompare(b.name, 'pt'));
  const teacher = () => [...school.teachers].sort((a, b) => a.name.localeCompare(b.name, 'pt'))[0];
  const activeDay = () => school.days.find((d) => d.active).name;
  const taught = () => school.subjects.find((s) => school.lessons.some((l) => l.subjectId === s.id));

  // Each kind: how to choose it, and what its PDF must show.
  const kinds = [
    {
      card: 'Horários das turmas',
      expect: () => ({ sheets: school.classes.length, first: [`Horário da turma ${byGrade()[0].name}`], last: [`Horário da turma ${byGrade().at(-1).name}`] }),
    },
    {
      card: 'Horários dos professores',
      expect: () => ({ first: [`Horário do(a) professor(a) ${teacher().name}`, 'tempos por semana'] }),
    },
    { card: 'Horários das salas', expect: () => ({ first: [`Horário da sala: ${school.rooms[0].name}`, 'Lotação:'] }) },
    {
      card: 'Quadro geral',
      expect: () => ({ sheets: 1, a3: true, first: ['Quadro geral das turmas', 'Turma', byGrade()[0].name, 'Legenda:'] }),
    },
    {
      card: 'Por disciplina ou área',
      choose: async () => choose('Disciplina', `${taught().code} — ${taught().name}`),
      expect: () => ({ sheets: 1, first: [`Horário da disciplina: ${taught().name}`, 'tempos por semana na escola'] }),
    },
    {
      card: 'Distribuição de serviço',
      expect: () => ({ portrait: true, first: ['Distribuição de serviço docente', 'Professor(a)', 'Tempos/'], last: ['Total da escola'] }),
    },
    {
      card: 'Folha de substituições',
      choose: async () => {
        await choose('Professor(a) que falta', `${teacher().code} — ${teacher().name}`);
        await choose('Dia', activeDay());
      },
      expect: () => ({ sheets: 1, first: ['Folha de substituições', `Professor(a) ausente: ${teacher().name}`, 'Professores livres (sugestão)', 'Rubrica'] }),
    },
    {
      card: 'Salas livres',
      expect: () => ({ sheets: school.days.filter((d) => d.active).length, first: [`Salas livres — ${activeDay()}`, 'Livre'] }),
    },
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
      const slug = kind.card.replace(/\W+/g, '-').toLowerCase();
      execFileSync('pdftoppm', ['-png', '-r', '60', '-f', '1', '-l', '1', file, path.join(env.shots, `impressao-${slug}`)]);
      if (want.sheets) assert.ok(pdf.pages >= want.sheets, `${pdf.pages} páginas para ${want.sheets} folhas`);
      const [w, h] = pdf.size;
      if (want.a3) assert.deepEqual([Math.round(w), Math.round(h)], [1191, 842]);
      else if (want.portrait) assert.deepEqual([Math.round(w), Math.round(h)], [595, 842]);
      else assert.deepEqual([Math.round(w), Math.round(h)], [842, 595]);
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
    await ui.waitFor(async () => Number(await (await region.findElement({ css: '[data-pages-drawn]' })).getAttribute('data-pages-drawn')) >= 1, 'a primeira página não foi desenhada');
    await ui.find(byRole('img', /^Página 1 de \d+$/, { within: region }));
    await driver.executeScript('arguments[0].scrollIntoView()', region);
    await ui.screenshot('impressao-previsualizacao');

    await ui.click(byText('Preto e branco'));
    const stale = 'A pré-visualização não corresponde às últimas escolhas: carregue de novo em Pré-visualizar.';
    await ui.waitForText(stale);
    await ui.click(byRole('button', 'Pré-visualizar'));
    await ui.waitForGone(byText(stale));
    const stored = await driver.executeScript('return JSON.parse(localStorage.getItem("quorvel.opcoesImpressao"));');
    assert.deepEqual(stored, { color: false, teacherLabel: 'name', signatures: true, paper: null });

    const before = exportsNow();
    const typed = path.join(out, 'quadro-sem-extensao');
    await ui.click(byRole('button', 'Guardar PDF…'));
    await answerDialog('Guardar PDF', ['ctrl+a', { type: typed }, 'Return']);
    const file = await newExport(before);
    assert.equal(file, `${typed}.pdf`);
    assertStandardFonts(file);
  });
});

