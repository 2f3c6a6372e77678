// "Atribuições": one row per lesson (a subject in a class) where the teacher is chosen and
// the plan's periods may be overridden for that class. A large school has well over a
// thousand rows, so only the visible ones are drawn.
import { Button, Group, Stack, Tooltip } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import { IconAlertTriangle, IconRefresh } from '@tabler/icons-react';
import { memo, useCallback, useMemo, useRef, useState } from 'react';
import type { ClassId, Lesson, SchoolClass, Subject, SubjectId, TeacherId } from '../../core/types';
import { useDocumentStore } from '../../core/useStore';
import type { ScreenProps } from '../registry';
import {
  BinButton,
  DataTable,
  PageHeader,
  Panel,
  ScreenBody,
  ScrollFrame,
  WholeNumberField,
  useApply,
  useSchool,
  type ColumnHead,
  type PickerOption,
} from '../shared';
import { CellBadge, CellPicker } from '../shared/cells';
import { rowAttributes, VirtualRows } from '../shared/DataTable';
import { useAssignmentRows, useClassOrder, usePlanLoads } from '../shared/figures';
import { useStableRecords } from '../shared/stableRecords';
import classes from './assignments.module.css';

export const SYNC_TITLE = 'Atribuições actualizadas';
export const syncMessage = (added: number, removed: number) => `${added} acrescentada(s), ${removed} retirada(s).`;

const ROW_HEIGHT = 45;
const collator = new Intl.Collator('pt-PT');

const COLUMNS: ColumnHead[] = [
  { label: 'Turma', width: 150 },
  { label: 'Disciplina', width: 230 },
  { label: 'Plano', width: 64, align: 'center' },
  { label: 'Ajuste', width: 80 },
  { label: 'Tempos', width: 70, align: 'center' },
  { label: 'Professor', width: 290 },
  { label: '', name: 'Apagar', width: 44 },
];

interface RowData {
  /** Place in the document's lessons (the core's figures are in that order). */
  lessonIndex: number;
  lesson: Lesson;
  schoolClass: SchoolClass | undefined;
  subject: Subject | undefined;
  plan: number;
  hours: number;
  warning: string | undefined;
}

interface RowProps {
  index: number;
  row: RowData;
  /** The chosen teacher's label, with the live load. */
  teacherLabel: string;
  /** The teacher entries, asked for only when the picker is pressed. */
  teachers(): PickerOption[];
}

const AssignmentRow = memo(function AssignmentRow({ index, row, teacherLabel, teachers }: RowProps) {
  const apply = useApply();
  const { lesson, schoolClass, subject } = row;
  const where = `${subject?.code ?? ''} na turma ${schoolClass?.name ?? '—'}`;
  const unassigned = !lesson.teacherId && row.hours > 0;
  const removable = lesson.manual || (schoolClass !== undefined && row.plan === 0);
  const picker = (
    <CellPicker
      aria-label={`Professor de ${where}`}
      size="xs"
      style={{ flex: 1, minWidth: 0 }}
      data={teachers}
      shown={teacherLabel}
      value={lesson.teacherId}
      placeholder="— escolher —"
      searchable
      clearable
      onChange={(value) => apply({ type: 'lesson.set', id: lesson.id, field: 'teacherId', value: value as TeacherId | null })}
    />
  );
  return (
    <tr {...rowAttributes(index, lesson.id, ROW_HEIGHT)} data-alert={unassigned ? 'true' : undefined} className={classes.row}>
      <td className={classes.text} title={schoolClass?.name}>
        {schoolClass?.name ?? '—'}
      </td>
      <td>
        <span className={classes.subject}>
          <CellBadge color={subject?.color ?? 'gray'} radius="sm" style={{ flex: 'none' }}>
            {subject?.code ?? '?'}
          </CellBadge>
          <span className={classes.text} title={subject?.name}>
            {subject?.name ?? ''}
          </span>
        </span>
      </td>
      <td className={classes.plan}>{row.plan}</td>
      <td>
        <WholeNumberField
          aria-label={`Ajuste de ${where}`}
          size="xs"
          value={lesson.hoursOverride}
          min={0}
          max={40}
          allowEmpty
          placeholder="—"
          onCommit={(value) => apply({ type: 'lesson.set', id: lesson.id, field: 'hoursOverride', value })}
        />
      </td>
      <td className={classes.hours}>{row.hours}</td>
      <td>
        {row.warning ? (
          // Only the few rows that break the gender rule carry the mark, and the wrapper with it.
          <span className={classes.teacher}>
            {picker}
            <Tooltip label={row.warning} withinPortal multiline maw={280}>
              <IconAlertTriangle size={18} color="#f08c00" aria-label={row.warning} role="img" />
            </Tooltip>
          </span>
        ) : (
          picker
        )}
      </td>
      <td>
        {removable ? (
          <BinButton label={`Apagar ${where}`} onClick={() => apply({ type: 'lesson.remove', id: lesson.id })} />
        ) : null}
      </td>
    </tr>
  );
}, sameAssignmentRow);

