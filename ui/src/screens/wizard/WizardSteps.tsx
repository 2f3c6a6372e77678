import {
  Checkbox,
  Group,
  NativeSelect,
  Radio,
  Stack,
  Table,
  Text,
  TextInput,
  Title,
} from '@mantine/core';

import type {
  NewSchoolDefaults,
  NewSchoolGradeFit,
  NewSchoolOptions,
  NewSchoolPreview,
  NewSchoolShift,
} from './newSchoolCore';
import { WholeField } from './WholeField';

export interface StepProps {
  options: NewSchoolOptions;
  preview: NewSchoolPreview;
  defaults: NewSchoolDefaults;
  change: (edit: (options: NewSchoolOptions) => NewSchoolOptions) => void;
}

const NATIONAL_NOTE =
  'Inclui as disciplinas e o plano de estudos da 1.ª à 12.ª classe (Lei 18/2018): Ensino Primário ' +
  'segundo o PCEP 2020 e Ensino Secundário segundo o PCESG, com as secções A, B e C do 2.º ciclo. ' +
  'Pode alterar tudo depois. Os valores do secundário estão marcados como provisórios até ' +
  'confirmação com o plano em vigor.';

export const NO_DAY_TEXT = 'Escolha pelo menos um dia lectivo.';

const SHIFTS_NOTE =
  'Tempos de 45 minutos, 5 minutos entre tempos e intervalo de 25 minutos depois do 3.º tempo. ' +
  'Pode ajustar tudo depois em "Calendário".';

export function SchoolStep({ options, preview, change }: StepProps) {
  return (
    <Stack gap="md">
      <TextInput
        label="Nome da escola"
        required
        data-autofocus
        value={options.name}
        error={preview.nameMissing ? 'Indique o nome da escola' : undefined}
        onChange={(e) => {
          const name = e.currentTarget.value;
          change((o) => ({ ...o, name }));
        }}
      />
      <TextInput
        label="Localidade"
        value={options.locality}
        onChange={(e) => {
          const locality = e.currentTarget.value;
          change((o) => ({ ...o, locality }));
        }}
      />
      <WholeField
        label="Ano lectivo"
        w={160}
        min={2000}
        max={2100}
        otherwise="keep"
        value={options.year}
        onValue={(year) => change((o) => ({ ...o, year }))}
      />
    </Stack>
  );
}

export function TemplateStep({ options, defaults, change }: StepProps) {
  return (
    <Stack gap="md">
      <Radio.Group
        value={options.template}
        onChange={(value) => change((o) => ({ ...o, template: value === 'blank' ? 'blank' : 'MZ' }))}
      >
        <Stack gap="xs">
          {defaults.templates.map((t) => (
            <Radio key={t.key} value={t.key} label={t.label} />
          ))}
        </Stack>
      </Radio.Group>
      {options.template === 'MZ' && (
        <Text size="sm" c="dimmed" maw={680} data-testid="template-note">
          {NATIONAL_NOTE}
        </Text>
      )}
      <Checkbox
        label="Turmas separadas por género (Masculino / Feminino)"
        description="Para escolas que separam rapazes e raparigas. As turmas abrangidas são criadas em pares."
        checked={options.genderSeparation}
        onChange={(e) => {
          const genderSeparation = e.currentTarget.checked;
          change((o) => ({ ...o, genderSeparation }));
        }}
      />
      {options.genderSeparation && (
        <NativeSelect
          label="Separar a partir da"
          w={220}
          value={String(options.genderSeparationFromGrade)}
          data={defaults.gradeRows.map((row) => ({ value: String(row.grade), label: row.label }))}
          onChange={(e) => {
            const genderSeparationFromGrade = Number(e.currentTarget.value);
            change((o) => ({ ...o, genderSeparationFromGrade }));
          }}
        />
      )}
    </Stack>
  );
}

function replaceShift(options: NewSchoolOptions, index: number, edit: Partial<NewSchoolShift>) {
  return {
    ...options,
    shifts: options.shifts.map((shift, i) => (i === index ? { ...shift, ...edit } : shift)),
  };
}

