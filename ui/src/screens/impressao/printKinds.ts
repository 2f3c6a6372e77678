// The eight kinds of print, in the order of their cards, and how a selection starts.
import type { PrintKind, PrintSelection } from '../../reports/sheetTypes';

export interface KindCard {
  kind: PrintKind;
  label: string;
  hint: string;
  needsTimetable: boolean;
}

export const KIND_CARDS: readonly KindCard[] = [
  { kind: 'turmas', label: 'Horários das turmas', hint: 'Uma folha A4 por turma (todas, um grupo ou turmas escolhidas).', needsTimetable: true },
  { kind: 'professores', label: 'Horários dos professores', hint: 'Uma folha A4 por professor, com o total de tempos.', needsTimetable: true },
  { kind: 'salas', label: 'Horários das salas', hint: 'Para afixar à porta: quem usa a sala e os tempos livres.', needsTimetable: true },
  { kind: 'geral', label: 'Quadro geral', hint: 'Todas as turmas (ou um grupo: nível, classe, secção, género) numa folha A3.', needsTimetable: true },
  { kind: 'disciplina', label: 'Por disciplina ou área', hint: 'Todas as aulas de uma disciplina ou área curricular.', needsTimetable: true },
  { kind: 'distribuicao', label: 'Distribuição de serviço', hint: 'Disciplinas, turmas e tempos de cada professor, com totais.', needsTimetable: false },
  { kind: 'substituicoes', label: 'Folha de substituições', hint: 'Aulas de um professor que falta, com sugestões de substitutos.', needsTimetable: true },
  { kind: 'salasLivres', label: 'Salas livres', hint: 'Ocupação de todas as salas em cada tempo de um dia.', needsTimetable: true },
];

export function needsTimetable(kind: PrintKind): boolean {
  return KIND_CARDS.find((c) => c.kind === kind)?.needsTimetable ?? true;
}

export function initialSelection(): PrintSelection {
  return {
    kind: 'turmas',
    filter: {},
    classIds: [],
    teacherIds: [],
    roomIds: [],
    subjectMode: 'disciplina',
    subjectId: null,
    area: null,
    teacherId: null,
    day: null,
  };
}

/** Another kind starts from its defaults; the class filter stays as it was. */
export function chooseKind(selection: PrintSelection, kind: PrintKind): PrintSelection {
  return { ...initialSelection(), kind, filter: selection.filter };
}
