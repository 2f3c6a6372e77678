// "Professores": the teachers with their code, limits and weekly load, and per teacher the
// window where the periods they cannot teach are marked.
import { Button } from '@mantine/core';
import { IconPlus } from '@tabler/icons-react';
import { memo, useCallback, useMemo, useState } from 'react';
import type { SchoolLoads, Teacher, TeacherId } from '../../core/types';
import type { ScreenProps } from '../registry';
import {
  BinButton,
  DataTable,
  PageHeader,
  ScreenBody,
  ScrollFrame,
  TextField,
  WholeNumberField,
  required,
  useApply,
  useAsk,
  useSchool,
  type ColumnHead,
} from '../shared';
import { CellBadge, CellButton, CellPicker } from '../shared/cells';
import { rowAttributes, VirtualRows } from '../shared/DataTable';
import { usePlanLoads } from '../shared/figures';
import { CalendarOffIcon } from '../shared/lineIcons';
import { useStableRecords } from '../shared/stableRecords';
import { AvailabilityWindow } from './AvailabilityWindow';

const TEACHER_GENDERS = [
  { value: 'M', label: 'Masculino' },
  { value: 'F', label: 'Feminino' },
];

export function teacherDeletionQuestion(name: string, lessons: number): string {
  const question = `Apagar o professor ${name}?`;
  return lessons > 0 ? `${question}\nAs suas ${lessons} atribuições ficam sem professor.` : question;
}

type TeacherLoad = SchoolLoads['teachers'][number];

const ROW_HEIGHT = 45;
const CALENDAR_MARK = <CalendarOffIcon size={14} />;

interface RowProps {
  index: number;
  teacher: Teacher;
  load: TeacherLoad | undefined;
  genders: boolean;
  lessons: number;
  weekRule: number;
  dayRule: number;
  onAvailability(id: TeacherId): void;
}

const TeacherRow = memo(function TeacherRow({ index, teacher: t, load, genders, lessons, weekRule, dayRule, onAvailability }: RowProps) {
  const apply = useApply();
  const ask = useAsk();
  const who = t.code || t.name;
  const remove = async () => {
    if (await ask(teacherDeletionQuestion(t.name, lessons))) apply({ type: 'teacher.remove', id: t.id });
  };
  const marked = t.unavailable.length;
  return (
    <tr {...rowAttributes(index, t.id, ROW_HEIGHT)}>
      <td>
        <TextField
          aria-label={`Código de ${t.name}`}
          value={t.code}
          rule={required}
          onCommit={(value) => apply({ type: 'teacher.set', id: t.id, field: 'code', value })}
        />
      </td>
      <td>
        <TextField
          aria-label={`Nome de ${who}`}
          value={t.name}
          title={t.name}
          onCommit={(value) => apply({ type: 'teacher.set', id: t.id, field: 'name', value })}
        />
      </td>
      {genders ? (
        <td>
          <CellPicker
            aria-label={`Género de ${who}`}
            data={TEACHER_GENDERS}
            value={t.gender === '' ? null : t.gender}
            placeholder="—"
            clearable
            onChange={(value) =>
              apply({ type: 'teacher.set', id: t.id, field: 'gender', value: (value ?? '') as Teacher['gender'] })
            }
          />
        </td>
      ) : null}
      <td>
        <TextField
          aria-label={`Disciplinas de ${who}`}
          value={t.subjects}
          title={t.subjects}
          onCommit={(value) => apply({ type: 'teacher.set', id: t.id, field: 'subjects', value })}
        />
      </td>
      <td>
        <TextField
          aria-label={`Telefone de ${who}`}
          value={t.phone}
          onCommit={(value) => apply({ type: 'teacher.set', id: t.id, field: 'phone', value })}
        />
      </td>
      <td>
        <WholeNumberField
          aria-label={`Máx./semana de ${who}`}
          value={t.maxPerWeek}
          min={1}
          max={60}
          allowEmpty
          placeholder={String(weekRule)}
          onCommit={(value) => apply({ type: 'teacher.set', id: t.id, field: 'maxPerWeek', value })}
        />
      </td>
      <td>
        <WholeNumberField
          aria-label={`Máx./dia de ${who}`}
          value={t.maxPerDay}
          min={1}
          max={20}
          allowEmpty
          placeholder={String(dayRule)}
          onCommit={(value) => apply({ type: 'teacher.set', id: t.id, field: 'maxPerDay', value })}
        />
      </td>
      <td>
        {load ? (
          <CellBadge color={load.load > load.limit ? 'red' : 'green'}>
            {load.load} / {load.limit}
          </CellBadge>
        ) : null}
      </td>
      <td>
        <CellButton
          variant={marked > 0 ? 'light' : 'default'}
          icon={CALENDAR_MARK}
          aria-label={`Indisponibilidade de ${who}: ${marked > 0 ? `${marked} tempos` : 'Definir'}`}
          onClick={() => onAvailability(t.id)}
        >
          {marked > 0 ? `${marked} tempos` : 'Definir'}
        </CellButton>
      </td>
      <td>
        <BinButton label={`Apagar o professor ${who}`} onClick={() => void remove()} />
      </td>
    </tr>
  );
}, sameTeacherRow);

