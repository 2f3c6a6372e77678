// What the frame itself remembers: the page shown and whether a save is under way.
import type { PageKey } from '../core/types';

export interface FrameView {
  readonly page: PageKey;
  readonly saving: boolean;
}

export class FrameStore {
  private view: FrameView = { page: 'escola', saving: false };
  private savesInFlight = 0;
  private readonly listeners = new Set<() => void>();

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly getSnapshot = (): FrameView => this.view;

  setPage(page: PageKey): void {
    if (page !== this.view.page) this.set({ ...this.view, page });
  }

  // A save from the shortcut or the timer may overlap one from the button; the busy mark
  // stays until the last of them has answered.
  beginSave(): void {
    this.savesInFlight += 1;
    if (!this.view.saving) this.set({ ...this.view, saving: true });
  }

  endSave(): void {
    this.savesInFlight = Math.max(0, this.savesInFlight - 1);
    if (this.savesInFlight === 0 && this.view.saving) this.set({ ...this.view, saving: false });
  }

  private set(view: FrameView): void {
    this.view = view;
    for (const listener of [...this.listeners]) listener();
  }
}
