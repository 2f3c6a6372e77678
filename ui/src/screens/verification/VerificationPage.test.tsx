import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, screen, within } from '@testing-library/react';

import type { DataIssue } from '../../core/types';
import { renderWithMantine } from '../wizard/testSupport';
import { VerificationPage } from './VerificationPage';

afterEach(cleanup);

const error = (page: DataIssue['page'], message: string): DataIssue => ({ level: 'error', page, message });
const warning = (page: DataIssue['page'], message: string): DataIssue => ({ level: 'warning', page, message });

function show(issues: DataIssue[]) {
  const onNavigate = vi.fn();
  renderWithMantine(<VerificationPage issues={issues} onNavigate={onNavigate} />);
  return onNavigate;
}

describe('the verification page', () => {
  it('shows the header and only the all-clear notice when nothing is found', () => {
    show([]);
    expect(screen.getByRole('heading', { name: 'Verificação dos dados' })).toBeTruthy();
    expect(
      screen.getByText(
        'Antes de gerar o horário, os erros têm de ser corrigidos. Os avisos podem impedir que algumas aulas sejam colocadas.',
      ),
    ).toBeTruthy();
    expect(screen.getByText('Tudo certo')).toBeTruthy();
    expect(
      screen.getByText('Os dados estão completos e coerentes. Pode avançar para a geração do horário.'),
    ).toBeTruthy();
    expect(screen.queryByTestId('panel-Erros')).toBeNull();
    expect(screen.queryByTestId('panel-Avisos')).toBeNull();
  });

  it('shows the warnings panel alone when there are only warnings', () => {
    show([warning('turmas', 'Não há plano de estudos para a turma 11.ª A.')]);
    expect(screen.queryByText('Tudo certo')).toBeNull();
    expect(screen.queryByTestId('panel-Erros')).toBeNull();
    const panel = screen.getByTestId('panel-Avisos');
    expect(within(panel).getByTestId('issue-count').textContent).toBe('1');
    expect(within(panel).getByText('Não há plano de estudos para a turma 11.ª A.')).toBeTruthy();
  });

  it('splits findings into errors first and warnings second, each in list order with its count', () => {
    show([
      warning('calendario', 'Turno Tarde: o intervalo maior está depois do último tempo.'),
      error('escola', 'Falta o nome da escola.'),
      error('atribuicoes', 'Falta o professor de Português na turma 7.ª A.'),
      warning('professores', 'Ana tem 30 tempos semanais (máximo 24).'),
      error('atribuicoes', 'Falta o professor de Matemática na turma 7.ª A.'),
    ]);
    const panels = screen.getAllByTestId(/^panel-/);
    expect(panels.map((p) => p.dataset.testid)).toEqual(['panel-Erros', 'panel-Avisos']);

    const errors = screen.getByTestId('panel-Erros');
    expect(within(errors).getByTestId('issue-count').textContent).toBe('3');
    const errorText = errors.textContent ?? '';
    const order = [
      'Falta o nome da escola.',
      'Falta o professor de Português na turma 7.ª A.',
      'Falta o professor de Matemática na turma 7.ª A.',
    ].map((m) => errorText.indexOf(m));
    expect(order.every((at) => at >= 0)).toBe(true);
    expect([...order].sort((a, b) => a - b)).toEqual(order);

    const warnings = screen.getByTestId('panel-Avisos');
    expect(within(warnings).getByTestId('issue-count').textContent).toBe('2');
    expect(within(warnings).queryByText('Falta o nome da escola.')).toBeNull();
  });

  it.each([
    ['escola', 'Escola'],
    ['calendario', 'Calendário'],
    ['disciplinas', 'Disciplinas'],
    ['plano', 'Plano de estudos'],
    ['turmas', 'Turmas'],
    ['professores', 'Professores'],
    ['atribuicoes', 'Atribuições'],
  ] as const)('leads a finding on %s through a button labelled %s', (page, label) => {
    const onNavigate = show([error(page, 'Uma constatação.')]);
    fireEvent.click(screen.getByRole('button', { name: label }));
    expect(onNavigate).toHaveBeenCalledWith(page);
  });

  it('gives each row its own way to its screen', () => {
    const onNavigate = show([
      error('turmas', 'A turma 7.ª A não tem turno.'),
      warning('calendario', 'Turno Manhã: o intervalo maior está depois do último tempo.'),
    ]);
    fireEvent.click(within(screen.getByTestId('panel-Avisos')).getByRole('button', { name: 'Calendário' }));
    expect(onNavigate).toHaveBeenCalledTimes(1);
    expect(onNavigate).toHaveBeenLastCalledWith('calendario');
  });
});
