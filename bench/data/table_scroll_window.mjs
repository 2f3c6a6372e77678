// Scrolling the three long tables of the data screens ("Atribuições", "Turmas", "Professores")
// from top to bottom in the real window, on the generated XL school (120 classes, 189 teachers,
// 1 440 lessons). Goal: no frame interval above 33.3 ms (never below 30 frames a second).
//
// Each pass moves the frame 300 px per animation frame and records the interval between frames,
// the time the page's script takes to draw the rows that come into view (inside the frame's
// scroll event) and the time of setting the position, which lays out those rows there and then.
// Two ways of driving it: "lê a altura" reads the frame's scrollHeight right after setting the
// position, as the data screens' benchmark does; "sem leitura" reads nothing. Both are run three
// times per table, the first pass right after the screen opens (its first interval, which draws
// the screen's first rows, is shown apart); then three more passes reading nothing at 100 px a
// frame, a mouse wheel turned briskly (300 px a frame is a fling: 18 000 px a second). Beside them, the processor time the page's process
// spent per frame, read from /proc for its threads: the main thread (script, style, layout and
// the recording of what to paint), the painting threads (the tiles, on the CPU here) and the
// software GL threads that composite the layers into the window (llvmpipe under Xvfb).
//
//   tests/e2e/run.sh "$PWD/bench/data/table_scroll_window.mjs"
import fs from 'node:fs';
import { after, before, describe, it } from 'node:test';
import { goTo } from '../../tests/e2e/data-screens-helpers.mjs';
import { openXlSchool } from './xl-school.mjs';

let app;
const lines = [];
const STEP = 300;
const WHEEL = 100;
const PASSES = 3;

const SCROLL = String.raw`
  const [label, step, read, done] = arguments;
  const frame = document.querySelector('[role="region"][aria-label="' + label + '"]');
  frame.scrollTop = 0;
  const bottom = frame.scrollHeight - frame.clientHeight;
  const stamps = [];
  const layouts = [];
  const scripts = [];
  // The rows are drawn in the frame's scroll event (the list's own listener, added when the
  // table was drawn, runs between these two).
  let started = 0;
  const enter = () => { started = performance.now(); };
  const leave = () => { if (started) scripts.push(performance.now() - started); started = 0; };
  document.addEventListener('scroll', enter, { capture: true, passive: true });
  frame.addEventListener('scroll', leave, { passive: true });
  const tick = (now) => {
    stamps.push(now);
    const atEnd = frame.scrollTop >= bottom - 1;
    const late = now - stamps[0] > 40000;
    if (atEnd || late) {
      document.removeEventListener('scroll', enter, { capture: true });
      frame.removeEventListener('scroll', leave);
      const gaps = stamps.slice(1).map((t, i) => t - stamps[i]);
      done({ gaps, layouts, scripts, rows: frame.querySelectorAll('[aria-rowindex]').length, height: frame.scrollHeight, view: frame.clientHeight });
      return;
    }
    // Setting the position lays out what the last scroll event drew, before anything is read.
    const t0 = performance.now();
    frame.scrollTop = Math.min(bottom, frame.scrollTop + step);
    if (read) void frame.scrollHeight;
    layouts.push(performance.now() - t0);
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);`;

const sorted = (list) => [...list].sort((a, b) => a - b);
const at = (list, q) => sorted(list)[Math.min(list.length - 1, Math.floor(q * list.length))];
const f = (x) => x.toFixed(1);

// The page's process is the WebKitWebProcess started under this run's runner (run.sh).
const parentOf = (pid) => {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, 'utf8');
  return stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1];
};

