import { useMemo } from 'react';
import { Stack, Text } from '@mantine/core';
import type { DocumentStore } from '../../core/store';
import type { SchoolDocument } from '../../core/types';
import { ChoiceBox } from './ChoiceBox';
import { LessonTag, ShiftWeek, stillThere, useKeptChoice, useView, type KeptChoice } from './viewParts';

interface TeacherViewProps {
  store: DocumentStore;
  doc: SchoolDocument;
  /** The chosen teacher, kept while the tab is closed. */
  choice: KeptChoice;
  onOpenClass(id: string): void;
}

export function TeacherView({ store, doc, choice, onOpenClass }: TeacherViewProps) {
  const chosen = useKeptChoice(choice);
  const teacherIds = useMemo(() => doc.teachers.map((t) => t.id), [doc.teachers]);
  const teacherId = stillThere(chosen, teacherIds);
  const view = useView(store, doc, 'views.teacher', { teacherId: teacherId ?? '' });
  // The list stays the same object while the teachers do, so a change of teacher leaves the
  // selector's options alone.
  const teachers = useMemo(() => doc.teachers.map((t) => ({ value: t.id, label: `${t.code} — ${t.name}` })), [doc.teachers]);
  const openClassNamed = (name: string) => {
    const found = doc.classes.find((c) => c.name === name);
    if (found) onOpenClass(found.id);
  };
  if (!view) return null;
  const days = view.days.map((d) => d.name);
  return (
    <Stack gap="sm">
      <ChoiceBox label="Professor" options={teachers} value={teacherId} onChange={choice.set} nothingFound="Nenhum professor" />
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
              content: cell.tags.map((tag, i) => <LessonTag key={i} tag={tag} onClick={() => openClassNamed(tag.bottom)} />),
              tone: cell.clash ? 'clash' : undefined,
            };
          }}
        />
      ))}
    </Stack>
  );
}
