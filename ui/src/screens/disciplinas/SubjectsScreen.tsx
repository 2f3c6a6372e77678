// "Disciplinas e salas": the subjects with every property the timetable search uses, and the
// special rooms with their capacity.
import { Autocomplete, Button, Stack, Text } from '@mantine/core';
import { IconPlus } from '@tabler/icons-react';
import { memo, useMemo, useState } from 'react';
import type { Room, Subject, SubjectPreference } from '../../core/types';
import type { ScreenProps } from '../registry';
import {
  BinButton,
  ColourField,
  DataTable,
  Muted,
  PageHeader,
  Panel,
  Picker,
  PlainCheckbox,
  PlainInput,
  ScreenBody,
  ScrollFrame,
  TextField,
  WholeNumberField,
  matchesSearch,
  required,
  useApply,
  useAsk,
  useDerived,
  useDraft,
  useSchool,
  type ColumnHead,
} from '../shared';
import { useStableRecords, useStableValue } from '../shared/stableRecords';

const PREFERENCES: { value: SubjectPreference; label: string }[] = [
  { value: 'none', label: 'Indiferente' },
  { value: 'early', label: 'Primeiros tempos' },
  { value: 'late', label: 'Últimos tempos' },
];

const ROOM_HOURS_TIP =
  'Quantos tempos semanais são dados na sala especial (vazio = todos). Ex.: Biologia com 1 dos 3 tempos no laboratório.';
const SAME_GENDER_TIP = 'Exigir professor do mesmo género da turma (ex.: Educação Física)';

export function subjectDeletionQuestion(name: string, lessons: number): string {
  const question = `Apagar a disciplina "${name}"?`;
  return lessons > 0 ? `${question}\nSerão também apagadas ${lessons} atribuição(ões) desta disciplina.` : question;
}

export function roomDeletionQuestion(name: string): string {
  return `Apagar a sala "${name}"? As disciplinas que a usam passam a usar a sala da turma.`;
}

function subjectColumns(genders: boolean): ColumnHead[] {
  return [
    { label: 'Código', width: 110 },
    { label: 'Nome', width: 220 },
    { label: 'Abreviatura', width: 110 },
    { label: 'Área curricular', width: 230 },
    { label: 'Cor', width: 130 },
    { label: 'Máx./dia', width: 88 },
    { label: 'Tempos duplos', width: 70, align: 'center' },
    { label: 'Sala especial', width: 200 },
    { label: 'Tempos na sala', width: 96, tooltip: ROOM_HOURS_TIP },
    { label: 'Preferência', width: 170 },
    ...(genders ? [{ label: 'Prof. mesmo género', width: 90, tooltip: SAME_GENDER_TIP, align: 'center' as const }] : []),
    { label: '', name: 'Apagar', width: 44 },
  ];
}

/**
 * The area box: the school's areas as suggestions; leaving it stores the typed text trimmed.
 * Until the user clicks or tabs into it, it is a plain box and builds no list.
 */
function AreaBox({ subject, areas }: { subject: Subject; areas: string[] }) {
  const [active, setActive] = useState(false);
  const label = `Área curricular de ${subject.code || subject.name}`;
  if (active) return <AreaList subject={subject} areas={areas} label={label} onLeave={() => setActive(false)} />;
  return (
    <PlainInput
      role="combobox"
      aria-haspopup="listbox"
      aria-expanded={false}
      aria-label={label}
      title={subject.area || undefined}
      placeholder="—"
      autoComplete="off"
      value={subject.area}
      readOnly
      onFocus={() => setActive(true)}
    />
  );
}

function AreaList({ subject, areas, label, onLeave }: { subject: Subject; areas: string[]; label: string; onLeave(): void }) {
  const apply = useApply();
  const store = (text: string) => {
    if (text.trim() !== subject.area) apply({ type: 'subject.set', id: subject.id, field: 'area', value: text });
  };
  const field = useDraft(subject.area, store);
  return (
    <Autocomplete
      autoFocus
      aria-label={label}
      title={subject.area || undefined}
      placeholder="—"
      data={areas}
      filter={({ options, search }) =>
        (options as { value: string; label: string }[]).filter((o) => matchesSearch(o.label, search))
      }
      comboboxProps={{ withinPortal: true }}
      value={field.draft ?? subject.area}
      onChange={field.type}
      onOptionSubmit={store}
      onBlur={() => {
        field.onBlur();
        onLeave();
      }}
      onKeyDown={field.onKeyDown}
    />
  );
}

