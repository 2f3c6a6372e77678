// The panel below the summary: the class editor and the views of the same timetable. Only
// the visible tab exists; the chosen class and teacher belong to the panel
// (the teacher in a holder that only the teacher tab reads).
import { memo, useCallback, useMemo, useState, type ReactNode } from 'react';
import { Paper, Select, Stack, Tabs, Text } from '@mantine/core';
import type { DocumentStore } from '../../core/store';
import type { SchoolDocument, TimetableAction } from '../../core/types';
import { useStoreSelect } from '../../core/useStore';
import { GeneralBoardView, GroupsView } from './BoardView';
import { ClassEditor } from './ClassEditor';
import { FreeRoomsView, RoomView, SubstitutionsView } from './RoomViews';
import { SpecialRoomsView } from './SpecialRoomsView';
import { SubjectView } from './SubjectView';
import { TeacherView } from './TeacherView';
import { KeptChoice, stillThere } from './viewParts';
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
  store: DocumentStore;
}

/** The open school to the visible tab: only that tab redraws when the document changes. */
function CurrentDocument({ children }: { children(doc: SchoolDocument): ReactNode }) {
  const doc = useStoreSelect((v) => v.doc);
  return doc ? children(doc) : null;
}

const TabList = memo(function TabList() {
  return (
    <Tabs.List mb="md">
      {TABS.map((t) => (
        <Tabs.Tab key={t.key} value={t.key}>
          {t.label}
        </Tabs.Tab>
      ))}
    </Tabs.List>
  );
});

const ClassSelect = memo(function ClassSelect({
  data,
  value,
  onChange,
}: {
  data: { value: string; label: string }[];
  value: string | null;
  onChange(id: string): void;
}) {
  return (
    <Select
      label="Turma"
      w={240}
      searchable
      allowDeselect={false}
      data={data}
      value={value}
      onChange={(id) => id && onChange(id)}
      nothingFoundMessage="Nenhuma turma"
    />
  );
});

// Redraws with the list of classes and its own choices (the teacher is kept apart); an edit of the timetable
// reaches only the visible tab.
export const TimetableTabs = memo(function TimetableTabs({ store }: TimetableTabsProps) {
  const [tab, setTab] = useState<TabKey>('turma');
  const [chosenClass, setChosenClass] = useState<string | null>(null);
  const docClasses = useStoreSelect((v) => v.doc?.classes);

  const classes = useMemo(() => {
    const reply = store.query('timetable.classes', {});
    return reply.ok ? reply.value : [];
    // The list depends on the classes, not on the object that holds them.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [store, docClasses]);
  const classChoices = useMemo(() => classes.map((c) => ({ value: c.id, label: c.name })), [classes]);
  const classId = stillThere(chosenClass, classes.map((c) => c.id));
  // Read by the teacher tab alone: a change of teacher redraws that view, not this panel.
  const [teacherChoice] = useState(() => new KeptChoice());

  // A class shown in a view leads to it in the editor.
  const openClass = useCallback((id: string) => {
    setChosenClass(id);
    setTab('turma');
  }, []);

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
        <TabList />
        <Tabs.Panel value="turma">
          <Stack gap="sm">
            <ClassSelect data={classChoices} value={classId} onChange={setChosenClass} />
            {classId ? (
              <CurrentDocument>
                {(doc) => <ClassEditor key={classId} store={store} doc={doc} classId={classId} onEdit={onEdit} />}
              </CurrentDocument>
            ) : (
              <Text c="dimmed" size="sm">
                Não há turmas.
              </Text>
            )}
          </Stack>
        </Tabs.Panel>
        <Tabs.Panel value="grupo">
          <CurrentDocument>{(doc) => <GroupsView store={store} doc={doc} onOpenClass={openClass} />}</CurrentDocument>
        </Tabs.Panel>
        <Tabs.Panel value="professor">
          <CurrentDocument>
            {(doc) => <TeacherView store={store} doc={doc} choice={teacherChoice} onOpenClass={openClass} />}
          </CurrentDocument>
        </Tabs.Panel>
        <Tabs.Panel value="sala">
          <CurrentDocument>{(doc) => <RoomView store={store} doc={doc} />}</CurrentDocument>
        </Tabs.Panel>
        <Tabs.Panel value="livres">
          <CurrentDocument>{(doc) => <FreeRoomsView store={store} doc={doc} />}</CurrentDocument>
        </Tabs.Panel>
        <Tabs.Panel value="subst">
          <CurrentDocument>{(doc) => <SubstitutionsView store={store} doc={doc} />}</CurrentDocument>
        </Tabs.Panel>
        <Tabs.Panel value="disciplina">
          <CurrentDocument>{(doc) => <SubjectView store={store} doc={doc} />}</CurrentDocument>
        </Tabs.Panel>
        <Tabs.Panel value="ocupacao">
          <CurrentDocument>{(doc) => <SpecialRoomsView store={store} doc={doc} />}</CurrentDocument>
        </Tabs.Panel>
        <Tabs.Panel value="geral">
          <CurrentDocument>{(doc) => <GeneralBoardView store={store} doc={doc} onOpenClass={openClass} />}</CurrentDocument>
        </Tabs.Panel>
      </Tabs>
    </Paper>
  );
});
