import {
  IconBook,
  IconBuildingCommunity,
  IconCalendarStats,
  IconCalendarTime,
  IconListCheck,
  IconPrinter,
  IconTable,
  IconUserCheck,
  IconUsers,
  IconUsersGroup,
  type Icon,
} from '@tabler/icons-react';
import type { PageKey } from '../core/types';

export interface PageEntry {
  key: PageKey;
  label: string;
  icon: Icon;
}

export const PAGES: readonly PageEntry[] = [
  { key: 'escola', label: 'Escola', icon: IconBuildingCommunity },
  { key: 'calendario', label: 'Calendário e turnos', icon: IconCalendarTime },
  { key: 'disciplinas', label: 'Disciplinas e salas', icon: IconBook },
  { key: 'plano', label: 'Plano de estudos', icon: IconTable },
  { key: 'turmas', label: 'Turmas', icon: IconUsersGroup },
  { key: 'professores', label: 'Professores', icon: IconUsers },
  { key: 'atribuicoes', label: 'Atribuições', icon: IconUserCheck },
  { key: 'verificacao', label: 'Verificação', icon: IconListCheck },
  { key: 'horario', label: 'Horário', icon: IconCalendarStats },
  { key: 'impressao', label: 'Impressão', icon: IconPrinter },
];
