// Ctrl (or Command) shortcuts of the main frame. Undo and redo belong to a text field while
// the user types in it; saving works everywhere.

export type ShortcutCommand = 'save' | 'undo' | 'redo';

// Input kinds that edit text; check boxes, radios, sliders, pickers and buttons do not.
// An input without a type, or with one the browser does not know, reports "text".
const TEXT_INPUT_TYPES = new Set(['text', 'number', 'search', 'email', 'tel', 'url', 'password']);

function isEditableRegion(element: Element): boolean {
  if ((element as HTMLElement).isContentEditable === true) return true;
  // Not every DOM (jsdom, for one) computes isContentEditable; read the attribute chain.
  for (let node: Element | null = element; node; node = node.parentElement) {
    const value = node.getAttribute('contenteditable');
    if (value === null) continue;
    return value.toLowerCase() !== 'false';
  }
  return false;
}

export function isTextField(target: EventTarget | null): boolean {
  if (!target || typeof (target as Element).tagName !== 'string') return false;
  const element = target as Element;
  const tag = element.tagName.toLowerCase();
  if (tag === 'textarea') return true;
  if (tag === 'input') return TEXT_INPUT_TYPES.has((element as HTMLInputElement).type.toLowerCase());
  return isEditableRegion(element);
}

export interface ShortcutKey {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  target: EventTarget | null;
}

/** The command a key press stands for, or null when the frame should leave it alone. */
export function shortcutFor(event: ShortcutKey): ShortcutCommand | null {
  if (!event.ctrlKey && !event.metaKey) return null;
  // Shift changes the reported letter's case only; Ctrl+Shift+Z is still undo.
  switch (event.key.toLowerCase()) {
    case 's':
      return 'save';
    case 'z':
      return isTextField(event.target) ? null : 'undo';
    case 'y':
      return isTextField(event.target) ? null : 'redo';
    default:
      return null;
  }
}
