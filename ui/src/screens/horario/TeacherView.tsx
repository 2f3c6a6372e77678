import { useMemo } from 'react';
import { Select, Stack, Text } from '@mantine/core';
import type { DocumentStore } from '../../core/store';
import type { SchoolDocument } from '../../core/types';
import { LessonTag, ShiftWeek, useView } from './viewParts';

interface TeacherViewProps {
  store: DocumentStore;
  doc: SchoolDocument;
  teacherId: string | null;
  onChooseTeacher(id: string): void;
  onOpenClass(name: string): void;
}

export function TeacherView({ store, doc, teacherId, onChooseTeacher, onOpenClass }: TeacherViewProps) {
  const view = useView(store, doc, 'views.teacher', { teacherId: teacherId ?? '' });
  // The list stays the same object while the teachers do, so a change of teacher leaves the
  // selector's options alone.
  const teachers = useMemo(() => doc.teachers.map((t) => ({ value: t.id, label: `${t.code} — ${t.name}` })), [doc.teachers]);
  if (!view) return null;
  const days = view.days.map((d) => d.name);
  return (
    <Stack gap="sm">
      <Select
        label="Professor"
        w={300}
        searchable
        allowDeselect={false}
        data={teachers}
        value={teacherId}
        onChange={(value) => value && onChooseTeacher(value)}
        nothingFoundMessage="Nenhum professor"
      />
      {teacherId ? (
        <Text size="sm" c="dimmed">{`${view.weekly} tempos por semana no horário.`}</Text>
      ) : null}
      {view.tables.map((table) => (
        <ShiftWeek
          key={table.shiftName}
          title={table.shiftName}
          label="Professor"
          firstWidth={110}
          days={days}
          rows={table.rows}
          cell={(r, c) => {
            const cell = table.cells[r][c];
            return {
              content: cell.tags.map((tag, i) => <LessonTag key={i} tag={tag} onClick={() => onOpenClass(tag.bottom)} />),
              tone: cell.clash ? 'clash' : undefined,
            };
          }}
        />
      ))}
    </Stack>
  );
}
