// The class editor: one class's week as a grid of target cells with its blocks laid over
// them, and the blocks still to place as chips. Every rule (where a block may go, and why
// not) is the core's; this component draws what it answers and sends one action per change.
import {
  memo,
  useCallback,
  useEffect,
  useMemo,
  useRef,
  useState,
  type CSSProperties,
  type HTMLAttributes,
  type KeyboardEvent,
  type ReactNode,
} from 'react';
import {
  DndContext,
  PointerSensor,
  useDraggable,
  useDroppable,
  useSensor,
  useSensors,
  type DragEndEvent,
  type DragStartEvent,
} from '@dnd-kit/core';
import { Box, Text, UnstyledButton } from '@mantine/core';
import { IconLock, IconLockOpen, IconX } from '@tabler/icons-react';
import type { DocumentStore } from '../../core/store';
import type { ClassEditorView, DragItem, EditorBlock, EditorChip, SchoolDocument, TargetMap, TimetableAction } from '../../core/types';
import { largestOverlap } from './largestOverlap';
import { timedCall } from './timing';

export const EDITOR_HELP =
  'Arraste uma aula para outro tempo (ou clique na aula e depois no destino). Largar sobre outra aula desta turma troca-as. Verde = permitido; vermelho = não permitido (passe o rato para ver porquê).';
export const CHIPS_HEADING = 'Por colocar nesta turma — arraste para a grelha (ou clique e depois no destino)';

const SELECTED_OUTLINE = '3px solid #fab005';

interface ClassEditorProps {
  store: DocumentStore;
  doc: SchoolDocument;
  classId: string;
  /** Runs one edit; the answer is whether it was accepted (a refusal has been shown). */
  onEdit(action: TimetableAction): boolean;
}

const itemId = (item: DragItem) => (item.key ? `block:${item.key}` : `chip:${item.lessonId}`);
const cellId = (day: number, period: number) => `${day}|${period}`;

function blockItem(block: EditorBlock): DragItem {
  return { key: block.key, lessonId: block.lessonId, length: block.length };
}

function chipItem(chip: EditorChip): DragItem {
  return { lessonId: chip.lessonId, length: chip.blockLength };
}

function actionFor(item: DragItem, day: number, period: number): TimetableAction {
  return item.key
    ? { type: 'timetable.move', key: item.key, day, period }
    : { type: 'timetable.place', lessonId: item.lessonId, length: item.length, day, period };
}

