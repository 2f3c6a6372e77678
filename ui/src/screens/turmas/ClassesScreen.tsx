// "Turmas": the classes with their section, gender, shift, own room and director, their
// weekly load against what the shift offers, and the "Nova turma" window.
import { Button, Tooltip } from '@mantine/core';
import { IconPlus } from '@tabler/icons-react';
import { memo, useMemo, useState } from 'react';
import type { ClassGender, SchoolClass, SchoolLoads, ShiftId, TeacherId } from '../../core/types';
import type { ScreenProps } from '../registry';
import {
  BinButton,
  DataTable,
  Muted,
  PageHeader,
  ScreenBody,
  ScrollFrame,
  TextField,
  required,
  useApply,
  useAsk,
  useSchool,
  type ColumnHead,
  type PickerOption,
} from '../shared';
import { CellBadge, CellPicker } from '../shared/cells';
import { rowAttributes, VirtualRows } from '../shared/DataTable';
import { useClassOrder, usePlanLoads } from '../shared/figures';
import { useStableRecords, useStableValue } from '../shared/stableRecords';
import { NewClassWindow, planSections } from './NewClassWindow';

export const GENDERS: { value: ClassGender; label: string }[] = [
  { value: 'M', label: 'Masculino' },
  { value: 'F', label: 'Feminino' },
  { value: 'X', label: 'Misto' },
];

export function classDeletionQuestion(name: string, lessons: number): string {
  const question = `Apagar a turma ${name}?`;
  return lessons > 0 ? `${question}\nSerão também apagadas as suas ${lessons} atribuições.` : question;
}

const collator = new Intl.Collator('pt-PT');

type ClassLoad = SchoolLoads['classes'][number];

// Rows are as tall as a field with the cell's padding and border.
const ROW_HEIGHT = 45;

function LoadBadge({ load }: { load: ClassLoad | undefined }) {
  if (!load) return null;
  if (load.columnId === null) {
    // Rare enough that the floating tooltip costs nothing in a long table.
    return (
      <Tooltip label="Não há coluna do plano de estudos para esta classe/secção" withinPortal>
        <span style={{ display: 'inline-block' }}>
          <CellBadge color="orange">sem plano</CellBadge>
        </span>
      </Tooltip>
    );
  }
  const color = load.load > load.capacity ? 'red' : load.load === 0 ? 'gray' : 'green';
  return (
    <CellBadge color={color}>
      {load.load} / {load.capacity}
    </CellBadge>
  );
}

interface RowProps {
  index: number;
  schoolClass: SchoolClass;
  load: ClassLoad | undefined;
  sections: PickerOption[];
  shifts: PickerOption[];
  directors: PickerOption[];
  genders: boolean;
  lessons: number;
}

const ClassRow = memo(function ClassRow({ index, schoolClass: c, load, sections, shifts, directors, genders, lessons }: RowProps) {
  const apply = useApply();
  const ask = useAsk();
  const remove = async () => {
    if (await ask(classDeletionQuestion(c.name, lessons))) apply({ type: 'class.remove', id: c.id });
  };
  return (
    <tr {...rowAttributes(index, c.id, ROW_HEIGHT)}>
      <td>
        <TextField
          aria-label={`Nome da turma ${c.name}`}
          value={c.name}
          rule={required}
          onCommit={(value) => apply({ type: 'class.set', id: c.id, field: 'name', value })}
        />
      </td>
      <td>{c.grade}.ª</td>
      <td>
        {c.grade >= 10 ? (
          <CellPicker
            aria-label={`Secção de ${c.name}`}
            data={sections}
            value={c.section === '' ? null : c.section}
            placeholder="—"
            deselectable
            onChange={(value) => apply({ type: 'class.set', id: c.id, field: 'section', value: value ?? '' })}
          />
        ) : (
          <Muted />
        )}
      </td>
      {genders ? (
        <td>
          <CellPicker
            aria-label={`Género de ${c.name}`}
            data={GENDERS}
            value={c.gender}
            onChange={(value) => value && apply({ type: 'class.set', id: c.id, field: 'gender', value: value as ClassGender })}
          />
        </td>
      ) : null}
      <td>
        <CellPicker
          aria-label={`Turno de ${c.name}`}
          data={shifts}
          value={c.shiftId}
          onChange={(value) => value && apply({ type: 'class.set', id: c.id, field: 'shiftId', value: value as ShiftId })}
        />
      </td>
      <td>
        <TextField
          aria-label={`Sala de ${c.name}`}
          value={c.room}
          onCommit={(value) => apply({ type: 'class.set', id: c.id, field: 'room', value })}
        />
      </td>
      <td>
        <CellPicker
          aria-label={`Director de turma de ${c.name}`}
          data={directors}
          value={c.directorId}
          placeholder="—"
          searchable
          clearable
          onChange={(value) =>
            apply({ type: 'class.set', id: c.id, field: 'directorId', value: value as TeacherId | null })
          }
        />
      </td>
      <td>
        <LoadBadge load={load} />
      </td>
      <td>
        <BinButton label={`Apagar a turma ${c.name}`} onClick={() => void remove()} />
      </td>
    </tr>
  );
}, sameClassRow);

