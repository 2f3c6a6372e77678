import { afterEach, describe, expect, it } from 'vitest';
import { act, cleanup, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { Button } from '@mantine/core';

import { useNewSchoolWizard } from './NewSchoolWizard';
import type { NewSchoolOptions, NewSchoolPreview } from './newSchoolCore';
import { FakeWizardCore, renderWithMantine } from './testSupport';
import { readWhole } from './WholeField';

afterEach(cleanup);

function Harness({ core }: { core: FakeWizardCore }) {
  const wizard = useNewSchoolWizard(core);
  return (
    <>
      <Button onClick={wizard.open}>Nova escola</Button>
      {wizard.element}
    </>
  );
}

/** A fake that refuses a blank name, as the core does, and otherwise answers `more`. */
function coreWith(more: (o: NewSchoolOptions) => Partial<NewSchoolPreview> = () => ({})) {
  return new FakeWizardCore((o) => ({ nameMissing: o.name.trim() === '', ...more(o) }));
}

function openWizard(core: FakeWizardCore) {
  renderWithMantine(<Harness core={core} />);
  fireEvent.click(screen.getByRole('button', { name: 'Nova escola' }));
  return screen.getByRole('dialog');
}

const button = (name: string | RegExp) => screen.getByRole('button', { name });
// By role, because the required mark Mantine appends to a label is not part of its name.
const field = (name: string) => screen.getByRole('textbox', { name }) as HTMLInputElement;
const type = (label: string, text: string) => fireEvent.change(field(label), { target: { value: text } });

function goToStep(core: FakeWizardCore, steps: number) {
  const dialog = openWizard(core);
  type('Nome da escola', 'Escola Secundária de Lichinga');
  for (let i = 0; i < steps; i += 1) fireEvent.click(button('Seguinte'));
  return dialog;
}

describe('the new-school wizard, step by step', () => {
  it('opens titled "Nova escola" on the first step with the name field focused and refused while blank', async () => {
    const core = coreWith();
    const dialog = openWizard(core);
    expect(within(dialog).getByText('Nova escola')).toBeTruthy();
    await waitFor(() => expect(document.activeElement).toBe(field('Nome da escola')));
    expect(screen.getByText('Indique o nome da escola')).toBeTruthy();
    expect(button('Seguinte').hasAttribute('disabled')).toBe(true);
    expect(button('Cancelar')).toBeTruthy();

    type('Nome da escola', '   ');
    expect(button('Seguinte').hasAttribute('disabled')).toBe(true);
    type('Nome da escola', 'Escola Primária de Nampula');
    expect(screen.queryByText('Indique o nome da escola')).toBeNull();
    expect(button('Seguinte').hasAttribute('disabled')).toBe(false);
    expect(core.lastPreview.name).toBe('Escola Primária de Nampula');
  });

  it('presets the year to the current one and keeps or clamps what is typed into it', () => {
    const core = coreWith();
    openWizard(core);
    const year = new Date().getFullYear();
    expect((screen.getByLabelText('Ano lectivo') as HTMLInputElement).value).toBe(String(year));
    type('Ano lectivo', 'abc');
    expect(core.lastPreview.year).toBe(year);
    type('Ano lectivo', '2031');
    expect(core.lastPreview.year).toBe(2031);
    type('Ano lectivo', 'x');
    expect(core.lastPreview.year).toBe(2031);
    type('Ano lectivo', '2150');
    fireEvent.blur(screen.getByLabelText('Ano lectivo'));
    expect((screen.getByLabelText('Ano lectivo') as HTMLInputElement).value).toBe('2100');
  });

  it('goes back through the step bar or "Anterior" but never forward through the step bar', () => {
    const core = coreWith();
    goToStep(core, 2);
    expect(screen.getByText('Dias lectivos')).toBeTruthy();
    expect(button('Anterior')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: /Turmas/ }));
    expect(screen.getByText('Dias lectivos')).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: /Escola/ }));
    expect(field('Nome da escola')).toBeTruthy();
    expect(button('Cancelar')).toBeTruthy();

    fireEvent.click(button('Seguinte'));
    fireEvent.click(button('Anterior'));
    expect(field('Nome da escola')).toBeTruthy();
  });

  it('shows the national note only with the national template and the starting grade only with the gender rule', () => {
    const core = coreWith();
    goToStep(core, 1);
    expect(screen.getByLabelText('Moçambique — Sistema Nacional de Educação')).toHaveProperty('checked', true);
    expect(screen.getByTestId('template-note').textContent).toMatch(/^Inclui as disciplinas e o plano de estudos/);
    expect(screen.queryByLabelText('Separar a partir da')).toBeNull();

    fireEvent.click(screen.getByLabelText('Em branco'));
    expect(core.lastPreview.template).toBe('blank');
    expect(screen.queryByTestId('template-note')).toBeNull();

    fireEvent.click(screen.getByLabelText('Turmas separadas por género (Masculino / Feminino)'));
    const from = screen.getByLabelText('Separar a partir da') as HTMLSelectElement;
    expect(from.value).toBe('7');
    expect([...from.options].map((o) => o.textContent)).toEqual(
      Array.from({ length: 12 }, (_, i) => `${i + 1}.ª classe`),
    );
    fireEvent.change(from, { target: { value: '10' } });
    expect(core.lastPreview).toMatchObject({ genderSeparation: true, genderSeparationFromGrade: 10 });
  });

  it('shows each shift span from the core and blocks on an invalid start or no ticked day', () => {
    const core = coreWith((o) => ({
      noActiveDay: !o.days.some(Boolean),
      shifts: o.shifts.map((s) =>
        s.start === '25:00' ? { startValid: false, span: '' } : { startValid: true, span: `${s.start} – …` },
      ),
    }));
    goToStep(core, 2);
    expect(
      screen.getByText(
        'Tempos de 45 minutos, 5 minutos entre tempos e intervalo de 25 minutos depois do 3.º tempo. Pode ajustar tudo depois em "Calendário".',
      ),
    ).toBeTruthy();
    expect(screen.getByLabelText('Segunda-feira')).toHaveProperty('checked', true);
    expect(screen.getByLabelText('Sábado')).toHaveProperty('checked', false);
    expect(screen.getByTestId('shift-span-1').textContent).toBe('13:00 – …');

    const secondRow = screen.getByTestId('shift-row-1');
    fireEvent.change(within(secondRow).getByLabelText('Início'), { target: { value: '25:00' } });
    expect(within(secondRow).getByText('hh:mm')).toBeTruthy();
    expect(screen.getByTestId('shift-span-1').textContent).toBe('hora inválida');
    expect(button('Seguinte').hasAttribute('disabled')).toBe(true);
    // The disabled button says why, and names that reason as its description.
    const why = 'Escreva o início do turno Tarde como hh:mm (por exemplo 07:00).';
    expect(screen.getByText(why)).toBeTruthy();
    expect(document.getElementById(button('Seguinte').getAttribute('aria-describedby')!)?.textContent).toBe(why);

    fireEvent.change(within(secondRow).getByLabelText('Início'), { target: { value: '13:30' } });
    expect(button('Seguinte').hasAttribute('disabled')).toBe(false);
    expect(screen.queryByText(why)).toBeNull();
    expect(button('Seguinte').hasAttribute('aria-describedby')).toBe(false);

    for (const day of ['Segunda-feira', 'Terça-feira', 'Quarta-feira', 'Quinta-feira', 'Sexta-feira'])
      fireEvent.click(screen.getByLabelText(day));
    expect(core.lastPreview.days).toEqual([false, false, false, false, false, false]);
    expect(button('Seguinte').hasAttribute('disabled')).toBe(true);
    // Under the days and beside the button.
    expect(screen.getAllByText('Escolha pelo menos um dia lectivo.')).toHaveLength(2);
    fireEvent.click(screen.getByLabelText('Sábado'));
    expect(button('Seguinte').hasAttribute('disabled')).toBe(false);
    expect(screen.queryByText('Escolha pelo menos um dia lectivo.')).toBeNull();
  });

  it('fills the classes table from the core and names the final button as the core does', () => {
    // The figures are the core's; what matters here is that each reaches its cell and that the
    // entry the core is asked about is the one typed.
    const core = coreWith((o) => {
      const classCount = o.grades.reduce((sum, g) => sum + g.counts.reduce((a, b) => a + b, 0), 0);
      return {
        grades: o.grades.map((g) =>
          g.grade === 1
            ? { grade: 1, need: 0, capacity: 30, text: '—', fits: true }
            : g.grade < 7
              ? { grade: g.grade, need: 28, capacity: 30, text: '28 / 30', fits: true }
              : { grade: g.grade, need: 33, capacity: 30, text: `33 > 30 — conselho ${g.grade}`, fits: false },
        ),
        classCount,
        createLabel: `rótulo para ${classCount}`,
      };
    });
    goToStep(core, 3);
    expect(screen.getByText('Indique quantas turmas tem cada classe (pode acrescentar ou alterar depois).')).toBeTruthy();
    for (const header of ['Classe', 'N.º de turmas', 'Turno', 'Tempos do plano / turno'])
      expect(screen.getByRole('columnheader', { name: header })).toBeTruthy();
    expect(within(screen.getByTestId('grade-row-12')).getByText('12.ª classe')).toBeTruthy();

    expect(within(screen.getByTestId('grade-row-1')).getByText('—')).toBeTruthy();
    const fits = within(screen.getByTestId('grade-row-4')).getByText('28 / 30');
    expect(fits.getAttribute('style')).toContain('green');
    const short = within(screen.getByTestId('grade-row-9')).getByText('33 > 30 — conselho 9');
    expect(short.getAttribute('style')).toContain('red');

    expect(button('rótulo para 0')).toBeTruthy();
    type('6.ª classe', '1');
    expect(button('rótulo para 1')).toBeTruthy();
    type('11.ª classe A', '2');
    type('11.ª classe B', '1');
    expect(button('rótulo para 4')).toBeTruthy();
    expect(core.lastPreview.grades[10]).toEqual({ grade: 11, counts: [2, 1, 0], shift: 0 });
    expect(core.lastPreview.grades[5]).toEqual({ grade: 6, counts: [1], shift: 0 });

    fireEvent.change(screen.getByLabelText('Turno da 11.ª classe'), { target: { value: '1' } });
    expect(core.lastPreview.grades[10].shift).toBe(1);
    expect(
      [...(screen.getByLabelText('Turno da 11.ª classe') as HTMLSelectElement).options].map((o) => o.textContent),
    ).toEqual(['Manhã', 'Tarde']);
  });

  it('mentions the pairs on the classes step when the gender rule is on', () => {
    const core = coreWith();
    goToStep(core, 1);
    fireEvent.click(screen.getByLabelText('Turmas separadas por género (Masculino / Feminino)'));
    fireEvent.change(screen.getByLabelText('Separar a partir da'), { target: { value: '8' } });
    fireEvent.click(button('Seguinte'));
    fireEvent.click(button('Seguinte'));
    expect(
      screen.getByText(
        'Indique quantas turmas tem cada classe (pode acrescentar ou alterar depois). A partir da 8.ª classe, cada turma é criada em par: Masculino e Feminino.',
      ),
    ).toBeTruthy();
  });

  it('creates the school from the whole entry and closes', async () => {
    const core = coreWith();
    goToStep(core, 1);
    fireEvent.click(screen.getByLabelText('Em branco'));
    fireEvent.click(button('Seguinte'));
    fireEvent.change(within(screen.getByTestId('shift-row-0')).getByLabelText('N.º de tempos'), {
      target: { value: '5' },
    });
    fireEvent.click(button('Seguinte'));
    type('10.ª classe C', '3');
    await act(async () => fireEvent.click(button('Criar escola')));
    expect(core.created).toHaveLength(1);
    expect(core.created[0]).toMatchObject({
      name: 'Escola Secundária de Lichinga',
      template: 'blank',
      days: [true, true, true, true, true, false],
      shifts: [
        { name: 'Manhã', start: '07:00', periods: 5 },
        { name: 'Tarde', start: '13:00', periods: 6 },
      ],
    });
    expect(core.created[0].grades[9]).toEqual({ grade: 10, counts: [0, 0, 3], shift: 0 });
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  });

  it('keeps the wizard open with the entry when the core refuses to create', async () => {
    const core = coreWith();
    core.createFailure = 'Plano MZ: PORT tem 17 valores';
    goToStep(core, 3);
    await act(async () => fireEvent.click(button('Criar escola')));
    expect(core.created).toHaveLength(0);
    expect(screen.getByRole('dialog')).toBeTruthy();
  });

  it('shows a refusal of the core in the window and lets nothing go on', () => {
    const core = new FakeWizardCore();
    core.preview = () => {
      throw new Error('Argumentos inválidos para school.preview');
    };
    openWizard(core);
    expect(screen.getByText('Argumentos inválidos para school.preview')).toBeTruthy();
    expect(button('Seguinte').hasAttribute('disabled')).toBe(true);
  });

  it('shows the previous entry when opened again after a cancel, from the first step', async () => {
    const core = coreWith();
    goToStep(core, 1);
    fireEvent.click(screen.getByLabelText('Em branco'));
    fireEvent.click(button('Anterior'));
    type('Localidade', 'Lichinga');
    fireEvent.click(button('Cancelar'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(core.created).toHaveLength(0);

    fireEvent.click(button('Nova escola'));
    const name = (await screen.findByRole('textbox', { name: 'Nome da escola' })) as HTMLInputElement;
    expect(name.value).toBe('Escola Secundária de Lichinga');
    expect((screen.getByLabelText('Localidade') as HTMLInputElement).value).toBe('Lichinga');
    fireEvent.click(button('Seguinte'));
    expect(screen.getByLabelText('Em branco')).toHaveProperty('checked', true);
  });
});