export function ClassEditor({ store, doc, classId, onEdit }: ClassEditorProps) {
  const view = useMemo<ClassEditorView | null>(() => {
    const reply = timedCall('grelha', () => store.query('timetable.classEditor', { classId: classId as never }));
    return reply.ok ? reply.value : null;
  }, [store, doc, classId]);

  const [dragged, setDragged] = useState<DragItem | null>(null);
  const [selected, setSelected] = useState<DragItem | null>(null);
  const [cursor, setCursor] = useState<{ col: number; row: number } | null>(null);
  const active = dragged ?? selected;

  // A selection whose block or chip is gone (an undo, an edit elsewhere) is dropped.
  useEffect(() => {
    if (!selected || !view) return;
    const exists = selected.key
      ? view.blocks.some((b) => b.key === selected.key)
      : view.chips.some((c) => c.lessonId === selected.lessonId);
    if (!exists) {
      setSelected(null);
      setCursor(null);
    }
  }, [selected, view]);

  const activeId = active ? itemId(active) : null;
  const targets = useMemo<TargetMap | null>(() => {
    if (!active) return null;
    const reply = timedCall('destinos', () => store.query('timetable.candidates', { item: active }));
    return reply.ok ? reply.value : null;
    // The map depends on the item, not on the object that names it.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [store, doc, activeId]);

  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 6 } }));

  const runAt = useCallback(
    (item: DragItem, day: number, period: number) => {
      timedCall('alteracao', () => onEdit(actionFor(item, day, period)));
    },
    [onEdit],
  );

  const onDragStart = (event: DragStartEvent) => {
    setSelected(null);
    setCursor(null);
    setDragged((event.active.data.current as { item: DragItem }).item);
  };
  const onDragEnd = (event: DragEndEvent) => {
    const item = (event.active.data.current as { item: DragItem }).item;
    setDragged(null);
    if (!event.over) return;
    const { day, period } = event.over.data.current as { day: number; period: number };
    runAt(item, day, period);
  };
  const onDragCancel = () => setDragged(null);

  const toggleSelect = useCallback((item: DragItem) => {
    setCursor(null);
    setSelected((current) => (current && itemId(current) === itemId(item) ? null : item));
  }, []);

  // Read through a ref so that the cells' click handler stays the same from one draw to the next.
  const selectedRef = useRef(selected);
  selectedRef.current = selected;
  const clickCell = useCallback(
    (day: number, period: number) => {
      const item = selectedRef.current;
      if (!item) return;
      setSelected(null);
      setCursor(null);
      runAt(item, day, period);
    },
    [runAt],
  );

  const gridRef = useRef<HTMLDivElement>(null);
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!view || view.days.length === 0 || view.periods.length === 0) return;
    if (event.key === 'Escape') {
      if (selected) event.preventDefault();
      setSelected(null);
      setCursor(null);
      return;
    }
    if (!selected) return;
    const moves: Record<string, [number, number]> = {
      ArrowLeft: [-1, 0],
      ArrowRight: [1, 0],
      ArrowUp: [0, -1],
      ArrowDown: [0, 1],
    };
    const move = moves[event.key];
    if (move) {
      event.preventDefault();
      const start = cursor ?? startCell(view, selected);
      setCursor({
        col: Math.min(view.days.length - 1, Math.max(0, start.col + move[0])),
        row: Math.min(view.periods.length - 1, Math.max(0, start.row + move[1])),
      });
    } else if (event.key === 'Enter' && cursor) {
      event.preventDefault();
      clickCell(view.days[cursor.col].index, cursor.row);
    }
  };

  if (!view) return null;
  if (!view.found) {
    return (
      <Text c="dimmed" size="sm">
        O turno desta turma não existe; corrija-a na página Turmas.
      </Text>
    );
  }

  // The keyboard's target; while dragging, each cell knows itself whether it is under the item.
  const cursorCell = cursor ? cellId(view.days[cursor.col]?.index ?? -1, cursor.row) : null;

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={largestOverlap}
      onDragStart={onDragStart}
      onDragEnd={onDragEnd}
      onDragCancel={onDragCancel}
    >
      {HELP}
      <div
        ref={gridRef}
        role="grid"
        aria-label="Grelha da turma"
        tabIndex={0}
        onKeyDown={onKeyDown}
        style={{
          display: 'grid',
          gridTemplateColumns: `100px repeat(${view.days.length}, minmax(0, 1fr))`,
          gridTemplateRows: `32px repeat(${view.periods.length}, 56px)`,
          gap: 3,
          outline: 'none',
        }}
      >
        <GridHeadings days={view.days} periods={view.periods} />
        {view.days.map((day, col) =>
          view.periods.map((period, row) => (
            <TargetCell
              key={cellId(day.index, row)}
              day={day.index}
              period={row}
              col={col}
              order={col * view.periods.length + row}
              label={`${day.name}, ${period.label}`}
              target={targets ? (targets[cellId(day.index, row)] ?? null) : null}
              hasActive={active !== null}
              highlighted={cursorCell === cellId(day.index, row)}
              onClick={clickCell}
            />
          )),
        )}
        {view.blocks.map((block) => {
          const col = view.days.findIndex((d) => d.index === block.day);
          if (col < 0 || block.period >= view.periods.length) return null;
          const item = { key: block.key, lessonId: block.lessonId, length: block.length };
          const isSelected = selected !== null && itemId(selected) === itemId(item);
          const isDragged = dragged !== null && itemId(dragged) === itemId(item);
          const target = active && !isSelected && !isDragged && targets ? targets[cellId(block.day, block.period)] : undefined;
          return (
            <GridBlock
              key={block.key}
              block={block}
              col={col}
              rows={Math.min(block.length, view.periods.length - block.period)}
              dayName={view.days[col].name}
              periodLabel={view.periods[block.period].label}
              selected={isSelected}
              keyboardTargeting={cursor !== null}
              target={target ?? null}
              onSelect={toggleSelect}
              onEdit={onEdit}
            />
          );
        })}
      </div>
      {view.chips.length > 0 ? (
        <Box mt="md" p="sm" style={{ border: '1px solid #e9d8c4', borderRadius: 6, background: '#fff8f0' }} role="region" aria-label="Por colocar nesta turma">
          <Text size="sm" fw={600} mb={6}>
            {CHIPS_HEADING}
          </Text>
          <div style={{ display: 'flex', flexWrap: 'wrap', gap: 6 }}>
            {view.chips.map((chip) => {
              const item = chipItem(chip);
              return (
                <Chip
                  key={chip.lessonId}
                  chip={chip}
                  selected={selected !== null && itemId(selected) === itemId(item)}
                  onSelect={toggleSelect}
                />
              );
            })}
          </div>
        </Box>
      ) : null}
    </DndContext>
  );
}

