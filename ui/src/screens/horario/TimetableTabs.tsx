// The panel below the summary: the class editor and the views of the same timetable. Only
// the visible tab exists; the chosen class and teacher belong to the panel.
import { useCallback, useMemo, useState } from 'react';
import { Paper, Select, Stack, Tabs, Text } from '@mantine/core';
import type { DocumentStore } from '../../core/store';
import type { SchoolDocument, TimetableAction, TimetableSummary } from '../../core/types';
import { GeneralBoardView, GroupsView } from './BoardView';
import { ClassEditor } from './ClassEditor';
import { FreeRoomsView, RoomView, SubstitutionsView } from './RoomViews';
import { SpecialRoomsView } from './SpecialRoomsView';
import { SubjectView } from './SubjectView';
import { TeacherView } from './TeacherView';
import { stillThere } from './viewParts';
import { notifyRefusedEdit } from './notices';

export const TABS = [
  { key: 'turma', label: 'Editar turma' },
  { key: 'grupo', label: 'Grupos de turmas' },
  { key: 'professor', label: 'Professor' },
  { key: 'sala', label: 'Sala' },
  { key: 'livres', label: 'Salas livres' },
  { key: 'subst', label: 'Substituições' },
  { key: 'disciplina', label: 'Disciplina / área' },
  { key: 'ocupacao', label: 'Salas especiais' },
  { key: 'geral', label: 'Vista geral' },
] as const;

export type TabKey = (typeof TABS)[number]['key'];

interface TimetableTabsProps {
  doc: SchoolDocument;
  summary: TimetableSummary;
  store: DocumentStore;
}

export function TimetableTabs({ doc, store }: TimetableTabsProps) {
  const [tab, setTab] = useState<TabKey>('turma');
  const [chosenClass, setChosenClass] = useState<string | null>(null);

  const classes = useMemo(() => {
    const reply = store.query('timetable.classes', {});
    return reply.ok ? reply.value : [];
  }, [store, doc.classes]);
  const classId = stillThere(chosenClass, classes.map((c) => c.id));
  const [chosenTeacher, setChosenTeacher] = useState<string | null>(null);
  const teacherId = stillThere(chosenTeacher, doc.teachers.map((t) => t.id));

  // A class shown in a view leads to it in the editor.
  const openClass = (id: string) => {
    setChosenClass(id);
    setTab('turma');
  };

  const onEdit = useCallback(
    (action: TimetableAction): boolean => {
      const result = store.apply(action);
      if (!result.ok) notifyRefusedEdit(result.error);
      return result.ok;
    },
    [store],
  );

  return (
    <Paper withBorder radius="md" p="md">
      <Tabs value={tab} onChange={(value) => value && setTab(value as TabKey)} keepMounted={false}>
        <Tabs.List mb="md">
          {TABS.map((t) => (
            <Tabs.Tab key={t.key} value={t.key}>
              {t.label}
            </Tabs.Tab>
          ))}
        </Tabs.List>
        <Tabs.Panel value="turma">
          <Stack gap="sm">
            <Select
              label="Turma"
              w={240}
              searchable
              allowDeselect={false}
              data={classes.map((c) => ({ value: c.id, label: c.name }))}
              value={classId}
              onChange={(value) => value && setChosenClass(value)}
              nothingFoundMessage="Nenhuma turma"
            />
            {classId ? (
              <ClassEditor key={classId} store={store} doc={doc} classId={classId} onEdit={onEdit} />
            ) : (
              <Text c="dimmed" size="sm">
                Não há turmas.
              </Text>
            )}
          </Stack>
        </Tabs.Panel>
        <Tabs.Panel value="grupo">
          <GroupsView store={store} doc={doc} onOpenClass={openClass} />
        </Tabs.Panel>
        <Tabs.Panel value="professor">
          <TeacherView
            store={store}
            doc={doc}
            teacherId={teacherId}
            onChooseTeacher={setChosenTeacher}
            onOpenClass={(name) => {
              const found = doc.classes.find((c) => c.name === name);
              if (found) openClass(found.id);
            }}
          />
        </Tabs.Panel>
        <Tabs.Panel value="sala">
          <RoomView store={store} doc={doc} />
        </Tabs.Panel>
        <Tabs.Panel value="livres">
          <FreeRoomsView store={store} doc={doc} />
        </Tabs.Panel>
        <Tabs.Panel value="subst">
          <SubstitutionsView store={store} doc={doc} />
        </Tabs.Panel>
        <Tabs.Panel value="disciplina">
          <SubjectView store={store} doc={doc} />
        </Tabs.Panel>
        <Tabs.Panel value="ocupacao">
          <SpecialRoomsView store={store} doc={doc} />
        </Tabs.Panel>
        <Tabs.Panel value="geral">
          <GeneralBoardView store={store} doc={doc} onOpenClass={openClass} />
        </Tabs.Panel>
      </Tabs>
    </Paper>
  );
}