describe('the wizard number boxes', () => {
  it.each([
    ['7', 0, 9, 7],
    [' 12 ', 0, 9, 9],
    ['-3', 0, 9, 0],
    ['2.6', 1, 10, 3],
    ['0', 1, 10, 1],
    ['', 0, 9, null],
    ['abc', 0, 9, null],
    ['4a', 0, 9, null],
  ])('reads %j in %i..%i as %j', (text, min, max, expected) => {
    expect(readWhole(text, min, max)).toBe(expected);
  });

  it.each([
    ['abc', 1],
    ['15', 10],
    ['', 1],
  ])('counts a period entry of %j as %i', (text, expected) => {
    const core = coreWith();
    goToStep(core, 2);
    fireEvent.change(within(screen.getByTestId('shift-row-1')).getByLabelText('N.º de tempos'), {
      target: { value: text },
    });
    expect(core.lastPreview.shifts[1].periods).toBe(expected);
  });

  it.each([
    ['x', 0],
    ['12', 9],
    ['3', 3],
  ])('counts a class entry of %j as %i and shows it so when left', (text, expected) => {
    const core = coreWith();
    goToStep(core, 3);
    const field = screen.getByLabelText('2.ª classe') as HTMLInputElement;
    fireEvent.change(field, { target: { value: text } });
    expect(core.lastPreview.grades[1].counts).toEqual([expected]);
    fireEvent.blur(field);
    expect(field.value).toBe(String(expected));
  });
});
