// The frame in the real window, as a user meets it: the navigation by keyboard alone, the header
// at the smallest window size with long names, a failed save that leaves "Gravar" usable, the
// contrast of its texts, the wizard at the smallest size, and unsaved work that neither the
// window's close button nor a reload drops without a question.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { after, before, describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { byRole, byText, env, Key, openApp } from './support/index.mjs';
import { closeButton, MAIN_WINDOW, waitForWindowGone, windowIds } from './support/desktop.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const TAGLINE = 'Elaboração de horários escolares sem conflitos — da 1.ª à 12.ª classe.';
const CLOSE_QUESTION = 'Há alterações por gravar. Deseja gravá-las antes de fechar?';
const NOT_AVAILABLE = 'Esta página ainda não está disponível nesta versão do Quorvel.';
const PAGE_LABELS = [
  'Escola', 'Calendário e turnos', 'Disciplinas e salas', 'Plano de estudos', 'Turmas',
  'Professores', 'Atribuições', 'Verificação', 'Horário', 'Impressão',
];

// A school whose name and file name are both longer than the header has room for.
const LONG_NAME = 'Escola Secundária Geral Josina Machel de Lichinga — Ensino Secundário Geral';
const LONG_FILE = 'escola-secundaria-geral-josina-machel-lichinga-horario-do-ano-lectivo-revisto.horario';

let app;
let home;
let folder;
let schoolPath;

const navigation = () => app.find(byRole('navigation', 'Navegação'));
const navEntry = async (label) => byRole('button', new RegExp(`^${label}( \\d+ erros?)?$`), { within: await navigation() });
const header = () => app.find(byRole('banner'));

async function currentPage() {
  const current = await app.driver.executeScript(
    'return [...document.querySelectorAll("nav [aria-current=page]")].map((e) => e.textContent);',
  );
  return current;
}

// Every text element under `root` whose colour reads at less than WCAG AA against what lies
// behind it: 4.5:1, or 3:1 for large text. Backgrounds are composed from the element up to the
// page (transparent layers, gradients at each of their colours, opacity), and the worst counts.
const LOW_CONTRAST = String.raw`
  const root = arguments[0];
  const parse = (text) => {
    const m = /rgba?\(([^)]+)\)/.exec(text);
    if (!m) return null;
    const p = m[1].split(/[\s,\/]+/).filter(Boolean).map(Number);
    return { r: p[0], g: p[1], b: p[2], a: p.length > 3 ? p[3] : 1 };
  };
  const over = (top, under) => ({
    r: top.r * top.a + under.r * (1 - top.a),
    g: top.g * top.a + under.g * (1 - top.a),
    b: top.b * top.a + under.b * (1 - top.a),
    a: 1,
  });
  const luminance = ({ r, g, b }) => {
    const f = (v) => ((v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4);
    return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
  };
  const ratio = (x, y) => {
    const [a, b] = [luminance(x), luminance(y)].sort((p, q) => q - p);
    return (a + 0.05) / (b + 0.05);
  };
  const hex = ({ r, g, b }) => '#' + [r, g, b].map((v) => Math.round(v).toString(16).padStart(2, '0')).join('');
  const behind = (el) => {
    const chain = [];
    for (let n = el; n && n.nodeType === 1; n = n.parentElement) chain.unshift(n);
    let layers = [{ r: 255, g: 255, b: 255, a: 1 }];
    for (const n of chain) {
      const style = getComputedStyle(n);
      const stops = (style.backgroundImage.match(/rgba?\([^)]+\)/g) || []).map(parse);
      if (stops.length) layers = stops.flatMap((stop) => layers.map((under) => over(stop, under)));
      const fill = parse(style.backgroundColor);
      if (fill && fill.a > 0) layers = layers.map((under) => over(fill, under));
    }
    return layers;
  };
  const opacity = (el) => {
    let product = 1;
    for (let n = el; n && n.nodeType === 1; n = n.parentElement) product *= Number(getComputedStyle(n).opacity);
    return product;
  };
  const found = [];
  for (const el of [root, ...root.querySelectorAll('*')]) {
    const own = [...el.childNodes].some((c) => c.nodeType === 3 && c.textContent.trim() !== '');
    if (!own) continue;
    const rect = el.getBoundingClientRect();
    if (rect.width <= 1 || rect.height <= 1) continue; // read only by screen readers
    if (getComputedStyle(el).visibility === 'hidden' || el.closest('[aria-hidden="true"]')) continue;
    // Disabled controls are exempt: they are not there to be read or used.
    if (el.closest(':disabled, [data-disabled], [aria-disabled="true"]')) continue;
    const style = getComputedStyle(el);
    const colour = parse(style.color);
    if (!colour) { found.push({ text: el.textContent.trim(), problem: 'cor ' + style.color }); continue; }
    colour.a *= opacity(el);
    const size = parseFloat(style.fontSize);
    const large = size >= 24 || (size >= 18.66 && Number(style.fontWeight) >= 700);
    const needed = large ? 3 : 4.5;
    let worst = null;
    for (const background of behind(el)) {
      const value = ratio(over(colour, background), background);
      if (!worst || value < worst.value) worst = { value, background };
    }
    if (worst.value < needed) {
      found.push({ text: el.textContent.trim().slice(0, 60), colour: hex(over(colour, worst.background)), background: hex(worst.background), ratio: Math.round(worst.value * 100) / 100, needed });
    }
  }
  return found;`;

