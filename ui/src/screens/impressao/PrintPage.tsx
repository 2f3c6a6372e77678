// The print page: what to print, how it should look, the preview and the two exports.
import { Alert, Button, Group, Loader, SimpleGrid, Stack, Text, UnstyledButton } from '@mantine/core';
import { IconEye, IconFileSpreadsheet, IconFileTypePdf } from '@tabler/icons-react';
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import type { DocumentStore } from '../../core/store';
import type { TimetableSummary } from '../../core/types';
import { useStoreView } from '../../core/useStore';
import type { SettingsStorage } from '../../frame/recentFiles';
import type { PreviewDocument } from '../../reports/preview';
import type { PrintChoices, PrintOptions, PrintSchool, PrintSelection, ReportSheet, SheetCount } from '../../reports/sheetTypes';
import { measureSince, timed, timedAsync } from '../../reports/timing';
import { PageHeader, Panel, ScreenBody } from '../shared';
import { exportSheets, EXPORT_FAILED_TITLE, type ExportFormat, type ExportServices, type Writers } from './exportFlow';
import { ChoiceFields, OptionFields, type ClassOption } from './PrintFields';
import { chooseKind, initialSelection, KIND_CARDS, needsTimetable } from './printKinds';
import { readPrintOptions, writePrintOptions } from './printSettings';
import { PreviewPanel } from './PreviewPanel';

export interface PrintWriters extends Writers {
  openPreview(bytes: Uint8Array): Promise<PreviewDocument>;
  warmPreview?(): void;
}

export interface PrintPageProps {
  store: DocumentStore;
  storage: SettingsStorage | null;
  services: Omit<ExportServices, 'writers' | 'storage'>;
  writers(): Promise<PrintWriters>;
}

const NO_SHEETS: SheetCount = { count: 0, label: '' };
const NO_CHOICES: PrintChoices = { levels: [], grades: [], sections: [], teachers: [], rooms: [], subjects: [], areas: [], days: [] };

function Warnings({ summary }: { summary: TimetableSummary | null }) {
  if (!summary) return null;
  const missing = summary.totals.total - summary.totals.placed;
  return (
    <Stack gap="xs" mb="md">
      {!summary.hasTimetable && (
        <Alert color="yellow">Ainda não há horário gerado. Só a distribuição de serviço pode ser impressa; gere o horário na página Horário.</Alert>
      )}
      {summary.hasTimetable && summary.stale && (
        <Alert color="yellow">
          Os dados da escola foram alterados depois de o horário ser gerado. Confirme que o horário ainda está correcto antes de imprimir.
        </Alert>
      )}
      {summary.hasTimetable && summary.conflicts.length > 0 && (
        <Alert color="red">
          O horário tem {summary.conflicts.length} conflito(s). Corrija-os na página Horário antes de imprimir documentos oficiais.
        </Alert>
      )}
      {summary.hasTimetable && missing > 0 && (
        <Alert color="yellow">Faltam colocar {missing} tempo(s) no horário. As folhas afectadas indicam-no em rodapé.</Alert>
      )}
    </Stack>
  );
}

