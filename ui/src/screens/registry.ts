// The screen shown for each navigation entry. A page whose screen is not registered here
// shows its title and a sentence saying that it is not available in this version.
import type { ComponentType } from 'react';
import type { PageKey } from '../core/types';
import { AssignmentsScreen } from './atribuicoes/AssignmentsScreen';
import { CalendarScreen } from './calendario/CalendarScreen';
import { SubjectsScreen } from './disciplinas/SubjectsScreen';
import { SchoolScreen } from './escola/SchoolScreen';
import { HorarioScreen } from './horario/HorarioScreen';
import { PrintScreen } from './impressao/PrintScreen';
import { PlanScreen } from './plano/PlanScreen';
import { TeachersScreen } from './professores/TeachersScreen';
import { ClassesScreen } from './turmas/ClassesScreen';
import { VerificationScreen } from './verification/VerificationScreen';

export interface ScreenProps {
  /** Makes another page current (the verification and timetable pages lead elsewhere). */
  navigate(page: PageKey): void;
}

export const SCREENS: Partial<Record<PageKey, ComponentType<ScreenProps>>> = {
  escola: SchoolScreen,
  calendario: CalendarScreen,
  disciplinas: SubjectsScreen,
  plano: PlanScreen,
  turmas: ClassesScreen,
  professores: TeachersScreen,
  atribuicoes: AssignmentsScreen,
  verificacao: VerificationScreen,
  horario: HorarioScreen,
  impressao: PrintScreen,
};
