// Notifications and questions as the frame shows them.
import { Button, Group, Stack, Text } from '@mantine/core';
import { modals } from '@mantine/modals';
import { notifications } from '@mantine/notifications';

export function notifyFailure(title: string, message: string): void {
  notifications.show({ color: 'red', title, message, autoClose: false, withCloseButton: true });
}

/** A yes/no question. It cannot be dismissed without an answer, so "no" is never a guess. */
export function ask(question: string): Promise<boolean> {
  return new Promise((resolve) => {
    modals.openConfirmModal({
      centered: true,
      withCloseButton: false,
      closeOnClickOutside: false,
      closeOnEscape: false,
      children: (
        <Text size="sm" style={{ whiteSpace: 'pre-line' }}>
          {question}
        </Text>
      ),
      labels: { confirm: 'Sim', cancel: 'Não' },
      onConfirm: () => resolve(true),
      onCancel: () => resolve(false),
    });
  });
}

/** A yes/no question with a third way out, "Cancelar", which changes nothing. */
export function askOrCancel(question: string): Promise<'yes' | 'no' | 'cancel'> {
  return new Promise((resolve) => {
    const id = modals.open({
      centered: true,
      withCloseButton: false,
      closeOnClickOutside: false,
      closeOnEscape: false,
      children: (
        <Stack gap="lg">
          <Text size="sm">{question}</Text>
          <Group justify="flex-end" gap="sm">
            {(
              [
                ['cancel', 'Cancelar', 'default'],
                ['no', 'Não', 'default'],
                ['yes', 'Sim', 'filled'],
              ] as const
            ).map(([answer, label, variant]) => (
              <Button
                key={answer}
                variant={variant}
                onClick={() => {
                  modals.close(id);
                  resolve(answer);
                }}
              >
                {label}
              </Button>
            ))}
          </Group>
        </Stack>
      ),
    });
  });
}
