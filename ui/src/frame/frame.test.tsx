import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { DataIssue, PageKey } from '../core/types';
import { frameServices, memorySettings, schoolDocument, scriptedHost } from '../test/fixtures';
import { renderFrame } from '../test/render';
import { SCREENS } from '../screens/registry';
import { PAGES } from './pages';
import { RECENT_FILES_KEY } from './recentFiles';

afterEach(() => {
  cleanup();
  delete window.webkit;
});

const text = (name = 'Escola Primária de Boane', year = 2025) => JSON.stringify(schoolDocument(name, year));

function openFrame(options: { path?: string | null; issues?: DataIssue[]; saveReply?: () => Promise<null> } = {}) {
  const { host, requests } = scriptedHost({
    commands: { save_document: options.saveReply ?? (async () => null) },
    savePath: null,
  });
  const setup = frameServices(host);
  setup.core.issues = options.issues ?? [];
  act(() => {
    setup.store.openText(text(), options.path === undefined ? '/escolas/boane.horario' : options.path);
  });
  renderFrame(setup.services);
  return { ...setup, requests };
}

const navEntry = (page: PageKey) => document.querySelector(`[data-page="${page}"]`) as HTMLElement;
const headerTitle = () => document.querySelector('header [class*="schoolTitle"]')?.textContent;

describe('start screen', () => {
  it('hides the recent box while the list is empty and shows the version and credit', () => {
    const { host } = scriptedHost({ settings: memorySettings() });
    renderFrame(frameServices(host).services);
    expect(screen.queryByText('Recentes')).toBeNull();
    expect(screen.getByText('Versão 0.1.0')).toBeTruthy();
    expect(screen.getByText('Elaboração de horários escolares sem conflitos — da 1.ª à 12.ª classe.')).toBeTruthy();
    expect(screen.getByRole('link', { name: 'Equipa Quorvel' }).parentElement!.textContent).toBe(
      'Desenvolvido por Equipa Quorvel',
    );
  });

  it('lists recent files by name and path, and opens one on click', async () => {
    const settings = memorySettings({ [RECENT_FILES_KEY]: '["/home/ana/Boane 2025.horario","/b/outra.horario"]' });
    const { host } = scriptedHost({ settings, commands: { load_document: async () => text() } });
    renderFrame(frameServices(host).services);
    expect(screen.getByText('Recentes')).toBeTruthy();
    expect(screen.getByText('Boane 2025.horario')).toBeTruthy();
    expect(screen.getByText('/home/ana/Boane 2025.horario')).toBeTruthy();
    fireEvent.click(screen.getByText('Boane 2025.horario'));
    await waitFor(() => expect(headerTitle()).toBe('— Escola Primária de Boane (2025)'));
    expect(screen.getByText('Boane 2025.horario')).toBeTruthy();
  });

  it('hands "Nova escola" to whoever starts the wizard', () => {
    const { host } = scriptedHost({});
    let started = 0;
    renderFrame(frameServices(host).services, () => (started += 1));
    fireEvent.click(screen.getByRole('button', { name: 'Nova escola' }));
    expect(started).toBe(1);
  });

  it('opens the developer\'s site in the desktop browser, not in the page', async () => {
    const sent: unknown[] = [];
    window.webkit = { messageHandlers: { quorvelPlatform: { postMessage: async (m) => (sent.push(m), null) } } };
    const { host } = scriptedHost({});
    renderFrame(frameServices(host).services);
    const link = screen.getByRole('link', { name: 'Equipa Quorvel' });
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    link.dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    await waitFor(() => expect(sent).toEqual([{ op: 'openUrl', url: 'https://quorvel.mz' }]));
  });
});

