// The print page's "2. Escolha" fields for each kind and its "3. Aspecto" options. They get
// values and callbacks; the page holds the selection and the options.
import { Checkbox, Group, MultiSelect, SegmentedControl, Stack, Text, type ComboboxItem, type OptionsFilter } from '@mantine/core';
import { Picker, matchesSearch, type PickerOption } from '../shared';
import type { PrintChoices, PrintOptions, PrintSelection } from '../../reports/sheetTypes';

const GENDERS: PickerOption[] = [
  { value: 'M', label: 'Masculino' },
  { value: 'F', label: 'Feminino' },
  { value: 'X', label: 'Misto' },
];

const portugueseFilter: OptionsFilter = ({ options, search }) =>
  (options as ComboboxItem[]).filter((option) => matchesSearch(option.label, search));

export interface ClassOption {
  id: string;
  name: string;
}

interface ChoiceProps {
  selection: PrintSelection;
  choices: PrintChoices;
  /** The classes that pass the current filter, in class order. */
  filteredClasses: ClassOption[];
  genderSeparation: boolean;
  onChange(next: PrintSelection): void;
}

function ClassFilterFields({ selection, choices, genderSeparation, onChange }: ChoiceProps) {
  const { filter } = selection;
  // A new filter forgets the chosen classes: they were chosen among other ones.
  const set = (patch: Partial<PrintSelection['filter']>) => onChange({ ...selection, filter: { ...filter, ...patch }, classIds: [] });
  return (
    <Group gap="sm" align="flex-end">
      <Picker
        label="Nível / ciclo"
        placeholder="Todos"
        clearable
        width={300}
        data={choices.levels.map((l) => ({ value: l.code, label: l.label }))}
        value={filter.level || null}
        onChange={(v) => set({ level: v ?? '' })}
      />
      <Picker
        label="Classe"
        placeholder="Todas"
        clearable
        width={120}
        data={choices.grades.map((g) => ({ value: String(g), label: `${g}.ª` }))}
        value={filter.grade == null ? null : String(filter.grade)}
        onChange={(v) => set({ grade: v === null ? null : Number(v) })}
      />
      {choices.sections.length > 0 && (
        <Picker
          label="Secção"
          placeholder="Todas"
          clearable
          width={120}
          data={choices.sections.map((s) => ({ value: s, label: s }))}
          value={filter.section || null}
          onChange={(v) => set({ section: v ?? '' })}
        />
      )}
      {genderSeparation && (
        <Picker
          label="Género"
          placeholder="Todos"
          clearable
          width={150}
          data={GENDERS}
          value={filter.gender || null}
          onChange={(v) => set({ gender: v ?? '' })}
        />
      )}
    </Group>
  );
}

function Multi(props: { label: string; placeholder: string; data: { value: string; label: string }[] | { group: string; items: { value: string; label: string }[] }[]; value: string[]; onChange(v: string[]): void }) {
  return (
    <MultiSelect
      label={props.label}
      placeholder={props.value.length === 0 ? props.placeholder : undefined}
      data={props.data}
      value={props.value}
      onChange={props.onChange}
      searchable
      clearable
      filter={portugueseFilter}
      nothingFoundMessage="Nada encontrado"
      maxDropdownHeight={280}
      maw={720}
      comboboxProps={{ withinPortal: true, shadow: 'md' }}
    />
  );
}