interface SubjectRowProps {
  subject: Subject;
  rooms: { value: string; label: string }[];
  areas: string[];
  genders: boolean;
  lessons: number;
}

const SubjectRow = memo(function SubjectRow({ subject, rooms, areas, genders, lessons }: SubjectRowProps) {
  const apply = useApply();
  const ask = useAsk();
  const id = subject.id;
  const name = subject.code || subject.name;
  const remove = async () => {
    if (await ask(subjectDeletionQuestion(subject.name, lessons))) apply({ type: 'subject.remove', id });
  };
  return (
    <tr>
      <td>
        <TextField
          aria-label={`Código de ${subject.name}`}
          value={subject.code}
          rule={required}
          onCommit={(value) => apply({ type: 'subject.set', id, field: 'code', value })}
        />
      </td>
      <td>
        <TextField
          aria-label={`Nome de ${name}`}
          value={subject.name}
          title={subject.name}
          onCommit={(value) => apply({ type: 'subject.set', id, field: 'name', value })}
        />
      </td>
      <td>
        <TextField
          aria-label={`Abreviatura de ${name}`}
          value={subject.short}
          onCommit={(value) => apply({ type: 'subject.set', id, field: 'short', value })}
        />
      </td>
      <td>
        <AreaBox subject={subject} areas={areas} />
      </td>
      <td>
        <ColourField
          lazy
          aria-label={`Cor de ${name}`}
          value={subject.color}
          onCommit={(value) => apply({ type: 'subject.set', id, field: 'color', value })}
        />
      </td>
      <td>
        <WholeNumberField
          aria-label={`Máx./dia de ${name}`}
          value={subject.maxPerDay}
          min={1}
          max={10}
          allowEmpty
          placeholder="padrão"
          onCommit={(value) => apply({ type: 'subject.set', id, field: 'maxPerDay', value })}
        />
      </td>
      <td style={{ textAlign: 'center' }}>
        <PlainCheckbox
          aria-label={`Tempos duplos de ${name}`}
          checked={subject.double}
          onChange={(value) => apply({ type: 'subject.set', id, field: 'double', value })}
        />
      </td>
      <td>
        <Picker
          lazy
          aria-label={`Sala especial de ${name}`}
          data={rooms}
          value={subject.roomId}
          clearable
          placeholder="Sala da turma"
          onChange={(value) => apply({ type: 'subject.set', id, field: 'roomId', value: value as Subject['roomId'] })}
        />
      </td>
      <td>
        {subject.roomId !== null ? (
          <WholeNumberField
            aria-label={`Tempos na sala de ${name}`}
            value={subject.roomHours}
            min={0}
            max={40}
            allowEmpty
            placeholder="todos"
            onCommit={(value) => apply({ type: 'subject.set', id, field: 'roomHours', value })}
          />
        ) : (
          <Muted />
        )}
      </td>
      <td>
        <Picker
          lazy
          aria-label={`Preferência de ${name}`}
          data={PREFERENCES}
          value={subject.pref}
          onChange={(value) => value && apply({ type: 'subject.set', id, field: 'pref', value })}
        />
      </td>
      {genders ? (
        <td style={{ textAlign: 'center' }}>
          <PlainCheckbox
            aria-label={`Professor do mesmo género para ${name}`}
            checked={subject.sameGenderTeacher}
            onChange={(value) => apply({ type: 'subject.set', id, field: 'sameGenderTeacher', value })}
          />
        </td>
      ) : null}
      <td>
        <BinButton label={`Apagar a disciplina ${name}`} onClick={() => void remove()} />
      </td>
    </tr>
  );
});

