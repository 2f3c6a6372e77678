import { Anchor, Text, type TextProps } from '@mantine/core';
import type { MouseEvent } from 'react';
import { openUrl } from '../host';
import { DEVELOPER_LABEL, DEVELOPER_NAME, DEVELOPER_URL } from '../product';
import { notifyFailure } from './dialogs';
import { BRAND } from './theme';

// The page never navigates itself: the address goes to the desktop's browser.
function openDeveloperSite(event: MouseEvent): void {
  event.preventDefault();
  openUrl(DEVELOPER_URL).catch((error: Error) => notifyFailure('Não foi possível abrir', error.message));
}

export function Credit(props: TextProps) {
  return (
    <Text size="sm" c="dimmed" {...props}>
      Desenvolvido por{' '}
      <Anchor href={DEVELOPER_URL} onClick={openDeveloperSite} c={BRAND.primary} fw={500} underline="hover" inherit>
        {DEVELOPER_NAME}
      </Anchor>
    </Text>
  );
}

export function DeveloperSiteLink(props: TextProps) {
  return (
    <Anchor href={DEVELOPER_URL} onClick={openDeveloperSite} size="sm" c="dimmed" underline="hover" {...props}>
      {DEVELOPER_LABEL}
    </Anchor>
  );
}