export function ChoiceFields(props: ChoiceProps) {
  const { selection, choices, filteredClasses, onChange } = props;
  const teacherOptions = choices.teachers.map((t) => ({ value: t.id, label: t.code ? `${t.code} — ${t.name}` : t.name }));
  const dayOptions = choices.days.map((d) => ({ value: String(d.day), label: d.name }));
  switch (selection.kind) {
    case 'turmas': {
      const passing = new Set(filteredClasses.map((c) => c.id));
      return (
        <Stack gap="sm">
          <ClassFilterFields {...props} />
          <Multi
            label="Turmas"
            placeholder={`Todas as que correspondem aos filtros (${filteredClasses.length})`}
            data={filteredClasses.map((c) => ({ value: c.id, label: c.name }))}
            value={selection.classIds.filter((id) => passing.has(id))}
            onChange={(classIds) => onChange({ ...selection, classIds })}
          />
        </Stack>
      );
    }
    case 'geral':
      return <ClassFilterFields {...props} />;
    case 'professores':
      return (
        <Multi
          label="Professores"
          placeholder="Todos os que têm aulas no horário"
          data={teacherOptions}
          value={selection.teacherIds}
          onChange={(teacherIds) => onChange({ ...selection, teacherIds })}
        />
      );
    case 'salas': {
      const group = (kind: 'special' | 'class') =>
        choices.rooms.filter((r) => r.kind === kind).map((r) => ({ value: r.id, label: r.name }));
      const groups = [
        { group: 'Salas especiais', items: group('special') },
        { group: 'Salas de aula', items: group('class') },
      ].filter((g) => g.items.length > 0);
      return (
        <Multi
          label="Salas"
          placeholder="Todas (salas especiais e salas das turmas)"
          data={groups}
          value={selection.roomIds}
          onChange={(roomIds) => onChange({ ...selection, roomIds })}
        />
      );
    }
    case 'disciplina':
      return (
        <Stack gap="sm">
          <SegmentedControl
            aria-label="Disciplina ou área curricular"
            w="fit-content"
            data={[
              { value: 'disciplina', label: 'Disciplina' },
              { value: 'area', label: 'Área curricular' },
            ]}
            value={selection.subjectMode}
            onChange={(v) => onChange({ ...selection, subjectMode: v as PrintSelection['subjectMode'], subjectId: null, area: null })}
          />
          {selection.subjectMode === 'disciplina' ? (
            <Picker
              label="Disciplina"
              placeholder="Escolha a disciplina"
              searchable
              width={360}
              data={choices.subjects.map((s) => ({ value: s.id, label: s.code ? `${s.code} — ${s.name}` : s.name }))}
              value={selection.subjectId}
              onChange={(subjectId) => onChange({ ...selection, subjectId })}
            />
          ) : (
            <Picker
              label="Área curricular"
              placeholder={choices.areas.length === 0 ? 'Defina as áreas em Disciplinas e salas' : 'Escolha a área'}
              searchable
              width={360}
              disabled={choices.areas.length === 0}
              data={choices.areas.map((a) => ({ value: a, label: a }))}
              value={selection.area}
              onChange={(area) => onChange({ ...selection, area })}
            />
          )}
        </Stack>
      );
    case 'distribuicao':
      return (
        <Text size="sm" c="dimmed">
          Inclui todos os professores e as atribuições sem professor, com o total de tempos semanais (do plano de estudos).
        </Text>
      );
    case 'substituicoes':
      return (
        <Group gap="sm" align="flex-end">
          <Picker
            label="Professor(a) que falta"
            placeholder="Escolha o professor"
            searchable
            width={360}
            data={teacherOptions}
            value={selection.teacherId}
            onChange={(teacherId) => onChange({ ...selection, teacherId })}
          />
          <Picker
            label="Dia"
            placeholder="Escolha o dia"
            width={200}
            data={dayOptions}
            value={selection.day === null ? null : String(selection.day)}
            onChange={(v) => onChange({ ...selection, day: v === null ? null : Number(v) })}
          />
        </Group>
      );
    case 'salasLivres':
      return (
        <Picker
          label="Dia"
          width={220}
          data={[{ value: 'all', label: 'Todos os dias' }, ...dayOptions]}
          value={selection.day === null ? 'all' : String(selection.day)}
          onChange={(v) => onChange({ ...selection, day: v === null || v === 'all' ? null : Number(v) })}
        />
      );
  }
}

export interface OptionFieldsProps {
  options: PrintOptions;
  showTeacher: boolean;
  hasSignatures: boolean;
  onChange(next: PrintOptions): void;
}

/** A labelled row of mutually exclusive choices. */
function Switch<V extends string>({ id, label, data, value, onChange }: { id: string; label: string; data: { value: V; label: string }[]; value: V; onChange(v: V): void }) {
  return (
    <Stack gap={4}>
      <Text size="sm" fw={500} id={id}>
        {label}
      </Text>
      <SegmentedControl aria-labelledby={id} data={data} value={value} onChange={(v) => onChange(v as V)} />
    </Stack>
  );
}

export function OptionFields({ options, showTeacher, hasSignatures, onChange }: OptionFieldsProps) {
  return (
    <Stack gap="sm">
      <Group gap="xl" align="flex-end">
        <Switch
          id="print-colours"
          label="Cores"
          data={[
            { value: 'color', label: 'A cores' },
            { value: 'bw', label: 'Preto e branco' },
          ]}
          value={options.color ? 'color' : 'bw'}
          onChange={(v) => onChange({ ...options, color: v === 'color' })}
        />
        {showTeacher && (
          <Switch
            id="print-teacher"
            label="Professor nos horários"
            data={[
              { value: 'name', label: 'Nome' },
              { value: 'code', label: 'Código' },
              { value: 'none', label: 'Não mostrar' },
            ]}
            value={options.teacherLabel}
            onChange={(teacherLabel) => onChange({ ...options, teacherLabel })}
          />
        )}
        <Switch
          id="print-paper"
          label="Papel"
          data={[
            { value: 'auto', label: 'Automático' },
            { value: 'A4', label: 'A4' },
            { value: 'A3', label: 'A3' },
          ]}
          value={options.paper ?? 'auto'}
          onChange={(v) => onChange({ ...options, paper: v === 'auto' ? null : v })}
        />
        <Stack gap={4}>
          <Text size="sm" fw={500}>
            Assinaturas
          </Text>
          <Checkbox
            label={hasSignatures ? 'Linhas de assinatura' : 'Defina-as na página Escola'}
            disabled={!hasSignatures}
            checked={options.signatures && hasSignatures}
            onChange={(e) => onChange({ ...options, signatures: e.currentTarget.checked })}
            mb={6}
          />
        </Stack>
      </Group>
      <Text size="xs" c="dimmed">
        Automático: A4 deitado para turmas, professores e salas; A3 deitado para o quadro geral; A4 ao alto para a distribuição de serviço.
      </Text>
    </Stack>
  );
}