export function PrintPage({ store, storage, services, writers }: PrintPageProps) {
  const { doc, state } = useStoreView();
  const [selection, setSelection] = useState<PrintSelection>(initialSelection);
  const [options, setOptions] = useState<PrintOptions>(() => readPrintOptions(storage));
  const [running, setRunning] = useState<'preview' | ExportFormat | null>(null);
  const [preview, setPreview] = useState<{ document: PreviewDocument; key: string; shown: number } | null>(null);
  const previewRef = useRef<PreviewDocument | null>(null);

  const revision = state.revision;
  const summary = useMemo(() => {
    const reply = store.query('timetable.summary', {});
    return reply.ok ? reply.value : null;
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [store, revision, doc]);
  const choices = useMemo(() => {
    const reply = store.query('reports.choices', {});
    return reply.ok ? reply.value : NO_CHOICES;
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [store, revision, doc]);
  const filteredClasses: ClassOption[] = useMemo(() => {
    if (!doc) return [];
    const { level, grade, section, gender } = selection.filter;
    const reply = store.query('classes.filter', {
      filter: { level: level ?? '', grade: grade ?? null, section: section ?? '', gender: gender ?? '' },
    });
    if (!reply.ok) return [];
    const names = new Map(doc.classes.map((c) => [c.id as string, c.name]));
    return reply.value.classIds.map((id) => ({ id, name: names.get(id) ?? '' }));
  }, [store, doc, selection.filter]);

  const hasTimetable = Boolean(doc?.timetable);
  const blocked = needsTimetable(selection.kind) && !hasTimetable;
  // After every change the page needs only the count; the core keeps the sheets it built for
  // it, and hands them over when they are previewed or exported.
  const sheetCount = useMemo(() => {
    if (!doc || blocked) return NO_SHEETS;
    const reply = timed('folhas', () => store.query('reports.sheetCount', { selection, options }));
    return reply.ok ? reply.value : NO_SHEETS;
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [store, doc, revision, selection, options, blocked]);
  const sheets = (): ReportSheet[] => {
    const reply = timed('conteudo', () => store.query('reports.sheets', { selection, options }));
    if (!reply.ok) throw new Error(reply.error);
    return reply.value.sheets;
  };

  const hasSignatures = (doc?.school.signatures ?? []).some((s) => s.trim() !== '');
  const printOptions: PrintOptions = { ...options, signatures: options.signatures && hasSignatures };
  const previewKey = JSON.stringify([
    selection,
    printOptions,
    doc?.timetable?.generatedAt ?? null,
    doc?.timetable?.placements.length ?? 0,
    doc?.school ?? null,
    store.logo()?.length ?? 0,
  ]);

  const changeOptions = (next: PrintOptions) => {
    setOptions(next);
    writePrintOptions(storage, next);
  };

  // The preview's memory is released when it is replaced or the page is left.
  const replacePreview = useCallback((next: { document: PreviewDocument; key: string; shown: number } | null) => {
    void previewRef.current?.close();
    previewRef.current = next?.document ?? null;
    setPreview(next);
  }, []);
  useEffect(() => () => void previewRef.current?.close(), []);

  const school = (): PrintSchool => {
    const s = doc!.school;
    return { ...s, logo: store.logo() };
  };

  const run = async (action: 'preview' | ExportFormat) => {
    if (sheetCount.count === 0 || running !== null || !doc) return;
    setRunning(action);
    try {
      if (action === 'preview') {
        const key = previewKey;
        try {
          const list = sheets();
          const loaded = await timedAsync('modulo', writers);
          loaded.warmPreview?.();
          const bytes = await timedAsync('pdf', () => loaded.makePdf(school(), list, printOptions));
          const shown = performance.now();
          replacePreview({ document: await loaded.openPreview(bytes), key, shown });
        } catch (error) {
          services.notifyFailure(EXPORT_FAILED_TITLE, error instanceof Error ? error.message : String(error));
        }
        return;
      }
      let list: ReportSheet[];
      try {
        list = sheets();
      } catch (error) {
        services.notifyFailure(EXPORT_FAILED_TITLE, error instanceof Error ? error.message : String(error));
        return;
      }
      const name = store.query('reports.exportFileName', { label: sheetCount.label, extension: action });
      await exportSheets(
        { format: action, sheets: list, fileName: name.ok ? name.value : `Horário.${action}`, school: school(), options: printOptions },
        { ...services, writers, storage },
      );
    } finally {
      setRunning(null);
    }
  };

  if (!doc) return null;
  const disabled = sheetCount.count === 0 || running !== null;
  const count = sheetCount.count;
  return (
    <ScreenBody>
      <PageHeader
        title="Impressão"
        description="Horários prontos a imprimir em PDF ou a abrir no Excel, com o logótipo, as cores e as assinaturas da escola (definidos na página Escola)."
      />
      <Warnings summary={summary} />
      <Stack gap="md">
        <Panel title="1. O que imprimir">
          <SimpleGrid cols={{ base: 2, lg: 4 }} spacing="sm" role="radiogroup" aria-label="O que imprimir">
            {KIND_CARDS.map((card) => {
              const chosen = card.kind === selection.kind;
              return (
                <UnstyledButton
                  key={card.kind}
                  role="radio"
                  aria-checked={chosen}
                  aria-label={card.label}
                  onClick={() => setSelection(chosen ? selection : chooseKind(selection, card.kind))}
                  style={{
                    border: chosen ? '2px solid #6b3e1e' : '1px solid #dee2e6',
                    background: chosen ? '#f8f0e3' : 'white',
                    borderRadius: 8,
                    padding: chosen ? 11 : 12,
                  }}
                >
                  <Text fw={700} size="sm">
                    {card.label}
                  </Text>
                  <Text size="xs" c="dimmed">
                    {card.hint}
                  </Text>
                </UnstyledButton>
              );
            })}
          </SimpleGrid>
        </Panel>
        <Panel title="2. Escolha">
          <ChoiceFields
            selection={selection}
            choices={choices}
            filteredClasses={filteredClasses}
            genderSeparation={doc.school.genderSeparation}
            onChange={setSelection}
          />
        </Panel>
        <Panel title="3. Aspecto">
          <OptionFields
            options={options}
            showTeacher={selection.kind === 'turmas' || selection.kind === 'geral' || selection.kind === 'salas'}
            hasSignatures={hasSignatures}
            onChange={changeOptions}
          />
        </Panel>
        <Panel title="4. Gerar">
          <Stack gap="sm">
            <Text size="sm" fw={600}>
              {blocked ? 'Precisa de um horário gerado.' : `${count} folha(s)`}
            </Text>
            <Group gap="sm">
              <Button leftSection={<IconEye size={16} />} variant="default" disabled={disabled} loading={running === 'preview'} onClick={() => void run('preview')}>
                Pré-visualizar
              </Button>
              <Button leftSection={<IconFileTypePdf size={16} />} disabled={disabled} loading={running === 'pdf'} onClick={() => void run('pdf')}>
                Guardar PDF…
              </Button>
              <Button leftSection={<IconFileSpreadsheet size={16} />} variant="light" disabled={disabled} loading={running === 'xlsx'} onClick={() => void run('xlsx')}>
                Exportar Excel…
              </Button>
            </Group>
            {!blocked && count === 0 && (
              <Text size="sm" c="dimmed">
                Complete a escolha acima (nada corresponde aos filtros).
              </Text>
            )}
            {running === 'preview' && (
              <Group gap="xs">
                <Loader size="sm" />
                <Text size="sm">A preparar a pré-visualização…</Text>
              </Group>
            )}
            {preview && preview.key !== previewKey && (
              <Text size="xs" c="orange">
                A pré-visualização não corresponde às últimas escolhas: carregue de novo em Pré-visualizar.
              </Text>
            )}
            {preview && <PreviewPanel preview={preview.document} onFirstPage={() => measureSince('previsualizacao', preview.shown)} />}
          </Stack>
        </Panel>
      </Stack>
    </ScreenBody>
  );
}
