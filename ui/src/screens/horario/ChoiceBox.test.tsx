// The views' chooser: opening, searching with and without accents, the keys, groups, and that
// only a different entry is reported.
import { cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { MantineProvider } from '@mantine/core';
import { useState } from 'react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { installBrowserStandIns } from '../../test/render';
import { ChoiceBox, type ChoiceGroup, type ChoiceOption } from './ChoiceBox';

beforeAll(() => installBrowserStandIns());
afterEach(cleanup);

const TEACHERS: ChoiceOption[] = [
  { value: 'ana', label: 'ANA — Ana Lopes' },
  { value: 'joao', label: 'JOA — João Araújo' },
  { value: 'rui', label: 'RUI — Rui Mate' },
];

const ROOMS: ChoiceGroup[] = [
  { group: 'Salas especiais', items: [{ value: 'lab', label: 'Laboratório' }] },
  { group: 'Salas de aula', items: [{ value: 's8a', label: 'Sala 8A' }, { value: 's8b', label: 'Sala 8B' }] },
];

function Chooser({ options = TEACHERS, first = 'ana', onChange }: { options?: ChoiceOption[] | ChoiceGroup[]; first?: string; onChange(value: string): void }) {
  const [value, setValue] = useState<string | null>(first);
  return (
    <ChoiceBox
      label="Professor"
      options={options}
      value={value}
      nothingFound="Nenhum professor"
      onChange={(next) => {
        onChange(next);
        setValue(next);
      }}
    />
  );
}

function show(props: Partial<Parameters<typeof Chooser>[0]> = {}) {
  const onChange = vi.fn();
  render(
    <MantineProvider>
      <Chooser onChange={onChange} {...props} />
    </MantineProvider>,
  );
  return { onChange, box: screen.getByRole('combobox', { name: 'Professor' }) as HTMLInputElement };
}

const shownOptions = () => screen.queryAllByRole('option').map((o) => o.textContent);

describe('the chooser of a view', () => {
  it('opens on a click with every entry and the chosen one marked, and closes on choosing', () => {
    const { onChange, box } = show();
    expect(box.value).toBe('ANA — Ana Lopes');
    expect(screen.queryByRole('listbox')).toBeNull();
    fireEvent.click(box);
    expect(box.getAttribute('aria-expanded')).toBe('true');
    expect([box.selectionStart, box.selectionEnd]).toEqual([0, box.value.length]); // typing replaces the name
    expect(shownOptions()).toEqual(TEACHERS.map((t) => t.label));
    expect(screen.getByRole('option', { selected: true }).textContent).toBe('ANA — Ana Lopes');
    fireEvent.click(screen.getByRole('option', { name: 'RUI — Rui Mate' }));
    expect(onChange).toHaveBeenCalledWith('rui');
    expect(box.value).toBe('RUI — Rui Mate');
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it('reports nothing when the chosen entry is chosen again', () => {
    const { onChange, box } = show();
    fireEvent.click(box);
    fireEvent.click(screen.getByRole('option', { name: 'ANA — Ana Lopes' }));
    expect(onChange).not.toHaveBeenCalled();
    expect(screen.queryByRole('listbox')).toBeNull();
  });

  it.each([
    ['without accents', 'joao araujo', ['JOA — João Araújo']],
    ['with accents', 'Araújo', ['JOA — João Araújo']],
    ['in capitals, part of a word', 'MAT', ['RUI — Rui Mate']],
    ['by code', 'an', ['ANA — Ana Lopes']],
  ])('filters as the user types, %s', (_, typed, expected) => {
    const { box } = show();
    fireEvent.change(box, { target: { value: typed } });
    expect(shownOptions()).toEqual(expected);
    expect(box.value).toBe(typed);
  });

  it('says so when nothing matches, and Escape brings back the chosen name', () => {
    const { onChange, box } = show();
    fireEvent.change(box, { target: { value: 'zzz' } });
    expect(shownOptions()).toEqual([]);
    expect(screen.getByRole('listbox').textContent).toBe('Nenhum professor');
    fireEvent.keyDown(box, { key: 'Enter' });
    expect(onChange).not.toHaveBeenCalled();
    fireEvent.keyDown(box, { key: 'Escape' });
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(box.value).toBe('ANA — Ana Lopes');
  });

  it('leaves the choice as it was when the focus goes elsewhere', () => {
    const { onChange, box } = show();
    fireEvent.change(box, { target: { value: 'rui' } });
    fireEvent.blur(box);
    expect(screen.queryByRole('listbox')).toBeNull();
    expect(box.value).toBe('ANA — Ana Lopes');
    expect(onChange).not.toHaveBeenCalled();
  });

  it('is used with the keys: arrows from the chosen entry, Home and End, Enter on a filtered list', () => {
    const { onChange, box } = show({ first: 'joao' });
    const active = () => document.getElementById(box.getAttribute('aria-activedescendant') ?? '')?.textContent;
    fireEvent.keyDown(box, { key: 'ArrowDown' });
    expect(screen.getByRole('listbox')).toBeTruthy();
    expect(active()).toBe('JOA — João Araújo');
    fireEvent.keyDown(box, { key: 'ArrowDown' });
    expect(active()).toBe('RUI — Rui Mate');
    fireEvent.keyDown(box, { key: 'ArrowDown' }); // stays on the last
    expect(active()).toBe('RUI — Rui Mate');
    fireEvent.keyDown(box, { key: 'Home' });
    expect(active()).toBe('ANA — Ana Lopes');
    fireEvent.keyDown(box, { key: 'ArrowUp' }); // stays on the first
    expect(active()).toBe('ANA — Ana Lopes');
    fireEvent.keyDown(box, { key: 'End' });
    fireEvent.keyDown(box, { key: 'Enter' });
    expect(onChange).toHaveBeenLastCalledWith('rui');
    expect(screen.queryByRole('listbox')).toBeNull();

    fireEvent.change(box, { target: { value: 'lopes' } });
    expect(active()).toBe('ANA — Ana Lopes');
    fireEvent.keyDown(box, { key: 'Enter' });
    expect(onChange).toHaveBeenLastCalledWith('ana');
    expect(box.value).toBe('ANA — Ana Lopes');
  });

  it('shows groups under their headings and keeps only the groups that match', () => {
    const { onChange, box } = show({ options: ROOMS, first: 'lab' });
    fireEvent.click(box);
    const groups = screen.getAllByRole('group');
    expect(groups.map((g) => g.getAttribute('aria-label'))).toEqual(['Salas especiais', 'Salas de aula']);
    expect(within(groups[1]).getAllByRole('option').map((o) => o.textContent)).toEqual(['Sala 8A', 'Sala 8B']);
    fireEvent.keyDown(box, { key: 'ArrowDown' }); // across the heading, into the next group
    fireEvent.keyDown(box, { key: 'Enter' });
    expect(onChange).toHaveBeenCalledWith('s8a');

    fireEvent.change(box, { target: { value: 'laboratorio' } });
    expect(screen.getAllByRole('group').map((g) => g.getAttribute('aria-label'))).toEqual(['Salas especiais']);
  });
});
