// The "Nova turma" window. Its entries stay for its next opening.
import { Button, Group, Modal, Select, Stack, Text, TextInput } from '@mantine/core';
import { useState } from 'react';
import type { ClassGender, SchoolDocument, ShiftId } from '../../core/types';
import { Picker, readWholeEntry, useApply, useSchool } from '../shared';

const collator = new Intl.Collator('pt-PT');

/** The distinct non-empty sections of the plan's columns from grade 10, sorted. */
export function planSections(doc: SchoolDocument): string[] {
  const sections = new Set(doc.plan.columns.filter((c) => c.grade >= 10 && c.section !== '').map((c) => c.section));
  return [...sections].sort(collator.compare);
}

const AUTO = 'auto';

interface Entry {
  grade: string;
  letter: string;
  section: string;
  shiftId: string | null;
  gender: string;
}

const remembered: Entry = { grade: '1', letter: 'A', section: 'A', shiftId: null, gender: AUTO };

export function NewClassWindow({ onClose }: { onClose(): void }) {
  const doc = useSchool();
  const apply = useApply();
  const [entry, setEntry] = useState<Entry>(() => ({
    ...remembered,
    shiftId: doc.shifts.some((s) => s.id === remembered.shiftId) ? remembered.shiftId : (doc.shifts[0]?.id ?? null),
  }));
  const update = (change: Partial<Entry>) =>
    setEntry((previous) => {
      const next = { ...previous, ...change };
      Object.assign(remembered, next);
      return next;
    });

  const grade = readWholeEntry(entry.grade, 1, 12) ?? 1;
  const separation = doc.school.genderSeparation;
  const sections = planSections(doc);
  const autoLabel = grade >= doc.school.genderSeparationFromGrade ? 'Par M + F' : 'Misto (regra)';
  const canCreate = entry.shiftId !== null && entry.letter.trim() !== '';

  const create = () => {
    if (!canCreate) return;
    const ok = apply({
      type: 'class.create',
      grade,
      letter: entry.letter,
      section: grade >= 10 ? entry.section : '',
      shiftId: entry.shiftId as ShiftId,
      gender: separation && entry.gender !== AUTO ? (entry.gender as ClassGender) : null,
    });
    if (ok) onClose();
  };

  return (
    <Modal opened onClose={onClose} title="Nova turma" centered size="sm">
      <Stack gap="sm">
        <TextInput
          label="Classe"
          inputMode="numeric"
          value={entry.grade}
          onChange={(e) => update({ grade: e.currentTarget.value.replace(/[.,eE]/g, '') })}
          onBlur={() => update({ grade: String(grade) })}
        />
        <TextInput
          label={grade >= 10 ? 'Identificação (ex.: B, B1)' : 'Turma (letra)'}
          maxLength={4}
          value={entry.letter}
          onChange={(e) => update({ letter: e.currentTarget.value.toLocaleUpperCase('pt-PT') })}
        />
        {grade >= 10 ? (
          <Picker
            label="Secção"
            data={sections.map((s) => ({ value: s, label: s }))}
            value={entry.section}
            onChange={(value) => value && update({ section: value, letter: value })}
          />
        ) : null}
        <Picker
          label="Turno"
          data={doc.shifts.map((s) => ({ value: s.id, label: s.name }))}
          value={entry.shiftId}
          onChange={(value) => value && update({ shiftId: value })}
        />
        {separation ? (
          <div>
            <Select
              label="Género"
              allowDeselect={false}
              comboboxProps={{ withinPortal: true }}
              data={[
                { value: AUTO, label: autoLabel },
                { value: 'M', label: 'Masculino' },
                { value: 'F', label: 'Feminino' },
                { value: 'X', label: 'Misto' },
              ]}
              value={entry.gender}
              onChange={(value) => value && update({ gender: value })}
            />
            <Text size="xs" c="dimmed" mt={4}>
              "Par" cria duas turmas (Masculino e Feminino) com o mesmo plano de estudos.
            </Text>
          </div>
        ) : null}
        <Group justify="flex-end">
          <Button disabled={!canCreate} onClick={create}>
            Criar
          </Button>
        </Group>
      </Stack>
    </Modal>
  );
}