const HELP = (
  <Text size="xs" c="dimmed" mb="xs">
    {EDITOR_HELP}
  </Text>
);

type Days = ClassEditorView['days'];
type Periods = ClassEditorView['periods'];

function sameHeadings(a: { days: Days; periods: Periods }, b: { days: Days; periods: Periods }): boolean {
  return (
    a.days.length === b.days.length &&
    a.periods.length === b.periods.length &&
    a.days.every((d, i) => d.index === b.days[i].index && d.name === b.days[i].name) &&
    a.periods.every((p, i) => p.label === b.periods[i].label && p.times === b.periods[i].times)
  );
}

// The day names across the top and the periods down the side: the same for every version of
// the class's week, so drawn once.
const GridHeadings = memo(function GridHeadings({ days, periods }: { days: Days; periods: Periods }) {
  return (
    <>
      {days.map((day, col) => (
        <div
          key={`h${day.index}`}
          style={{
            gridColumn: col + 2,
            gridRow: 1,
            background: '#3d1c06',
            color: 'white',
            fontWeight: 700,
            borderRadius: 4,
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'center',
            fontSize: 13,
          }}
        >
          {day.name}
        </div>
      ))}
      {periods.map((period, row) => (
        <div
          key={`p${row}`}
          style={{
            gridColumn: 1,
            gridRow: row + 2,
            background: '#f3e6c4',
            borderRadius: 4,
            display: 'flex',
            flexDirection: 'column',
            justifyContent: 'center',
            paddingLeft: 8,
          }}
        >
          <Text size="sm" fw={700} lh={1.2}>
            {period.label}
          </Text>
          <Text size="xs" c="dimmed" lh={1.2}>
            {period.times}
          </Text>
        </div>
      ))}
    </>
  );
}, sameHeadings);

/** Where the keyboard's target starts: the selected block's own cell, else the first cell. */
function startCell(view: ClassEditorView, item: DragItem): { col: number; row: number } {
  const block = item.key ? view.blocks.find((b) => b.key === item.key) : undefined;
  if (!block) return { col: 0, row: 0 };
  return { col: Math.max(0, view.days.findIndex((d) => d.index === block.day)), row: block.period };
}

interface TargetCellProps {
  day: number;
  period: number;
  col: number;
  order: number;
  label: string;
  target: { ok: boolean; reason?: string } | null;
  hasActive: boolean;
  highlighted: boolean;
  onClick(day: number, period: number): void;
}

// dnd-kit redraws every cell when the cell under the dragged item changes: a cell is one
// element, so that costs little.
const TargetCell = memo(function TargetCell({ day, period, col, order, label, target, hasActive, highlighted: keyboard, onClick }: TargetCellProps) {
  const { setNodeRef, isOver } = useDroppable({ id: cellId(day, period), data: { day, period, order } });
  const highlighted = keyboard || isOver;
  let style: CSSProperties = { background: '#fafafa', border: '1px dashed #e0d6c3', cursor: 'default' };
  let state = 'livre';
  if (hasActive && target) {
    state = target.ok ? 'permitido' : 'recusado';
    style = target.ok
      ? { background: highlighted ? '#b2f2bb' : '#ebfbee', border: '1px dashed #40c057', cursor: 'pointer' }
      : { background: highlighted ? '#ffc9c9' : '#fff5f5', border: '1px dashed #fa5252', cursor: 'pointer' };
  }
  return (
    <div
      ref={setNodeRef}
      role="gridcell"
      aria-label={label}
      data-cell={cellId(day, period)}
      data-target={state}
      data-over={highlighted ? 'true' : undefined}
      title={hasActive && target && !target.ok ? target.reason : undefined}
      onClick={() => onClick(day, period)}
      style={{ ...style, gridColumn: col + 2, gridRow: period + 2, borderRadius: 4 }}
    />
  );
});

