// Portuguese order in the real window: the lists the page's WebAssembly core sorts (through
// the web view's own collator) come out as the native build sorts them (through ICU). The
// curricular areas of the subjects screen are such a list, compared letter by letter; their
// names here are the hard cases: accents, cedilla, letter case, blanks, hyphens and
// apostrophes. The classrooms of the timetable's room view are the other kind, where runs of
// digits compare by value.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { byRole, env, Key, openApp } from './support/index.mjs';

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

const CLASSROOMS = [
  'Sala 10', 'Sala 2', 'sala 1', 'Sala 2A', 'Sala 02', 'Sala 100', 'Sala 9', 'Laboratório 3', 'Laboratorio 3',
  'Bloco B-12', 'Bloco B-2', 'Bloco b-3', '101', '11', '9', 'Anexo', 'Ânfora 1', 'Pavilhão 1.2', 'Pavilhão 1.10',
];

// The fixture school with one subject per area, and a first subject without one, whose area
// box then suggests every area of the school; one class in each classroom besides its own.
function schoolForOrders() {
  const doc = JSON.parse(fs.readFileSync(path.join(here, 'fixtures', 'escola-primaria.horario'), 'utf8'));
  const model = doc.subjects[0];
  doc.subjects = [{ ...model, area: '' }];
  AREAS.forEach((area, i) => {
    doc.subjects.push({ ...model, id: `area-${i}`, code: `A${i}`, name: `Disciplina ${i}`, roomId: null, area });
  });
  const modelClass = doc.classes[0];
  CLASSROOMS.forEach((room, i) => doc.classes.push({ ...modelClass, id: `sala-${i}`, name: `7.ª S${i}`, room }));
  return { text: JSON.stringify(doc, null, 1), classrooms: [modelClass.room, ...CLASSROOMS] };
}

function nativeOrder(lines, ...options) {
  return execFileSync(nativeOrderProgram, options, { input: `${lines.join('\n')}\n`, encoding: 'utf8' })
    .split('\n')
    .slice(0, -1);
}

/** The options of the open list box, as shown. */
async function shownOptions(count, what) {
  const listbox = await app.find(byRole('listbox'));
  return app.waitFor(async () => {
    const texts = await app.driver.executeScript(
      'return Array.from(arguments[0].querySelectorAll("[role=option]"), (o) => o.textContent);',
      listbox,
    );
    return texts.length === count ? texts : null;
  }, `a lista não mostrou ${count} ${what}`);
}

let app;
let classrooms;

describe('ordem alfabética portuguesa na janela', () => {
  before(async () => {
    fs.mkdirSync(path.dirname(schoolPath), { recursive: true });
    const school = schoolForOrders();
    classrooms = school.classrooms;
    fs.writeFileSync(schoolPath, school.text);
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
    const shown = await shownOptions(AREAS.length, 'áreas');
    await app.screenshot('ordem-areas');
    assert.deepEqual(shown, expected);
    await app.press(Key.ESCAPE);
    await app.waitForGone(byRole('listbox'));
  });

  it('lista as salas de aula pela ordem numérica que o programa nativo dá', async () => {
    const expected = nativeOrder(classrooms, '--numeric');
    assert.notDeepEqual(expected, nativeOrder(classrooms), 'os números contam como números');
    const navigation = await app.find(byRole('navigation', 'Navegação'));
    await app.click(byRole('button', /^Horário/, { within: navigation }));
    await app.click(byRole('tab', 'Sala'));
    await app.click(byRole('combobox', 'Sala'));
    // The school's one special room comes first, in a group of its own.
    const shown = await shownOptions(1 + classrooms.length, 'salas');
    await app.screenshot('ordem-salas');
    assert.deepEqual(shown, ['Laboratório de Ciências', ...expected]);
  });
});
