// "Atribuições": one row per lesson (a subject in a class) where the teacher is chosen and
// the plan's periods may be overridden for that class. A large school has well over a
// thousand rows, so only the visible ones are drawn.
import { Badge, Button, Group, Stack, Text, Tooltip } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import { IconAlertTriangle, IconRefresh } from '@tabler/icons-react';
import { useVirtualizer } from '@tanstack/react-virtual';
import { memo, useMemo, useState } from 'react';
import type { ClassId, Lesson, SchoolClass, Subject, SubjectId, TeacherId } from '../../core/types';
import { useDocumentStore } from '../../core/useStore';
import type { ScreenProps } from '../registry';
import {
  BinButton,
  DataTable,
  Muted,
  PageHeader,
  Panel,
  Picker,
  ScreenBody,
  ScrollFrame,
  WholeNumberField,
  useApply,
  useDerived,
  useSchool,
  type ColumnHead,
  type PickerOption,
} from '../shared';

export const SYNC_TITLE = 'Atribuições actualizadas';
export const syncMessage = (added: number, removed: number) => `${added} acrescentada(s), ${removed} retirada(s).`;

const ROW_HEIGHT = 45;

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
  index: number;
  lesson: Lesson;
  schoolClass: SchoolClass | undefined;
  subject: Subject | undefined;
  plan: number;
  hours: number;
  warning: string | undefined;
}

const AssignmentRow = memo(function AssignmentRow({ row, teachers }: { row: RowData; teachers: PickerOption[] }) {
  const apply = useApply();
  const { lesson, schoolClass, subject } = row;
  const where = `${subject?.code ?? ''} na turma ${schoolClass?.name ?? '—'}`;
  const unassigned = !lesson.teacherId && row.hours > 0;
  const removable = lesson.manual || (schoolClass !== undefined && row.plan === 0);
  return (
    <tr data-alert={unassigned ? 'true' : undefined} style={{ height: ROW_HEIGHT }}>
      <td>
        <Text size="sm" truncate title={schoolClass?.name}>
          {schoolClass?.name ?? '—'}
        </Text>
      </td>
      <td>
        <Group gap={6} wrap="nowrap">
          <Badge color={subject?.color ?? 'gray'} variant="filled" radius="sm" style={{ textTransform: 'none', flex: 'none' }}>
            {subject?.code ?? '?'}
          </Badge>
          <Text size="sm" truncate title={subject?.name}>
            {subject?.name ?? ''}
          </Text>
        </Group>
      </td>
      <td style={{ textAlign: 'center' }}>
        <Muted>{row.plan}</Muted>
      </td>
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
      <td style={{ textAlign: 'center' }}>
        <Text size="sm" fw={700}>
          {row.hours}
        </Text>
      </td>
      <td>
        <Group gap={6} wrap="nowrap">
          <Picker
            lazy
            aria-label={`Professor de ${where}`}
            size="xs"
            style={{ flex: 1 }}
            data={teachers}
            value={lesson.teacherId}
            placeholder="— escolher —"
            searchable
            clearable
            onChange={(value) =>
              apply({ type: 'lesson.set', id: lesson.id, field: 'teacherId', value: value as TeacherId | null })
            }
          />
          {row.warning ? (
            <Tooltip label={row.warning} withinPortal multiline maw={280}>
              <IconAlertTriangle size={18} color="#f08c00" aria-label={row.warning} role="img" />
            </Tooltip>
          ) : null}
        </Group>
      </td>
      <td>
        {removable ? (
          <BinButton label={`Apagar ${where}`} onClick={() => apply({ type: 'lesson.remove', id: lesson.id })} />
        ) : null}
      </td>
    </tr>
  );
});

function VirtualRows({ rows, teachers, frame }: { rows: RowData[]; teachers: PickerOption[]; frame: HTMLDivElement | null }) {
  const virtualizer = useVirtualizer({
    count: rows.length,
    getScrollElement: () => frame,
    estimateSize: () => ROW_HEIGHT,
    overscan: 10,
    getItemKey: (i) => rows[i].lesson.id,
  });
  const items = virtualizer.getVirtualItems();
  const before = items.length > 0 ? items[0].start : 0;
  const after = items.length > 0 ? virtualizer.getTotalSize() - items[items.length - 1].end : 0;
  return (
    <>
      {before > 0 ? (
        <tr aria-hidden="true">
          <td colSpan={COLUMNS.length} style={{ height: before, padding: 0, border: 0 }} />
        </tr>
      ) : null}
      {items.map((item) => (
        <AssignmentRow key={item.key} row={rows[item.index]} teachers={teachers} />
      ))}
      {after > 0 ? (
        <tr aria-hidden="true">
          <td colSpan={COLUMNS.length} style={{ height: after, padding: 0, border: 0 }} />
        </tr>
      ) : null}
    </>
  );
}

