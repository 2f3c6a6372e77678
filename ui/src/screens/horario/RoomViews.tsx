// The tabs for the school day: one room's week, the free rooms of a day and shift, and who
// can stand in for an absent teacher.
import { useState } from 'react';
import { Badge, Group, Select, Stack, Text, Tooltip } from '@mantine/core';
import type { DocumentStore } from '../../core/store';
import type { SchoolDocument, SubstitutionBlockData } from '../../core/types';
import { ScrollFrame } from '../shared/ScrollFrame';
import { BoldLead, CLASH_BACKGROUND, FREE_STYLE, ShiftWeek, stillThere, useView } from './viewParts';

interface ViewProps {
  store: DocumentStore;
  doc: SchoolDocument;
}

export function RoomView({ store, doc }: ViewProps) {
  const [chosen, setChosen] = useState<string | null>(null);
  const list = useView(store, doc, 'views.room', { roomId: chosen ?? '' });
  const roomId = stillThere(chosen, list?.rooms.map((r) => r.id) ?? []);
  const view = useView(store, doc, 'views.room', { roomId: roomId ?? '' });
  if (!view) return null;
  if (view.rooms.length === 0) {
    return (
      <Text size="sm" c="dimmed">
        Não há salas: crie salas especiais (Disciplinas e salas) ou indique a sala de cada turma (Turmas).
      </Text>
    );
  }
  const groups = [
    { group: 'Salas especiais', items: view.rooms.filter((r) => r.kind === 'special').map((r) => ({ value: r.id, label: r.name })) },
    { group: 'Salas de aula', items: view.rooms.filter((r) => r.kind === 'class').map((r) => ({ value: r.id, label: r.name })) },
  ].filter((g) => g.items.length > 0);
  const days = view.days.map((d) => d.name);
  return (
    <Stack gap="sm">
      <Group align="flex-end">
        <Select
          label="Sala"
          w={300}
          searchable
          allowDeselect={false}
          data={groups}
          value={roomId}
          onChange={(value) => value && setChosen(value)}
        />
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
            if (cell.free) return { content: <Text size="xs" fw={700}>Livre</Text>, style: FREE_STYLE };
            return {
              content: (
                <>
                  {cell.lines.map((line, i) => (
                    <BoldLead key={i} text={line} />
                  ))}
                  {cell.spare > 0 ? <Text fz={10} c="dimmed">{`+${cell.spare} lugar(es)`}</Text> : null}
                </>
              ),
              style: cell.over ? { background: CLASH_BACKGROUND } : undefined,
            };
          }}
        />
      ))}
    </Stack>
  );
}

