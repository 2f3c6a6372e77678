import { memo, useState } from 'react';
import { Anchor, Paper, Stack, Text, Title } from '@mantine/core';
import type { TimetableSummary } from '../../core/types';

export const PROVEN_TEXT = 'Está provado que, com estes dados, não é possível colocar mais aulas sem quebrar regras.';
export const NOT_PROVEN_TEXT = 'Pode tentar gerar de novo com mais tempo de cálculo, ou rever as regras indicadas.';
export const SUGGESTIONS_TEXT =
  'Sugestões: reduzir indisponibilidades, rever a distribuição de serviço, acrescentar tempos ao turno ou aumentar os limites diários.';

interface MissingPanelProps {
  summary: TimetableSummary;
  provenMinimum: boolean;
}

function sameMissing(a: MissingPanelProps, b: MissingPanelProps): boolean {
  return (
    a.provenMinimum === b.provenMinimum &&
    a.summary.missingPeriods === b.summary.missingPeriods &&
    a.summary.reasons.length === b.summary.reasons.length &&
    a.summary.reasons.every((reason, i) => reason === b.summary.reasons[i])
  );
}

// Redraws when the count or the reasons change, not with every move of a block.
export const MissingPanel = memo(function MissingPanel({ summary, provenMinimum }: MissingPanelProps) {
  const [open, setOpen] = useState(false);
  const reasons = summary.reasons;
  const shown = open ? reasons : reasons.slice(0, 1);
  return (
    <Paper withBorder radius="md" p="md" bg="#fff8f0" role="region" aria-label="Aulas por colocar">
      <Title order={5}>
        {`Aulas por colocar (${summary.missingPeriods} tempos) — pode colocá-las à mão no editor, por turma`}
      </Title>
      <Text size="sm" mt={4}>
        {`${provenMinimum ? PROVEN_TEXT : NOT_PROVEN_TEXT} ${SUGGESTIONS_TEXT}`}
      </Text>
      {reasons.length > 0 ? (
        <Stack gap={2} mt="xs">
          {shown.map((reason, index) => (
            <Text key={index} size="sm">{`• ${reason}`}</Text>
          ))}
          {reasons.length > 1 ? (
            <Anchor component="button" type="button" size="sm" style={{ alignSelf: "flex-start" }} onClick={() => setOpen(!open)}>
              {open ? 'Mostrar menos' : `Mostrar as outras ${reasons.length - 1}`}
            </Anchor>
          ) : null}
        </Stack>
      ) : null}
    </Paper>
  );
}, sameMissing);