export function DaysShiftsStep({ options, preview, defaults, change }: StepProps) {
  return (
    <Stack gap="lg">
      <Stack gap={6}>
        <Title order={5}>Dias lectivos</Title>
        <Group gap="lg">
          {defaults.dayNames.map((dayName, index) => (
            <Checkbox
              key={dayName}
              label={dayName}
              checked={options.days[index] ?? false}
              onChange={(e) => {
                const ticked = e.currentTarget.checked;
                change((o) => ({ ...o, days: o.days.map((d, i) => (i === index ? ticked : d)) }));
              }}
            />
          ))}
        </Group>
        {preview.noActiveDay && (
          <Text size="sm" c="red.7" role="alert">
            {NO_DAY_TEXT}
          </Text>
        )}
      </Stack>
      <Stack gap={6}>
        <Title order={5}>Turnos</Title>
        <Text size="sm" c="dimmed" maw={680}>
          {SHIFTS_NOTE}
        </Text>
        {options.shifts.map((shift, index) => {
          const shown = preview.shifts[index];
          return (
            <Group key={index} align="flex-start" gap="md" data-testid={`shift-row-${index}`}>
              <TextInput
                label="Nome"
                w={180}
                value={shift.name}
                onChange={(e) => {
                  const name = e.currentTarget.value;
                  change((o) => replaceShift(o, index, { name }));
                }}
              />
              <TextInput
                label="Início"
                w={110}
                value={shift.start}
                error={shown && !shown.startValid ? 'hh:mm' : undefined}
                onChange={(e) => {
                  const start = e.currentTarget.value;
                  change((o) => replaceShift(o, index, { start }));
                }}
              />
              <WholeField
                label="N.º de tempos"
                w={120}
                min={1}
                max={10}
                otherwise={1}
                value={shift.periods}
                onValue={(periods) => change((o) => replaceShift(o, index, { periods }))}
              />
              <Text size="sm" mt={30} data-testid={`shift-span-${index}`}>
                {shown && shown.span !== '' ? shown.span : 'hora inválida'}
              </Text>
            </Group>
          );
        })}
      </Stack>
    </Stack>
  );
}

/** The "Tempos do plano / turno" cell for one grade; the core words it, the wizard colours it. */
export function PlanFit({ fit }: { fit: NewSchoolGradeFit }) {
  const color = fit.need === 0 ? undefined : fit.fits ? 'green.8' : 'red.8';
  return (
    <Text size="sm" c={color}>
      {fit.text}
    </Text>
  );
}

export function ClassesStep({ options, preview, defaults, change }: StepProps) {
  const setCount = (gradeIndex: number, section: number, count: number) =>
    change((o) => ({
      ...o,
      grades: o.grades.map((g, i) =>
        i === gradeIndex ? { ...g, counts: g.counts.map((c, s) => (s === section ? count : c)) } : g,
      ),
    }));
  const setShift = (gradeIndex: number, shift: number) =>
    change((o) => ({
      ...o,
      grades: o.grades.map((g, i) => (i === gradeIndex ? { ...g, shift } : g)),
    }));
  const shiftChoices = options.shifts.map((shift, i) => ({ value: String(i), label: shift.name }));

  return (
    <Stack gap="sm">
      <Text size="sm">
        Indique quantas turmas tem cada classe (pode acrescentar ou alterar depois).
        {options.genderSeparation &&
          ` A partir da ${options.genderSeparationFromGrade}.ª classe, cada turma é criada em par: Masculino e Feminino.`}
      </Text>
      <Table striped highlightOnHover verticalSpacing={3}>
        <Table.Thead>
          <Table.Tr>
            <Table.Th>Classe</Table.Th>
            <Table.Th>N.º de turmas</Table.Th>
            <Table.Th>Turno</Table.Th>
            <Table.Th>Tempos do plano / turno</Table.Th>
          </Table.Tr>
        </Table.Thead>
        <Table.Tbody>
          {defaults.gradeRows.map((row, gradeIndex) => {
            const entry = options.grades[gradeIndex];
            const fit = preview.grades[gradeIndex];
            if (!entry) return null;
            return (
              <Table.Tr key={row.grade} data-testid={`grade-row-${row.grade}`}>
                <Table.Td style={{ whiteSpace: 'nowrap' }}>{row.label}</Table.Td>
                <Table.Td>
                  <Group gap={6} wrap="nowrap">
                    {row.sections.map((section, s) => (
                      <WholeField
                        key={section || 'single'}
                        aria-label={section ? `${row.label} ${section}` : row.label}
                        leftSection={section ? <Text size="xs" fw={600}>{section}</Text> : undefined}
                        w={section ? 64 : 56}
                        size="xs"
                        min={0}
                        max={9}
                        otherwise={0}
                        value={entry.counts[s] ?? 0}
                        onValue={(count) => setCount(gradeIndex, s, count)}
                      />
                    ))}
                  </Group>
                </Table.Td>
                <Table.Td>
                  <NativeSelect
                    size="xs"
                    w={140}
                    aria-label={`Turno da ${row.label}`}
                    value={String(entry.shift)}
                    data={shiftChoices}
                    onChange={(e) => setShift(gradeIndex, Number(e.currentTarget.value))}
                  />
                </Table.Td>
                <Table.Td>{fit && <PlanFit fit={fit} />}</Table.Td>
              </Table.Tr>
            );
          })}
        </Table.Tbody>
      </Table>
    </Stack>
  );
}
