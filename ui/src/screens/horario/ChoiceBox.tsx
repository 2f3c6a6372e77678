// The chooser of a view (teacher, room, subject): one plain input with Mantine's look (the
// shared pickers' box with its chevron) that opens a list of plain elements, with search (with
// or without accents) and the keys of a list box. A Mantine Select spends tens of milliseconds closing a list of two hundred teachers, which is
// most of a change of teacher on a large school; here the closed list is simply gone and
// choosing an entry draws the box's text and the view, nothing more.
//
// Props: `label` (shown above, and the box's accessible name), `options` (a flat list, or
// groups each with its heading), `value`, `onChange(value)` (only for a different entry; the
// box always keeps a choice), `width`, `placeholder`, `nothingFound`.
import { Input } from '@mantine/core';
import { Fragment, memo, useEffect, useId, useMemo, useRef, useState, type KeyboardEvent } from 'react';
import { matchesSearch } from '../shared/entries';
import { PlainInput } from '../shared/PlainInput';
import shared from '../shared/shared.module.css';
import css from './views.module.css';

export interface ChoiceOption {
  value: string;
  label: string;
}

export interface ChoiceGroup {
  group: string;
  items: readonly ChoiceOption[];
}

interface ChoiceBoxProps {
  label: string;
  options: readonly ChoiceOption[] | readonly ChoiceGroup[];
  value: string | null;
  onChange(value: string): void;
  width?: number;
  placeholder?: string;
  nothingFound?: string;
}

const isGrouped = (options: ChoiceBoxProps['options']): options is readonly ChoiceGroup[] =>
  options.length > 0 && 'items' in options[0];

export const ChoiceBox = memo(function ChoiceBox({
  label,
  options,
  value,
  onChange,
  width = 300,
  placeholder,
  nothingFound = 'Nada encontrado',
}: ChoiceBoxProps) {
  const id = useId();
  const listId = `${id}-list`;
  const groups = useMemo<readonly ChoiceGroup[]>(
    () => (isGrouped(options) ? options : [{ group: '', items: options as readonly ChoiceOption[] }]),
    [options],
  );
  const flat = useMemo(() => groups.flatMap((g) => g.items), [groups]);
  const chosenLabel = flat.find((o) => o.value === value)?.label ?? '';

  const [open, setOpen] = useState(false);
  // What the user typed since the list opened; null shows every entry.
  const [search, setSearch] = useState<string | null>(null);
  const [active, setActive] = useState(-1);
  const listRef = useRef<HTMLDivElement>(null);

  const shown = useMemo(() => {
    if (search === null) return groups;
    return groups
      .map((g) => ({ group: g.group, items: g.items.filter((o) => matchesSearch(o.label, search)) }))
      .filter((g) => g.items.length > 0);
  }, [groups, search]);
  const shownFlat = useMemo(() => shown.flatMap((g) => g.items), [shown]);

  // The active entry stays in view while the arrows move it; only the list scrolls, never the
  // page around it.
  useEffect(() => {
    const list = listRef.current;
    const item = list?.querySelector<HTMLElement>(`[data-index="${active}"]`);
    if (!list || !item) return;
    if (item.offsetTop < list.scrollTop) list.scrollTop = item.offsetTop;
    else if (item.offsetTop + item.offsetHeight > list.scrollTop + list.clientHeight) {
      list.scrollTop = item.offsetTop + item.offsetHeight - list.clientHeight;
    }
  }, [open, active]);

  const openList = () => {
    if (open) return;
    setOpen(true);
    setSearch(null);
    setActive(Math.max(0, flat.findIndex((o) => o.value === value)));
  };
  const close = () => {
    setOpen(false);
    setSearch(null);
    setActive(-1);
  };
  const choose = (option: ChoiceOption | undefined) => {
    close();
    if (option && option.value !== value) onChange(option.value);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    const last = shownFlat.length - 1;
    switch (event.key) {
      case 'ArrowDown':
      case 'ArrowUp': {
        event.preventDefault();
        if (!open) return openList();
        const step = event.key === 'ArrowDown' ? 1 : -1;
        setActive((now) => (last < 0 ? -1 : Math.min(last, Math.max(0, now + step))));
        return;
      }
      case 'Home':
      case 'End':
        if (!open || last < 0) return;
        event.preventDefault();
        setActive(event.key === 'Home' ? 0 : last);
        return;
      case 'Enter':
        if (!open) return;
        event.preventDefault();
        choose(shownFlat[active]);
        return;
      case 'Escape':
        if (open) {
          event.preventDefault();
          close();
        }
        return;
    }
  };

  let index = 0;
  return (
    <div className={css.choice} style={{ width }}>
      <label htmlFor={id} className={Input.classes.label}>
        {label}
      </label>
      <PlainInput
        id={id}
        role="combobox"
        aria-expanded={open}
        aria-controls={open ? listId : undefined}
        aria-autocomplete="list"
        aria-activedescendant={open && active >= 0 ? `${id}-${active}` : undefined}
        autoComplete="off"
        spellCheck={false}
        className={shared.pickerBox}
        placeholder={placeholder}
        value={open && search !== null ? search : chosenLabel}
        onClick={(event) => {
          if (open) return close();
          // The whole name is selected, so that typing starts a new search.
          event.currentTarget.select();
          openList();
        }}
        // The browser would put the caret where the pointer was let go, undoing that selection.
        onMouseUp={(event) => {
          if (!open) event.preventDefault();
        }}
        onFocus={(event) => event.currentTarget.select()}
        onBlur={close}
        onChange={(event) => {
          setOpen(true);
          setSearch(event.currentTarget.value);
          setActive(0);
        }}
        onKeyDown={onKeyDown}
      />
      {open ? (
        <div ref={listRef} id={listId} role="listbox" aria-label={label} className={css.choiceList}>
          {shownFlat.length === 0 ? <div className={css.choiceEmpty}>{nothingFound}</div> : null}
          {shown.map((g) => {
            const items = g.items.map((option) => {
              const at = index++;
              return (
                <div
                  key={option.value}
                  id={`${id}-${at}`}
                  data-index={at}
                  role="option"
                  aria-selected={option.value === value}
                  data-active={at === active || undefined}
                  className={css.choiceOption}
                  // The box keeps the focus while the pointer picks an entry.
                  onMouseDown={(event) => event.preventDefault()}
                  onClick={() => choose(option)}
                >
                  {option.label}
                </div>
              );
            });
            return g.group ? (
              <div key={g.group} role="group" aria-label={g.group}>
                <div className={css.choiceGroup} aria-hidden="true">
                  {g.group}
                </div>
                {items}
              </div>
            ) : (
              <Fragment key="">{items}</Fragment>
            );
          })}
        </div>
      ) : null}
    </div>
  );
});
