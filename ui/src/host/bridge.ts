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
  try {
    return await channel.postMessage(message);
  } catch (reason) {
    throw asError(reason);
  }
}
