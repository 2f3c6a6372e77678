// The timetable page on the real WebAssembly core, with a scripted host in place of the
// solver bridge: every run below goes through the core's problem, import and verification.
import { act, cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { loadCore, type CoreCaller } from '../../core/module';
import { DocumentStore } from '../../core/store';
import { DocumentStoreContext } from '../../core/useStore';
import type { SchoolDocument } from '../../core/types';
import type { Invoke } from '../../host';
import { installBrowserStandIns } from '../../test/render';
import { COMPLETE_TITLE, ENGINE_ERROR_TITLE, PARTIAL_TITLE, REJECTED_TITLE, SOLVER_ERROR_TITLE, SOLVER_WARNINGS_TITLE, recalculateQuestion, replaceQuestion, type RunNotices } from './generation';
import { EMPTY_TEXT, HorarioPage } from './HorarioPage';
import { PROVEN_TEXT } from './MissingPanel';
import { STOPPING_TEXT } from './RunningPanel';
import { FULL_WEEK, solverResult, storedTimetable, testSchool } from './testSchool';
import type { Listen } from './useGeneration';

let core: CoreCaller;

beforeAll(async () => {
  core = await loadCore();
  installBrowserStandIns();
});

afterEach(() => cleanup());

/** A run_solver whose answer the test gives when it wants, and a record of every command. */
function solverHost() {
  const requests: { command: string; args: unknown }[] = [];
  let answer: { resolve(text: string): void; reject(error: Error): void } | null = null;
  let stopReply: () => Promise<null> = async () => null;
  const invoke = (async (command: string, args: unknown) => {
    requests.push({ command, args });
    if (command === 'run_solver') {
      return new Promise<string>((resolve, reject) => {
        answer = { resolve, reject };
      });
    }
    if (command === 'stop_solver') return stopReply();
    throw new Error(`comando inesperado ${command}`);
  }) as unknown as Invoke;
  return {
    invoke,
    requests,
    answer: (text: string) => act(async () => answer!.resolve(text)),
    fail: (message: string) => act(async () => answer!.reject(new Error(message))),
    setStopReply: (reply: () => Promise<null>) => (stopReply = reply),
  };
}

/** Host events as the page subscribes to them; `later` makes registration complete only on demand. */
function eventHub() {
  const handlers = new Set<(payload: string) => void>();
  const pending: (() => void)[] = [];
  let later = false;
  const listen: Listen = (_name, handler) => {
    const remove = () => void handlers.delete(handler);
    if (!later) {
      handlers.add(handler);
      return remove;
    }
    return new Promise((resolve) => pending.push(() => (handlers.add(handler), resolve(remove))));
  };
  return {
    listen,
    handlers,
    deferRegistration: () => (later = true),
    completeRegistrations: async () => {
      for (const complete of pending.splice(0)) complete();
      await act(async () => {});
    },
    emit: (payload: string) => act(() => handlers.forEach((h) => h(payload))),
  };
}

function recordingNotices() {
  const shown: { kind: string; title: string; message: string; lasting?: boolean }[] = [];
  const notices: RunNotices = {
    failure: (title, message, lasting) => shown.push({ kind: 'red', title, message, lasting }),
    success: (title, message) => shown.push({ kind: 'green', title, message }),
    warning: (title, message) => shown.push({ kind: 'yellow', title, message }),
  };
  return { notices, shown };
}

function openPage(doc: SchoolDocument, answers: boolean[] = []) {
  core.call('store.close', {});
  const store = new DocumentStore(core);
  act(() => {
    const opened = store.openText(JSON.stringify(doc), '/escolas/boane.horario');
    if (!opened.ok) throw new Error(opened.error);
  });
  const host = solverHost();
  const hub = eventHub();
  const { notices, shown } = recordingNotices();
  const questions: string[] = [];
  const ask = async (question: string) => {
    questions.push(question);
    if (answers.length === 0) throw new Error(`pergunta inesperada: ${question}`);
    return answers.shift()!;
  };
  const pages: string[] = [];
  const view = render(
    <MantineProvider>
      <DocumentStoreContext.Provider value={store}>
        <HorarioPage store={store} invoke={host.invoke} ask={ask} listen={hub.listen} notices={notices} navigate={(p) => pages.push(p)} />
      </DocumentStoreContext.Provider>
    </MantineProvider>,
  );
  return { store, host, hub, shown, questions, pages, view };
}

const text = () => document.body.textContent ?? '';
const button = (name: string | RegExp) => screen.getByRole('button', { name });

/** A document that already holds the conflict-free full week. */
function withTimetable(extra: Partial<SchoolDocument['timetable']> = {}): SchoolDocument {
  const doc = testSchool();
  core.call('store.close', {});
  const store = new DocumentStore(core);
  store.openText(JSON.stringify(doc), null);
  const sig = core.call('timetable.signature', {});
  const placements = FULL_WEEK.map((p) => ({ lessonId: p.lesson, day: p.day, period: p.period, length: p.length, locked: false }));
  doc.timetable = storedTimetable(placements as never, { dataSignature: (sig.ok ? sig.value : '') as string, ...extra });
  return doc;
}

describe('generating a timetable', () => {
  it('runs at once without a timetable, shows the phases and stores a complete result', async () => {
    const page = openPage(testSchool());
    expect(text()).toContain(EMPTY_TEXT);
    fireEvent.click(button('Gerar horário'));
    await screen.findByText('A preparar os dados…');
    expect(page.questions).toEqual([]);
    expect(screen.queryByRole('button', { name: 'Gerar horário' })).toBeNull();
    expect(text()).toContain('0 s decorridos · tempo máximo 60 s (pode alterar em Calendário › Regras gerais)');

    const problem = JSON.parse((page.host.requests[0].args as { problem: string }).problem);
    expect(problem.settings.timeLimit).toBe(60);

    page.hub.emit('{"phase":"heuristic","attempt":1,"attempts":4,"unplaced":3}');
    expect(text()).toContain('A construir o horário — tentativa 1 de 4, 3 bloco(s) por colocar');
    page.hub.emit('not json');
    page.hub.emit('{"phase":"cpsat","solutions":2}');
    expect(text()).toContain('A optimizar (CP-SAT) — 2 solução(ões) encontradas');

    await page.host.answer(solverResult({ status: 'complete', placements: FULL_WEEK }));
    expect(page.shown).toEqual([{ kind: 'green', title: COMPLETE_TITLE, message: 'Todas as aulas foram colocadas, sem conflitos.' }]);
    expect(text()).toContain('Completo');
    expect(text()).toContain('14 / 14 tempos colocados');
    expect(text()).toContain('Sem conflitos');
    expect(text()).toContain('Sem tempos vazios nas turmas');
    expect(text()).toContain('Optimizado (CP-SAT) · 3.2 s');
    expect(text()).toMatch(/Gerado em \d\d\/\d\d\/\d{4} \d\d:\d\d:\d\d/);
    expect(button('Gerar novo horário')).toBeTruthy();
    // One undo step brings the empty school back.
    expect(page.store.getSnapshot().state.undoCount).toBe(1);
  });

  it('asks before replacing, and builds the problem from the school as it is after the answer', async () => {
    const page = openPage(withTimetable(), [false, true]);
    fireEvent.click(button('Gerar novo horário'));
    await waitFor(() => expect(page.questions).toEqual([replaceQuestion()]));
    expect(page.host.requests).toEqual([]);

    fireEvent.click(button('Gerar novo horário'));
    await screen.findByRole('button', { name: 'Parar' });
    expect(page.questions).toHaveLength(2);
    expect(page.host.requests.map((r) => r.command)).toEqual(['run_solver']);
  });

  it('offers the recalculation only with locked blocks and names their number', async () => {
    const none = openPage(withTimetable());
    expect(screen.queryByRole('button', { name: /Recalcular/ })).toBeNull();
    none.view.unmount();

    for (const [count, label] of [
      [1, 'Recalcular (manter 1 trancada)'],
      [3, 'Recalcular (manter 3 trancadas)'],
    ] as const) {
      const doc = withTimetable();
      doc.timetable!.placements.slice(0, count).forEach((p) => (p.locked = true));
      const page = openPage(doc, [true]);
      fireEvent.click(button(label));
      await screen.findByRole('button', { name: 'Parar' });
      expect(page.questions).toEqual([recalculateQuestion(count)]);
      const problem = JSON.parse((page.host.requests[0].args as { problem: string }).problem);
      expect(problem.fixed.length).toBeGreaterThanOrEqual(count);
      await page.host.answer(solverResult({ status: 'complete', placements: FULL_WEEK }));
      page.view.unmount();
    }
  });

  it.each([
    [
      'an error status',
      solverResult({ status: 'error', placements: [], issues: [{ level: 'warning', message: 'a' }, ...Array.from({ length: 8 }, (_, i) => ({ level: 'error', message: `Erro ${i + 1}` }))] }),
      { title: SOLVER_ERROR_TITLE, message: 'Erro 1\nErro 2\nErro 3\nErro 4\nErro 5\nErro 6' },
    ],
    ['an error without messages', solverResult({ status: 'error', placements: [] }), { title: SOLVER_ERROR_TITLE, message: 'Erro desconhecido.' }],
    [
      'a result with a conflict',
      solverResult({ status: 'complete', placements: [...FULL_WEEK, { lesson: '8A-mat', day: 4, period: 0, length: 1 }] }),
      { title: REJECTED_TITLE, message: expect.stringMatching(/^A verificação encontrou \d+ problema\(s\): /) },
    ],
    ['an answer that is not JSON', 'Segmentation fault', { title: ENGINE_ERROR_TITLE, message: expect.any(String) }],
  ])('keeps the previous timetable and its badges after %s', async (_case, answer, notice) => {
    const doc = withTimetable({ engine: 'heuristic', seconds: 12.5 });
    const page = openPage(doc, [true]);
    const before = page.store.getSnapshot().state.revision;
    fireEvent.click(button('Gerar novo horário'));
    await screen.findByRole('button', { name: 'Parar' });
    await page.host.answer(answer);
    expect(page.shown).toEqual([{ kind: 'red', lasting: true, ...notice }]);
    expect(page.store.getSnapshot().state.revision).toBe(before);
    expect(text()).toContain('Heurística · 12.5 s');
    expect(text()).toContain('Sem conflitos');
  });

  it('shows a refused start as an engine error', async () => {
    const page = openPage(testSchool());
    fireEvent.click(button('Gerar horário'));
    await screen.findByRole('button', { name: 'Parar' });
    await page.host.fail('Já está a decorrer um cálculo.');
    expect(page.shown).toEqual([{ kind: 'red', lasting: true, title: ENGINE_ERROR_TITLE, message: 'Já está a decorrer um cálculo.' }]);
    expect(button('Gerar horário')).toBeTruthy();
  });

  it('stores a partial result, names what is missing and unfolds the reasons', async () => {
    const page = openPage(testSchool());
    fireEvent.click(button('Gerar horário'));
    await screen.findByRole('button', { name: 'Parar' });
    const placed = FULL_WEEK.filter((p) => p.lesson !== '8A-por' && p.lesson !== '8B-fis');
    await page.host.answer(
      solverResult({
        status: 'partial',
        placements: placed,
        stats: { minimum_unplaced_proven: true, engine: 'heuristic', seconds: 7 },
        unplaced: [
          { lesson: '8A-por', length: 2, message: 'A professora Eva Sousa já tem todos os tempos ocupados.' },
          { lesson: '8B-fis', length: 1, message: 'O Laboratório está ocupado.' },
          { lesson: '8B-fis', length: 1, message: 'O Laboratório está ocupado outra vez.' },
        ],
      }),
    );
    expect(page.shown).toEqual([{ kind: 'yellow', title: PARTIAL_TITLE, message: '3 bloco(s) ficaram por colocar. Veja os motivos abaixo.' }]);
    expect(text()).toContain('Parcial');
    expect(text()).toContain('10 / 14 tempos colocados');
    expect(text()).toContain('Aulas por colocar (4 tempos) — pode colocá-las à mão no editor, por turma');
    expect(text()).toContain(PROVEN_TEXT);
    expect(text()).toContain('• A professora Eva Sousa já tem todos os tempos ocupados.');
    expect(text()).not.toContain('O Laboratório está ocupado.');
    fireEvent.click(button('Mostrar as outras 2'));
    expect(text()).toContain('• O Laboratório está ocupado outra vez.');
    fireEvent.click(button('Mostrar menos'));
    expect(text()).not.toContain('O Laboratório está ocupado.');
  });

  it('treats an unexpected status as partial, with zero blocks when none are listed', async () => {
    const page = openPage(testSchool());
    fireEvent.click(button('Gerar horário'));
    await screen.findByRole('button', { name: 'Parar' });
    await page.host.answer(solverResult({ status: 'quase', placements: FULL_WEEK }));
    expect(page.shown).toEqual([{ kind: 'yellow', title: PARTIAL_TITLE, message: '0 bloco(s) ficaram por colocar. Veja os motivos abaixo.' }]);
  });

  it('shows the solver warnings of a stored result, the first six, after its closing notification', async () => {
    const page = openPage(testSchool());
    fireEvent.click(button('Gerar horário'));
    await screen.findByRole('button', { name: 'Parar' });
    const warnings = Array.from({ length: 8 }, (_, i) => ({ level: 'warning', message: `Aviso ${i + 1}` }));
    await page.host.answer(solverResult({ status: 'complete', placements: FULL_WEEK, issues: [{ level: 'error', message: 'não é aviso' }, ...warnings] }));
    expect(page.shown).toEqual([
      { kind: 'green', title: COMPLETE_TITLE, message: 'Todas as aulas foram colocadas, sem conflitos.' },
      { kind: 'yellow', title: SOLVER_WARNINGS_TITLE, message: 'Aviso 1\nAviso 2\nAviso 3\nAviso 4\nAviso 5\nAviso 6\n… e mais 2.' },
    ]);
  });
});

describe('stopping a run', () => {
  it('shows the stopping text with a disabled button, and keeps it when the stop is refused', async () => {
    const page = openPage(testSchool());
    page.host.setStopReply(async () => {
      throw new Error('Nenhum cálculo em curso.');
    });
    fireEvent.click(button('Gerar horário'));
    fireEvent.click(await screen.findByRole('button', { name: 'Parar' }));
    await screen.findByText(STOPPING_TEXT);
    await waitFor(() => expect(page.shown).toEqual([{ kind: 'red', lasting: false, title: 'Parar', message: 'Nenhum cálculo em curso.' }]));
    expect((button('Parar') as HTMLButtonElement).disabled).toBe(true);
    expect(page.host.requests.map((r) => r.command)).toEqual(['run_solver', 'stop_solver']);
    await page.host.answer(solverResult({ status: 'complete', placements: FULL_WEEK, stats: { stopped_by_user: true } }));
    expect(text()).toContain('· interrompido pelo utilizador');
  });
});

describe('the page and its run', () => {
  beforeEach(() => installBrowserStandIns());

  it('removes a progress listener that was registered after the page was left', async () => {
    core.call('store.close', {});
    const page = openPage(testSchool());
    page.view.unmount();
    const hub = page.hub;
    hub.deferRegistration();
    const again = openPage(testSchool());
    again.hub.deferRegistration();
    again.view.unmount();
    await again.hub.completeRegistrations();
    expect(again.hub.handlers.size).toBe(0);
    expect(hub.handlers.size).toBe(0);
  });

  it('stores and announces the result of a run whose page was left', async () => {
    const page = openPage(testSchool());
    fireEvent.click(button('Gerar horário'));
    await screen.findByRole('button', { name: 'Parar' });
    page.view.unmount();
    await page.host.answer(solverResult({ status: 'complete', placements: FULL_WEEK }));
    expect(page.shown.map((n) => n.title)).toEqual([COMPLETE_TITLE]);
    expect(page.store.getSnapshot().doc?.timetable?.placements).toHaveLength(FULL_WEEK.length);
  });

  it('disables both buttons while the data have errors and lists them', async () => {
    const doc = withTimetable();
    doc.timetable!.placements[0].locked = true;
    doc.lessons[0].subjectId = 'nada' as never;
    const page = openPage(doc);
    const alert = screen.getByRole('alert', { name: /^Há \d+ erro\(s\) nos dados$/ });
    expect(within(alert).getAllByText(/^• /).length).toBeGreaterThan(0);
    expect((button('Gerar novo horário') as HTMLButtonElement).disabled).toBe(true);
    expect((button('Recalcular (manter 1 trancada)') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(within(alert).getByRole('button', { name: 'Ver todos na Verificação' }));
    expect(page.pages).toEqual(['verificacao']);
  });

  it('marks a timetable whose data changed since as stale, and lists its conflicts', async () => {
    const doc = withTimetable();
    doc.timetable!.placements.push({ lessonId: '8A-mat', day: 3, period: 0, length: 1, locked: false } as never);
    doc.shifts[0].name = 'Manhã cedo';
    openPage(doc);
    expect(text()).toContain('Os dados foram alterados depois de o horário ter sido gerado. Gere de novo para os incluir.');
    expect(text()).toMatch(/\d+ conflito\(s\)/);
    expect(text()).toContain('• A turma 8A tem duas aulas no mesmo tempo');
  });
});
