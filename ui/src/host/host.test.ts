import { afterEach, describe, expect, it } from 'vitest';
import { asError, HOST_UNAVAILABLE, INEXACT_TEXT } from './bridge';
import { installHostEvents, invoke, listen, openFileDialog, openUrl, saveFileDialog } from '.';

type Reply = (message: unknown) => Promise<unknown>;

function installChannels(channels: Record<string, Reply>): unknown[] {
  const sent: unknown[] = [];
  window.webkit = {
    messageHandlers: Object.fromEntries(
      Object.entries(channels).map(([name, reply]) => [
        name,
        { postMessage: (message: unknown) => (sent.push({ channel: name, message }), reply(message)) },
      ]),
    ),
  };
  return sent;
}

afterEach(() => {
  delete window.webkit;
});

describe('asError', () => {
  class HostRejection extends Error {}
  it.each([
    ['a bare text', 'Erro ao gravar: disco cheio'],
    ['an Error', new Error('Erro ao gravar: disco cheio')],
    ['an Error subclass', new HostRejection('Erro ao gravar: disco cheio')],
    ['an object with a message', { message: 'Erro ao gravar: disco cheio' }],
  ])('turns %s into an Error with exactly the text', (_label, reason) => {
    const error = asError(reason);
    expect(error).toBeInstanceOf(Error);
    expect(error.constructor).toBe(Error);
    expect(error.message).toBe('Erro ao gravar: disco cheio');
  });
});

describe('invoke', () => {
  it('sends the command and its arguments and returns the value', async () => {
    const sent = installChannels({ quorvel: async () => '{"format":"quorvel"}' });
    expect(await invoke('load_document', { path: '/a.horario' })).toBe('{"format":"quorvel"}');
    expect(sent).toEqual([{ channel: 'quorvel', message: { command: 'load_document', args: { path: '/a.horario' } } }]);
  });

  it('gives null for a command that returns nothing', async () => {
    installChannels({ quorvel: async () => undefined });
    expect(await invoke('save_document', { path: '/a', content: '{}' })).toBeNull();
  });

  it.each([
    ['a text', () => Promise.reject('A verificação da gravação falhou; o ficheiro original não foi alterado.')],
    ['an Error', () => Promise.reject(new Error('A verificação da gravação falhou; o ficheiro original não foi alterado.'))],
  ])('rejects with the host text when the host rejects with %s', async (_label, reply) => {
    installChannels({ quorvel: reply });
    await expect(invoke('save_document', { path: '/a', content: '' })).rejects.toThrow(
      new Error('A verificação da gravação falhou; o ficheiro original não foi alterado.'),
    );
  });

  it.each([
    ['a lone high surrogate', 'a\uD800b'],
    ['a lone low surrogate', 'a\uDC00b'],
    ['a pair in the wrong order', '\uDE00\uD83D'],
    ['a high surrogate at the very end', '{"a":1}\uD83D'],
  ])('refuses a text with %s before anything is sent, so nothing is saved cut short', async (_label, content) => {
    const sent = installChannels({ quorvel: async () => null, quorvelPlatform: async () => null });
    await expect(invoke('save_document', { path: '/e.horario', content })).rejects.toThrow(new Error(INEXACT_TEXT));
    await expect(saveFileDialog({ title: 'Gravar escola', filters: [], defaultPath: content })).rejects.toThrow(
      new Error(INEXACT_TEXT),
    );
    expect(sent).toEqual([]);
  });

  it('sends texts with surrogate pairs, accents and NULs as they are', async () => {
    const sent = installChannels({ quorvel: async () => null });
    const content = 'Escola Primária 😀 a\u0000b';
    await invoke('save_document', { path: '/e.horario', content });
    expect(sent).toEqual([{ channel: 'quorvel', message: { command: 'save_document', args: { path: '/e.horario', content } } }]);
  });

  it('fails plainly outside the host', async () => {
    await expect(invoke('backups_folder', {})).rejects.toThrow(HOST_UNAVAILABLE);
  });
});

describe('platform operations', () => {
  it('use their own channel, separate from the commands', async () => {
    const sent = installChannels({
      quorvel: async () => {
        throw new Error('not here');
      },
      quorvelPlatform: async (message) => ((message as { op: string }).op === 'openUrl' ? null : '/x.horario'),
    });
    const filters = [{ name: 'Escola (Quorvel)', extensions: ['horario'] }];
    expect(await openFileDialog({ title: 'Abrir escola', filters, multiple: false, directory: false })).toBe('/x.horario');
    expect(await saveFileDialog({ title: 'Gravar escola', filters, defaultPath: 'E 2025.horario' })).toBe('/x.horario');
    await openUrl('https://quorvel.mz');
    expect(sent).toEqual([
      { channel: 'quorvelPlatform', message: { op: 'openFile', options: { title: 'Abrir escola', filters, multiple: false, directory: false } } },
      { channel: 'quorvelPlatform', message: { op: 'saveFile', options: { title: 'Gravar escola', filters, defaultPath: 'E 2025.horario' } } },
      { channel: 'quorvelPlatform', message: { op: 'openUrl', url: 'https://quorvel.mz' } },
    ]);
  });

  it('read a cancelled dialog as nothing', async () => {
    installChannels({ quorvelPlatform: async () => null });
    expect(await saveFileDialog({ title: 'Gravar escola', filters: [] })).toBeNull();
  });
});

describe('listen', () => {
  it('delivers the host\'s events by name until unsubscribed', () => {
    installHostEvents();
    const progress: string[] = [];
    const other: string[] = [];
    const stop = listen('solver-progress', (payload) => progress.push(payload));
    listen('something-else', (payload) => other.push(payload));
    window.__quorvelHostEvent!('solver-progress', '{"phase":"heuristic","unplaced":3}');
    window.__quorvelHostEvent!('solver-progress', 'linha com "aspas" e </script>');
    stop();
    window.__quorvelHostEvent!('solver-progress', 'depois');
    expect(progress).toEqual(['{"phase":"heuristic","unplaced":3}', 'linha com "aspas" e </script>']);
    expect(other).toEqual([]);
  });

  it('keeps delivering to the others when one handler throws or unsubscribes itself', () => {
    const seen: string[] = [];
    const stopSelf: () => void = listen('e', () => {
      stopSelf();
      throw new Error('falha de um ouvinte');
    });
    listen('e', (payload) => seen.push(payload));
    const originalError = console.error;
    console.error = () => {};
    try {
      window.__quorvelHostEvent!('e', 'um');
      window.__quorvelHostEvent!('e', 'dois');
    } finally {
      console.error = originalError;
    }
    expect(seen).toEqual(['um', 'dois']);
  });
});
