import { useCallback, useMemo, useRef, useState, type ReactNode } from 'react';
import { Alert, Button, Group, Modal, Stepper, Text } from '@mantine/core';
import { notifications } from '@mantine/notifications';

import type { NewSchoolCore, NewSchoolDefaults, NewSchoolOptions, NewSchoolPreview } from './newSchoolCore';
import { ClassesStep, DaysShiftsStep, NO_DAY_TEXT, SchoolStep, TemplateStep, type StepProps } from './WizardSteps';
import classes from './wizard.module.css';

const STEPS: { label: string; body: (props: StepProps) => ReactNode }[] = [
  { label: 'Escola', body: SchoolStep },
  { label: 'Modelo', body: TemplateStep },
  { label: 'Dias e turnos', body: DaysShiftsStep },
  { label: 'Turmas', body: ClassesStep },
];

interface NewSchoolWizardProps {
  opened: boolean;
  core: NewSchoolCore;
  defaults: NewSchoolDefaults;
  options: NewSchoolOptions;
  onOptions: (options: NewSchoolOptions) => void;
  onClose: () => void;
}

/** The four-step window; what has been typed lives with the caller, so a cancel keeps it. */
export function NewSchoolWizard({ opened, core, defaults, options, onOptions, onClose }: NewSchoolWizardProps) {
  const [step, setStep] = useState(0);
  const [creating, setCreating] = useState(false);
  // A refusal of the core must not take the whole page down with it: the wizard shows the
  // message and lets nothing go on.
  const outcome = useMemo((): { preview: NewSchoolPreview } | { failure: string } => {
    try {
      return { preview: core.preview(options) };
    } catch (error) {
      return { failure: error instanceof Error ? error.message : String(error) };
    }
  }, [core, options]);
  const preview = 'preview' in outcome ? outcome.preview : null;

  // Edits read the newest entry, not the one this render saw: two quick keystrokes in different
  // fields must not undo each other.
  const latest = useRef(options);
  latest.current = options;
  const change = useCallback(
    (edit: (o: NewSchoolOptions) => NewSchoolOptions) => {
      latest.current = edit(latest.current);
      onOptions(latest.current);
    },
    [onOptions],
  );

  const blockedBy = preview === null ? null : whyBlocked(step, preview, options);
  const blocked = preview === null || blockedBy !== null;
  const last = step === STEPS.length - 1;

  const close = () => {
    setStep(0);
    onClose();
  };

  const create = async () => {
    setCreating(true);
    try {
      await core.create(options);
      close();
    } catch (error) {
      notifications.show({
        color: 'red',
        title: 'Nova escola',
        message: error instanceof Error ? error.message : String(error),
        autoClose: false,
      });
    } finally {
      setCreating(false);
    }
  };

  const Body = STEPS[step].body;
  // The steps scroll between a fixed top (the step bar) and a fixed footer (the buttons), so the
  // buttons stay in sight at the smallest window size.
  return (
    <Modal
      opened={opened}
      onClose={close}
      title="Nova escola"
      size={960}
      yOffset="2vh"
      closeOnClickOutside={false}
      classNames={{ content: classes.content, body: classes.body }}
      styles={{ title: { fontWeight: 700, fontSize: 'var(--mantine-font-size-lg)' } }}
    >
      <Stepper
        className={classes.steps}
        active={step}
        size="sm"
        allowNextStepsSelect={false}
        onStepClick={(target) => {
          if (target < step) setStep(target);
        }}
      >
        {STEPS.map((s) => (
          <Stepper.Step key={s.label} label={s.label} />
        ))}
      </Stepper>
      <div data-testid="wizard-step" className={classes.step}>
        {preview ? (
          <Body options={options} preview={preview} defaults={defaults} change={change} />
        ) : (
          <Alert color="red" title="Nova escola">
            {'failure' in outcome ? outcome.failure : ''}
          </Alert>
        )}
      </div>
      <Group justify="space-between" wrap="nowrap" className={classes.footer}>
        {step === 0 ? (
          <Button variant="default" onClick={close}>
            Cancelar
          </Button>
        ) : (
          <Button variant="default" onClick={() => setStep(step - 1)}>
            Anterior
          </Button>
        )}
        <Group gap="sm" wrap="nowrap" className={classes.forward}>
          {blockedBy && (
            <Text size="sm" c="red.7" id="wizard-blocked" className={classes.reason}>
              {blockedBy}
            </Text>
          )}
          {last ? (
            <Button onClick={create} loading={creating} disabled={preview === null}>
              {preview ? preview.createLabel : 'Criar escola'}
            </Button>
          ) : (
            <Button
              disabled={blocked}
              aria-describedby={blockedBy ? 'wizard-blocked' : undefined}
              onClick={() => setStep(step + 1)}
            >
              Seguinte
            </Button>
          )}
        </Group>
      </Group>
    </Modal>
  );
}

/** Why the step cannot be left forward, in the words shown beside "Seguinte"; null when it can. */
export function whyBlocked(step: number, preview: NewSchoolPreview, options: NewSchoolOptions): string | null {
  if (step === 0 && preview.nameMissing) return 'Indique o nome da escola para continuar.';
  if (step !== 2) return null;
  if (preview.noActiveDay) return NO_DAY_TEXT;
  const wrong = preview.shifts.findIndex((shift) => !shift.startValid);
  if (wrong >= 0) {
    const name = options.shifts[wrong]?.name.trim() || `${wrong + 1}.º turno`;
    return `Escreva o início do turno ${name} como hh:mm (por exemplo 07:00).`;
  }
  return null;
}

/**
 * The start screen's handle on the wizard: `open` for the "Nova escola" button and `element` to
 * render. The entry lives as long as the component that calls this hook, so reopening after a
 * cancel shows what was typed before.
 */
export function useNewSchoolWizard(core: NewSchoolCore | null): { open: () => void; element: ReactNode } {
  const [opened, setOpened] = useState(false);
  const [defaults, setDefaults] = useState<NewSchoolDefaults | null>(null);
  const [options, setOptions] = useState<NewSchoolOptions | null>(null);

  const open = useCallback(() => {
    if (!core) return;
    if (!defaults) {
      try {
        const fresh = core.defaults();
        setDefaults(fresh);
        setOptions(fresh.options);
      } catch (error) {
        notifications.show({
          color: 'red',
          title: 'Nova escola',
          message: error instanceof Error ? error.message : String(error),
          autoClose: false,
        });
        return;
      }
    }
    setOpened(true);
  }, [core, defaults]);

  const element =
    core && defaults && options ? (
      <NewSchoolWizard
        opened={opened}
        core={core}
        defaults={defaults}
        options={options}
        onOptions={setOptions}
        onClose={() => setOpened(false)}
      />
    ) : null;
  return { open, element };
}
