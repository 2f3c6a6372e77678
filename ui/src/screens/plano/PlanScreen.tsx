// "Plano de estudos": weekly periods of each subject per grade (and section from grade 10).
// Every stored value, row removal and column removal brings the lessons along in the core.
import { Button, Group, Modal, Stack, TextInput, Tooltip } from '@mantine/core';
import { IconPlus } from '@tabler/icons-react';
import { memo, useMemo, useState } from 'react';
import type { PlanColumnId, PlanGrid, PlanRow, Subject, SubjectId } from '../../core/types';
import type { ScreenProps } from '../registry';
import {
  BinButton,
  DataTable,
  PageHeader,
  Picker,
  ScreenBody,
  ScrollFrame,
  WholeNumberField,
  readWholeEntry,
  useApply,
  useAsk,
  useDerived,
  useSchool,
  type ColumnHead,
} from '../shared';
import { useStableRecords } from '../shared/stableRecords';
import classes from './plan.module.css';

type GridColumn = PlanGrid['columns'][number];

export function columnDeletionQuestion(label: string): string {
  return `Apagar a coluna ${label} do plano?`;
}

// The new-column window keeps its entries for its next opening.
const lastColumnEntry = { grade: '10', section: '' };

function NewColumnWindow({ opened, onClose, columns }: { opened: boolean; onClose(): void; columns: GridColumn[] }) {
  const apply = useApply();
  const [grade, setGrade] = useState(lastColumnEntry.grade);
  const [section, setSection] = useState(lastColumnEntry.section);
  const gradeNumber = readWholeEntry(grade, 1, 12) ?? 1;
  const sectionUsed = gradeNumber >= 10 ? section : '';
  const exists = columns.some((c) => c.grade === gradeNumber && c.section === sectionUsed);
  const remember = (g: string, s: string) => {
    lastColumnEntry.grade = g;
    lastColumnEntry.section = s;
  };
  const add = () => {
    if (apply({ type: 'plan.addColumn', grade: gradeNumber, section: sectionUsed })) onClose();
  };
  return (
    <Modal opened={opened} onClose={onClose} title="Nova coluna do plano" centered size="sm">
      <Stack gap="sm">
        <TextInput
          label="Classe"
          inputMode="numeric"
          value={grade}
          onChange={(e) => {
            const text = e.currentTarget.value.replace(/[.,eE]/g, '');
            setGrade(text);
            remember(text, section);
          }}
          onBlur={() => {
            const text = String(gradeNumber);
            setGrade(text);
            remember(text, section);
          }}
        />
        <TextInput
          label="Secção"
          description="Só para a 10.ª–12.ª classe (ex.: A, B, C, B1)"
          disabled={gradeNumber < 10}
          value={section}
          onChange={(e) => {
            const text = e.currentTarget.value.toLocaleUpperCase('pt-PT').trim();
            setSection(text);
            remember(grade, text);
          }}
        />
        <Group justify="flex-end">
          <Button disabled={exists} onClick={add}>
            Acrescentar
          </Button>
        </Group>
      </Stack>
    </Modal>
  );
}

const ColumnHeader = memo(function ColumnHeader({ column }: { column: GridColumn }) {
  const apply = useApply();
  const ask = useAsk();
  const remove = async () => {
    if (await ask(columnDeletionQuestion(column.label))) apply({ type: 'plan.removeColumn', id: column.id });
  };
  return (
    <span className={classes.columnHead}>
      <Tooltip label={<span style={{ whiteSpace: 'pre-line' }}>{column.tooltip}</span>} withinPortal openDelay={200}>
        <span className={classes.columnLabel}>{column.label}</span>
      </Tooltip>
      <BinButton size="xs" label={`Apagar a coluna ${column.label}`} onClick={() => void remove()} />
    </span>
  );
}, sameColumn);

// The grid's figures are computed afresh at every version; a header redraws only when its own
// column changes.
function sameColumn(a: { column: GridColumn }, b: { column: GridColumn }): boolean {
  return a.column.id === b.column.id && a.column.label === b.column.label && a.column.tooltip === b.column.tooltip;
}

interface PlanRowProps {
  row: PlanRow;
  subject: Subject | undefined;
  columns: GridColumn[];
}

