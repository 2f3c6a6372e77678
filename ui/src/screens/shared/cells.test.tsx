// The picker box of the long tables as a user works it: it becomes the real list when pressed
// or reached with Tab, and asks for its entries only then; drawn as a read-only input, or in a
// long table's drawn rows as a plain box with the same role and name.
import { MantineProvider } from '@mantine/core';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installBrowserStandIns } from '../../test/render';
import { CellPicker } from './cells';
import { CellBoxes } from './PlainInput';

afterEach(cleanup);

const TEACHERS = [
  { value: 'a', label: 'AN — Ana Macuácua (3 t)' },
  { value: 'b', label: 'BS — Bento Sitoe (0 t)' },
];

function renderPicker(initial: string | null, boxed: boolean) {
  installBrowserStandIns();
  const entries = vi.fn(() => TEACHERS);
  const commits: (string | null)[] = [];
  function Stored() {
    const [value, setValue] = useState(initial);
    return (
      <CellPicker
        aria-label="Professor"
        data={entries}
        shown={TEACHERS.find((t) => t.value === value)?.label ?? ''}
        value={value}
        placeholder="— escolher —"
        searchable
        clearable
        onChange={(v) => (commits.push(v), setValue(v))}
      />
    );
  }
  render(
    <MantineProvider>
      <CellBoxes.Provider value={boxed}>
        <Stored />
      </CellBoxes.Provider>
      <button type="button">outro</button>
    </MantineProvider>,
  );
  return { entries, commits };
}

// What the closed box shows: an input's value, a plain box's text.
const shownText = (box: HTMLElement) => (box instanceof HTMLInputElement ? box.value : (box.textContent ?? ''));

describe.each([
  ['drawn as a read-only input', false],
  ['drawn as a plain box in a long table', true],
])('CellPicker %s', (_, boxed) => {
  it('is a plain box that asks for no entries until pressed, then stores the one chosen', async () => {
    const { entries, commits } = renderPicker('a', boxed);
    const box = screen.getByRole('textbox', { name: 'Professor' });
    expect(shownText(box)).toBe('AN — Ana Macuácua (3 t)');
    expect(screen.queryByRole('combobox')).toBeNull();
    expect(entries).not.toHaveBeenCalled();

    fireEvent.mouseDown(box);
    fireEvent.click(await screen.findByRole('option', { name: 'BS — Bento Sitoe (0 t)' }));
    expect(commits).toEqual(['b']);
    // The list gives way to the box at once; the box shows the new choice and keeps the focus.
    const after = screen.getByRole('textbox', { name: 'Professor' });
    expect(shownText(after)).toBe('BS — Bento Sitoe (0 t)');
    expect(document.activeElement).toBe(after);
    expect(screen.queryByRole('combobox')).toBeNull();
    // From there the keyboard opens the list again.
    fireEvent.keyDown(after, { key: 'Enter' });
    await screen.findByRole('option', { name: 'AN — Ana Macuácua (3 t)' });
    expect(document.activeElement).toBe(screen.getByRole('combobox', { name: 'Professor' }));
  });

  it('becomes the focused list when reached with the keyboard, without opening it', () => {
    renderPicker(null, boxed);
    const box = screen.getByRole('textbox', { name: 'Professor' });
    expect(box.getAttribute('placeholder') ?? box.getAttribute('data-placeholder')).toBe('— escolher —');
    act(() => box.focus());
    const list = screen.getByRole('combobox', { name: 'Professor' });
    expect(document.activeElement).toBe(list);
    expect(list.getAttribute('aria-expanded')).toBe('false');
  });
});
