import { Box, Button, Group, Image, Paper, Stack, Text, Title, UnstyledButton } from '@mantine/core';
import { IconFileImport, IconFilePlus } from '@tabler/icons-react';
import { useCallback, useState } from 'react';
import { PRODUCT_NAME, PRODUCT_VERSION } from '../product';
import { Credit } from './Credit';
import { openSchoolFile } from './documentActions';
import { askOpenPath } from './fileRoutines';
import { displayName, recentFiles } from './recentFiles';
import { useFrameServices } from './services';
import { BRAND } from './theme';
import classes from './frame.module.css';

export interface StartScreenProps {
  /** Starts the new-school wizard; the wizard opens the school it creates. */
  onNewSchool?: () => void;
}

export function StartScreen({ onNewSchool }: StartScreenProps) {
  const services = useFrameServices();
  // Read afresh each time the start screen appears, and again after a removal.
  const [recents, setRecents] = useState(() => recentFiles(services.host.settings));
  const [busy, setBusy] = useState(false);

  const open = useCallback(
    async (path: string) => {
      setBusy(true);
      try {
        const opened = await openSchoolFile(services, path);
        if (!opened) setRecents(recentFiles(services.host.settings));
      } finally {
        setBusy(false);
      }
    },
    [services],
  );

  const chooseAndOpen = useCallback(async () => {
    let path: string | null;
    try {
      path = await askOpenPath(services.host);
    } catch (error) {
      services.notifyFailure('Não foi possível abrir', (error as Error).message);
      return;
    }
    if (path !== null) await open(path);
  }, [open, services]);

  return (
    <Box className={classes.startBackground}>
      <Stack w={560} maw="calc(100vw - 32px)" mx="auto" pt="12vh" pb={80} gap="lg">
        <Stack align="center" gap={6}>
          <Image src="/quorvel.png" w={72} h={72} alt="" />
          <Title order={1} c={BRAND.darkest}>
            {PRODUCT_NAME}
          </Title>
          <Text c={BRAND.primary} ta="center">
            Elaboração de horários escolares sem conflitos — da 1.ª à 12.ª classe.
          </Text>
        </Stack>

        <Group grow gap="md">
          <Button size="lg" leftSection={<IconFilePlus size={22} />} onClick={() => onNewSchool?.()}>
            Nova escola
          </Button>
          <Button
            size="lg"
            variant="default"
            leftSection={<IconFileImport size={22} />}
            onClick={chooseAndOpen}
            disabled={busy}
          >
            Abrir…
          </Button>
        </Group>

        {recents.length > 0 && (
          <Paper withBorder p="sm" radius="md">
            <Text fw={600} size="sm" mb={6}>
              Recentes
            </Text>
            <Stack gap={2}>
              {recents.map((path) => (
                <UnstyledButton
                  key={path}
                  className={classes.recentRow}
                  onClick={() => open(path)}
                  disabled={busy}
                  title={path}
                >
                  <Text size="sm" fw={500} truncate="end">
                    {displayName(path)}
                  </Text>
                  <Text size="xs" c="dimmed" truncate="end">
                    {path}
                  </Text>
                </UnstyledButton>
              ))}
            </Stack>
          </Paper>
        )}

        <Text size="xs" c="dimmed" ta="center">
          Versão {PRODUCT_VERSION}
        </Text>
      </Stack>
      <Credit className={classes.startCredit} />
    </Box>
  );
}