export function FreeRoomsView({ store, doc }: ViewProps) {
  const [day, setDay] = useState<string | null>(null);
  const [shift, setShift] = useState<string | null>(null);
  const probe = useView(store, doc, 'views.freeRooms', { day: 0, shiftId: '' });
  const dayValue = stillThere(day, probe?.days.map((d) => String(d.index)) ?? []);
  const shiftId = stillThere(shift, probe?.shifts.map((s) => s.id) ?? []);
  const view = useView(store, doc, 'views.freeRooms', { day: Number(dayValue ?? 0), shiftId: shiftId ?? '' });
  if (!view || view.shifts.length === 0) return null;
  return (
    <Stack gap="sm">
      <Group>
        <Select
          label="Dia"
          w={180}
          allowDeselect={false}
          data={view.days.map((d) => ({ value: String(d.index), label: d.name }))}
          value={dayValue}
          onChange={(value) => value && setDay(value)}
        />
        <Select
          label="Turno"
          w={180}
          allowDeselect={false}
          data={view.shifts.map((s) => ({ value: s.id, label: s.name }))}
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
          <table style={{ borderCollapse: 'collapse', tableLayout: 'fixed', width: '100%', fontSize: 12 }}>
            <thead>
              <tr>
                <th style={{ width: 100, position: 'sticky', left: 0, top: 0, zIndex: 3, background: '#f7efdd', padding: 6, textAlign: 'left' }}>
                  Tempo
                </th>
                {view.rooms.map((room) => (
                  <th key={room} style={{ position: 'sticky', top: 0, zIndex: 2, background: '#f7efdd', padding: 6, borderLeft: '1px solid #dee2e6' }}>
                    {room}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {view.rows.map((row) => (
                <tr key={row.label} style={{ borderTop: '1px solid #dee2e6' }}>
                  <td style={{ position: 'sticky', left: 0, background: 'white', fontWeight: 700, padding: 6, zIndex: 1 }}>{row.label}</td>
                  {row.cells.map((cell, k) => {
                    const free = cell.remaining > 0;
                    return (
                      <td
                        key={k}
                        style={{
                          padding: 6,
                          borderLeft: '1px solid #dee2e6',
                          textAlign: 'center',
                          ...(free ? { ...FREE_STYLE, fontWeight: 700 } : {}),
                        }}
                      >
                        {free ? (cell.occupied ? `Livre (${cell.remaining})` : 'Livre') : cell.names.join(', ')}
                      </td>
                    );
                  })}
                </tr>
              ))}
            </tbody>
          </table>
        </ScrollFrame>
      )}
    </Stack>
  );
}

const BADGE: Record<SubstitutionBlockData['candidates'][number]['style'], { color: string; variant: string; hover: string }> = {
  limit: { color: 'gray', variant: 'outline', hover: 'Já atingiu o máximo diário' },
  adjacent: { color: 'green', variant: 'filled', hover: 'Tem aula no tempo ao lado' },
  present: { color: 'teal', variant: 'light', hover: 'Já está na escola neste turno' },
  away: { color: 'blue', variant: 'light', hover: 'Teria de vir à escola' },
};

export const SUBSTITUTION_LEGEND =
  'Verde: tem aula no tempo ao lado · Verde-azulado: já está na escola neste turno · Azul: teria de vir à escola · Cinzento: já atingiu o máximo diário. "t" = tempos que já tem nesse dia.';

export function SubstitutionsView({ store, doc }: ViewProps) {
  const [teacher, setTeacher] = useState<string | null>(null);
  const [day, setDay] = useState<string | null>(null);
  const teacherId = stillThere(teacher, doc.teachers.map((t) => t.id));
  const days = doc.days.flatMap((d, index) => (d.active ? [{ value: String(index), label: d.name }] : []));
  const dayValue = stillThere(day, days.map((d) => d.value));
  const blocks = useView(store, doc, 'views.substitutions', { teacherId: teacherId ?? '', day: Number(dayValue ?? 0) });
  return (
    <Stack gap="sm">
      <Group>
        <Select
          label="Professor que falta"
          w={300}
          searchable
          allowDeselect={false}
          data={doc.teachers.map((t) => ({ value: t.id, label: `${t.code} — ${t.name}` }))}
          value={teacherId}
          onChange={(value) => value && setTeacher(value)}
        />
        <Select label="Dia" w={180} allowDeselect={false} data={days} value={dayValue} onChange={(value) => value && setDay(value)} />
      </Group>
      {blocks && blocks.length === 0 ? (
        <Text size="sm" c="dimmed">
          Este professor não tem aulas neste dia.
        </Text>
      ) : null}
      {(blocks ?? []).map((block, i) => (
        <div key={i} role="group" aria-label={block.heading}>
          <Text fw={700} size="sm" mb={4}>
            {block.heading}
          </Text>
          {block.candidates.length === 0 ? (
            <Text size="xs" c="red">
              Nenhum professor livre neste tempo.
            </Text>
          ) : (
            <Group gap={6}>
              {block.candidates.map((c, k) => (
                <Tooltip key={k} label={BADGE[c.style].hover}>
                  <Badge tt="none" color={BADGE[c.style].color} variant={BADGE[c.style].variant} title={BADGE[c.style].hover}>
                    {c.text}
                  </Badge>
                </Tooltip>
              ))}
            </Group>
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