function pageProcess() {
  let runner = String(process.pid);
  while (runner !== '1' && !fs.readFileSync(`/proc/${runner}/cmdline`, 'utf8').includes('run.sh')) runner = parentOf(runner);
  for (const pid of fs.readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/comm`, 'utf8').startsWith('WebKitWebProces')) continue;
      for (let up = pid; up !== '0' && up !== '1'; up = parentOf(up)) if (up === runner) return pid;
    } catch {
      // a process that ended meanwhile
    }
  }
  return null;
}

// Milliseconds of processor time per kind of thread: main, painting (SkiaCPUWorker), GL (llvmpipe).
function threadTimes(pid) {
  const times = { main: 0, paint: 0, gl: 0 };
  if (!pid) return times;
  const tick = 10; // ms per clock tick (USER_HZ = 100)
  for (const tid of fs.readdirSync(`/proc/${pid}/task`)) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
      const name = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const used = (Number(fields[11]) + Number(fields[12])) * tick;
      if (tid === pid) times.main += used;
      else if (name.startsWith('SkiaCPUWorker')) times.paint += used;
      else if (name.startsWith('llvmpipe')) times.gl += used;
    } catch {
      // a thread that ended meanwhile
    }
  }
  return times;
}

async function pass(label, read, step = STEP) {
  const pid = pageProcess();
  const before = threadTimes(pid);
  const result = await app.driver.executeAsyncScript(SCROLL, label, step, read);
  const after = threadTimes(pid);
  result.cpu = Object.fromEntries(Object.keys(after).map((k) => [k, (after[k] - before[k]) / result.gaps.length]));
  return result;
}

async function measure(label) {
  // At the fling's pace both ways, then reading nothing at a mouse wheel's pace.
  for (const [read, step] of [[true, STEP], [false, STEP], [false, WHEEL]]) {
    const runs = [];
    for (let i = 0; i < PASSES; i += 1) {
      // The first pass of each way starts from a freshly opened screen.
      if (i === 0) {
        await goTo(app, 'Verificação');
        await goTo(app, label);
      }
      runs.push(await pass(label, read, step));
    }
    const first = runs[0].gaps[0];
    const rest = runs.flatMap((r, i) => (i === 0 ? r.gaps.slice(1) : r.gaps));
    const total = rest.reduce((a, b) => a + b, 0);
    const slow = rest.filter((g) => g > 1000 / 30 + 0.5).length;
    const layouts = runs.flatMap((r) => r.layouts);
    const scripts = runs.flatMap((r) => r.scripts);
    const cpu = (kind) => f(runs.reduce((sum, r) => sum + r.cpu[kind], 0) / runs.length);
    lines.push(
      `| ${label} (${runs[0].rows} linhas desenhadas, ${runs[0].height} px) | ${read ? 'lê a altura' : 'sem leitura'}${step === STEP ? '' : `, ${step} px`} | ` +
        `${f((rest.length * 1000) / total)} | ${f(at(rest, 0.5))} | ${f(at(rest, 0.95))} | ${f(Math.max(...rest))} | ` +
        `${slow} de ${rest.length} | ${f(first)} | ${f(at(scripts, 0.5))} / ${f(Math.max(...scripts))} | ${f(at(layouts, 0.5))} / ${f(Math.max(...layouts))} | ${cpu('main')} / ${cpu('paint')} / ${cpu('gl')} |`,
    );
  }
}

// A plain box of the same size in the same place, with as many plain text rows of the same
// height as the assignments table has, all of them in the page from the start: what scrolling
// costs in this window when the page draws nothing new.
const PLAIN_BOX = String.raw`
  const [label, source, count, rowHeight, drawn] = arguments;
  const frame = document.querySelector('[role="region"][aria-label="' + source + '"]');
  const box = frame.getBoundingClientRect();
  const plain = document.createElement('div');
  plain.setAttribute('role', 'region');
  plain.setAttribute('aria-label', label);
  plain.style.cssText = 'position:fixed;overflow:auto;background:#fff;z-index:10000;font:14px sans-serif;' +
    'left:' + box.left + 'px;top:' + box.top + 'px;width:' + box.width + 'px;height:' + box.height + 'px';
  const row = (i, place) => '<div style="' + place + 'height:' + rowHeight + 'px;line-height:' + rowHeight +
    'px;border-bottom:1px solid #eee;padding:0 8px">' + (i + 1) + ' · 7.ª A · Matemática · 5 · CN3 — Carlos Nhantumbo (53 t)</div>';
  if (!drawn) {
    // Every row in the page from the start.
    const rows = [];
    for (let i = 0; i < count; i += 1) rows.push(row(i, ''));
    plain.innerHTML = rows.join('');
  } else {
    // Only the rows in view and two beyond each edge, drawn again at each scroll event, as the
    // tables do with theirs.
    const inner = document.createElement('div');
    inner.style.cssText = 'position:relative;height:' + count * rowHeight + 'px';
    plain.appendChild(inner);
    const draw = () => {
      const first = Math.max(0, Math.floor(plain.scrollTop / rowHeight) - 2);
      const last = Math.min(count, Math.ceil((plain.scrollTop + box.height) / rowHeight) + 2);
      const rows = [];
      for (let i = first; i < last; i += 1) rows.push(row(i, 'position:absolute;left:0;right:0;top:' + i * rowHeight + 'px;'));
      inner.innerHTML = rows.join('');
    };
    plain.addEventListener('scroll', draw, { passive: true });
    draw();
  }
  document.body.appendChild(plain);
  return { rows: count };`;

async function measurePlain(drawn) {
  const label = drawn ? 'Caixa simples, só as linhas à vista' : 'Caixa simples';
  await goTo(app, 'Atribuições');
  const { rowCount, rowHeight } = await app.driver.executeScript(String.raw`
    const frame = document.querySelector('[role="region"][aria-label="Atribuições"]');
    const row = frame.querySelector('[aria-rowindex="2"]') || frame.querySelector('[aria-rowindex]');
    return { rowCount: Number((frame.matches('[aria-rowcount]') ? frame : frame.querySelector('[aria-rowcount]'))?.getAttribute('aria-rowcount') || 1300), rowHeight: Math.round(row.getBoundingClientRect().height) };`);
  await app.driver.executeScript(PLAIN_BOX, label, 'Atribuições', rowCount, rowHeight, drawn);
  try {
    for (const read of [true, false]) {
      const runs = [];
      for (let i = 0; i < PASSES; i += 1) runs.push(await pass(label, read));
      const rest = runs.flatMap((r) => r.gaps);
      const total = rest.reduce((a, b) => a + b, 0);
      const slow = rest.filter((g) => g > 1000 / 30 + 0.5).length;
      const cpu = (kind) => f(runs.reduce((sum, r) => sum + r.cpu[kind], 0) / runs.length);
      lines.push(
        `| ${label}, referência (${rowCount} linhas de ${rowHeight} px${drawn ? '' : ', todas na página'}) | ${read ? 'lê a altura' : 'sem leitura'} | ` +
          `${f((rest.length * 1000) / total)} | ${f(at(rest, 0.5))} | ${f(at(rest, 0.95))} | ${f(Math.max(...rest))} | ` +
          `${slow} de ${rest.length} | — | — | — | ${cpu('main')} / ${cpu('paint')} / ${cpu('gl')} |`,
      );
    }
  } finally {
    await app.driver.executeScript(`document.querySelector('[role="region"][aria-label="${label}"]')?.remove();`);
  }
}

describe('percorrer as tabelas longas na janela', () => {
  before(async () => {
    app = await openXlSchool('bench-percorrer');
  });

  after(async () => {
    await app?.quit();
    console.log(
      `\n${STEP} px por imagem (${WHEEL} px onde se diz), ${PASSES} passagens de cada maneira; intervalos em ms, sem o primeiro depois de abrir (à parte)\n` +
        '| Tabela | Maneira | imagens/s | mediana | 95 % | pior | acima de 33,3 ms | primeiro | linhas desenhadas pelo script (mediana / pior) | disposição (mediana / pior) | CPU por imagem: principal / pintura / GL |\n' +
        '|---|---|---|---|---|---|---|---|---|---|---|',
    );
    for (const line of lines) console.log(line);
  });

  for (const label of ['Atribuições', 'Turmas', 'Professores']) {
    it(`percorre «${label}»`, async () => {
      await measure(label);
    });
  }

  it('percorre uma caixa simples do mesmo tamanho, como referência', async () => {
    await measurePlain(false);
  });

  it('percorre a mesma caixa a desenhar só as linhas à vista, como referência', async () => {
    await measurePlain(true);
  });
});
