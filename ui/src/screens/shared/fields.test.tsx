// The commit-on-leave fields as a user works them: typing stores nothing, leaving (or Enter)
// commits once, Escape and failed rules bring the stored value back, and a stored value that
// changes elsewhere (undo) shows at once. The text fields are drawn two ways (a plain input in
// tables, Mantine's TextInput with a label in panels); both are held to the same behaviour.
import { Checkbox, MantineProvider } from '@mantine/core';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it } from 'vitest';
import { theme } from '../../frame/theme';
import { installBrowserStandIns } from '../../test/render';
import { ColourField } from './ColourField';
import { Picker } from './Picker';
import { PlainCheckbox } from './PlainCheckbox';
import { CellBoxes } from './PlainInput';
import { TextField } from './TextField';
import { WholeNumberField } from './WholeNumberField';
import { required } from './entries';

afterEach(cleanup);

/** A stored value with its commit log, and a way to change it from outside (undo). */
function harness<T>(initial: T) {
  const commits: T[] = [];
  let setOutside: (value: T) => void = () => {};
  function Stored({ children }: { children: (value: T, commit: (v: T) => void) => React.ReactNode }) {
    const [value, setValue] = useState(initial);
    setOutside = setValue;
    return <>{children(value, (v) => (commits.push(v), setValue(v)))}</>;
  }
  return { commits, Stored, outside: (value: T) => act(() => setOutside(value)) };
}

/** How a field is named: by aria-label alone (drawn plain) or by a visible label (Mantine's). */
const NAMINGS = [
  ['drawn plain', (name: string) => ({ 'aria-label': name })],
  ['with a label', (name: string) => ({ label: name })],
] as const;

type Naming = (typeof NAMINGS)[number][1];

function renderNamedText(initial: string, transform = (t: string) => t, naming: Naming = NAMINGS[0][1]) {
  installBrowserStandIns();
  const h = harness(initial);
  render(
    <MantineProvider>
      <h.Stored>
        {(value, commit) => (
          // The core's transformation stands in for what the action stores.
          <TextField {...naming('Nome')} value={value} rule={required} onCommit={(t) => commit(transform(t))} />
        )}
      </h.Stored>
      <button type="button">outro</button>
    </MantineProvider>,
  );
  return { ...h, input: screen.getByRole('textbox', { name: 'Nome' }) as HTMLInputElement };
}

