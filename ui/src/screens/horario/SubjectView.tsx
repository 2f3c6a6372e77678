import { useMemo, useState } from 'react';
import { Badge, Group, SegmentedControl, Stack, Text } from '@mantine/core';
import type { DocumentStore } from '../../core/store';
import type { SchoolDocument } from '../../core/types';
import { ChoiceBox } from './ChoiceBox';
import { BoldLead, ShiftWeek, stillThere, useView } from './viewParts';

export function SubjectView({ store, doc }: { store: DocumentStore; doc: SchoolDocument }) {
  const [mode, setMode] = useState<'disciplina' | 'area'>('disciplina');
  const [subject, setSubject] = useState<string | null>(null);
  const [area, setArea] = useState<string | null>(null);
  const choices = useView(store, doc, 'views.subjectChoices', {});
  const subjectId = stillThere(subject, choices?.subjects.map((s) => s.id) ?? []);
  const areaName = stillThere(area, choices?.areas.map((a) => a.area) ?? []);
  const selected =
    mode === 'disciplina'
      ? subjectId
        ? [subjectId]
        : []
      : (choices?.areas.find((a) => a.area === areaName)?.subjectIds ?? []);
  const view = useView(store, doc, 'views.subject', { subjectIds: selected, areaMode: mode === 'area' });
  const subjectOptions = useMemo(() => (choices?.subjects ?? []).map((s) => ({ value: s.id, label: s.label })), [choices]);
  const areaOptions = useMemo(() => (choices?.areas ?? []).map((a) => ({ value: a.area, label: a.area })), [choices]);
  if (!choices || !view) return null;
  const days = view.days.map((d) => d.name);
  return (
    <Stack gap="sm">
      <SegmentedControl
        w="fit-content"
        value={mode}
        onChange={(value) => setMode(value as 'disciplina' | 'area')}
        data={[
          { value: 'disciplina', label: 'Disciplina' },
          { value: 'area', label: 'Área curricular' },
        ]}
      />
      <Group align="flex-end">
        {mode === 'disciplina' ? (
          <ChoiceBox label="Disciplina" options={subjectOptions} value={subjectId} onChange={setSubject} />
        ) : (
          <ChoiceBox
            label="Área curricular"
            width={340}
            placeholder="Defina a área das disciplinas"
            options={areaOptions}
            value={areaName}
            onChange={setArea}
          />
        )}
        {selected.length > 0 ? (
          <Badge tt="none" variant="light" size="lg" mb={4}>{`${view.weekly} tempos por semana na escola`}</Badge>
        ) : null}
      </Group>
      {mode === 'area' && choices.areas.length === 0 ? (
        <Text size="sm" c="dimmed">
          Indique a área curricular de cada disciplina na página Disciplinas e salas.
        </Text>
      ) : null}
      {view.tables.map((table) => (
        <ShiftWeek
          key={table.shiftName}
          title={table.shiftName}
          label="Disciplina"
          firstWidth={100}
          days={days}
          rows={table.rows}
          cell={(r, c) => ({ content: table.cells[r][c].lines.map((line, i) => <BoldLead key={i} text={line} />) })}
        />
      ))}
    </Stack>
  );
}
