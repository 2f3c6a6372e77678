// The national template's tables, transcribed row by row. Keep each table in the order and
// layout of its source so that a reader can check it line by line.
#include "core/model/curriculum_template.h"

namespace quorvel {

// Built on the first call and kept for the life of the program, so callers may hold the reference;
// C++ makes that first build thread-safe. The keys matter beyond this table: in mzSubjects() EF
// names campo and INF names inf, and applyTemplate() turns that name into the new room's id.
// Renaming a key here without its counterpart there leaves the subject with no room and raises no
// error.
const std::vector<TemplateRoom>& mzRooms() {
  static const std::vector<TemplateRoom> rooms = {
      // key    name                         capacity
      {"campo", "Campo desportivo",          2},
      {"inf",   "Sala de Informática",       1},
      {"lab",   "Laboratório de Ciências",   1},
  };
  return rooms;
}

// The order here becomes the order of the subjects in the document, from PORT first to RT last.
// The code is the join key to mzPlanRows() and mzAreas(): a code absent from the areas gives an
// empty area, and a plan row whose code is absent here is skipped. The pref column must hold none,
// early or late, the three values that the file reader accepts. EMR, LM and PSP have no plan row,
// so they reach the document as subjects without hours in the plan.
const std::vector<TemplateSubject>& mzSubjects() {
  static const std::vector<TemplateSubject> subjects = {
      // code   name                                    short       color      double pref     room
      {"PORT", "Português",                            "Port.",    "#8b5a2b", false, "early", ""},
      {"MAT",  "Matemática",                           "Mat.",     "#1f6f8b", false, "early", ""},
      {"CS",   "Ciências Sociais",                     "C. Soc.",  "#9c6b30", false, "none",  ""},
      {"CN",   "Ciências Naturais",                    "C. Nat.",  "#2e7d32", false, "none",  ""},
      {"EVO",  "Educação Visual e Ofícios",            "EVO",      "#ad5c9b", true,  "none",  ""},
      {"EF",   "Educação Física",                      "Ed. Fís.", "#c0392b", true,  "none",  "campo"},
      {"ING",  "Inglês",                               "Ing.",     "#2c5aa0", false, "none",  ""},
      {"INF",  "Informática / TIC",                    "TIC",      "#5d6d7e", true,  "none",  "inf"},
      {"EMR",  "Educação Moral e Religiosa",           "EMR",      "#00843a", false, "none",  ""},
      {"LM",   "Línguas Moçambicanas",                 "L. Moç.",  "#b9770e", false, "none",  ""},
      {"HIST", "História",                             "Hist.",    "#7d5a3c", false, "none",  ""},
      {"GEO",  "Geografia",                            "Geog.",    "#4e8a3e", false, "none",  ""},
      {"BIO",  "Biologia",                             "Biol.",    "#27ae60", true,  "none",  ""},
      {"QUI",  "Química",                              "Quím.",    "#16a085", true,  "none",  ""},
      {"FIS",  "Física",                               "Fís.",     "#2471a3", true,  "none",  ""},
      {"EV",   "Educação Visual",                      "Ed. Vis.", "#a569bd", true,  "none",  ""},
      {"FIL",  "Introdução à Filosofia",               "Filos.",   "#6c3483", false, "none",  ""},
      {"FRA",  "Francês",                              "Fran.",    "#1a5276", false, "none",  ""},
      {"AC",   "Artes Cénicas",                        "A. Cén.",  "#d35400", false, "none",  ""},
      {"DGD",  "Desenho e Geometria Descritiva",       "DGD",      "#566573", true,  "none",  ""},
      {"EMP",  "Noções de Empreendedorismo",           "Empr.",    "#b7950b", true,  "none",  ""},
      {"AGRO", "Agro-Pecuária",                        "Agro.",    "#6e8b3d", true,  "none",  ""},
      {"PSP",  "Introdução à Psicologia e Pedagogia",  "Psic.",    "#8e44ad", false, "none",  ""},
      {"RT",   "Reunião de Turma",                     "R. Turma", "#7f8c8d", false, "late",  ""},
  };
  return subjects;
}

// Curricular area by subject code.
namespace {
// Both views point at string literals, which last as long as the program, so mzAreaOfCode() can
// return the area without copying it.
struct AreaOfCode {
  std::string_view code;
  std::string_view area;
};
// Holds one entry for each of the 24 codes in mzSubjects(); a subject added there needs an entry
// here too, or applyTemplate() stores an empty area for it.
const std::vector<AreaOfCode>& mzAreas() {
  static const std::vector<AreaOfCode> areas = {
      {"PORT", "Comunicação e Ciências Sociais"},
      {"MAT",  "Matemática e Ciências Naturais"},
      {"CS",   "Comunicação e Ciências Sociais"},
      {"CN",   "Matemática e Ciências Naturais"},
      {"EVO",  "Actividades Práticas e Tecnológicas"},
      {"EF",   "Actividades Práticas e Tecnológicas"},
      {"ING",  "Comunicação e Ciências Sociais"},
      {"INF",  "Actividades Práticas e Tecnológicas"},
      {"EMR",  "Formação da escola"},
      {"LM",   "Comunicação e Ciências Sociais"},
      {"HIST", "Comunicação e Ciências Sociais"},
      {"GEO",  "Comunicação e Ciências Sociais"},
      {"BIO",  "Matemática e Ciências Naturais"},
      {"QUI",  "Matemática e Ciências Naturais"},
      {"FIS",  "Matemática e Ciências Naturais"},
      {"EV",   "Artes Visuais e Cénicas"},
      {"FIL",  "Comunicação e Ciências Sociais"},
      {"FRA",  "Comunicação e Ciências Sociais"},
      {"AC",   "Artes Visuais e Cénicas"},
      {"DGD",  "Artes Visuais e Cénicas"},
      {"EMP",  "Disciplinas Profissionalizantes"},
      {"AGRO", "Disciplinas Profissionalizantes"},
      {"PSP",  "Disciplinas Profissionalizantes"},
      {"RT",   "Outras actividades"},
  };
  return areas;
}
}  // namespace

std::string_view mzAreaOfCode(std::string_view code) {
  // A linear scan with an exact, case-sensitive comparison: GEO gives Comunicação e Ciências
  // Sociais, while geo or XYZ runs off the end and gives the empty view.
  for (const AreaOfCode& entry : mzAreas()) {
    if (entry.code == code) return entry.area;
  }
  return {};
}

// Position is what ties a column to the plan: value i of a row in mzPlanRows() belongs to column i
// here. Grades 1 to 9 have one column each at indices 0 to 8, then grades 10 to 12 have three
// each, so 10 A is index 9 and 12 C is index 17. Inserting or moving a column means doing the same
// in every row, because the length check in applyTemplate() catches a missing value but not a
// swapped one.
const std::vector<TemplateColumn>& mzPlanColumns() {
  // Shared by the columns of grades 1 to 6. applyTemplate() copies the text into the source of
  // each of them, so an edit here reaches newly filled documents but not ones already saved.
  static constexpr std::string_view kPrimary = "PCEP 2020 (INDE/MINEDH), monolingue, 2 turnos";
  static constexpr std::string_view kFirstCycle =
      "Provisório: PCESG (1.º ciclo) — confirmar com o plano em vigor";
  static constexpr std::string_view kSecondCycle =
      "PCESG, 2.º ciclo (secções A, B, C) — confirmar com o plano em vigor";
  static const std::vector<TemplateColumn> columns = {
      {1, "", kPrimary},      {2, "", kPrimary},      {3, "", kPrimary},
      {4, "", kPrimary},      {5, "", kPrimary},      {6, "", kPrimary},
      {7, "", kFirstCycle},   {8, "", kFirstCycle},   {9, "", kFirstCycle},
      {10, "A", kSecondCycle}, {10, "B", kSecondCycle}, {10, "C", kSecondCycle},
      {11, "A", kSecondCycle}, {11, "B", kSecondCycle}, {11, "C", kSecondCycle},
      {12, "A", kSecondCycle}, {12, "B", kSecondCycle}, {12, "C", kSecondCycle},
  };
  return columns;
}

// Weekly periods by subject and column, 18 values a row. A 0 becomes an empty value in the
// document and adds nothing to a total. Column 1 adds up to 16 + 10 + 2 = 28 from PORT, MAT and
// EF; column 10A gives 5 + 3 + 2 + 5 + 2 + 3 + 3 + 3 + 5 + 2 = 33.
const std::vector<TemplatePlanRow>& mzPlanRows() {
  static const std::vector<TemplatePlanRow> rows = {
      //          1   2   3   4   5   6   7   8   9  10A 10B 10C 11A 11B 11C 12A 12B 12C
      {"PORT", {16, 16, 16, 12,  9,  9,  5,  4,  4,  5,  5,  5,  5,  5,  5,  5,  5,  5}},
      {"MAT",  {10, 10, 10,  8,  8,  8,  5,  4,  4,  3,  4,  4,  3,  4,  4,  3,  4,  4}},
      {"CS",   { 0,  0,  0,  4,  4,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},
      {"CN",   { 0,  0,  0,  4,  4,  4,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},
      {"EVO",  { 0,  0,  0,  0,  3,  3,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0}},
      {"EF",   { 2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2}},
      {"ING",  { 0,  0,  0,  0,  0,  0,  3,  3,  2,  5,  5,  5,  5,  5,  5,  5,  5,  5}},
      {"INF",  { 0,  0,  0,  0,  0,  0,  0,  0,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2}},
      {"HIST", { 0,  0,  0,  0,  0,  0,  2,  2,  2,  3,  0,  0,  3,  0,  0,  3,  0,  0}},
      {"GEO",  { 0,  0,  0,  0,  0,  0,  2,  2,  2,  3,  0,  0,  3,  0,  0,  3,  0,  0}},
      {"BIO",  { 0,  0,  0,  0,  0,  0,  2,  2,  2,  0,  3,  0,  0,  3,  0,  0,  3,  0}},
      {"QUI",  { 0,  0,  0,  0,  0,  0,  2,  2,  2,  0,  3,  0,  0,  3,  0,  0,  3,  0}},
      {"FIS",  { 0,  0,  0,  0,  0,  0,  2,  2,  2,  0,  3,  0,  0,  3,  0,  0,  3,  0}},
      {"EV",   { 0,  0,  0,  0,  0,  0,  2,  2,  2,  0,  0,  2,  0,  0,  2,  0,  0,  2}},
      {"FIL",  { 0,  0,  0,  0,  0,  0,  0,  0,  0,  3,  3,  3,  3,  3,  3,  3,  3,  3}},
      {"FRA",  { 0,  0,  0,  0,  0,  0,  2,  2,  2,  5,  0,  0,  5,  0,  0,  5,  0,  0}},
      {"AC",   { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  3,  0,  0,  3,  0,  0,  2}},
      {"DGD",  { 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  3,  0,  0,  3,  0,  0,  2}},
      {"EMP",  { 0,  0,  0,  0,  0,  0,  0,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2}},
      {"AGRO", { 0,  0,  0,  0,  0,  0,  2,  2,  2,  0,  0,  0,  0,  0,  0,  0,  0,  0}},
      {"RT",   { 0,  0,  0,  0,  0,  0,  1,  1,  1,  0,  0,  0,  0,  0,  0,  0,  0,  0}},
  };
  return rows;
}

}  // namespace quorvel