// The row objects are rebuilt with every version; a row redraws only when what it shows changes.
function sameAssignmentRow(a: RowProps, b: RowProps): boolean {
  const x = a.row;
  const y = b.row;
  return (
    a.index === b.index &&
    a.teacherLabel === b.teacherLabel &&
    a.teachers === b.teachers &&
    x.lesson === y.lesson &&
    x.schoolClass === y.schoolClass &&
    x.subject === y.subject &&
    x.plan === y.plan &&
    x.hours === y.hours &&
    x.warning === y.warning
  );
}

// The pickers above the table are plain boxes until pressed, like the table's own: a list of
// every teacher is costly to keep drawn, and its labels change with every assignment.
function ClassTools({ classId, teachers }: { classId: ClassId; teachers: () => PickerOption[] }) {
  const apply = useApply();
  const [teacher, setTeacher] = useState<string | null>(null);
  return (
    <Panel title="Monodocência: atribuir um professor a todas as disciplinas sem professor desta turma">
      <Group gap="xs">
        <CellPicker
          aria-label="Professor da turma"
          placeholder="Professor da turma"
          searchable
          clearable
          width={340}
          data={teachers}
          value={teacher}
          onChange={setTeacher}
        />
        <Button
          disabled={teacher === null}
          onClick={() => {
            if (teacher && apply({ type: 'lessons.assignClass', classId, teacherId: teacher as TeacherId })) setTeacher(null);
          }}
        >
          Atribuir
        </Button>
      </Group>
    </Panel>
  );
}

function ExtraSubject({ classId, subjects }: { classId: ClassId; subjects: PickerOption[] }) {
  const apply = useApply();
  const [subject, setSubject] = useState<string | null>(null);
  return (
    <Group gap="xs" mt="sm">
      <CellPicker
        aria-label="Disciplina extra para esta turma"
        placeholder="Disciplina extra para esta turma…"
        searchable
        clearable
        width={340}
        data={subjects}
        value={subject}
        onChange={setSubject}
      />
      <Button
        disabled={subject === null}
        onClick={() => {
          if (subject && apply({ type: 'lesson.addExtra', classId, subjectId: subject as SubjectId })) setSubject(null);
        }}
      >
        Acrescentar
      </Button>
    </Group>
  );
}

