import { ActionIcon, Button, Group, Image, Text, Title, Tooltip } from '@mantine/core';
import { IconArrowBackUp, IconArrowForwardUp, IconDeviceFloppy, IconDoorExit } from '@tabler/icons-react';
import { useDocumentStore, useStoreSelect } from '../core/useStore';
import { PRODUCT_NAME } from '../product';
import { closeCurrentDocument, saveCurrentDocument } from './documentActions';
import { displayName } from './recentFiles';
import { useFrameServices, useFrameView } from './services';
import { BRAND } from './theme';
import classes from './frame.module.css';

export function saveStateText(path: string | null, dirty: boolean): string {
  const where = path === null ? 'Ainda não gravado' : displayName(path);
  return dirty ? `${where} • alterações por gravar` : where;
}

export function Header() {
  const store = useDocumentStore();
  // Only what the header shows: a timetable edit leaves all of it as it was.
  const path = useStoreSelect((v) => v.state.path);
  const dirty = useStoreSelect((v) => v.state.dirty);
  const canUndo = useStoreSelect((v) => v.state.canUndo);
  const canRedo = useStoreSelect((v) => v.state.canRedo);
  const school = useStoreSelect((v) => v.doc?.school ?? null);
  const { saving } = useFrameView();
  const services = useFrameServices();

  return (
    <header className={classes.header}>
      <Group gap={10} wrap="nowrap" className={classes.headerIdentity}>
        <Image src="/quorvel.png" w={34} h={34} alt="" />
        <Title order={4} c="white">
          {PRODUCT_NAME}
        </Title>
        {school && (
          // The year stays whole; only a long name gives way, and the tooltip keeps all of it.
          <Tooltip role="tooltip" label={`${school.name} (${school.year})`} openDelay={400}>
            <Text size="sm" c={BRAND.light} className={classes.schoolTitle} component="div">
              <span className={classes.schoolName}>— {school.name}</span>{' '}
              <span className={classes.schoolYear}>({school.year})</span>
            </Text>
          </Tooltip>
        )}
      </Group>
      <Group gap={8} wrap="nowrap" className={classes.headerCommands}>
        {/* The save state is the first to give way to a narrow window, in full in its tooltip. */}
        <Tooltip role="tooltip" label={saveStateText(path, dirty)} openDelay={400}>
          <Text size="xs" c={BRAND.light} truncate="end" className={classes.saveState}>
            {saveStateText(path, dirty)}
          </Text>
        </Tooltip>
        <Tooltip role="tooltip" label="Anular (Ctrl+Z)">
          <ActionIcon
            variant="subtle"
            className={classes.headerButton}
            aria-label="Anular"
            disabled={!canUndo}
            onClick={() => store.undo()}
          >
            <IconArrowBackUp size={20} />
          </ActionIcon>
        </Tooltip>
        <Tooltip role="tooltip" label="Refazer (Ctrl+Y)">
          <ActionIcon
            variant="subtle"
            className={classes.headerButton}
            aria-label="Refazer"
            disabled={!canRedo}
            onClick={() => store.redo()}
          >
            <IconArrowForwardUp size={20} />
          </ActionIcon>
        </Tooltip>
        <Button
          size="xs"
          color="brand.4"
          className={classes.saveButton}
          leftSection={<IconDeviceFloppy size={16} />}
          loading={saving}
          disabled={saving}
          onClick={() => void saveCurrentDocument(services)}
        >
          Gravar
        </Button>
        <Tooltip role="tooltip" label="Fechar escola">
          <ActionIcon
            variant="subtle"
            className={classes.headerButton}
            aria-label="Fechar escola"
            onClick={() => void closeCurrentDocument(services)}
          >
            <IconDoorExit size={20} />
          </ActionIcon>
        </Tooltip>
      </Group>
    </header>
  );
}
