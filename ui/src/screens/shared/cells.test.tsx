// The picker box of the long tables as a user works it: it becomes the real list when pressed
// or reached with Tab, and asks for its entries only then.
import { MantineProvider } from '@mantine/core';
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installBrowserStandIns } from '../../test/render';
import { CellPicker } from './cells';

afterEach(cleanup);

const TEACHERS = [
  { value: 'a', label: 'AN — Ana Macuácua (3 t)' },
  { value: 'b', label: 'BS — Bento Sitoe (0 t)' },
];

function renderPicker(initial: string | null) {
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
      <Stored />
      <button type="button">outro</button>
    </MantineProvider>,
  );
  return { entries, commits };
}

describe('CellPicker', () => {
  it('is a plain box that asks for no entries until pressed, then stores the one chosen', async () => {
    const { entries, commits } = renderPicker('a');
    const box = screen.getByRole('textbox', { name: 'Professor' }) as HTMLInputElement;
    expect(box.value).toBe('AN — Ana Macuácua (3 t)');
    expect(screen.queryByRole('combobox')).toBeNull();
    expect(entries).not.toHaveBeenCalled();

    fireEvent.mouseDown(box);
    fireEvent.click(await screen.findByRole('option', { name: 'BS — Bento Sitoe (0 t)' }));
    expect(commits).toEqual(['b']);
    // The list gives way to the box at once; the box shows the new choice and keeps the focus.
    const after = screen.getByRole('textbox', { name: 'Professor' }) as HTMLInputElement;
    expect(after.value).toBe('BS — Bento Sitoe (0 t)');
    expect(document.activeElement).toBe(after);
    expect(screen.queryByRole('combobox')).toBeNull();
    // From there the keyboard opens the list again.
    fireEvent.keyDown(after, { key: 'Enter' });
    await screen.findByRole('option', { name: 'AN — Ana Macuácua (3 t)' });
    expect(document.activeElement).toBe(screen.getByRole('combobox', { name: 'Professor' }));
  });

  it('becomes the focused list when reached with the keyboard, without opening it', () => {
    renderPicker(null);
    const box = screen.getByRole('textbox', { name: 'Professor' });
    expect(box.getAttribute('placeholder')).toBe('— escolher —');
    act(() => box.focus());
    const list = screen.getByRole('combobox', { name: 'Professor' });
    expect(document.activeElement).toBe(list);
    expect(list.getAttribute('aria-expanded')).toBe('false');
  });
});