export function AssignmentsScreen(_: ScreenProps) {
  const doc = useSchool();
  const store = useDocumentStore();
  const apply = useApply();
  const loads = usePlanLoads(doc);
  const table = useAssignmentRows(doc);
  const sortedClasses = useClassOrder(doc);
  const [classFilter, setClassFilter] = useState<string | null>(null);
  const [teacherFilter, setTeacherFilter] = useState<string | null>(null);
  const [onlyUnassigned, setOnlyUnassigned] = useState(false);
  const [frame, setFrame] = useState<HTMLDivElement | null>(null);

  const schoolClasses = useStableRecords(doc.classes);
  const schoolSubjects = useStableRecords(doc.subjects);
  const lessons = useStableRecords(doc.lessons);
  const classById = useMemo(() => new Map(schoolClasses.map((c) => [c.id as string, c])), [schoolClasses]);
  const subjectById = useMemo(() => new Map(schoolSubjects.map((s) => [s.id as string, s])), [schoolSubjects]);

  // The teacher labels carry the live load, so they are rebuilt once per version.
  const teacherOptions = useMemo(() => {
    const loadOf = new Map((loads?.teachers ?? []).map((t) => [t.id as string, t.load]));
    return doc.teachers
      .map((t) => ({ value: t.id as string, label: `${t.code} — ${t.name} (${loadOf.get(t.id) ?? 0} t)` }))
      .sort((a, b) => collator.compare(a.label, b.label));
  }, [doc.teachers, loads]);
  const labelOf = useMemo(() => new Map(teacherOptions.map((o) => [o.value, o.label])), [teacherOptions]);
  // The rows' pickers read the current entries when pressed; the rows themselves keep only
  // their own teacher's label, so that a change of load redraws only the rows that show it.
  const currentOptions = useRef(teacherOptions);
  currentOptions.current = teacherOptions;
  const teacherEntries = useCallback(() => currentOptions.current, []);

  const classOptions = useMemo(
    () =>
      (sortedClasses?.classIds ?? []).flatMap((id) => {
        const c = classById.get(id);
        return c ? [{ value: c.id as string, label: c.name }] : [];
      }),
    [sortedClasses, classById],
  );

  const rows = useMemo(() => {
    const order = table?.order ?? lessons.map((_, i) => i);
    const list: RowData[] = [];
    for (const lessonIndex of order) {
      const lesson = lessons[lessonIndex];
      if (!lesson) continue;
      if (classFilter && lesson.classId !== classFilter) continue;
      if (teacherFilter && lesson.teacherId !== teacherFilter) continue;
      if (onlyUnassigned && lesson.teacherId) continue;
      list.push({
        lessonIndex,
        lesson,
        schoolClass: classById.get(lesson.classId),
        subject: subjectById.get(lesson.subjectId),
        plan: loads?.lessonPlanHours[lessonIndex] ?? 0,
        hours: loads?.lessonHours[lessonIndex] ?? 0,
        warning: table?.warnings[String(lessonIndex)],
      });
    }
    return list;
  }, [lessons, table, loads, classById, subjectById, classFilter, teacherFilter, onlyUnassigned]);

  const extraSubjects = useMemo(() => {
    if (!classFilter) return [];
    const taken = new Set(doc.lessons.filter((l) => l.classId === classFilter).map((l) => l.subjectId as string));
    return doc.subjects.filter((s) => !taken.has(s.id)).map((s) => ({ value: s.id as string, label: `${s.code} — ${s.name}` }));
  }, [classFilter, doc.lessons, doc.subjects]);

  const unassigned = table?.unassigned ?? 0;

  const synchronise = () => {
    const counts = store.query('lessons.syncCounts', {});
    if (!apply({ type: 'lessons.sync' }) || !counts.ok) return;
    notifications.show({ title: SYNC_TITLE, message: syncMessage(counts.value.added, counts.value.removed), color: 'green' });
  };

  return (
    <ScreenBody>
      <PageHeader
        title="Atribuições (distribuição de serviço)"
        description="Cada linha é uma disciplina numa turma. Escolha o professor. 'Ajuste' substitui os tempos do plano de estudos só para esta turma."
        actions={
          <Button leftSection={<IconRefresh size={16} />} onClick={synchronise}>
            Actualizar a partir do plano
          </Button>
        }
      />
      {/* The frame reaches down to the window's margin by itself; a padding under it would make
          the page scroll by a few pixels, and a page that scrolls is one more layer for the
          browser to composite at every scrolled frame of the table. It is needed only under
          the extra subject's row, which a class filter adds below the frame. */}
      <Stack gap="sm" pb={classFilter ? 'md' : undefined}>
        <Group gap="sm">
          <CellPicker
            aria-label="Filtrar por turma"
            placeholder="Todas as turmas"
            searchable
            clearable
            width={240}
            data={classOptions}
            value={classFilter}
            onChange={setClassFilter}
          />
          <CellPicker
            aria-label="Filtrar por professor"
            placeholder="Todos os professores"
            searchable
            clearable
            width={320}
            data={teacherEntries}
            value={teacherFilter}
            onChange={setTeacherFilter}
          />
          <Button
            variant={onlyUnassigned ? 'filled' : 'outline'}
            color={unassigned > 0 ? 'red' : 'gray'}
            aria-pressed={onlyUnassigned}
            onClick={() => setOnlyUnassigned((on) => !on)}
          >
            Sem professor: {unassigned}
          </Button>
        </Group>
        {classFilter ? (
          <ClassTools classId={classFilter as ClassId} teachers={teacherEntries} />
        ) : null}
        <ScrollFrame
          label="Atribuições"
          minWidth={930}
          viewportRef={setFrame}
          empty={rows.length === 0 ? 'Sem atribuições. Crie turmas e preencha o plano de estudos.' : undefined}
        >
          <DataTable columns={COLUMNS} rowHeight={ROW_HEIGHT} rowCount={rows.length}>
            <VirtualRows
              frame={frame}
              count={rows.length}
              rowHeight={ROW_HEIGHT}
              rowKey={(i) => rows[i].lesson.id}
              renderRow={(i) => {
                const row = rows[i];
                const teacherId = row.lesson.teacherId;
                return (
                  <AssignmentRow
                    index={i}
                    row={row}
                    teacherLabel={teacherId ? (labelOf.get(teacherId) ?? '') : ''}
                    teachers={teacherEntries}
                  />
                );
              }}
            />
          </DataTable>
        </ScrollFrame>
        {classFilter ? <ExtraSubject classId={classFilter as ClassId} subjects={extraSubjects} /> : null}
      </Stack>
    </ScreenBody>
  );
}