// Loads arrive as new objects with every version; a row redraws only when its figures change.
function sameClassRow(a: RowProps, b: RowProps): boolean {
  return (
    a.index === b.index &&
    a.schoolClass === b.schoolClass &&
    a.sections === b.sections &&
    a.shifts === b.shifts &&
    a.directors === b.directors &&
    a.genders === b.genders &&
    a.lessons === b.lessons &&
    a.load?.load === b.load?.load &&
    a.load?.capacity === b.load?.capacity &&
    a.load?.columnId === b.load?.columnId
  );
}

function columns(genders: boolean): ColumnHead[] {
  return [
    { label: 'Turma', width: 210 },
    { label: 'Classe', width: 64 },
    { label: 'Secção', width: 100 },
    ...(genders ? [{ label: 'Género', width: 140 }] : []),
    { label: 'Turno', width: 140 },
    { label: 'Sala', width: 110 },
    { label: 'Director de turma', width: 250 },
    { label: 'Tempos / capacidade', width: 140 },
    { label: '', name: 'Apagar', width: 44 },
  ];
}

export function ClassesScreen(_: ScreenProps) {
  const doc = useSchool();
  const sorted = useClassOrder(doc);
  const loads = usePlanLoads(doc);
  const [windowOpen, setWindowOpen] = useState(false);
  const genders = doc.school.genderSeparation;

  const [frame, setFrame] = useState<HTMLDivElement | null>(null);
  const schoolClasses = useStableRecords(doc.classes);

  const ordered = useMemo(() => {
    const byId = new Map(schoolClasses.map((c) => [c.id as string, c]));
    return (sorted?.classIds ?? schoolClasses.map((c) => c.id)).map((id) => byId.get(id)).filter(Boolean) as SchoolClass[];
  }, [schoolClasses, sorted]);
  const loadOf = useMemo(() => new Map((loads?.classes ?? []).map((l) => [l.id as string, l])), [loads]);
  const lessonsOf = useMemo(() => {
    const counts = new Map<string, number>();
    for (const l of doc.lessons) counts.set(l.classId, (counts.get(l.classId) ?? 0) + 1);
    return counts;
  }, [doc.lessons]);
  // Rebuilt when their sections change, but kept when equal, so that the rows stay as drawn.
  const sections = useStableValue(useMemo(() => planSections(doc).map((s) => ({ value: s, label: s })), [doc]));
  const shifts = useStableValue(useMemo(() => doc.shifts.map((s) => ({ value: s.id as string, label: s.name })), [doc.shifts]));
  const tableColumns = useMemo(() => columns(genders), [genders]);
  const directors = useStableValue(
    useMemo(
      () =>
        doc.teachers
          .map((t) => ({ value: t.id as string, label: `${t.code} — ${t.name}` }))
          .sort((a, b) => collator.compare(a.label, b.label)),
      [doc.teachers],
    ),
  );

  return (
    <ScreenBody>
      <PageHeader
        title="Turmas"
        description={`Cada turma recebe as disciplinas e tempos do plano de estudos da sua classe${
          genders ? ' e tem o seu género (Masculino, Feminino ou Misto)' : ''
        }.`}
        actions={
          <Button leftSection={<IconPlus size={16} />} onClick={() => setWindowOpen(true)}>
            Nova turma
          </Button>
        }
      />
      <ScrollFrame
        label="Turmas"
        stickyFirstColumn
        minWidth={genders ? 1210 : 1070}
        viewportRef={setFrame}
        empty={ordered.length === 0 ? 'Ainda não há turmas. Clique em "Nova turma".' : undefined}
      >
        <DataTable columns={tableColumns} rowHeight={ROW_HEIGHT} rowCount={ordered.length}>
          <VirtualRows
            frame={frame}
            count={ordered.length}
            rowHeight={ROW_HEIGHT}
            rowKey={(i) => ordered[i].id}
            renderRow={(i) => {
              const c = ordered[i];
              return (
                <ClassRow
                  index={i}
                  schoolClass={c}
                  load={loadOf.get(c.id)}
                  sections={sections}
                  shifts={shifts}
                  directors={directors}
                  genders={genders}
                  lessons={lessonsOf.get(c.id) ?? 0}
                />
              );
            }}
          />
        </DataTable>
      </ScrollFrame>
      {windowOpen ? <NewClassWindow onClose={() => setWindowOpen(false)} /> : null}
    </ScreenBody>
  );
}
