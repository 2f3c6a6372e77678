// A one-line input with Mantine's look, drawn from plain elements and none of Mantine's React
// machinery: without sections it is a single <input> (and the rule's message under it), with
// a section it has the markup and class names of a TextInput without a label. A table of a
// few hundred fields mounts and redraws in a fraction of the time; focus, Tab order, the
// focus border, placeholders and the screen-reader name are the browser's own.
//
// Props: the input's own attributes (`value`, `onChange`, `onBlur`, `aria-label`, …) plus
// `size` ('xs' | 'sm'), `width` (of the whole field), `error` (a message shown under the
// field; the border turns red), `centred` (digits in the middle, as in the plan grid),
// `leftSection` and `rightSection` (decorations that let the pointer through to the input).
//
// Inside a long table's drawn rows (`CellBoxes`, set by VirtualRows) a field is drawn as a
// plain box with its text until it takes the focus (Tab, Shift+Tab or a click), and only then
// becomes the real <input>, focused, with its text selected as Tab selects it or the caret where
// the click fell; it turns back into the box when left. The browser lays out and paints an
// <input> as a small document of its own, and a table that adds a dozen rows to every scrolled
// frame cannot afford several of them per row. The box has the field's look, name and text.
//
// `plainProps(props)` tells whether a set of Mantine TextInput props can be drawn this way.
import { Input } from '@mantine/core';
import {
  createContext,
  useContext,
  useId,
  useLayoutEffect,
  useRef,
  useState,
  type CSSProperties,
  type InputHTMLAttributes,
  type MouseEvent,
  type ReactNode,
} from 'react';
import fields from './fields.module.css';

/** True inside the drawn rows of a long table: fields are boxes until focused. */
export const CellBoxes = createContext(false);

const classes = Input.classes;

export type PlainSize = 'xs' | 'sm';

export interface PlainInputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'size' | 'width'> {
  size?: PlainSize;
  width?: number | string;
  error?: ReactNode;
  centred?: boolean;
  leftSection?: ReactNode;
  rightSection?: ReactNode;
  /** The pointer shows a hand (boxes that open a list). */
  pointer?: boolean;
}

export function PlainInput({
  size = 'sm',
  width,
  error,
  centred,
  leftSection,
  rightSection,
  pointer,
  style,
  className,
  ...input
}: PlainInputProps) {
  const id = useId();
  const boxed = useContext(CellBoxes) && !input.disabled && !input.readOnly;
  const message = error !== undefined && error !== null && error !== false && error !== '';
  const errorId = `${id}-error`;
  const messageLine = message ? (
    <p
      id={errorId}
      className={`${classes.error} ${fields.message}`}
      data-size={size}
      style={{ '--input-error-size': `calc(var(--mantine-font-size-${size}) - calc(0.125rem * var(--mantine-scale)))` } as CSSProperties}
    >
      {error}
    </p>
  ) : null;
  const invalid = {
    'data-error': message || undefined,
    'aria-invalid': message || undefined,
    'aria-describedby': message ? errorId : input['aria-describedby'],
  };
  if (!leftSection && !rightSection) {
    if (boxed) {
      return (
        <BoxedInput
          input={{ ...input, ...invalid }}
          className={`${fields.bareInput} ${className ?? ''}`}
          size={size}
          centred={centred}
          style={width !== undefined ? { width, ...style } : style}
          message={messageLine}
        />
      );
    }
    // The input stays the same element when the message comes and goes (it keeps the focus).
    return (
      <>
        <input
          {...input}
          {...invalid}
          className={`${fields.bareInput} ${className ?? ''}`}
          data-size={size}
          data-centred={centred || undefined}
          style={width !== undefined ? { width, ...style } : style}
        />
        {messageLine}
      </>
    );
  }
  const wrapperVars = {
    '--input-height': `var(--input-height-${size})`,
    '--input-fz': `var(--mantine-font-size-${size})`,
    ...(message ? { '--input-margin-bottom': 'calc(var(--mantine-spacing-xs) / 2)' } : {}),
    ...(leftSection ? { '--input-left-section-pointer-events': 'none' } : {}),
    ...(rightSection ? { '--input-right-section-pointer-events': 'none' } : {}),
  } as CSSProperties;
  return (
    <div
      className={`${classes.root} ${className ?? ''}`}
      data-size={size}
      data-error={message || undefined}
      style={width !== undefined ? { width, ...style } : style}
    >
      <div
        className={classes.wrapper}
        data-variant="default"
        data-size={size}
        data-error={message || undefined}
        data-pointer={pointer || undefined}
        data-disabled={input.disabled || undefined}
        data-with-left-section={leftSection ? true : undefined}
        data-with-right-section={rightSection ? true : undefined}
        style={wrapperVars}
      >
        {leftSection ? (
          <div className={classes.section} data-position="left">
            {leftSection}
          </div>
        ) : null}
        <input
          {...input}
          {...invalid}
          className={classes.input}
          data-variant="default"
          data-disabled={input.disabled || undefined}
          style={centred ? { textAlign: 'center', paddingInline: 4 } : undefined}
        />
        {rightSection ? (
          <div className={classes.section} data-position="right">
            {rightSection}
          </div>
        ) : null}
      </div>
      {messageLine}
    </div>
  );
}