async function assertReadable(what, element) {
  assert.ok(element, `${what}: não está na janela`);
  await app.settle();
  const low = await app.driver.executeScript(LOW_CONTRAST, element);
  assert.deepEqual(low, [], `${what}: textos com contraste abaixo do exigido`);
}

async function notification(title) {
  return app.waitFor(async () => {
    const alerts = await app.findAll(byRole('alert'));
    for (const alert of alerts) if ((await app.textOf(alert)).includes(title)) return alert;
    return null;
  }, `a notificação «${title}» não apareceu`);
}

async function resize(width, height) {
  await app.driver.manage().window().setRect({ width, height });
  await app.waitFor(
    async () => (await app.driver.executeScript('return [innerWidth, innerHeight];')).join('x') === `${width}x${height}`,
    `a janela não ficou com ${width}×${height}`,
  );
}

describe('the frame of the real window', () => {
  before(async () => {
    home = fs.mkdtempSync(path.join(env.work, 'moldura-'));
    folder = path.join(home, 'escolas');
    fs.mkdirSync(folder);
    const school = JSON.parse(fs.readFileSync(path.join(here, 'fixtures', 'escola-primaria.horario'), 'utf8'));
    school.school.name = LONG_NAME;
    schoolPath = path.join(folder, LONG_FILE);
    fs.writeFileSync(schoolPath, JSON.stringify(school, null, 1));
    app = await openApp({ home });
    await app.waitForText(TAGLINE);
    await app.driver.executeScript('localStorage.setItem("quorvel.recentes", JSON.stringify(arguments[0]));', [schoolPath]);
    await app.driver.navigate().refresh();
    await app.waitForText(TAGLINE);
  });

  after(async () => {
    // The last test closes the window itself; the session then has nothing left to end.
    if (app) await app.quit().catch(() => {});
  });

  it('moves through the start screen and the navigation with the keyboard alone', async () => {
    // Tab from the top of the page to the recent school, and open it with Enter.
    const recent = `${LONG_FILE} ${schoolPath}`;
    await app.driver.executeScript('document.activeElement && document.activeElement.blur();');
    for (let presses = 0; (await app.focused())?.name !== recent; presses += 1) {
      assert.ok(presses < 10, `o Tab não chegou à escola recente; está em ${JSON.stringify(await app.focused())}`);
      await app.press(Key.TAB);
    }
    await app.press(Key.ENTER);
    await app.waitForText(`${LONG_NAME} (2026)`);

    // From the top of the frame, Tab reaches all ten entries in their order, each a button.
    await app.driver.executeScript('document.activeElement && document.activeElement.blur();');
    const reached = [];
    for (let presses = 0; reached.length < PAGE_LABELS.length; presses += 1) {
      assert.ok(presses < 30, `o Tab não passou por todas as entradas: ${JSON.stringify(reached)}`);
      await app.press(Key.TAB);
      const focused = await app.focused();
      const label = PAGE_LABELS.find((l) => focused?.name === l || focused?.name.startsWith(`${l} `));
      if (label && focused.role === 'button') reached.push(label);
    }
    assert.deepEqual(reached, PAGE_LABELS);
    assert.deepEqual(await currentPage(), ['Escola']);

    // The focused entry shows a ring a keyboard user can see.
    const ring = await app.driver.executeScript(`const s = getComputedStyle(document.activeElement);
      return { style: s.outlineStyle, width: parseFloat(s.outlineWidth), colour: s.outlineColor };`);
    assert.notEqual(ring.style, 'none', 'a entrada focada não mostra anel de foco');
    assert.ok(ring.width >= 2, `anel de foco de ${ring.width} px`);

    // Shift+Tab goes back; Enter and Space open the entry that has the focus.
    const cases = [
      { back: 5, key: Key.ENTER, page: 'Turmas' },
      { back: 1, key: Key.SPACE, page: 'Professores', forward: 2 },
      { back: 0, key: Key.SPACE, page: 'Verificação', forward: 2, shows: 'Verificação dos dados' },
    ];
    for (const { back, forward = 0, key, page, shows } of cases) {
      for (let i = 0; i < back; i += 1) await app.driver.actions().keyDown(Key.SHIFT).sendKeys(Key.TAB).keyUp(Key.SHIFT).perform();
      for (let i = 0; i < forward; i += 1) await app.press(Key.TAB);
      assert.match((await app.focused()).name, new RegExp(`^${page}`));
      await app.press(key);
      await app.waitFor(async () => (await currentPage()).join() === page, `a página «${page}» não abriu`);
      const main = await app.find(byRole('main', page));
      await app.find(byRole('heading', shows ?? page, { within: main }));
      assert.match((await app.focused()).name, new RegExp(`^${page}`), 'o foco ficou na entrada');
    }
  });

  it('keeps the name and the year readable at 1024×680, the save state giving way first', async () => {
    await resize(1024, 680);
    const bar = await header();
    const measures = await app.driver.executeScript(`const bar = arguments[0];
      const part = (name) => bar.querySelector('[class*="' + name + '"]');
      const box = (el) => el.getBoundingClientRect();
      const title = part('schoolTitle'), name = part('schoolName'), year = part('schoolYear'), state = part('saveState');
      return {
        titleWidth: box(title).width,
        nameCut: name.scrollWidth > name.clientWidth,
        yearWhole: year.scrollWidth <= year.clientWidth + 1 && box(year).right <= box(title).right + 1,
        stateCut: state.scrollWidth > state.clientWidth,
        stateWidth: box(state).width,
        headerRight: box(bar).right,
        buttonsRight: Math.max(...[...bar.querySelectorAll('button')].map((b) => box(b).right)),
      };`, bar);
    assert.ok(Math.round(measures.titleWidth) >= 419, `o nome só tem ${measures.titleWidth} px`);
    assert.equal(measures.nameCut, true, 'o nome comprido devia ser cortado aos 420 px');
    assert.equal(measures.yearWhole, true, 'o ano lectivo não se lê inteiro');
    assert.equal(measures.stateCut, true, 'o estado da gravação devia ceder o lugar');
    assert.ok(measures.stateWidth > 40, 'o estado da gravação desapareceu');
    assert.ok(measures.buttonsRight <= measures.headerRight, 'os botões saem do cabeçalho');
    for (const name of ['Gravar', 'Fechar escola']) await app.clickable(byRole('button', name, { within: bar }));

    // The full texts are in the tooltips.
    for (const [part, text] of [['saveState', LONG_FILE], ['schoolTitle', `${LONG_NAME} (2026)`]]) {
      const element = await app.driver.executeScript('return arguments[0].querySelector(\'[class*="\' + arguments[1] + \'"]\');', bar, part);
      await app.driver.actions().move({ origin: element }).perform();
      await app.find(byRole('tooltip', text));
      await app.driver.actions().move({ x: 500, y: 400 }).perform();
      await app.waitForGone(byRole('tooltip'));
    }
    await app.screenshot('frame-cabecalho-1024x680');
  });

  it('shows a failed save below the header and saves with "Gravar" while it is still shown', async () => {
    const bar = await header();
    const written = fs.statSync(schoolPath).mtimeMs;
    const moved = `${folder}-fora`;
    fs.renameSync(folder, moved);
    try {
      await app.click(byRole('button', 'Gravar', { within: bar }));
      const failure = await notification('Não foi possível gravar');
      assert.match(await app.textOf(failure), /No such file or directory \(os error 2\)/);
      await app.settle();
      const [below, barRect] = [await failure.getRect(), await bar.getRect()];
      assert.ok(below.y >= barRect.y + barRect.height, `a notificação tapa o cabeçalho: ${JSON.stringify(below)}`);
      assert.ok(below.x + below.width <= 1024, `a notificação sai da janela: ${JSON.stringify(below)}`);
      await assertReadable('a notificação de falha', failure);
    } finally {
      fs.renameSync(moved, folder);
    }
    await app.click(byRole('button', 'Gravar', { within: bar }));
    await app.waitFor(() => fs.statSync(schoolPath).mtimeMs > written, 'a segunda gravação não escreveu o ficheiro');
    await app.waitFor(async () => !(await (await app.find(byRole('button', 'Gravar', { within: bar }))).getAttribute('data-loading')),
      'o botão "Gravar" ficou ocupado');
    await notification('Não foi possível gravar'); // still there: failures stay until closed
    await app.screenshot('frame-falha-e-gravar');
  });

  it('reads at 4.5:1 or more: header, navigation, verification, pages not built, start screen', async () => {
    await assertReadable('o cabeçalho', await header());
    await assertReadable('a navegação', await navigation());
    await app.click(await navEntry('Verificação'));
    await assertReadable('a página de verificação', await app.find(byRole('main', 'Verificação')));
    await app.click(await navEntry('Impressão'));
    const main = await app.find(byRole('main', 'Impressão'));
    if ((await app.textOf(main)).includes(NOT_AVAILABLE)) {
      await app.find(byRole('heading', 'Impressão', { within: main }));
      await assertReadable('uma página ainda não construída', main);
    }
    // The failure stays until closed; close it, then the school.
    const failure = await notification('Não foi possível gravar');
    await app.click(byRole('button', null, { within: failure }));
    await app.waitForGone(byText('Não foi possível gravar'));
    await app.click(byRole('button', 'Fechar escola'));
    await app.waitForText(TAGLINE);
    await assertReadable('o ecrã inicial', await app.driver.executeScript('return document.body;'));
  });

  it('keeps the wizard\'s buttons in sight at 1024×680 and says why "Seguinte" waits', async () => {
    await app.click(byRole('button', 'Nova escola'));
    const dialog = await app.find(byRole('dialog', 'Nova escola'));
    await app.waitForText('Indique o nome da escola para continuar.');
    assert.equal(await (await app.find(byRole('button', 'Seguinte'))).isEnabled(), false);
    await app.type(byRole('textbox', 'Nome da escola'), 'Escola Primária de Cuamba');
    await app.waitForGone('Indique o nome da escola para continuar.');
    await app.click(byRole('button', 'Seguinte'));
    await app.find(byRole('radio', 'Em branco'));
    await assertReadable('o passo «Modelo» do assistente', dialog);
    await app.click(byRole('button', 'Seguinte'));

    // No school day ticked: the reason shows under the days and beside the button.
    const days = ['Segunda-feira', 'Terça-feira', 'Quarta-feira', 'Quinta-feira', 'Sexta-feira'];
    for (const day of days) await app.click(byRole('checkbox', day));
    await app.waitFor(async () => (await app.findAll(byText('Escolha pelo menos um dia lectivo.'))).length === 2,
      'o motivo não apareceu debaixo dos dias e junto do botão');
    const next = await app.find(byRole('button', 'Seguinte'));
    assert.equal(await next.isEnabled(), false);
    await app.screenshot('wizard-sem-dias-1024x680');
    for (const day of days) await app.click(byRole('checkbox', day));
    await app.waitForGone('Escolha pelo menos um dia lectivo.');
    await app.click(byRole('button', 'Seguinte'));

    // The last step is taller than the window: it scrolls, and "Criar escola" stays in view.
    await app.waitForText('Tempos do plano / turno');
    await assertReadable('o passo «Turmas» do assistente', dialog);
    const create = await app.clickable(byRole('button', /^Criar escola/));
    const layout = await app.driver.executeScript(`const [dialog, create] = arguments;
      const step = dialog.querySelector('[data-testid="wizard-step"]');
      const content = create.closest('section') || dialog;
      return { scrolls: step.scrollHeight > step.clientHeight, createBottom: create.getBoundingClientRect().bottom,
               contentScrolls: content.scrollHeight > content.clientHeight + 1, height: innerHeight };`, dialog, create);
    assert.equal(layout.scrolls, true, 'o passo «Turmas» cabia todo; o teste não prova nada');
    assert.equal(layout.contentScrolls, false, 'a janela do assistente rola com os botões');
    assert.ok(layout.createBottom <= layout.height, '«Criar escola» fica abaixo da janela');
    await app.screenshot('wizard-ultimo-passo-1024x680');
    await app.click(create);
    await app.waitForText('Ainda não gravado • alterações por gravar');
    await app.waitForGone(byRole('dialog'));
  });

  it('asks before the close button drops unsaved work, and "Cancelar" keeps the school', async () => {
    const before = await app.text();
    await closeButton(app);
    await app.waitForText(CLOSE_QUESTION);
    const question = await app.find(byRole('dialog'));
    for (const name of ['Sim', 'Não', 'Cancelar']) await app.clickable(byRole('button', name, { within: question }));
    await app.screenshot('frame-fechar-janela-pergunta');
    await app.click(byRole('button', 'Cancelar', { within: question }));
    await app.waitForGone(byRole('dialog'));
    assert.deepEqual(windowIds(MAIN_WINDOW).length, 1, 'a janela fechou');
    assert.equal(await app.text(), before, 'a escola mudou depois de «Cancelar»');
    await app.waitForText('Escola Primária de Cuamba');
  });

  it('asks before a reload drops unsaved work: "Cancelar" keeps the page, "Não" starts afresh', async () => {
    // A mark on the page tells a reload (it would be gone) from a kept page.
    await app.driver.executeScript('window.__kept = true; setTimeout(() => location.reload(), 0);');
    await app.waitForText(CLOSE_QUESTION);
    await app.click(byRole('button', 'Cancelar', { within: await app.find(byRole('dialog')) }));
    await app.waitForGone(byRole('dialog'));
    assert.equal(await app.driver.executeScript('return window.__kept === true;'), true, 'a página foi recarregada');
    await app.waitForText('Escola Primária de Cuamba');
    await app.waitForText('Ainda não gravado • alterações por gravar');

    await app.driver.executeScript('setTimeout(() => location.reload(), 0);');
    await app.click(byRole('button', 'Não', { within: await app.find(byRole('dialog')) }));
    await app.waitForText(TAGLINE);
    assert.equal(await app.driver.executeScript('return window.__kept === true;'), false);
    // A reload with nothing unsaved asks nothing.
    await app.driver.executeScript('window.__kept = true;');
    await app.driver.navigate().refresh();
    await app.waitForText(TAGLINE);
    assert.equal(await app.driver.executeScript('return window.__kept === true;'), false);
  });

  it('closes at once when nothing is unsaved', async () => {
    await closeButton(app);
    await waitForWindowGone(app, MAIN_WINDOW);
  });
});
