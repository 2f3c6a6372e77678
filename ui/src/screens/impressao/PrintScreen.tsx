import { Button, Stack, Text } from '@mantine/core';
import { notifications } from '@mantine/notifications';
import { useDocumentStore } from '../../core/useStore';
import { useFrameServices } from '../../frame/services';
import { loadRenderers } from '../../reports/loadRenderers';
import type { ScreenProps } from '../registry';
import { PrintPage } from './PrintPage';
import { defaultStorage } from './printSettings';

/** The green notice of a saved export: the path and a button that opens the file. */
function notifySaved(title: string, path: string, open: () => void): void {
  const id = `export-${Date.now()}`;
  notifications.show({
    id,
    color: 'green',
    title,
    autoClose: 10000,
    withCloseButton: true,
    message: (
      <Stack gap={6} align="flex-start">
        <Text size="sm" style={{ wordBreak: 'break-all' }}>
          {path}
        </Text>
        <Button
          size="compact-xs"
          variant="light"
          onClick={() => {
            notifications.hide(id);
            open();
          }}
        >
          Abrir
        </Button>
      </Stack>
    ),
  });
}

/** The print page on the open school, the real host and the remembered settings. */
export function PrintScreen(_: ScreenProps) {
  const store = useDocumentStore();
  const services = useFrameServices();
  return (
    <PrintPage
      store={store}
      storage={defaultStorage()}
      writers={loadRenderers}
      services={{
        saveFileDialog: services.host.saveFileDialog,
        invoke: services.host.invoke,
        notifyFailure: services.notifyFailure,
        notifySaved,
      }}
    />
  );
}
