// "Escola": identity, logo, gender separation and the signatures of printed sheets.
import { Button, Checkbox, Group, Image, SimpleGrid, Stack, Text } from '@mantine/core';
import { IconPhoto, IconTrash } from '@tabler/icons-react';
import { memo, useState } from 'react';
import type { SchoolDocument } from '../../core/types';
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

// The panels are redrawn only when their own fields change: a commit of the name leaves the
// logo, the colours and the signatures alone.
const LogoPanel = memo(function LogoPanel({ stored }: { stored: SchoolDocument['school']['logo'] }) {
  const store = useDocumentStore();
  const services = useFrameServices();
  const apply = useApply();
  const [busy, setBusy] = useState(false);
  const logo = stored !== null ? store.logo() : null;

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
});

export function SchoolScreen(_: ScreenProps) {
  const { school } = useSchool();
  return (
    <ScreenBody>
      <PageHeader title="Escola" description="Identificação da escola, logótipo e cores usados nos horários impressos." />
      <SimpleGrid cols={{ base: 1, md: 2 }} spacing="md" mb="md" style={{ alignItems: 'start' }}>
        <Panel title="Identificação">
          <Stack gap="sm">
            <Identity name={school.name} locality={school.locality} year={school.year} />
            <Colours primary={school.primaryColor} accent={school.accentColor} />
          </Stack>
        </Panel>
        <LogoPanel stored={school.logo} />
      </SimpleGrid>
      <SimpleGrid cols={{ base: 1, md: 2 }} spacing="md" pb="lg" style={{ alignItems: 'start' }}>
        <GenderPanel separation={school.genderSeparation} fromGrade={school.genderSeparationFromGrade} />
        <SignaturesPanel first={school.signatures[0] ?? ''} second={school.signatures[1] ?? ''} />
      </SimpleGrid>
    </ScreenBody>
  );
}

const Identity = memo(function Identity({ name, locality, year }: { name: string; locality: string; year: number }) {
  const apply = useApply();
  return (
    <>
      <TextField
        label="Nome da escola"
        value={name}
        rule={required}
        onCommit={(value) => apply({ type: 'school.set', field: 'name', value })}
      />
      <TextField
        label="Localidade"
        value={locality}
        onCommit={(value) => apply({ type: 'school.set', field: 'locality', value })}
      />
      <WholeNumberField
        label="Ano lectivo"
        value={year}
        min={2000}
        max={2100}
        outside="keep"
        width={160}
        onCommit={(value) => value !== null && apply({ type: 'school.set', field: 'year', value })}
      />
    </>
  );
});

const Colours = memo(function Colours({ primary, accent }: { primary: string; accent: string }) {
  const apply = useApply();
  return (
    <Group grow align="flex-start">
      <ColourField
        label="Cor principal"
        value={primary}
        onCommit={(value) => apply({ type: 'school.set', field: 'primaryColor', value })}
      />
      <ColourField
        label="Cor de destaque"
        value={accent}
        onCommit={(value) => apply({ type: 'school.set', field: 'accentColor', value })}
      />
    </Group>
  );
});

const GenderPanel = memo(function GenderPanel({ separation, fromGrade }: { separation: boolean; fromGrade: number }) {
  const apply = useApply();
  return (
    <Panel title="Turmas separadas por género">
      <Stack gap="sm">
        <Checkbox
          label="Separar as turmas em Masculino e Feminino"
          description="Usado, por exemplo, em escolas islâmicas. As turmas novas das classes indicadas são criadas em pares; as existentes podem ser ajustadas na página Turmas."
          checked={separation}
          onChange={(event) => apply({ type: 'school.set', field: 'genderSeparation', value: event.currentTarget.checked })}
        />
        {separation ? (
          <Picker
            label="A partir da"
            width={200}
            data={GRADES}
            value={String(fromGrade)}
            onChange={(value) => value && apply({ type: 'school.set', field: 'genderSeparationFromGrade', value: Number(value) })}
          />
        ) : null}
      </Stack>
    </Panel>
  );
});

const SignaturesPanel = memo(function SignaturesPanel({ first, second }: { first: string; second: string }) {
  const apply = useApply();
  const values = [first, second];
  return (
    <Panel title="Assinaturas nos horários impressos">
      <Group grow align="flex-start">
        {SIGNATURE_PLACEHOLDERS.map((placeholder, index) => (
          <TextField
            key={placeholder}
            aria-label={`Assinatura ${index + 1}`}
            placeholder={placeholder}
            value={values[index]}
            onCommit={(value) => apply({ type: 'school.setSignature', index, value })}
          />
        ))}
      </Group>
    </Panel>
  );
});
