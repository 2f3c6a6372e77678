// The two message channels the host opens into the page. WebKitGTK's
// script-message-with-reply gives one promise per message.

export interface ReplyChannel {
  postMessage(message: unknown): Promise<unknown>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: Record<string, ReplyChannel | undefined> };
    __quorvelHostEvent?: (name: string, payload: unknown) => void;
  }
}

export const HOST_UNAVAILABLE = 'O programa anfitrião não está disponível.';

export const INEXACT_TEXT =
  'O texto tem um carácter inválido (metade de um par UTF-16), que não pode ser convertido sem perdas; nada foi feito.';

// Whether every string inside the message has an exact UTF-8 form. The host reads texts as
// UTF-8, and a lone surrogate has none: WebKit would cut the text there without a word.
export function hasExactTexts(value: unknown): boolean {
  if (typeof value === 'string') {
    for (let i = 0; i < value.length; i++) {
      const unit = value.charCodeAt(i);
      if (unit < 0xd800 || unit > 0xdfff) continue;
      const next = value.charCodeAt(i + 1);
      if (unit > 0xdbff || !(next >= 0xdc00 && next <= 0xdfff)) return false;
      i++;
    }
    return true;
  }
  if (Array.isArray(value)) return value.every(hasExactTexts);
  if (value !== null && typeof value === 'object') return Object.values(value).every(hasExactTexts);
  return true;
}

// WebKit rejects with an Error carrying the host's text or with the bare text, depending
// on the version; callers only ever want the text, so both become Error(text).
export function asError(reason: unknown): Error {
  if (reason instanceof Error) return reason.constructor === Error ? reason : new Error(reason.message);
  if (typeof reason === 'string') return new Error(reason);
  if (reason && typeof reason === 'object' && typeof (reason as { message?: unknown }).message === 'string') {
    return new Error((reason as { message: string }).message);
  }
  return new Error(String(reason));
}

export async function post(channelName: string, message: unknown): Promise<unknown> {
  const channel = typeof window === 'undefined' ? undefined : window.webkit?.messageHandlers?.[channelName];
  if (!channel) throw new Error(HOST_UNAVAILABLE);
  if (!hasExactTexts(message)) throw new Error(INEXACT_TEXT);
  try {
    return await channel.postMessage(message);
  } catch (reason) {
    throw asError(reason);
  }
}