// Blocks come as new objects with every version of the document; one that did not change
// keeps its drawing.
function sameBlockProps(a: GridBlockProps, b: GridBlockProps): boolean {
  const x = a.block;
  const y = b.block;
  return (
    x.key === y.key &&
    x.locked === y.locked &&
    x.length === y.length &&
    x.title === y.title &&
    x.teacher === y.teacher &&
    x.color === y.color &&
    a.col === b.col &&
    a.rows === b.rows &&
    a.dayName === b.dayName &&
    a.periodLabel === b.periodLabel &&
    a.selected === b.selected &&
    a.keyboardTargeting === b.keyboardTargeting &&
    a.target === b.target &&
    a.onSelect === b.onSelect &&
    a.onEdit === b.onEdit
  );
}

interface GridBlockProps {
  block: EditorBlock;
  col: number;
  rows: number;
  dayName: string;
  periodLabel: string;
  selected: boolean;
  /** Enter then places at the keyboard's target instead of selecting this block. */
  keyboardTargeting: boolean;
  target: { ok: boolean; reason?: string } | null;
  onSelect(item: DragItem): void;
  onEdit(action: TimetableAction): boolean;
}

const GridBlock = memo(function GridBlock({
  block,
  col,
  rows,
  dayName,
  periodLabel,
  selected,
  keyboardTargeting,
  target,
  onSelect,
  onEdit,
}: GridBlockProps) {
  const item = useMemo(() => blockItem(block), [block]);
  const style = useMemo<CSSProperties>(() => {
    let ring: CSSProperties = {};
    if (selected) ring = { outline: SELECTED_OUTLINE };
    else if (target) ring = { boxShadow: `inset 0 0 0 4px ${target.ok ? '#2f9e44' : '#e03131'}` };
    else if (block.locked) ring = { outline: '2px solid #212529' };
    return {
      gridColumn: col + 2,
      gridRow: `${block.period + 2} / span ${rows}`,
      background: block.color,
      color: 'white',
      borderRadius: 5,
      padding: '4px 6px',
      position: 'relative',
      zIndex: 2,
      cursor: block.locked ? 'not-allowed' : 'grab',
      overflow: 'hidden',
      userSelect: 'none',
      touchAction: 'none',
      ...ring,
    };
  }, [block, col, rows, selected, target]);
  const attrs = useMemo<ElementAttributes>(() => {
    const select = () => onSelect(item);
    return {
      role: 'button',
      'aria-label': `${block.title}${block.teacher ? ` — ${block.teacher}` : ''}, ${dayName}, ${periodLabel}`,
      'aria-pressed': selected,
      'data-block': block.key,
      'data-length': block.length,
      'data-locked': block.locked ? 'true' : undefined,
      title: target && !target.ok ? target.reason : undefined,
      onClick: select,
      onKeyDown: (event) => {
        if (keyboardTargeting && event.key === 'Enter') return;
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          event.stopPropagation();
          select();
        }
      },
    };
  }, [block, item, dayName, periodLabel, selected, target, keyboardTargeting, onSelect]);
  return (
    <Draggable id={`block:${block.key}`} item={item} disabled={block.locked} style={style} draggingStyle={DRAGGED_BLOCK} attrs={attrs}>
      <BlockBody blockKey={block.key} title={block.title} teacher={block.teacher} locked={block.locked} onEdit={onEdit} />
    </Draggable>
  );
}, sameBlockProps);

const DRAGGED_BLOCK: CSSProperties = { zIndex: 20, cursor: 'grabbing', opacity: 0.6, boxShadow: '0 6px 16px rgba(0, 0, 0, 0.25)' };
const DRAGGED_CHIP: CSSProperties = { zIndex: 20, cursor: 'grabbing' };

type ElementAttributes = HTMLAttributes<HTMLDivElement> & { [data: `data-${string}`]: string | number | undefined };