function ClassTools({ classId, teachers }: { classId: ClassId; teachers: PickerOption[] }) {
  const apply = useApply();
  const [teacher, setTeacher] = useState<string | null>(null);
  return (
    <Panel title="Monodocência: atribuir um professor a todas as disciplinas sem professor desta turma">
      <Group gap="xs">
        <Picker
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
      <Picker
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
  const loads = useDerived('plan.loads', {});
  const table = useDerived('assignments.rows', {});
  const sortedClasses = useDerived('classes.filter', { filter: {} });
  const [classFilter, setClassFilter] = useState<string | null>(null);
  const [teacherFilter, setTeacherFilter] = useState<string | null>(null);
  const [onlyUnassigned, setOnlyUnassigned] = useState(false);
  const [frame, setFrame] = useState<HTMLDivElement | null>(null);

  const classes = useMemo(() => new Map(doc.classes.map((c) => [c.id as string, c])), [doc.classes]);
  const subjects = useMemo(() => new Map(doc.subjects.map((s) => [s.id as string, s])), [doc.subjects]);

  // The teacher labels carry the live load, so they are rebuilt once per version.
  const teacherOptions = useMemo(() => {
    const loadOf = new Map((loads?.teachers ?? []).map((t) => [t.id as string, t.load]));
    return doc.teachers
      .map((t) => ({ value: t.id as string, label: `${t.code} — ${t.name} (${loadOf.get(t.id) ?? 0} t)` }))
      .sort((a, b) => a.label.localeCompare(b.label, 'pt-PT'));
  }, [doc.teachers, loads]);

  const classOptions = useMemo(
    () =>
      (sortedClasses?.classIds ?? []).flatMap((id) => {
        const c = classes.get(id);
        return c ? [{ value: c.id as string, label: c.name }] : [];
      }),
    [sortedClasses, classes],
  );

  const rows = useMemo(() => {
    const order = table?.order ?? doc.lessons.map((_, i) => i);
    const list: RowData[] = [];
    for (const index of order) {
      const lesson = doc.lessons[index];
      if (!lesson) continue;
      if (classFilter && lesson.classId !== classFilter) continue;
      if (teacherFilter && lesson.teacherId !== teacherFilter) continue;
      if (onlyUnassigned && lesson.teacherId) continue;
      list.push({
        index,
        lesson,
        schoolClass: classes.get(lesson.classId),
        subject: subjects.get(lesson.subjectId),
        plan: loads?.lessonPlanHours[index] ?? 0,
        hours: loads?.lessonHours[index] ?? 0,
        warning: table?.warnings[String(index)],
      });
    }
    return list;
  }, [doc.lessons, table, loads, classes, subjects, classFilter, teacherFilter, onlyUnassigned]);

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
      <Stack gap="sm" pb="md">
        <Group gap="sm">
          <Picker
            aria-label="Filtrar por turma"
            placeholder="Todas as turmas"
            searchable
            clearable
            width={240}
            data={classOptions}
            value={classFilter}
            onChange={setClassFilter}
          />
          <Picker
            aria-label="Filtrar por professor"
            placeholder="Todos os professores"
            searchable
            clearable
            width={320}
            data={teacherOptions}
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
          <ClassTools classId={classFilter as ClassId} teachers={teacherOptions} />
        ) : null}
        <ScrollFrame
          label="Atribuições"
          minWidth={930}
          viewportRef={setFrame}
          empty={rows.length === 0 ? 'Sem atribuições. Crie turmas e preencha o plano de estudos.' : undefined}
        >
          <DataTable columns={COLUMNS} style={{ tableLayout: 'fixed' }}>
            <VirtualRows rows={rows} teachers={teacherOptions} frame={frame} />
          </DataTable>
        </ScrollFrame>
        {classFilter ? <ExtraSubject classId={classFilter as ClassId} subjects={extraSubjects} /> : null}
      </Stack>
    </ScreenBody>
  );
}
