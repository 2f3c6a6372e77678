import { describe, expect, it } from 'vitest';
import { isTextField, shortcutFor } from './shortcuts';

function element(html: string): Element {
  const host = document.createElement('div');
  host.innerHTML = html;
  document.body.append(host);
  return host.querySelector('[data-target]') ?? host.firstElementChild!;
}

describe('isTextField', () => {
  it.each([
    ['a text area', '<textarea></textarea>'],
    ['an input without a type', '<input>'],
    ['an input of an unknown type', '<input type="colour-wheel">'],
    ...['text', 'number', 'search', 'email', 'tel', 'url', 'password', 'TEXT'].map(
      (type) => [`an input of type ${type}`, `<input type="${type}">`] as [string, string],
    ),
    ['an editable region', '<div contenteditable="true"></div>'],
    ['an element inside an editable region', '<div contenteditable=""><p><b data-target>x</b></p></div>'],
    ['a plain-text editable region', '<div contenteditable="plaintext-only"></div>'],
  ])('counts %s', (_label, html) => {
    expect(isTextField(element(html))).toBe(true);
  });

  it.each([
    ...['checkbox', 'radio', 'range', 'color', 'date', 'file', 'button', 'submit'].map(
      (type) => [`an input of type ${type}`, `<input type="${type}">`] as [string, string],
    ),
    ['a button', '<button>Gravar</button>'],
    ['a select', '<select><option>1</option></select>'],
    ['a plain division', '<div tabindex="0"></div>'],
    ['a region whose editing is switched off inside an editable one', '<div contenteditable="true"><span contenteditable="false" data-target>x</span></div>'],
  ])('does not count %s', (_label, html) => {
    expect(isTextField(element(html))).toBe(false);
  });

  it('does not count the window or nothing at all', () => {
    expect(isTextField(window)).toBe(false);
    expect(isTextField(null)).toBe(false);
  });
});

describe('shortcutFor', () => {
  const body = () => document.body;
  const textInput = () => element('<input type="text">');
  const checkbox = () => element('<input type="checkbox">');
  const press = (key: string, target: EventTarget, mods: { ctrl?: boolean; meta?: boolean } = { ctrl: true }) =>
    shortcutFor({ key, ctrlKey: mods.ctrl ?? false, metaKey: mods.meta ?? false, target });

  it.each([
    ['s', 'save'],
    ['S', 'save'],
    ['z', 'undo'],
    ['Z', 'undo'],
    ['y', 'redo'],
    ['Y', 'redo'],
  ] as const)('Ctrl+%s outside text fields is %s', (key, command) => {
    expect(press(key, body())).toBe(command);
    expect(press(key, checkbox())).toBe(command);
  });

  it('takes the Command key like Ctrl', () => {
    expect(press('z', body(), { meta: true })).toBe('undo');
  });

  it('undoes on Ctrl+Shift+Z, which arrives as a capital Z', () => {
    expect(shortcutFor({ key: 'Z', ctrlKey: true, metaKey: false, target: body() })).toBe('undo');
  });

  it('leaves undo and redo to the text field being typed in, but still saves', () => {
    expect(press('z', textInput())).toBeNull();
    expect(press('y', textInput())).toBeNull();
    expect(press('Z', element('<textarea></textarea>'))).toBeNull();
    expect(press('s', textInput())).toBe('save');
  });

  it('ignores keys without Ctrl or Command, and other letters', () => {
    expect(press('s', body(), {})).toBeNull();
    expect(press('z', body(), {})).toBeNull();
    expect(press('a', body())).toBeNull();
    expect(press('Enter', body())).toBeNull();
  });
});
