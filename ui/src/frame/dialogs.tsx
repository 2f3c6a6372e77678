// Notifications and questions as the frame shows them.
import { Text } from '@mantine/core';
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
