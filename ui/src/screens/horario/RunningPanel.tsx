import { Button, Group, Loader, Paper, Stack, Text } from '@mantine/core';
import { IconPlayerStopFilled } from '@tabler/icons-react';

export const STOPPING_TEXT = 'A parar e a guardar o melhor horário encontrado…';

interface RunningPanelProps {
  progressText: string;
  stopping: boolean;
  elapsed: number;
  timeLimit: number;
  onStop(): void;
}

export function RunningPanel({ progressText, stopping, elapsed, timeLimit, onStop }: RunningPanelProps) {
  return (
    <Paper withBorder radius="md" p="md" role="status" aria-label="Cálculo em curso">
      <Group justify="space-between" wrap="nowrap">
        <Group wrap="nowrap" gap="md">
          <Loader size="md" />
          <Stack gap={2}>
            <Text fw={600}>{stopping ? STOPPING_TEXT : progressText}</Text>
            <Text size="sm" c="dimmed">
              {`${elapsed} s decorridos · tempo máximo ${timeLimit} s (pode alterar em Calendário › Regras gerais)`}
            </Text>
          </Stack>
        </Group>
        <Button color="red" leftSection={<IconPlayerStopFilled size={16} />} disabled={stopping} onClick={onStop}>
          Parar
        </Button>
      </Group>
    </Paper>
  );
}
