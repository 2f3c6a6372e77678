/*
 * Builds a new school document in stages and answers the questions the wizard shows before it is
 * created. createSchool clamps the entries, lets createDocument make the skeleton, overwrites days
 * and shifts, appends the classes grade by grade and derives the lessons last, since they depend
 * on both classes and plan. wizardClassCount and wizardGradeNeed clamp the same way, so what they
 * report rests on the same entries that createSchool uses.
 */
#include "core/model/new_school.h"

#include <algorithm>

#include "core/model/collate.h"
#include "core/model/curriculum_template.h"
#include "core/model/ids.h"
#include "core/model/study_plan.h"

namespace quorvel {

Result<SchoolDocument> createDocument(const NewSchoolSettings& settings) {
  SchoolDocument doc;
  doc.format = "quorvel";
  doc.version = 1;
  doc.school.name = std::string(trimBlanks(settings.name));
  doc.school.locality = std::string(trimBlanks(settings.locality));
  // The template key is kept as the country, so a blank school carries "blank" here.
  doc.school.country = settings.templateKey;
  doc.school.year = settings.year;
  doc.school.logo = nullptr;
  doc.school.primaryColor = "#3d1c06";
  doc.school.accentColor = "#c9a25e";
  doc.school.genderSeparation = settings.genderSeparation;
  doc.school.genderSeparationFromGrade = settings.genderSeparationFromGrade;
  doc.school.signatures = {"O Director Pedagógico", "O Director da Escola"};

  const std::vector<std::string>& names = defaultDayNames();
  // The first five days start active; the sixth, Saturday, is present but off.
  for (std::size_t i = 0; i < names.size(); ++i) doc.days.push_back({names[i], i < 5});
  doc.shifts = defaultShifts();
  doc.rules = Rules{};
  doc.rules.maxPerDayDefault = 2;
  doc.rules.teacherMaxPerDay = 7;
  doc.rules.teacherMaxPerWeek = 24;
  doc.rules.maxGapConsecutive = 10;
  doc.rules.timeLimit = 60;
  doc.rules.seed = 1;
  doc.timetable = std::nullopt;
  doc.timetableKey = false;

  // Any other key, even an unknown one, gives a school without rooms, subjects or plan and no
  // error. If the template fails, the half-filled document is dropped and only the error is
  // returned.
  if (settings.templateKey == kNationalTemplate) {
    Result<bool> applied = applyNationalTemplate(doc);
    if (!applied) return Failure{applied.error()};
  }
  return doc;
}

std::string gradeLabel(Whole grade) { return std::to_string(grade) + ".ª"; }

std::string className(Whole grade, std::string_view letter, std::string_view gender) {
  // Trimming removes the blank left by an empty letter, so grade 3 gives "3.ª" and not "3.ª ".
  // Blanks between grade and letter stay: the letter " C " gives "3.ª  C".
  std::string name(trimBlanks(gradeLabel(grade) + " " + std::string(letter)));
  if (gender == "M" || gender == "F") name += " — " + std::string(genderLabel(gender));
  return name;
}

std::vector<SchoolClass> makeClasses(const SchoolDocument& doc, Whole grade, std::string_view letter,
                                     std::string_view section, std::string_view shiftId) {
  std::vector<std::string_view> genders;
  // wizardClassCount repeats this condition to predict the number of classes; the two must change
  // together.
  if (doc.school.genderSeparation && grade >= doc.school.genderSeparationFromGrade) {
    genders = {"M", "F"};
  } else {
    genders = {"X"};
  }
  std::vector<SchoolClass> classes;
  for (std::string_view gender : genders) {
    SchoolClass c;
    // Drawn inside the loop so that the two classes of a pair get different ids.
    c.id = newId();
    c.name = className(grade, letter, gender);
    c.grade = grade;
    // A section passed for a grade below 10 is dropped without an error.
    c.section = grade >= 10 ? std::string(section) : std::string();
    c.gender = std::string(gender);
    c.shiftId = std::string(shiftId);
    c.room.clear();
    c.directorId = std::nullopt;
    classes.push_back(std::move(c));
  }
  return classes;
}

namespace {

// The positions match those of WizardGrade::counts: counts[1] is the number of classes in section
// B.
constexpr std::array<std::string_view, 3> kSections = {"A", "B", "C"};

Whole clampTo(Whole value, Whole low, Whole high) { return std::min(std::max(value, low), high); }

// The letters of the classes of one grade (and section), in creation order.
std::vector<std::string> classLetters(Whole grade, std::size_t sectionIndex, Whole count) {
  // Below grade 10 three classes are A, B, C, and the limit of nine ends at I. From grade 10 a
  // single class takes the bare section letter, while two in section A become A1 and A2. A count
  // of 0 gives no letters.
  std::vector<std::string> letters;
  for (Whole n = 1; n <= count; ++n) {
    if (grade < 10) {
      letters.emplace_back(1, static_cast<char>('A' + (n - 1)));
    } else if (count == 1) {
      letters.emplace_back(kSections[sectionIndex]);
    } else {
      letters.push_back(std::string(kSections[sectionIndex]) + std::to_string(n));
    }
  }
  return letters;
}

std::size_t sectionsOfGrade(Whole grade) { return grade >= 10 ? kSections.size() : 1; }

}  // namespace

NewSchoolWizard clampWizard(NewSchoolWizard wizard) {
  wizard.settings.genderSeparationFromGrade = clampTo(wizard.settings.genderSeparationFromGrade, 1, 12);
  for (WizardShift& shift : wizard.shifts) shift.periods = clampTo(shift.periods, 1, kWizardMaxPeriods);
  for (WizardGrade& grade : wizard.grades) {
    for (Whole& count : grade.counts) count = clampTo(count, 0, kWizardMaxClasses);
    // With no shifts at all the position still becomes 0, which then points at nothing, so users
    // of it must check for an empty list first.
    if (grade.shift >= wizard.shifts.size()) grade.shift = 0;
  }
  return wizard;
}

Result<SchoolDocument> createSchool(const NewSchoolWizard& entered) {
  const NewSchoolWizard wizard = clampWizard(entered);
  Result<SchoolDocument> created = createDocument(wizard.settings);
  if (!created) return created;
  SchoolDocument doc = std::move(*created);

  for (std::size_t i = 0; i < doc.days.size() && i < wizard.days.size(); ++i) {
    doc.days[i].active = wizard.days[i];
  }
  // The wizard offers exactly two shift rows; a caller giving fewer keeps the defaults for the
  // rest. Duration, gap and the big break stay as created, whatever the number of periods.
  for (std::size_t i = 0; i < doc.shifts.size() && i < wizard.shifts.size(); ++i) {
    doc.shifts[i].name = wizard.shifts[i].name;
    doc.shifts[i].start = std::string(trimBlanks(wizard.shifts[i].start));
    doc.shifts[i].periods = wizard.shifts[i].periods;
  }

  for (Whole grade = 1; grade <= 12; ++grade) {
    const WizardGrade& entry = wizard.grades[static_cast<std::size_t>(grade - 1)];
    // clampWizard checked the position against the wizard's shifts, but the document may have
    // fewer. With three wizard shifts and two in the document, position 2 falls back to 0 here.
    const std::size_t shiftIndex = entry.shift < doc.shifts.size() ? entry.shift : 0;
    const std::string shiftId = doc.shifts.empty() ? std::string() : doc.shifts[shiftIndex].id;
    // Below grade 10 this runs once, so counts[1] and counts[2] are ignored there.
    for (std::size_t s = 0; s < sectionsOfGrade(grade); ++s) {
      const std::string_view section = grade >= 10 ? kSections[s] : std::string_view();
      for (const std::string& letter : classLetters(grade, s, entry.counts[s])) {
        for (SchoolClass& c : makeClasses(doc, grade, letter, section, shiftId)) {
          doc.classes.push_back(std::move(c));
        }
      }
    }
  }

  // Must come after the classes are in place, because the lessons are worked out from the document
  // as it stands.
  doc.lessons = syncLessons(doc).lessons;
  return doc;
}

// Adds up the counts without building anything. With separation from grade 7, two classes in grade
// 6 and one in grade 7 give 2 × 1 + 1 × 2 = 4.
Whole wizardClassCount(const NewSchoolWizard& entered) {
  const NewSchoolWizard wizard = clampWizard(entered);
  Whole total = 0;
  for (Whole grade = 1; grade <= 12; ++grade) {
    const WizardGrade& entry = wizard.grades[static_cast<std::size_t>(grade - 1)];
    const bool paired = wizard.settings.genderSeparation &&
                        grade >= wizard.settings.genderSeparationFromGrade;
    for (std::size_t s = 0; s < sectionsOfGrade(grade); ++s) total += entry.counts[s] * (paired ? 2 : 1);
  }
  return total;
}

std::string createButtonLabel(Whole classCount) {
  std::string label = "Criar escola";
  if (classCount == 1) label += " (1 turma)";
  if (classCount > 1) label += " (" + std::to_string(classCount) + " turmas)";
  return label;
}

std::vector<PeriodSlot> wizardShiftPreview(std::string_view start, Whole periods) {
  Shift shift;
  shift.start = std::string(start);
  shift.duration = 45;
  shift.gap = 5;
  shift.periods = periods;
  // Keeps the break between two periods: 3 periods put it after the second, where a fixed 3 would
  // place it after the last.
  shift.bigBreakAfter = std::min<Whole>(3, periods - 1);
  shift.bigBreakDuration = 25;
  return shiftPeriods(shift);
}

GradeNeed wizardGradeNeed(const NewSchoolWizard& entered, Whole grade) {
  const NewSchoolWizard wizard = clampWizard(entered);
  GradeNeed cell;
  cell.need = templatePlanNeed(wizard.settings.templateKey, grade);
  const Whole days = static_cast<Whole>(std::count(wizard.days.begin(), wizard.days.end(), true));
  Whole periods = 0;
  // A grade outside 1 to 12 or a wizard without shifts leaves the periods, and so the capacity, at
  // 0.
  if (grade >= 1 && grade <= 12 && !wizard.shifts.empty()) {
    periods = wizard.shifts[wizard.grades[static_cast<std::size_t>(grade - 1)].shift].periods;
  }
  cell.capacity = days * periods;
  // Grade 7 of the national template needs 32. Five days of 6 periods hold 30, giving "32 > 30"
  // and the advice; a sixth day makes it "32 / 36".
  cell.fits = cell.need <= cell.capacity;
  if (cell.need == 0) {
    cell.text = "—";
    cell.fits = true;
  } else if (cell.fits) {
    cell.text = std::to_string(cell.need) + " / " + std::to_string(cell.capacity);
  } else {
    cell.text = std::to_string(cell.need) + " > " + std::to_string(cell.capacity) +
                " — escolha um turno com mais tempos ou ajuste depois";
  }
  return cell;
}

}  // namespace quorvel
