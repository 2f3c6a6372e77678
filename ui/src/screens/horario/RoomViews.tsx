// The tabs for the school day: one room's week, the free rooms of a day and shift, and who
// can stand in for an absent teacher.
import { useMemo, useState } from 'react';
import { Badge, Group, Select, Stack, Text } from '@mantine/core';
import type { DocumentStore } from '../../core/store';
import type { SchoolDocument, SubstitutionBlockData } from '../../core/types';
import { ScrollFrame } from '../shared/ScrollFrame';
import { ChoiceBox } from './ChoiceBox';
import { BoldLead, ShiftWeek, stillThere, useView } from './viewParts';
import css from './views.module.css';

interface ViewProps {
  store: DocumentStore;
  doc: SchoolDocument;
}

export function RoomView({ store, doc }: ViewProps) {
  const [chosen, setChosen] = useState<string | null>(null);
  const rooms = useView(store, doc, 'reports.rooms', {});
  const roomId = stillThere(chosen, rooms?.map((r) => r.id) ?? []);
  const view = useView(store, doc, 'views.room', { roomId: roomId ?? '' });
  const groups = useMemo(
    () =>
      [
        { group: 'Salas especiais', items: (rooms ?? []).filter((r) => r.kind === 'special').map((r) => ({ value: r.id, label: r.name })) },
        { group: 'Salas de aula', items: (rooms ?? []).filter((r) => r.kind === 'class').map((r) => ({ value: r.id, label: r.name })) },
      ].filter((g) => g.items.length > 0),
    [rooms],
  );
  if (!view || !rooms) return null;
  if (rooms.length === 0) {
    return (
      <Text size="sm" c="dimmed">
        Não há salas: crie salas especiais (Disciplinas e salas) ou indique a sala de cada turma (Turmas).
      </Text>
    );
  }
  const days = view.days.map((d) => d.name);
  return (
    <Stack gap="sm">
      <Group align="flex-end">
        <ChoiceBox label="Sala" options={groups} value={roomId} onChange={setChosen} />
        {view.special ? (
          <Badge tt="none" variant="light" size="lg" mb={4}>
            {`Lotação: ${view.capacity} ${view.capacity > 1 ? 'turmas' : 'turma'} em simultâneo`}
          </Badge>
        ) : null}
      </Group>
      {view.tables.map((table) => (
        <ShiftWeek
          key={table.shiftName}
          title={table.shiftName}
          note={`— ${table.free} tempo(s) livre(s) na semana`}
          label="Sala"
          firstWidth={100}
          days={days}
          rows={table.rows}
          cell={(r, c) => {
            const cell = table.cells[r][c];
            if (cell.free) return { content: <div className={css.strong}>Livre</div>, tone: 'free' };
            return {
              content: (
                <>
                  {cell.lines.map((line, i) => (
                    <BoldLead key={i} text={line} />
                  ))}
                  {cell.spare > 0 ? <div className={css.spare}>{`+${cell.spare} lugar(es)`}</div> : null}
                </>
              ),
              tone: cell.over ? 'clash' : undefined,
            };
          }}
        />
      ))}
    </Stack>
  );
}

/** The active days as selector options, by document index. */
function useDayOptions(doc: SchoolDocument) {
  return useMemo(() => doc.days.flatMap((d, index) => (d.active ? [{ value: String(index), label: d.name }] : [])), [doc.days]);
}

