import { Stack, Text } from '@mantine/core';
import type { DocumentStore } from '../../core/store';
import type { SchoolDocument } from '../../core/types';
import { TitleLine, useView, WeekTable } from './viewParts';
import css from './views.module.css';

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
          <TitleLine title={room.name} note={room.capacityLine} size="sm" />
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
                rowHeader={(row) => <div className={css.strong}>{`${row.number} ${row.start}`}</div>}
                cell={(r, c) => {
                  const cell = table.cells[r][c];
                  return {
                    content: <div className={css.small}>{cell.lines.join(', ')}</div>,
                    tone: cell.over ? 'clash' : undefined,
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