describe.each(NAMINGS)('TextField %s', (_, naming) => {
  const renderText = (initial: string, transform?: (t: string) => string) => renderNamedText(initial, transform, naming);

  it('stores nothing while typing and commits once when left', () => {
    const { commits, input } = renderText('Escola A');
    fireEvent.focus(input);
    fireEvent.change(input, { target: { value: 'Escola B' } });
    fireEvent.change(input, { target: { value: 'Escola Bê' } });
    expect(commits).toEqual([]);
    fireEvent.blur(input);
    expect(commits).toEqual(['Escola Bê']);
    expect(input.value).toBe('Escola Bê');
  });

  it('commits on Enter and takes the stored transformation', () => {
    const { commits, input } = renderText('MAT', (t) => t.trim().toUpperCase());
    fireEvent.change(input, { target: { value: '  port ' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    fireEvent.blur(input); // Enter blurs the field; jsdom needs the event spelled out
    expect(commits).toEqual(['PORT']);
    expect(input.value).toBe('PORT');
  });

  it.each([
    ['a failing rule', ''],
    ['a failing rule of blanks', '   '],
  ])('shows the message of %s and brings the stored text back on leave', (_, typed) => {
    const { commits, input } = renderText('Escola A');
    fireEvent.change(input, { target: { value: typed } });
    expect(screen.getByText('Obrigatório')).toBeTruthy();
    fireEvent.blur(input);
    expect(commits).toEqual([]);
    expect(input.value).toBe('Escola A');
    expect(screen.queryByText('Obrigatório')).toBeNull();
  });

  it('keeps the focus while the message comes and goes, and names the message', () => {
    const { input } = renderText('Escola A');
    act(() => input.focus());
    fireEvent.change(input, { target: { value: '' } });
    expect(document.activeElement).toBe(input);
    expect(input.getAttribute('aria-invalid')).toBe('true');
    expect(document.getElementById(input.getAttribute('aria-describedby') ?? '')?.textContent).toBe('Obrigatório');
    fireEvent.change(input, { target: { value: 'Escola B' } });
    expect(document.activeElement).toBe(input);
    expect(input.getAttribute('aria-invalid')).toBeNull();
  });

  it('leaves without committing on Escape', () => {
    const { commits, input } = renderText('Escola A');
    fireEvent.change(input, { target: { value: 'Outra' } });
    fireEvent.keyDown(input, { key: 'Escape' });
    fireEvent.blur(input);
    expect(commits).toEqual([]);
    expect(input.value).toBe('Escola A');
  });

  it('does not commit an unchanged text', () => {
    const { commits, input } = renderText('Escola A');
    fireEvent.change(input, { target: { value: 'Escola A' } });
    fireEvent.blur(input);
    expect(commits).toEqual([]);
  });

  it('keeps long texts in any script exactly', () => {
    const { commits, input } = renderText('x');
    const text = 'Escola 学校 مدرسة 😀 '.repeat(300);
    fireEvent.change(input, { target: { value: text } });
    fireEvent.blur(input);
    expect(commits).toEqual([text]);
  });

  it('follows a stored value changed elsewhere, also after a commit (undo)', () => {
    const { commits, input, outside } = renderText('Escola A');
    fireEvent.change(input, { target: { value: 'Escola B' } });
    fireEvent.blur(input);
    expect(commits).toEqual(['Escola B']);
    outside('Escola A');
    expect(input.value).toBe('Escola A');
  });
});

// A row of a long table: its fields are plain boxes until focused.
function renderBoxedRow() {
  installBrowserStandIns();
  const name = harness('Ana Macuácua');
  const hours = harness<number | null>(null);
  render(
    <MantineProvider>
      <CellBoxes.Provider value={true}>
        <name.Stored>{(value, commit) => <TextField aria-label="Nome" value={value} rule={required} onCommit={commit} />}</name.Stored>
        <hours.Stored>
          {(value, commit) => <WholeNumberField aria-label="Ajuste" value={value} allowEmpty placeholder="—" onCommit={commit} />}
        </hours.Stored>
      </CellBoxes.Provider>
      <button type="button">outro</button>
    </MantineProvider>,
  );
  const field = (label: string) => screen.getByRole('textbox', { name: label });
  return { name, hours, field };
}

describe('fields in the drawn rows of a long table', () => {
  it('are boxes with the text and name until focused, then the focused input with the text selected', () => {
    const { name, field } = renderBoxedRow();
    expect(document.querySelector('input')).toBeNull();
    expect(field('Nome').textContent).toBe('Ana Macuácua');
    expect(field('Ajuste').textContent).toBe('');
    expect(field('Ajuste').getAttribute('data-placeholder')).toBe('—');

    act(() => field('Nome').focus());
    const input = document.activeElement as HTMLInputElement;
    expect(input.localName).toBe('input');
    expect(input).toBe(field('Nome'));
    expect([input.value, input.selectionStart, input.selectionEnd]).toEqual(['Ana Macuácua', 0, 12]);
    fireEvent.change(input, { target: { value: 'Ana Lopes' } });
    expect(name.commits).toEqual([]);
    act(() => input.blur());
    expect(name.commits).toEqual(['Ana Lopes']);
    // Left, the field is a box again and shows what was stored.
    expect(document.querySelector('input')).toBeNull();
    expect(field('Nome').textContent).toBe('Ana Lopes');
  });

  it('puts the caret where the click fell in the text', () => {
    const { field } = renderBoxedRow();
    const box = field('Nome');
    const text = box.firstChild!;
    document.caretRangeFromPoint = () => {
      const range = document.createRange();
      range.setStart(text, 4);
      return range;
    };
    try {
      fireEvent.mouseDown(box, { button: 0, clientX: 40, clientY: 10 });
      act(() => box.focus());
      const input = document.activeElement as HTMLInputElement;
      expect([input.localName, input.selectionStart, input.selectionEnd]).toEqual(['input', 4, 4]);
    } finally {
      delete (document as { caretRangeFromPoint?: unknown }).caretRangeFromPoint;
    }
  });

  it.each([
    // what is typed, how the field is left, what is committed, what the box shows after
    ['3', 'blur', [3], '3'],
    ['3', 'Enter', [3], '3'],
    ['3', 'Escape', [], ''],
    ['abc', 'blur', [], ''],
  ])('typing %j and leaving with %s commits %j and the box shows %j', (typed, leave, commits, shown) => {
    const { hours, field } = renderBoxedRow();
    act(() => field('Ajuste').focus());
    const input = document.activeElement as HTMLInputElement;
    fireEvent.change(input, { target: { value: typed } });
    if (leave !== 'blur') fireEvent.keyDown(input, { key: leave });
    if (document.activeElement === input) act(() => input.blur());
    expect(hours.commits).toEqual(commits);
    expect(field('Ajuste').localName).toBe('div');
    expect(field('Ajuste').textContent).toBe(shown);
  });

  it("keep the failing rule's message while focused and bring the stored text back when left", () => {
    const { name, field } = renderBoxedRow();
    act(() => field('Nome').focus());
    const input = document.activeElement as HTMLInputElement;
    fireEvent.change(input, { target: { value: '' } });
    expect(document.activeElement).toBe(input);
    expect(screen.getByText('Obrigatório')).toBeTruthy();
    act(() => input.blur());
    expect(name.commits).toEqual([]);
    expect(screen.queryByText('Obrigatório')).toBeNull();
    expect(field('Nome').textContent).toBe('Ana Macuácua');
  });
});

function renderNamedWhole(
  initial: number | null,
  props: { min?: number; max?: number; allowEmpty?: boolean; outside?: 'keep' } = {},
  naming: Naming = NAMINGS[0][1],
) {
  installBrowserStandIns();
  const h = harness<number | null>(initial);
  render(
    <MantineProvider>
      <h.Stored>
        {(value, commit) => <WholeNumberField {...naming('Tempos')} placeholder="24" value={value} onCommit={commit} {...props} />}
      </h.Stored>
    </MantineProvider>,
  );
  return { ...h, input: screen.getByRole('textbox', { name: 'Tempos' }) as HTMLInputElement };
}

describe.each(NAMINGS)('WholeNumberField %s', (_, naming) => {
  const renderWhole = (initial: number | null, props: Parameters<typeof renderNamedWhole>[1] = {}) =>
    renderNamedWhole(initial, props, naming);

  it.each([
    // typed, stored before, range, commits, shown after
    ['150', 45, { min: 10, max: 120 }, [120], '120'],
    ['0', 5, { min: 1, max: 10 }, [1], '1'],
    ['2.6', 1, {}, [3], '3'],
    ['2,4', 1, {}, [2], '2'],
    ['-7', 3, { min: 0, max: 40 }, [0], '0'],
    ['99999999999999999999', 3, { min: 0, max: 40 }, [40], '40'],
    [' 12 ', 3, {}, [12], '12'],
    ['abc', 3, {}, [], '3'],
    ['1e3', 3, {}, [], '3'],
    ['', 3, {}, [], '3'],
    ['', 3, { allowEmpty: true }, [null], ''],
    ['', null, { allowEmpty: true }, [], ''],
    ['7', 7, {}, [], '7'],
    ['1999', 2026, { min: 2000, max: 2100, outside: 'keep' as const }, [], '2026'],
    ['2031', 2026, { min: 2000, max: 2100, outside: 'keep' as const }, [2031], '2031'],
  ])('typing %j over %j with %j commits %j and shows %j', (typed, stored, range, commits, shown) => {
    const h = renderWhole(stored, range);
    fireEvent.change(h.input, { target: { value: typed } });
    expect(h.commits).toEqual([]);
    fireEvent.blur(h.input);
    expect(h.commits).toEqual(commits);
    expect(h.input.value).toBe(shown);
  });

  it('refuses decimal points as they are typed and commits on Enter', () => {
    const h = renderWhole(3);
    for (const key of ['.', ',', 'e']) {
      const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
      h.input.dispatchEvent(event);
      expect(event.defaultPrevented).toBe(true);
    }
    fireEvent.change(h.input, { target: { value: '8' } });
    fireEvent.keyDown(h.input, { key: 'Enter' });
    fireEvent.blur(h.input);
    expect(h.commits).toEqual([8]);
  });

  it('shows the placeholder for an empty value and follows undo', () => {
    const h = renderWhole(null, { allowEmpty: true, min: 1, max: 60 });
    expect(h.input.placeholder).toBe('24');
    fireEvent.change(h.input, { target: { value: '30' } });
    fireEvent.blur(h.input);
    expect(h.commits).toEqual([30]);
    h.outside(null);
    expect(h.input.value).toBe('');
  });

  it('leaves without committing on Escape', () => {
    const h = renderWhole(5);
    fireEvent.change(h.input, { target: { value: '9' } });
    fireEvent.keyDown(h.input, { key: 'Escape' });
    fireEvent.blur(h.input);
    expect(h.commits).toEqual([]);
    expect(h.input.value).toBe('5');
  });
});

describe.each([
  ['as a picker', false],
  ['as a plain box until entered', true],
])('ColourField %s', (_, lazy) => {
  function renderColour(initial: string) {
    installBrowserStandIns();
    const h = harness(initial);
    render(
      <MantineProvider>
        <h.Stored>{(value, commit) => <ColourField lazy={lazy} aria-label="Cor" value={value} onCommit={commit} />}</h.Stored>
      </MantineProvider>,
    );
    const box = () => screen.getByRole('textbox', { name: 'Cor' }) as HTMLInputElement;
    // Entering the field (Tab or a click) gives the real picker the focus.
    const enter = () => {
      act(() => box().focus());
      expect(document.activeElement).toBe(box());
      return box();
    };
    return { ...h, box, enter };
  }

  it('stores a typed colour once, on leaving, not each valid prefix', () => {
    const h = renderColour('#3d1c06');
    const input = h.enter();
    for (const text of ['#2', '#22', '#224', '#2244', '#22446', '#224466']) fireEvent.change(input, { target: { value: text } });
    expect(h.commits).toEqual([]);
    act(() => input.blur());
    expect(h.commits).toEqual(['#224466']);
    expect(h.box().value).toBe('#224466');
  });

  it('brings the stored colour back after an invalid text', () => {
    const h = renderColour('#3d1c06');
    const input = h.enter();
    fireEvent.change(input, { target: { value: '#12' } });
    act(() => input.blur());
    expect(h.commits).toEqual([]);
    expect(h.box().value).toBe('#3d1c06');
  });

  it('follows a colour changed elsewhere (undo)', () => {
    const h = renderColour('#3d1c06');
    h.outside('#8b5a2b');
    expect(h.box().value).toBe('#8b5a2b');
  });
});

describe('Picker', () => {
  const data = [
    { value: 'a', label: 'AN — Ana Macuácua' },
    { value: 'b', label: 'BS — Bento Sitoe' },
  ];

  it('stays a plain box until pressed, then offers its choices and stores one', async () => {
    installBrowserStandIns();
    const h = harness<string | null>('a');
    render(
      <MantineProvider>
        <h.Stored>{(value, commit) => <Picker lazy aria-label="Professor" data={data} value={value} onChange={commit} />}</h.Stored>
      </MantineProvider>,
    );
    const plain = screen.getByRole('textbox', { name: 'Professor' }) as HTMLInputElement;
    expect(plain.value).toBe('AN — Ana Macuácua');
    expect(screen.queryByRole('option')).toBeNull();
    fireEvent.mouseDown(plain);
    const option = await screen.findByRole('option', { name: 'BS — Bento Sitoe' });
    fireEvent.click(option);
    expect(h.commits).toEqual(['b']);
  });
});

describe('PlainCheckbox', () => {
  function renderBox(initial: boolean) {
    installBrowserStandIns();
    const h = harness(initial);
    render(
      <MantineProvider theme={theme}>
        <h.Stored>{(value, commit) => <PlainCheckbox aria-label="Tempos duplos" checked={value} onChange={commit} />}</h.Stored>
      </MantineProvider>,
    );
    return { ...h, box: screen.getByRole('checkbox', { name: 'Tempos duplos' }) as HTMLInputElement };
  }

  it('stores each tick and follows a value changed elsewhere (undo)', () => {
    const h = renderBox(false);
    fireEvent.click(h.box);
    expect(h.commits).toEqual([true]);
    expect(h.box.checked).toBe(true);
    h.outside(false);
    expect(h.box.checked).toBe(false);
  });

  it("is drawn with the elements and classes of Mantine's checkbox", () => {
    installBrowserStandIns();
    const { container } = render(
      <MantineProvider theme={theme}>
        <div data-which="mantine">
          <Checkbox aria-label="A" checked onChange={() => {}} />
        </div>
        <div data-which="plain">
          <PlainCheckbox aria-label="A" checked onChange={() => {}} />
        </div>
      </MantineProvider>,
    );
    // Tag and Mantine classes of every element, in document order.
    const shape = (which: string) =>
      [...container.querySelectorAll(`[data-which="${which}"] *`)].map(
        (el) => `${el.tagName} ${[...el.classList].filter((c) => c.startsWith('m_')).sort().join(' ')}`,
      );
    // The root's own class only carries the size variables, which the plain box sets itself.
    expect(shape('plain')).toEqual(shape('mantine').map((line, i) => (i === 0 ? line.replace(/m_bf2d988c ?/, '').trim() : line)));
  });
});
