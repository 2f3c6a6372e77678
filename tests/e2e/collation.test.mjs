// Portuguese order in the real window: the lists the page's WebAssembly core sorts (through
// the web view's own collator) come out as the native build sorts them (through ICU). The
// curricular areas of the subjects screen are such a list; their names here are the hard
// cases: accents, cedilla, letter case, blanks, hyphens and apostrophes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { byRole, env, openApp } from './support/index.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const schoolPath = path.join(env.work, 'escolas', 'ordem-alfabetica.horario');
const nativeOrderProgram = path.join(path.dirname(env.app), 'collation_order');

const AREAS = [
  'Óscar', 'ana', 'Zé', 'Álvaro', 'Ana', 'árvore', 'Ângela', 'avó', 'avô', 'Avo', 'Bruno', 'Ç', 'Carla', 'Cábula',
  'Élio', 'Eduardo', 'Ana Maria', 'Ana-Maria', 'Anabela', "D'Ávila", 'Dávila', 'Maçã', 'Macau', 'Mação', 'Íris',
  'Inhambane', 'Ilha de Moçambique', 'Chókwè', 'Chokwe', 'Xai-Xai', 'Úrsula', 'Uíge', 'Ñandu', 'Nuno', 'Ødegaard',
  'Æsir', 'Ægua', 'ß', 'ss', 'Ciências Naturais', 'Ciências naturais', 'Ciencias Naturais', 'Educação Física',
  'Educação Visual', 'Educação Moral e Religiosa', '2.º ciclo', '10.ª classe', 'Línguas Moçambicanas',
];

// The fixture school with one subject per area, and a first subject without one, whose area
// box then suggests every area of the school.
function schoolWithAreas() {
  const doc = JSON.parse(fs.readFileSync(path.join(here, 'fixtures', 'escola-primaria.horario'), 'utf8'));
  const model = doc.subjects[0];
  doc.subjects = [{ ...model, area: '' }];
  AREAS.forEach((area, i) => {
    doc.subjects.push({ ...model, id: `area-${i}`, code: `A${i}`, name: `Disciplina ${i}`, roomId: null, area });
  });
  return JSON.stringify(doc, null, 1);
}

function nativeOrder(lines) {
  return execFileSync(nativeOrderProgram, { input: `${lines.join('\n')}\n`, encoding: 'utf8' }).split('\n').slice(0, -1);
}

let app;

describe('ordem alfabética portuguesa na janela', () => {
  before(async () => {
    fs.mkdirSync(path.dirname(schoolPath), { recursive: true });
    fs.writeFileSync(schoolPath, schoolWithAreas());
    app = await openApp();
  });

  after(async () => {
    await app?.quit();
  });

  it('sugere as áreas curriculares pela ordem que o programa nativo dá', async () => {
    const expected = nativeOrder(AREAS);
    assert.equal(expected.length, AREAS.length);
    assert.notDeepEqual(expected, [...AREAS].sort(), 'a ordem portuguesa não é a dos códigos');

    await app.driver.executeScript('localStorage.setItem("quorvel.recentes", JSON.stringify(arguments[0]));', [
      schoolPath,
    ]);
    await app.driver.navigate().refresh();
    await app.click(byRole('button', `${path.basename(schoolPath)} ${schoolPath}`));
    await app.waitForText('Escola Primária de Chamanculo (2026)');
    await app.click(byRole('button', 'Disciplinas e salas'));
    await app.click(byRole('combobox', 'Área curricular de MAT'));
    const listbox = await app.find(byRole('listbox'));
    const shown = await app.waitFor(async () => {
      const texts = await app.driver.executeScript(
        'return Array.from(arguments[0].querySelectorAll("[role=option]"), (o) => o.textContent);',
        listbox,
      );
      return texts.length === AREAS.length ? texts : null;
    }, `a lista de áreas não mostrou as ${AREAS.length} áreas`);
    await app.screenshot('ordem-areas');
    assert.deepEqual(shown, expected);
  });
});
