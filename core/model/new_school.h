// A new school: the document skeleton (empty or from the national template), class naming,
// and the whole result of the "Nova escola" wizard.
//
//   NewSchoolWizard wizard;  wizard.settings.name = "Escola Primária de Chamanculo";
//   wizard.grades[6].counts[0] = 1;                         // one class in grade 7
//   Result<SchoolDocument> doc = createSchool(wizard);     // 7.ª A with its 13 lessons
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/calendar.h"
#include "core/model/document.h"
#include "core/model/result.h"

namespace quorvel {

struct NewSchoolSettings {
  std::string name;
  std::string locality;
  Whole year = 0;
  std::string templateKey = "MZ";  // "MZ" or "blank"
  bool genderSeparation = false;
  Whole genderSeparationFromGrade = 7;
};

// The skeleton of a new school: identity, six days (Monday to Friday active), the default
// shifts, the default rules and, for "MZ", the template's rooms, subjects and study plan.
Result<SchoolDocument> createDocument(const NewSchoolSettings& settings);

// "{grade}.ª" — 7 → "7.ª".
std::string gradeLabel(Whole grade);

// "7.ª A", "7.ª A — Masculino", "10.ª B1 — Feminino" (trimmed before the gender label).
std::string className(Whole grade, std::string_view letter, std::string_view gender);

// One mixed class, or a "M" and a "F" class when the school separates by gender from this
// grade on. The caller appends them to doc.classes.
std::vector<SchoolClass> makeClasses(const SchoolDocument& doc, Whole grade, std::string_view letter,
                                     std::string_view section, std::string_view shiftId);

// What the wizard collects. Grades 1 to 9 use counts[0]; grades 10 to 12 use counts[0..2] for
// sections A, B and C.
struct WizardShift {
  std::string name;
  std::string start;
  Whole periods = 6;  // 1..10
};

struct WizardGrade {
  std::array<Whole, 3> counts{0, 0, 0};  // 0..9 each
  std::size_t shift = 0;                // position among the wizard's shifts
};

struct NewSchoolWizard {
  NewSchoolSettings settings;
  std::array<bool, 6> days{true, true, true, true, true, false};
  std::vector<WizardShift> shifts{{"Manhã", "07:00", 6}, {"Tarde", "13:00", 6}};
  std::array<WizardGrade, 12> grades{};  // index 0 is grade 1
};

inline constexpr Whole kWizardMaxPeriods = 10;
inline constexpr Whole kWizardMaxClasses = 9;

// Brings wizard entries into their ranges (periods 1..10, counts 0..9, starting grade 1..12,
// a shift position that exists), as the wizard's fields do.
NewSchoolWizard clampWizard(NewSchoolWizard wizard);

// The finished document of the wizard: createDocument, the ticked days, the two shifts with
// their entered name, start and periods, the classes grade by grade and their lessons.
Result<SchoolDocument> createSchool(const NewSchoolWizard& wizard);

// How many classes createSchool will make (a class counts twice from the separation grade).
Whole wizardClassCount(const NewSchoolWizard& wizard);

// "Criar escola", followed by " (1 turma)" or " (n turmas)" when classes will be made.
std::string createButtonLabel(Whole classCount);

// The periods a wizard shift row previews: 45-minute periods, 5-minute gaps and a 25-minute
// break after period min(3, periods − 1). For 2 or 3 periods this differs from the created
// shift, whose break stays after period 3.
std::vector<PeriodSlot> wizardShiftPreview(std::string_view start, Whole periods);

// The "Tempos do plano / turno" cell of one grade.
struct GradeNeed {
  Whole need = 0;      // largest weekly total of the template's columns of the grade
  Whole capacity = 0;  // ticked days × periods of the chosen shift
  std::string text;    // "—", "{need} / {capacity}", or the red advice text
  bool fits = true;    // need ≤ capacity (shown green); always true when need is 0
};
GradeNeed wizardGradeNeed(const NewSchoolWizard& wizard, Whole grade);

}  // namespace quorvel