export function FreeRoomsView({ store, doc }: ViewProps) {
  const [day, setDay] = useState<string | null>(null);
  const [shift, setShift] = useState<string | null>(null);
  const days = useDayOptions(doc);
  const shifts = useMemo(() => doc.shifts.map((s) => ({ value: s.id, label: s.name })), [doc.shifts]);
  const dayValue = stillThere(day, days.map((d) => d.value));
  const shiftId = stillThere(shift, shifts.map((s) => s.value));
  const view = useView(store, doc, 'views.freeRooms', { day: Number(dayValue ?? 0), shiftId: shiftId ?? '' });
  if (!view || shifts.length === 0) return null;
  return (
    <Stack gap="sm">
      <Group>
        <Select label="Dia" w={180} allowDeselect={false} data={days} value={dayValue} onChange={(value) => value && setDay(value)} />
        <Select
          label="Turno"
          w={180}
          allowDeselect={false}
          data={shifts}
          value={shiftId}
          onChange={(value) => value && setShift(value)}
        />
      </Group>
      {view.rooms.length === 0 ? (
        <Text size="sm" c="dimmed">
          Indique a sala de cada turma (página Turmas) e as salas especiais para ver a ocupação.
        </Text>
      ) : (
        <ScrollFrame label="Salas livres" minWidth={100 + 96 * view.rooms.length} shrink>
          <table className={css.freeRooms}>
            <thead>
              <tr>
                <th className={css.freeCorner}>Tempo</th>
                {view.rooms.map((room) => (
                  <th key={room}>{room}</th>
                ))}
              </tr>
            </thead>
            <tbody>
              {view.rows.map((row) => (
                <tr key={row.label}>
                  <th scope="row">{row.label}</th>
                  {row.cells.map((cell, k) =>
                    cell.remaining > 0 ? (
                      <td key={k} className={css.free}>
                        {cell.occupied ? `Livre (${cell.remaining})` : 'Livre'}
                      </td>
                    ) : (
                      <td key={k}>{cell.names.join(', ')}</td>
                    ),
                  )}
                </tr>
              ))}
            </tbody>
          </table>
        </ScrollFrame>
      )}
    </Stack>
  );
}

const BADGE: Record<SubstitutionBlockData['candidates'][number]['style'], string> = {
  limit: 'Já atingiu o máximo diário',
  adjacent: 'Tem aula no tempo ao lado',
  present: 'Já está na escola neste turno',
  away: 'Teria de vir à escola',
};

export const SUBSTITUTION_LEGEND =
  'Verde: tem aula no tempo ao lado · Verde-azulado: já está na escola neste turno · Azul: teria de vir à escola · Cinzento: já atingiu o máximo diário. "t" = tempos que já tem nesse dia.';

export function SubstitutionsView({ store, doc }: ViewProps) {
  const [teacher, setTeacher] = useState<string | null>(null);
  const [day, setDay] = useState<string | null>(null);
  const teachers = useMemo(() => doc.teachers.map((t) => ({ value: t.id, label: `${t.code} — ${t.name}` })), [doc.teachers]);
  const teacherId = stillThere(teacher, teachers.map((t) => t.value));
  const days = useDayOptions(doc);
  const dayValue = stillThere(day, days.map((d) => d.value));
  const blocks = useView(store, doc, 'views.substitutions', { teacherId: teacherId ?? '', day: Number(dayValue ?? 0) });
  return (
    <Stack gap="sm">
      <Group>
        <ChoiceBox label="Professor que falta" options={teachers} value={teacherId} onChange={setTeacher} nothingFound="Nenhum professor" />
        <Select label="Dia" w={180} allowDeselect={false} data={days} value={dayValue} onChange={(value) => value && setDay(value)} />
      </Group>
      {blocks && blocks.length === 0 ? (
        <Text size="sm" c="dimmed">
          Este professor não tem aulas neste dia.
        </Text>
      ) : null}
      {(blocks ?? []).map((block, i) => (
        <div key={i} role="group" aria-label={block.heading}>
          <div className={css.blockHeading}>{block.heading}</div>
          {block.candidates.length === 0 ? (
            <div className={css.noneFree}>Nenhum professor livre neste tempo.</div>
          ) : (
            <div className={css.badges}>
              {block.candidates.map((c, k) => (
                <span key={k} className={`${css.badge} ${css[c.style]}`} title={BADGE[c.style]}>
                  {c.text}
                </span>
              ))}
            </div>
          )}
        </div>
      ))}
      {blocks && blocks.length > 0 ? (
        <Text size="xs" c="dimmed">
          {SUBSTITUTION_LEGEND}
        </Text>
      ) : null}
    </Stack>
  );
}