function sameTeacherRow(a: RowProps, b: RowProps): boolean {
  return (
    a.index === b.index &&
    a.teacher === b.teacher &&
    a.genders === b.genders &&
    a.lessons === b.lessons &&
    a.weekRule === b.weekRule &&
    a.dayRule === b.dayRule &&
    a.onAvailability === b.onAvailability &&
    a.load?.load === b.load?.load &&
    a.load?.limit === b.load?.limit
  );
}

function columns(genders: boolean): ColumnHead[] {
  return [
    { label: 'Código', width: 100 },
    { label: 'Nome', width: 230 },
    ...(genders ? [{ label: 'Género', width: 130 }] : []),
    { label: 'Disciplinas / grupo', width: 190 },
    { label: 'Telefone', width: 140 },
    { label: 'Máx./semana', width: 96 },
    { label: 'Máx./dia', width: 84 },
    { label: 'Carga', width: 90 },
    { label: 'Indisponível', width: 130 },
    { label: '', name: 'Apagar', width: 44 },
  ];
}

export function TeachersScreen(_: ScreenProps) {
  const doc = useSchool();
  const apply = useApply();
  const loads = usePlanLoads(doc);
  const [open, setOpen] = useState<TeacherId | null>(null);
  const [frame, setFrame] = useState<HTMLDivElement | null>(null);
  const genders = doc.school.genderSeparation;
  const teachers = useStableRecords(doc.teachers);
  const loadOf = useMemo(() => new Map((loads?.teachers ?? []).map((l) => [l.id as string, l])), [loads]);
  const lessonsOf = useMemo(() => {
    const counts = new Map<string, number>();
    for (const l of doc.lessons) if (l.teacherId) counts.set(l.teacherId, (counts.get(l.teacherId) ?? 0) + 1);
    return counts;
  }, [doc.lessons]);
  const tableColumns = useMemo(() => columns(genders), [genders]);
  const opened = open ? teachers.find((t) => t.id === open) : undefined;
  const closeWindow = useCallback(() => setOpen(null), []);

  return (
    <ScreenBody>
      <PageHeader
        title="Professores"
        description="Código curto (ex.: iniciais), nome e limites. Os limites vazios usam as regras gerais. Use o calendário para marcar os tempos em que o professor não pode dar aulas."
        actions={
          <Button leftSection={<IconPlus size={16} />} onClick={() => apply({ type: 'teacher.add' })}>
            Novo professor
          </Button>
        }
      />
      <ScrollFrame
        label="Professores"
        stickyFirstColumn
        minWidth={genders ? 1240 : 1110}
        viewportRef={setFrame}
        empty={teachers.length === 0 ? 'Ainda não há professores.' : undefined}
      >
        <DataTable columns={tableColumns} rowHeight={ROW_HEIGHT} rowCount={teachers.length}>
          <VirtualRows
            frame={frame}
            count={teachers.length}
            rowHeight={ROW_HEIGHT}
            rowKey={(i) => teachers[i].id}
            renderRow={(i) => {
              const t = teachers[i];
              return (
                <TeacherRow
                  index={i}
                  teacher={t}
                  load={loadOf.get(t.id)}
                  genders={genders}
                  lessons={lessonsOf.get(t.id) ?? 0}
                  weekRule={doc.rules.teacherMaxPerWeek}
                  dayRule={doc.rules.teacherMaxPerDay}
                  onAvailability={setOpen}
                />
              );
            }}
          />
        </DataTable>
      </ScrollFrame>
      {opened ? <AvailabilityWindow teacherId={opened.id} name={opened.name} onClose={closeWindow} /> : null}
    </ScreenBody>
  );
}