interface BoxedInputProps {
  input: InputHTMLAttributes<HTMLInputElement> & Record<string, unknown>;
  className: string;
  size: PlainSize;
  centred?: boolean;
  style?: CSSProperties;
  message: ReactNode;
}

function BoxedInput({ input, className, size, centred, style, message }: BoxedInputProps) {
  const [active, setActive] = useState(false);
  // Where a click put the caret, in characters; null when the focus came from the keyboard.
  const caret = useRef<number | null>(null);
  const field = useRef<HTMLInputElement | null>(null);
  useLayoutEffect(() => {
    const element = field.current;
    if (!active || !element) return;
    element.focus();
    const at = caret.current;
    caret.current = null;
    if (at === null) element.select();
    else element.setSelectionRange(at, at);
  }, [active]);

  if (active) {
    return (
      <>
        <input
          {...input}
          ref={field}
          className={className}
          data-size={size}
          data-centred={centred || undefined}
          style={style}
          onBlur={(event) => {
            input.onBlur?.(event);
            setActive(false);
          }}
        />
        {message}
      </>
    );
  }
  const text = input.value === undefined || input.value === null ? '' : String(input.value);
  const passed: Record<string, unknown> = {};
  for (const key of Object.keys(input)) if (key.startsWith('data-') || key.startsWith('aria-')) passed[key] = input[key];
  return (
    <>
      <div
        {...passed}
        id={input.id}
        role="textbox"
        tabIndex={input.tabIndex ?? 0}
        title={input.title}
        className={`${className} ${fields.box}`}
        data-size={size}
        data-centred={centred || undefined}
        data-placeholder={input.placeholder}
        style={style}
        onMouseDown={(event) => {
          if (event.button === 0) caret.current = offsetAt(event);
        }}
        onFocus={() => setActive(true)}
      >
        {text}
      </div>
      {message}
    </>
  );
}

/** The character of the box's text under the pointer (its end when past it). */
function offsetAt(event: MouseEvent<HTMLElement>): number | null {
  const text = event.currentTarget.textContent ?? '';
  const range = document.caretRangeFromPoint?.(event.clientX, event.clientY);
  if (!range || range.startContainer.nodeType !== Node.TEXT_NODE || !event.currentTarget.contains(range.startContainer)) {
    return text.length;
  }
  return Math.min(range.startOffset, text.length);
}

// Props of a TextInput that the plain field draws the same way. Anything else (a label, a
// description, Mantine's styles API, sections) asks for the real TextInput.
const PLAIN_KEYS = new Set([
  'aria-label',
  'aria-describedby',
  'placeholder',
  'title',
  'maxLength',
  'disabled',
  'readOnly',
  'autoFocus',
  'autoComplete',
  'inputMode',
  'id',
  'name',
  'style',
  'className',
  'size',
  'onFocus',
  'onKeyDown',
  'onMouseDown',
  'tabIndex',
]);

/** True when every prop can be drawn by PlainInput (data-* attributes pass through). */
export function plainProps(props: Record<string, unknown>): boolean {
  for (const key of Object.keys(props)) {
    if (props[key] === undefined || key.startsWith('data-')) continue;
    if (!PLAIN_KEYS.has(key)) return false;
    if (key === 'size' && props.size !== 'xs' && props.size !== 'sm') return false;
  }
  return true;
}