interface DraggableProps {
  id: string;
  item: DragItem;
  disabled?: boolean;
  /** At rest; `draggingStyle` is laid over it while the item is dragged. */
  style: CSSProperties;
  draggingStyle: CSSProperties;
  attrs: ElementAttributes;
  children: ReactNode;
}

// dnd-kit redraws every draggable when a drag starts, crosses into another cell or ends, and
// the dragged one on every move. This shell is all that redraws then: its contents are the
// element its owner drew, which React leaves alone.
function Draggable({ id, item, disabled, style, draggingStyle, attrs, children }: DraggableProps) {
  const data = useMemo(() => ({ item }), [item]);
  const { attributes, listeners, setNodeRef, transform, isDragging } = useDraggable({ id, data, disabled });
  const moved = transform ? { transform: `translate3d(${transform.x}px, ${transform.y}px, 0)` } : null;
  return (
    <div ref={setNodeRef} {...attributes} {...listeners} {...attrs} style={isDragging || moved ? { ...style, ...(isDragging ? draggingStyle : null), ...moved } : style}>
      {children}
    </div>
  );
}

const BlockBody = memo(function BlockBody({
  blockKey,
  title,
  teacher,
  locked,
  onEdit,
}: {
  blockKey: string;
  title: string;
  teacher: string;
  locked: boolean;
  onEdit(action: TimetableAction): boolean;
}) {
  return (
    <>
      <div style={{ fontWeight: 700, fontSize: 13, lineHeight: 1.2 }}>{title}</div>
      <div style={{ fontSize: 11, opacity: 0.9, whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis', paddingRight: 36 }}>
        {teacher}
      </div>
      <div
        style={{ position: 'absolute', right: 3, bottom: 3, display: 'flex', gap: 2 }}
        onPointerDown={(event) => event.stopPropagation()}
        onKeyDown={(event) => event.stopPropagation()}
      >
        <BlockButton
          label={locked ? 'Destrancar' : 'Trancar (o recálculo mantém esta aula aqui)'}
          onPress={() => onEdit({ type: 'timetable.toggleLock', key: blockKey })}
        >
          {locked ? <IconLock size={12} /> : <IconLockOpen size={12} />}
        </BlockButton>
        {locked ? null : (
          <BlockButton label="Retirar do horário" onPress={() => onEdit({ type: 'timetable.remove', key: blockKey })}>
            <IconX size={12} />
          </BlockButton>
        )}
      </div>
    </>
  );
});

function BlockButton({ label, onPress, children }: { label: string; onPress(): void; children: ReactNode }) {
  // A plain title: a block has two of these, and a class has dozens of blocks.
  return (
    <UnstyledButton
      aria-label={label}
      title={label}
      onClick={(event) => {
        event.stopPropagation();
        onPress();
      }}
      style={{
        width: 18,
        height: 18,
        borderRadius: 3,
        background: 'rgba(255, 255, 255, 0.25)',
        color: 'white',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        cursor: 'pointer',
      }}
    >
      {children}
    </UnstyledButton>
  );
}

const Chip = memo(function Chip({ chip, selected, onSelect }: { chip: EditorChip; selected: boolean; onSelect(item: DragItem): void }) {
  const item = useMemo(() => chipItem(chip), [chip]);
  const style = useMemo<CSSProperties>(
    () => ({
      background: chip.color,
      color: 'white',
      borderRadius: 5,
      padding: '4px 10px',
      fontSize: 13,
      fontWeight: 600,
      cursor: 'grab',
      userSelect: 'none',
      touchAction: 'none',
      position: 'relative',
      zIndex: 1,
      outline: selected ? SELECTED_OUTLINE : undefined,
    }),
    [chip.color, selected],
  );
  const attrs = useMemo<ElementAttributes>(() => {
    const select = () => onSelect(item);
    return {
      role: 'button',
      'aria-label': chip.text,
      'aria-pressed': selected,
      'data-chip': chip.lessonId,
      onClick: select,
      onKeyDown: (event) => {
        if (event.key === 'Enter' || event.key === ' ') {
          event.preventDefault();
          select();
        }
      },
    };
  }, [chip, item, selected, onSelect]);
  return (
    <Draggable id={`chip:${chip.lessonId}`} item={item} style={style} draggingStyle={DRAGGED_CHIP} attrs={attrs}>
      {chip.text}
    </Draggable>
  );
});
