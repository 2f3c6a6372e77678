// The run's notifications in the frame's manner: red ones that matter stay until closed,
// green and yellow ones close by themselves.
import { notifications } from '@mantine/notifications';
import type { RunNotices } from './generation';

const multiline = (message: string) => <span style={{ whiteSpace: 'pre-line' }}>{message}</span>;

export const pageNotices: RunNotices = {
  failure(title, message, lasting) {
    notifications.show({ color: 'red', title, message: multiline(message), autoClose: lasting ? false : 5000, withCloseButton: true });
  },
  success(title, message) {
    notifications.show({ color: 'green', title, message, autoClose: 5000 });
  },
  warning(title, message) {
    notifications.show({ color: 'yellow', title, message: multiline(message), autoClose: 6000 });
  },
};

/** "Alteração não permitida": a refused edit, closing by itself. */
export function notifyRefusedEdit(reason: string): void {
  notifications.show({ color: 'red', title: 'Alteração não permitida', message: reason, autoClose: 4000 });
}
