// One generation run of the timetable page, from the question to the closing notification.
// It outlives the page: once started it runs to its end, stores an accepted result and tells
// the user, whether or not the page is still shown; the page only follows it.
import type { DocumentStore } from '../../core/store';
import type { Invoke } from '../../host';

export const ENGINE_ERROR_TITLE = 'Erro no motor de cálculo';
export const SOLVER_ERROR_TITLE = 'Não foi possível gerar o horário';
export const REJECTED_TITLE = 'Resultado rejeitado';
export const STOP_TITLE = 'Parar';
export const COMPLETE_TITLE = 'Horário completo';
export const COMPLETE_MESSAGE = 'Todas as aulas foram colocadas, sem conflitos.';
export const PARTIAL_TITLE = 'Horário parcial';
export const SOLVER_WARNINGS_TITLE = 'Avisos do motor de cálculo';

export function replaceQuestion(): string {
  return 'Já existe um horário. Gerar um novo horário substitui o actual, incluindo as alterações manuais (pode anular com Ctrl+Z). Continuar?';
}

export function recalculateQuestion(locked: number): string {
  return `As ${locked} aula(s) trancada(s) ficam no lugar; todas as outras são recalculadas (pode anular com Ctrl+Z). Continuar?`;
}

export function partialMessage(unplaced: number): string {
  return `${unplaced} bloco(s) ficaram por colocar. Veja os motivos abaixo.`;
}

/** How a run speaks to the user; red ones marked `lasting` stay until closed. */
export interface RunNotices {
  failure(title: string, message: string, lasting: boolean): void;
  success(title: string, message: string): void;
  warning(title: string, message: string): void;
}

export interface RunServices {
  store: DocumentStore;
  invoke: Invoke;
  ask(question: string): Promise<boolean>;
  notices: RunNotices;
}

export interface RunHooks {
  /** The solver is about to start (after the question was answered yes). */
  started(): void;
  /** The run is over, whatever its outcome. */
  ended(): void;
}

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message;
  return typeof error === 'string' ? error : String(error);
}

let runCounter = 0;

/**
 * Runs the solver on the school as it is once the user has confirmed, and stores the result
 * when it passes the checks. Resolves when everything is over; never rejects.
 */
export async function generateTimetable(services: RunServices, keepLocked: boolean, hooks: RunHooks): Promise<void> {
  const { store, invoke, ask, notices } = services;
  const summary = store.query('timetable.summary', {});
  if (summary.ok && summary.value?.hasTimetable) {
    const question = keepLocked ? recalculateQuestion(summary.value.lockedCount) : replaceQuestion();
    if (!(await ask(question))) return;
  }

  // The problem is built now, from the document as it is after the answer.
  const session = store.getSnapshot().session;
  runCounter += 1;
  const run = `${Date.now()}-${runCounter}`;
  const problem = store.query('timetable.problem', { keepLocked, run });
  if (!problem.ok) {
    notices.failure(ENGINE_ERROR_TITLE, problem.error, true);
    return;
  }

  hooks.started();
  try {
    const resultText = await invoke('run_solver', { problem: problem.value });
    // A school closed or replaced meanwhile does not receive another school's timetable.
    if (store.getSnapshot().session !== session || !store.getSnapshot().state.open) return;
    const imported = store.importSolverResult(resultText, run);
    if (!imported.ok) throw new Error(imported.error);
    const outcome = imported.value;
    if (outcome.outcome === 'error') {
      const messages = outcome.messages.slice(0, 6);
      notices.failure(SOLVER_ERROR_TITLE, messages.length > 0 ? messages.join('\n') : 'Erro desconhecido.', true);
    } else if (outcome.outcome === 'rejected') {
      notices.failure(REJECTED_TITLE, outcome.message, true);
    } else if (outcome.status === 'complete') {
      notices.success(COMPLETE_TITLE, COMPLETE_MESSAGE);
    } else {
      notices.warning(PARTIAL_TITLE, partialMessage(outcome.unplacedCount));
    }
    if (outcome.outcome === 'stored' && outcome.warnings.length > 0) {
      // Room periods held outside a full special room, and the like: the school file does not
      // keep them, so they are shown now, the first six, one per line.
      const shown = outcome.warnings.slice(0, 6);
      const more = outcome.warnings.length - shown.length;
      notices.warning(SOLVER_WARNINGS_TITLE, [...shown, ...(more > 0 ? [`… e mais ${more}.`] : [])].join('\n'));
    }
  } catch (error) {
    notices.failure(ENGINE_ERROR_TITLE, messageOf(error), true);
  } finally {
    hooks.ended();
  }
}

/** Asks the running solver to stop; a refusal is shown briefly and the run goes on. */
export async function stopSolver(invoke: Invoke, notices: RunNotices): Promise<void> {
  try {
    await invoke('stop_solver', {});
  } catch (error) {
    notices.failure(STOP_TITLE, messageOf(error), false);
  }
}
