// Table cells that cost a plain element or two each. A table of a few hundred rows cannot
// mount a component tree of lists, badges and buttons per cell and still open and scroll at
// once, so these draw the very same elements, classes and colour variables as the toolkit's
// own components, without their machinery (the text and number fields do the same by
// themselves, see PlainInput):
//
//   CellPicker  the chosen entry in a box (one <input>, its chevron drawn by the style sheet;
//               in a long table's drawn rows a plain element, see PlainInput's CellBoxes),
//               which becomes the real list (Picker) only when the user presses or focuses it;
//               its entries are asked for only then, so a row need not redraw when the
//               entries change but its own label does not;
//   CellBadge   a filled badge ("12 / 35", a subject code in its colour);
//   CellButton  a small button with an icon at the left ("Definir").
//
//   <CellPicker aria-label="Turno de 7.ª A" data={shifts} value={c.shiftId} onChange={…} />
import { Badge, Button, UnstyledButton, useMantineTheme, type MantineTheme } from '@mantine/core';
import { useContext, useId, useLayoutEffect, useRef, useState, type CSSProperties, type ReactNode } from 'react';
import fields from './fields.module.css';
import { Picker, type PickerOption } from './Picker';
import { CellBoxes, PlainInput, type PlainSize } from './PlainInput';
import classes from './shared.module.css';

export type CellSize = PlainSize;

// ---- the picker ----

export interface CellPickerProps {
  'aria-label': string;
  /** The entries; a function when they are costly to build or change often (asked only when pressed). */
  data: PickerOption[] | (() => PickerOption[]);
  value: string | null;
  onChange(value: string | null): void;
  /** Text shown in the box; by default the chosen entry's label. */
  shown?: string;
  placeholder?: string;
  searchable?: boolean;
  clearable?: boolean;
  deselectable?: boolean;
  size?: CellSize;
  width?: number | string;
  style?: CSSProperties;
}

export function CellPicker({ data, shown, size = 'sm', width, style, ...props }: CellPickerProps) {
  const [active, setActive] = useState<null | 'mouse' | 'keyboard'>(null);
  const id = useId();
  const boxed = useContext(CellBoxes);
  // After a choice the list gives way to the box at once (closing and redrawing a list of a
  // few hundred entries costs more than the choice itself), and the box keeps the focus.
  const refocus = useRef(false);
  const quiet = useRef(false);
  useLayoutEffect(() => {
    if (active || !refocus.current) return;
    refocus.current = false;
    quiet.current = true;
    document.getElementById(id)?.focus();
    quiet.current = false;
  }, [active, id]);
  const entries = () => (typeof data === 'function' ? data() : data);
  if (active) {
    return (
      <Picker
        {...props}
        size={size}
        width={width}
        style={style}
        data={entries()}
        autoFocus
        defaultDropdownOpened={active === 'mouse'}
        onChange={(value) => {
          props.onChange(value);
          refocus.current = true;
          setActive(null);
        }}
        onBlur={() => setActive(null)}
      />
    );
  }
  const label = shown ?? entries().find((option) => option.value === props.value)?.label ?? '';
  const press = (event: { button: number; preventDefault(): void }) => {
    if (event.button !== 0) return;
    event.preventDefault();
    setActive('mouse');
  };
  const focus = () => {
    if (!quiet.current) setActive((now) => now ?? 'keyboard');
  };
  const key = (event: { key: string; preventDefault(): void }) => {
    // The box that kept the focus after a choice opens the list again as a list would.
    if (event.key === 'Enter' || event.key === ' ' || event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      setActive('mouse');
    }
  };
  if (boxed) {
    return (
      <div
        id={id}
        // What the read-only input of the box was to assistive technology.
        role="textbox"
        aria-readonly="true"
        aria-label={props['aria-label']}
        tabIndex={0}
        title={label || undefined}
        className={`${fields.bareInput} ${fields.box} ${classes.pickerBox}`}
        data-size={size}
        data-placeholder={props.placeholder}
        style={width !== undefined ? { width, ...style } : style}
        onMouseDown={press}
        onFocus={focus}
        onKeyDown={key}
      >
        {label}
      </div>
    );
  }
  return (
    <PlainInput
      id={id}
      readOnly
      pointer
      size={size}
      aria-label={props['aria-label']}
      title={label || undefined}
      placeholder={props.placeholder}
      value={label}
      width={width}
      style={style}
      className={classes.pickerBox}
      onMouseDown={press}
      onFocus={focus}
      onKeyDown={key}
    />
  );
}

// ---- badge and button ----

// The toolkit's colour variables of a component, computed once per theme and colour.
const varsCache = new WeakMap<MantineTheme, Map<string, CSSProperties>>();

function cachedVars(theme: MantineTheme, key: string, make: () => Record<string, string | undefined> | undefined): CSSProperties {
  let byKey = varsCache.get(theme);
  if (!byKey) varsCache.set(theme, (byKey = new Map()));
  let vars = byKey.get(key);
  if (!vars) {
    vars = Object.fromEntries(Object.entries(make() ?? {}).filter(([, v]) => v !== undefined)) as CSSProperties;
    byKey.set(key, vars);
  }
  return vars;
}

export interface CellBadgeProps {
  /** A theme colour's name or a CSS colour. */
  color: string;
  radius?: 'sm';
  title?: string;
  style?: CSSProperties;
  children: ReactNode;
}

export function CellBadge({ color, radius, title, style, children }: CellBadgeProps) {
  const look = useBadgeLook(color, radius);
  return (
    <span className={classes.cellBadge} title={title} style={style ? { ...look, ...style } : look}>
      {children}
    </span>
  );
}

// The badge's colours and corner as plain properties of one element: the toolkit's badge declares
// some twenty variables on each badge element, which the browser computes anew for every one.
function useBadgeLook(color: string, radius?: 'sm'): CSSProperties {
  const theme = useMantineTheme();
  return cachedVars(theme, `badge-look|${color}|${radius ?? ''}`, () => {
    const vars = Badge.varsResolver(theme, { color, variant: 'filled', radius } as never, {} as never).root as Record<string, string | undefined>;
    return {
      background: vars['--badge-bg'],
      color: vars['--badge-color'],
      border: vars['--badge-bd'],
      borderRadius: vars['--badge-radius'],
    };
  });
}

export interface CellButtonProps {
  variant: 'default' | 'light';
  icon: ReactNode;
  'aria-label'?: string;
  onClick(): void;
  children: ReactNode;
}

const BUTTON_CLASS = `mantine-focus-auto mantine-active ${UnstyledButton.classes.root} mantine-UnstyledButton-root ${classes.cellButton}`;

// The toolkit's extra-small button with a left section, on one element with its icon and text:
// its colours come as plain properties (the hover's as the one variable), where the toolkit's
// button declares some thirty variables per element and a layer of its own for loading.
export function CellButton({ variant, icon, onClick, children, ...aria }: CellButtonProps) {
  const theme = useMantineTheme();
  const look = cachedVars(theme, `button-look|${variant}`, () => {
    const vars = Button.varsResolver(theme, { size: 'xs', variant } as never, {} as never).root as Record<string, string | undefined>;
    return {
      background: vars['--button-bg'],
      color: vars['--button-color'],
      border: vars['--button-bd'],
      '--cell-button-hover': vars['--button-hover'],
    };
  });
  return (
    <button type="button" className={BUTTON_CLASS} data-variant={variant} style={look} onClick={onClick} {...aria}>
      {icon}
      {children}
    </button>
  );
}