const PlanRowView = memo(function PlanRowView({ row, subject, columns }: PlanRowProps) {
  const apply = useApply();
  const name = subject ? subject.code : 'disciplina';
  return (
    <tr>
      <td>
        <span className={classes.subject} title={subject ? `${subject.code} ${subject.name}` : ''}>
          <b>{subject?.code ?? ''}</b> {subject?.name ?? ''}
        </span>
      </td>
      {columns.map((column) => (
        <td key={column.id} style={{ textAlign: 'center', padding: '3px 4px' }}>
          <WholeNumberField
            aria-label={`${name} na ${column.label}`}
            value={row.hours[column.id] ?? null}
            min={0}
            max={40}
            allowEmpty
            width={48}
            center
            size="xs"
            onCommit={(value) =>
              apply({
                type: 'plan.setHours',
                subjectId: row.subjectId,
                columnId: column.id as PlanColumnId,
                value: value === 0 ? null : value,
              })
            }
          />
        </td>
      ))}
      <td>
        <BinButton
          size="sm"
          label={`Tirar ${name} do plano`}
          onClick={() => apply({ type: 'plan.removeRow', subjectId: row.subjectId })}
        />
      </td>
    </tr>
  );
}, samePlanRow);

function samePlanRow(a: PlanRowProps, b: PlanRowProps): boolean {
  if (a.subject !== b.subject || a.columns.length !== b.columns.length) return false;
  for (let i = 0; i < a.columns.length; i += 1) {
    const id = a.columns[i].id;
    if (id !== b.columns[i].id || a.columns[i].label !== b.columns[i].label) return false;
    if ((a.row.hours[id] ?? null) !== (b.row.hours[id] ?? null)) return false;
  }
  return a.row.subjectId === b.row.subjectId;
}

const AddSubject = memo(function AddSubject({ candidates }: { candidates: Subject[] }) {
  const apply = useApply();
  const [chosen, setChosen] = useState<string | null>(null);
  const data = candidates.map((s) => ({ value: s.id, label: `${s.code} — ${s.name}` }));
  return (
    <Group gap="xs" mt="sm">
      <Picker
        lazy
        aria-label="Acrescentar disciplina ao plano"
        placeholder="Acrescentar disciplina ao plano…"
        searchable
        clearable
        width={340}
        data={data}
        value={chosen}
        onChange={setChosen}
      />
      <Button
        disabled={chosen === null}
        onClick={() => {
          if (chosen && apply({ type: 'plan.addRow', subjectId: chosen as SubjectId })) setChosen(null);
        }}
      >
        Acrescentar
      </Button>
    </Group>
  );
});

export function PlanScreen(_: ScreenProps) {
  const doc = useSchool();
  const grid = useDerived('plan.grid', {});
  const [windowOpen, setWindowOpen] = useState(false);
  const columns = grid?.columns ?? [];
  // Subjects keep their objects while unchanged, so that the rows compare them by identity.
  const stableSubjects = useStableRecords(doc.subjects);
  const subjects = useMemo(() => new Map(stableSubjects.map((s) => [s.id as string, s])), [stableSubjects]);
  const candidates = useMemo(() => {
    const inPlan = new Set(doc.plan.rows.map((r) => r.subjectId as string));
    return doc.subjects.filter((s) => !inPlan.has(s.id));
  }, [doc.subjects, doc.plan.rows]);
  const heads: ColumnHead[] = [
    { label: 'Disciplina', width: 260 },
    ...columns.map((column) => ({ key: column.id, name: column.label, label: <ColumnHeader column={column} />, width: 56 })),
    { label: '', name: 'Apagar', width: 40 },
  ];

  return (
    <ScreenBody>
      <PageHeader
        title="Plano de estudos"
        description="Tempos lectivos semanais de cada disciplina por classe (e por secção no 2.º ciclo do secundário). Passe o rato sobre o cabeçalho para ver a fonte dos valores."
        actions={
          <Button leftSection={<IconPlus size={16} />} onClick={() => setWindowOpen(true)}>
            Classe / secção
          </Button>
        }
      />
      <ScrollFrame label="Plano de estudos" stickyFirstColumn minWidth={300 + 56 * columns.length}>
        <DataTable
          columns={heads}
          bordered
          foot={
            <tr>
              <td>Total semanal</td>
              {columns.map((column) => (
                <td key={column.id} style={{ textAlign: 'center' }}>
                  {column.total}
                </td>
              ))}
              <td />
            </tr>
          }
        >
          {doc.plan.rows.map((row) => (
            <PlanRowView key={row.subjectId} row={row} subject={subjects.get(row.subjectId)} columns={columns} />
          ))}
        </DataTable>
      </ScrollFrame>
      <div style={{ paddingBottom: 16 }}>
        <AddSubject candidates={candidates} />
      </div>
      {windowOpen ? <NewColumnWindow opened onClose={() => setWindowOpen(false)} columns={columns} /> : null}
    </ScreenBody>
  );
}
