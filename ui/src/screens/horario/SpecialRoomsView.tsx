import { Stack, Text } from '@mantine/core';
import type { DocumentStore } from '../../core/store';
import type { SchoolDocument } from '../../core/types';
import { CLASH_BACKGROUND, useView, WeekTable } from './viewParts';

export function SpecialRoomsView({ store, doc }: { store: DocumentStore; doc: SchoolDocument }) {
  const view = useView(store, doc, 'views.specialRooms', {});
  if (!view) return null;
  if (view.rooms.length === 0) {
    return (
      <Text size="sm" c="dimmed">
        Não há salas especiais.
      </Text>
    );
  }
  const days = view.days.map((d) => d.name);
  return (
    <Stack gap="md">
      {view.rooms.map((room) => (
        <div key={room.name}>
          <Text mb={4}>
            <b>{room.name}</b>{' '}
            <Text span c="dimmed" size="sm">
              {room.capacityLine}
            </Text>
          </Text>
          {room.tables.length === 0 ? (
            <Text size="sm" c="dimmed">
              Sem aulas.
            </Text>
          ) : (
            room.tables.map((table) => (
              <WeekTable
                key={table.shiftName}
                label={`${room.name} — ${table.shiftName}`}
                firstHeader={table.shiftName}
                firstWidth={110}
                days={days}
                rows={table.rows}
                rowHeader={(row) => (
                  <Text size="xs" fw={700}>{`${row.number} ${row.start}`}</Text>
                )}
                cell={(r, c) => {
                  const cell = table.cells[r][c];
                  return {
                    content: <Text size="xs">{cell.lines.join(', ')}</Text>,
                    style: cell.over ? { background: CLASH_BACKGROUND } : undefined,
                  };
                }}
              />
            ))
          )}
        </div>
      ))}
    </Stack>
  );
}