describe('main frame', () => {
  it('shows the error counts of the pages and their total on the verification entry', () => {
    const issue = (page: PageKey, level: DataIssue['level'] = 'error') => ({ level, page, message: 'x' });
    openFrame({
      issues: [issue('turmas'), issue('turmas'), issue('turmas'), issue('professores'), issue('escola', 'warning')],
    });
    expect(within(navEntry('turmas')).getByText('3')).toBeTruthy();
    expect(within(navEntry('professores')).getByText('1')).toBeTruthy();
    expect(within(navEntry('verificacao')).getByText('4')).toBeTruthy();
    expect(navEntry('escola').querySelector('.mantine-Badge-root')).toBeNull();
  });

  it('keeps the last counts and says so once when the validation fails, until it works again', async () => {
    const issue = (page: PageKey) => ({ level: 'error' as const, page, message: 'x' });
    const { core, store, failures } = openFrame({ issues: [issue('turmas'), issue('turmas')] });
    const edit = (value: string) => act(() => void store.apply({ type: 'school.set', field: 'name', value }));
    expect(within(navEntry('turmas')).getByText('2')).toBeTruthy();

    core.validationFailure = 'A validação falhou: memória esgotada';
    edit('A');
    edit('B');
    await waitFor(() => expect(failures).toEqual([{ title: 'Não foi possível verificar os dados', message: 'A validação falhou: memória esgotada' }]));
    expect(within(navEntry('turmas')).getByText('2')).toBeTruthy();
    expect(within(navEntry('verificacao')).getByText('2')).toBeTruthy();

    core.validationFailure = null;
    core.issues = [issue('professores')];
    edit('C');
    await waitFor(() => expect(within(navEntry('professores')).getByText('1')).toBeTruthy());
    expect(navEntry('turmas').querySelector('.mantine-Badge-root')).toBeNull();
    expect(failures).toHaveLength(1);
  });

  it('shows no counts of an earlier school when the new one cannot be validated', () => {
    const { host } = scriptedHost({});
    const setup = frameServices(host);
    setup.core.issues = [{ level: 'error', page: 'turmas', message: 'x' }];
    act(() => void setup.store.openText(text(), '/a.horario'));
    setup.core.validationFailure = 'sem validação';
    act(() => void setup.store.openText(text('Outra escola'), '/b.horario'));
    renderFrame(setup.services);
    expect(document.querySelectorAll('nav .mantine-Badge-root')).toHaveLength(0);
  });

  it('offers every entry to the keyboard as a button and marks the current page', () => {
    openFrame();
    const entries = PAGES.map(({ key }) => navEntry(key));
    for (const entry of entries) {
      expect(entry.tagName).toBe('BUTTON');
      expect(entry.tabIndex).toBe(0);
    }
    expect(entries.filter((e) => e.getAttribute('aria-current') === 'page')).toEqual([navEntry('escola')]);
    fireEvent.click(navEntry('turmas'));
    expect(navEntry('turmas').getAttribute('aria-current')).toBe('page');
    expect(navEntry('escola').hasAttribute('aria-current')).toBe(false);
  });

  it('shows the title and a plain sentence on a page whose screen is not built', () => {
    openFrame();
    const missing = PAGES.find(({ key }) => SCREENS[key] === undefined);
    if (!missing) return; // every page has its screen
    fireEvent.click(navEntry(missing.key));
    const main = screen.getByRole('main');
    expect(within(main).getByRole('heading', { name: missing.label })).toBeTruthy();
    expect(within(main).getByText('Esta página ainda não está disponível nesta versão do Quorvel.')).toBeTruthy();
  });

  it('makes a clicked entry the current page', () => {
    const { frame } = openFrame();
    expect(navEntry('escola').hasAttribute('data-active')).toBe(true);
    fireEvent.click(navEntry('atribuicoes'));
    expect(frame.getSnapshot().page).toBe('atribuicoes');
    expect(navEntry('atribuicoes').hasAttribute('data-active')).toBe(true);
    expect(navEntry('escola').hasAttribute('data-active')).toBe(false);
  });

  it('tells a new school apart and enables undo after a change', () => {
    const { store } = openFrame({ path: null });
    expect(screen.getByText('Ainda não gravado • alterações por gravar')).toBeTruthy();
    const undo = screen.getByRole('button', { name: 'Anular' }) as HTMLButtonElement;
    const redo = screen.getByRole('button', { name: 'Refazer' }) as HTMLButtonElement;
    expect(undo.disabled).toBe(true);
    act(() => void store.apply({ type: 'school.set', field: 'name', value: 'Escola Nova' }));
    expect(undo.disabled).toBe(false);
    expect(headerTitle()).toBe('— Escola Nova (2025)');
    fireEvent.click(undo);
    expect(headerTitle()).toBe('— Escola Primária de Boane (2025)');
    expect(redo.disabled).toBe(false);
  });

  it('undoes with Ctrl+Z and Ctrl+Shift+Z outside text fields only, and saves with Ctrl+S anywhere', async () => {
    const { store, requests } = openFrame();
    const input = document.createElement('input');
    document.body.append(input);
    const edit = (value: string) => act(() => void store.apply({ type: 'school.set', field: 'name', value }));
    const name = () => store.getSnapshot().doc!.school.name;

    edit('A');
    edit('B');
    const typed = new KeyboardEvent('keydown', { key: 'z', ctrlKey: true, bubbles: true, cancelable: true });
    act(() => void input.dispatchEvent(typed));
    expect(typed.defaultPrevented).toBe(false);
    expect(name()).toBe('B');

    const shifted = new KeyboardEvent('keydown', { key: 'Z', ctrlKey: true, shiftKey: true, bubbles: true, cancelable: true });
    act(() => void document.body.dispatchEvent(shifted));
    expect(shifted.defaultPrevented).toBe(true);
    expect(name()).toBe('A');

    act(() => void fireEvent.keyDown(document.body, { key: 'y', ctrlKey: true }));
    expect(name()).toBe('B');

    const save = new KeyboardEvent('keydown', { key: 's', ctrlKey: true, bubbles: true, cancelable: true });
    act(() => void input.dispatchEvent(save));
    expect(save.defaultPrevented).toBe(true);
    await waitFor(() => expect(requests.map((r) => r.command)).toEqual(['save_document']));
    await waitFor(() => expect(store.getSnapshot().state.dirty).toBe(false));
    input.remove();
  });

  it('refuses to unload the page while there are unsaved changes', () => {
    const { store } = openFrame();
    const clean = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(clean);
    expect(clean.defaultPrevented).toBe(false);

    act(() => void store.apply({ type: 'school.set', field: 'name', value: 'X' }));
    const dirty = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(dirty);
    expect(dirty.defaultPrevented).toBe(true);
  });

  it('marks the save button busy while a save is under way', async () => {
    let finish!: () => void;
    openFrame({ saveReply: () => new Promise<null>((resolve) => (finish = () => resolve(null))) });
    const button = screen.getByRole('button', { name: /Gravar/ }) as HTMLButtonElement;
    fireEvent.click(button);
    await waitFor(() => expect(button.disabled).toBe(true));
    expect(button.hasAttribute('data-loading')).toBe(true);
    await act(async () => finish());
    await waitFor(() => expect(button.disabled).toBe(false));
  });

  it('goes back to the start screen after closing a clean school', async () => {
    const { frame } = openFrame();
    fireEvent.click(navEntry('horario'));
    fireEvent.click(screen.getByRole('button', { name: 'Fechar escola' }));
    expect(await screen.findByRole('button', { name: 'Abrir…' })).toBeTruthy();
    expect(frame.getSnapshot().page).toBe('escola');
  });
});
