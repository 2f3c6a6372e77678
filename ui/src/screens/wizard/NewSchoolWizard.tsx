import { useCallback, useMemo, useRef, useState, type ReactNode } from 'react';
import { Alert, Button, Group, Modal, Stack, Stepper } from '@mantine/core';
import { notifications } from '@mantine/notifications';

import type { NewSchoolCore, NewSchoolDefaults, NewSchoolOptions, NewSchoolPreview } from './newSchoolCore';
import { ClassesStep, DaysShiftsStep, SchoolStep, TemplateStep, type StepProps } from './WizardSteps';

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

  const blocked =
    preview === null ||
    (step === 0 && preview.nameMissing) ||
    (step === 2 && (preview.noActiveDay || preview.shifts.some((s) => !s.startValid)));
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
  return (
    <Modal
      opened={opened}
      onClose={close}
      title="Nova escola"
      size={960}
      yOffset="2vh"
      closeOnClickOutside={false}
      styles={{ title: { fontWeight: 700, fontSize: 'var(--mantine-font-size-lg)' } }}
    >
      <Stack gap="md">
        <Stepper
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
        <div data-testid="wizard-step">
          {preview ? (
            <Body options={options} preview={preview} defaults={defaults} change={change} />
          ) : (
            <Alert color="red" title="Nova escola">
              {'failure' in outcome ? outcome.failure : ''}
            </Alert>
          )}
        </div>
        <Group justify="space-between">
          {step === 0 ? (
            <Button variant="default" onClick={close}>
              Cancelar
            </Button>
          ) : (
            <Button variant="default" onClick={() => setStep(step - 1)}>
              Anterior
            </Button>
          )}
          {last ? (
            <Button onClick={create} loading={creating} disabled={preview === null}>
              {preview ? preview.createLabel : 'Criar escola'}
            </Button>
          ) : (
            <Button disabled={blocked} onClick={() => setStep(step + 1)}>
              Seguinte
            </Button>
          )}
        </Group>
      </Stack>
    </Modal>
  );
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
