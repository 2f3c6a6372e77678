import { Stack, Text, Title } from '@mantine/core';
import { BRAND } from './theme';

export const NOT_AVAILABLE_TEXT = 'Esta página ainda não está disponível nesta versão do Quorvel.';

/** What a page without its screen shows: its title and one plain sentence, never a blank area. */
export function PageNotAvailable({ title }: { title: string }) {
  return (
    <Stack gap={6} p="lg">
      <Title order={2} c={BRAND.darkest}>
        {title}
      </Title>
      <Text size="sm">{NOT_AVAILABLE_TEXT}</Text>
    </Stack>
  );
}