function RoomRow({ room, usedBy }: { room: Room; usedBy: string }) {
  const apply = useApply();
  const ask = useAsk();
  const remove = async () => {
    if (await ask(roomDeletionQuestion(room.name))) apply({ type: 'room.remove', id: room.id });
  };
  return (
    <tr>
      <td>
        <TextField
          aria-label={`Nome da sala ${room.name}`}
          value={room.name}
          onCommit={(value) => apply({ type: 'room.set', id: room.id, field: 'name', value })}
        />
      </td>
      <td>
        <WholeNumberField
          aria-label={`Lotação de ${room.name}`}
          value={room.capacity}
          min={1}
          max={50}
          onCommit={(value) => value !== null && apply({ type: 'room.set', id: room.id, field: 'capacity', value })}
        />
      </td>
      <td>{usedBy === '' ? <Muted /> : <Text size="sm">{usedBy}</Text>}</td>
      <td>
        <BinButton label={`Apagar a sala ${room.name}`} onClick={() => void remove()} />
      </td>
    </tr>
  );
}

const ROOM_COLUMNS: ColumnHead[] = [
  { label: 'Sala', width: 240 },
  { label: 'Lotação', width: 90 },
  { label: 'Usada por' },
  { label: '', name: 'Apagar', width: 44 },
];

export function SubjectsScreen(_: ScreenProps) {
  const doc = useSchool();
  const apply = useApply();
  const areaEntries = useDerived('plan.areas', {});
  // The subjects and the suggestions arrive afresh with every change; the rows redraw only when
  // their own subject, the rooms, the areas or their lesson count change.
  const subjects = useStableRecords(doc.subjects);
  const areas = useStableValue(useMemo(() => (areaEntries ?? []).map((a) => a.area), [areaEntries]));
  const genders = doc.school.genderSeparation;
  const rooms = useStableValue(useMemo(() => doc.rooms.map((r) => ({ value: r.id as string, label: r.name })), [doc.rooms]));
  const lessonsBySubject = new Map<string, number>();
  for (const lesson of doc.lessons) lessonsBySubject.set(lesson.subjectId, (lessonsBySubject.get(lesson.subjectId) ?? 0) + 1);

  return (
    <ScreenBody>
      <PageHeader
        title="Disciplinas e salas"
        description="O código curto identifica a disciplina em todo o programa. Tempos duplos: aulas em blocos de 2 tempos seguidos. Sala especial: sala partilhada cuja lotação é respeitada."
        actions={
          <Button leftSection={<IconPlus size={16} />} onClick={() => apply({ type: 'subject.add' })}>
            Nova disciplina
          </Button>
        }
      />
      <Stack gap="md" pb="lg">
        <ScrollFrame label="Disciplinas" stickyFirstColumn minWidth={genders ? 1780 : 1690}>
          <DataTable columns={subjectColumns(genders)}>
            {subjects.map((subject) => (
              <SubjectRow
                key={subject.id}
                subject={subject}
                rooms={rooms}
                areas={areas}
                genders={genders}
                lessons={lessonsBySubject.get(subject.id) ?? 0}
              />
            ))}
          </DataTable>
        </ScrollFrame>
        <Panel
          title="Salas especiais"
          maw={620}
          actions={
            <Button size="xs" leftSection={<IconPlus size={14} />} onClick={() => apply({ type: 'room.add' })}>
              Nova sala
            </Button>
          }
        >
          <Text size="sm" c="dimmed" mb="sm">
            Lotação = número de turmas que podem usar a sala ao mesmo tempo.
          </Text>
          <ScrollFrame label="Salas especiais" shrink>
            <DataTable columns={ROOM_COLUMNS}>
              {doc.rooms.map((room) => (
                <RoomRow
                  key={room.id}
                  room={room}
                  usedBy={doc.subjects
                    .filter((s) => s.roomId === room.id)
                    .map((s) => s.code)
                    .join(', ')}
                />
              ))}
            </DataTable>
          </ScrollFrame>
        </Panel>
      </Stack>
    </ScreenBody>
  );
}
