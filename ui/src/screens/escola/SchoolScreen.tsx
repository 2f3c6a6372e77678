// "Escola": identity, logo, gender separation and the signatures of printed sheets.
import { Button, Checkbox, Group, Image, SimpleGrid, Stack, Text } from '@mantine/core';
import { IconPhoto, IconTrash } from '@tabler/icons-react';
import { useState } from 'react';
import { useDocumentStore } from '../../core/useStore';
import { useFrameServices } from '../../frame/services';
import type { ScreenProps } from '../registry';
import {
  ColourField,
  PageHeader,
  Panel,
  Picker,
  ScreenBody,
  TextField,
  WholeNumberField,
  required,
  useApply,
  useSchool,
} from '../shared';

export const LOGO_DIALOG = {
  title: 'Escolher logótipo',
  filters: [{ name: 'Imagens', extensions: ['png', 'jpg', 'jpeg', 'webp'] }],
  multiple: false as const,
  directory: false as const,
};

const SIGNATURE_PLACEHOLDERS = ['O Director Pedagógico', 'O Director da Escola'];

const GRADES = Array.from({ length: 12 }, (_, i) => ({ value: String(i + 1), label: `${i + 1}.ª classe` }));

function messageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

function LogoPanel() {
  const store = useDocumentStore();
  const services = useFrameServices();
  const apply = useApply();
  const doc = useSchool();
  const [busy, setBusy] = useState(false);
  const logo = doc.school.logo !== null ? store.logo() : null;

  const choose = async () => {
    const path = await services.host.openFileDialog(LOGO_DIALOG);
    if (path === null) return;
    setBusy(true);
    try {
      const dataUrl = await services.host.invoke('read_image', { path });
      apply({ type: 'school.setLogo', value: dataUrl });
    } catch (error) {
      services.notifyFailure('Logótipo', messageOf(error));
    } finally {
      setBusy(false);
    }
  };

  return (
    <Panel title="Logótipo">
      <Stack gap="sm" align="flex-start">
        <div style={{ height: 140, display: 'flex', alignItems: 'center' }}>
          {logo ? (
            <Image src={logo} alt="Logótipo da escola" aria-label="Logótipo da escola" h={140} w="auto" fit="contain" />
          ) : (
            <Text c="dimmed">Sem logótipo</Text>
          )}
        </div>
        <Group gap="xs">
          <Button leftSection={<IconPhoto size={16} />} variant="light" onClick={() => void choose()} loading={busy}>
            {logo ? 'Mudar' : 'Escolher'} imagem…
          </Button>
          {logo ? (
            <Button
              color="red"
              variant="light"
              leftSection={<IconTrash size={16} />}
              onClick={() => apply({ type: 'school.setLogo', value: null })}
            >
              Retirar
            </Button>
          ) : null}
        </Group>
      </Stack>
    </Panel>
  );
}

export function SchoolScreen(_: ScreenProps) {
  const doc = useSchool();
  const apply = useApply();
  const { school } = doc;

  return (
    <ScreenBody>
      <PageHeader title="Escola" description="Identificação da escola, logótipo e cores usados nos horários impressos." />
      <SimpleGrid cols={{ base: 1, md: 2 }} spacing="md" mb="md" style={{ alignItems: 'start' }}>
        <Panel title="Identificação">
          <Stack gap="sm">
            <TextField
              label="Nome da escola"
              value={school.name}
              rule={required}
              onCommit={(value) => apply({ type: 'school.set', field: 'name', value })}
            />
            <TextField
              label="Localidade"
              value={school.locality}
              onCommit={(value) => apply({ type: 'school.set', field: 'locality', value })}
            />
            <WholeNumberField
              label="Ano lectivo"
              value={school.year}
              min={2000}
              max={2100}
              outside="keep"
              width={160}
              onCommit={(value) => value !== null && apply({ type: 'school.set', field: 'year', value })}
            />
            <Group grow align="flex-start">
              <ColourField
                label="Cor principal"
                value={school.primaryColor}
                onCommit={(value) => apply({ type: 'school.set', field: 'primaryColor', value })}
              />
              <ColourField
                label="Cor de destaque"
                value={school.accentColor}
                onCommit={(value) => apply({ type: 'school.set', field: 'accentColor', value })}
              />
            </Group>
          </Stack>
        </Panel>
        <LogoPanel />
      </SimpleGrid>
      <SimpleGrid cols={{ base: 1, md: 2 }} spacing="md" pb="lg" style={{ alignItems: 'start' }}>
        <Panel title="Turmas separadas por género">
          <Stack gap="sm">
            <Checkbox
              label="Separar as turmas em Masculino e Feminino"
              description="Usado, por exemplo, em escolas islâmicas. As turmas novas das classes indicadas são criadas em pares; as existentes podem ser ajustadas na página Turmas."
              checked={school.genderSeparation}
              onChange={(event) =>
                apply({ type: 'school.set', field: 'genderSeparation', value: event.currentTarget.checked })
              }
            />
            {school.genderSeparation ? (
              <Picker
                label="A partir da"
                width={200}
                data={GRADES}
                value={String(school.genderSeparationFromGrade)}
                onChange={(value) =>
                  value && apply({ type: 'school.set', field: 'genderSeparationFromGrade', value: Number(value) })
                }
              />
            ) : null}
          </Stack>
        </Panel>
        <Panel title="Assinaturas nos horários impressos">
          <Group grow align="flex-start">
            {SIGNATURE_PLACEHOLDERS.map((placeholder, index) => (
              <TextField
                key={placeholder}
                aria-label={`Assinatura ${index + 1}`}
                placeholder={placeholder}
                value={school.signatures[index] ?? ''}
                onCommit={(value) => apply({ type: 'school.setSignature', index, value })}
              />
            ))}
          </Group>
        </Panel>
      </SimpleGrid>
    </ScreenBody>
  );
}
