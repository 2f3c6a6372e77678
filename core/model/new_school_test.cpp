/*
 * Follows new schools from settings or wizard entries to the finished document, and checks the
 * figures the wizard shows beforehand. Expected names, lesson codes and totals are written out by
 * hand, so the tests using the national template also depend on its plan values: changing a weekly
 * hour there can change the numbers here. Results are checked for success before the document
 * inside is read.
 */
#include "core/model/new_school.h"

#include <gtest/gtest.h>

#include "core/model/ids.h"
#include "core/model/study_plan.h"

namespace quorvel {
namespace {

// Names in the order of doc.classes, so comparing the list checks creation order as well as
// naming.
std::vector<std::string> classNames(const SchoolDocument& doc) {
  std::vector<std::string> names;
  for (const SchoolClass& c : doc.classes) names.push_back(c.name);
  return names;
}

TEST(CreateDocument, BlankSchoolHasOnlyTheSkeleton) {
  NewSchoolSettings settings;
  settings.name = "  Escola Primária de Chamanculo ";
  settings.locality = " Maputo";
  settings.year = 2026;
  settings.templateKey = "blank";
  const Result<SchoolDocument> result = createDocument(settings);
  ASSERT_TRUE(result.ok());
  const SchoolDocument& doc = *result;
  EXPECT_EQ(doc.format, "quorvel");
  EXPECT_EQ(doc.version, 1);
  EXPECT_EQ(doc.school.name, "Escola Primária de Chamanculo");
  EXPECT_EQ(doc.school.locality, "Maputo");
  EXPECT_EQ(doc.school.country, "blank");
  EXPECT_EQ(doc.school.year, 2026);
  EXPECT_EQ(doc.school.logo, nullptr);
  EXPECT_EQ(doc.school.primaryColor, "#3d1c06");
  EXPECT_EQ(doc.school.accentColor, "#c9a25e");
  EXPECT_EQ(doc.school.signatures, (std::vector<std::string>{"O Director Pedagógico", "O Director da Escola"}));
  ASSERT_EQ(doc.days.size(), 6u);
  EXPECT_EQ(doc.days[1].name, "Terça-feira");
  EXPECT_EQ(doc.days[5].name, "Sábado");
  // These are positions in doc.days, with Monday at 0, so Saturday would be 5.
  EXPECT_EQ(activeDays(doc), (std::vector<int>{0, 1, 2, 3, 4}));
  ASSERT_EQ(doc.shifts.size(), 2u);
  EXPECT_EQ(doc.shifts[0].name, "Manhã");
  EXPECT_TRUE(doc.rooms.empty());
  EXPECT_TRUE(doc.subjects.empty());
  EXPECT_TRUE(doc.plan.columns.empty());
  EXPECT_TRUE(doc.plan.rows.empty());
  EXPECT_TRUE(doc.classes.empty());
  EXPECT_TRUE(doc.teachers.empty());
  EXPECT_TRUE(doc.lessons.empty());
  EXPECT_TRUE(doc.fixed.empty());
  EXPECT_EQ(doc.rules.maxPerDayDefault, 2);
  EXPECT_EQ(doc.rules.teacherMaxPerDay, 7);
  EXPECT_EQ(doc.rules.teacherMaxPerWeek, 24);
  EXPECT_EQ(doc.rules.maxGapConsecutive, 10);
  EXPECT_EQ(doc.rules.timeLimit, 60);
  EXPECT_EQ(doc.rules.seed, 1);
  EXPECT_FALSE(doc.timetable.has_value());
  EXPECT_FALSE(doc.timetableKey);
}

TEST(ClassNaming, LabelsAndNames) {
  EXPECT_EQ(gradeLabel(7), "7.ª");
  EXPECT_EQ(gradeLabel(12), "12.ª");
  // The rows with an empty or padded letter show where trimming applies: at the ends of grade and
  // letter together, before the gender label is added. That is why " C " keeps two blanks inside
  // the name.
  const std::vector<std::tuple<Whole, std::string, std::string, std::string>> cases = {
      {7, "A", "X", "7.ª A"},
      {7, "A", "M", "7.ª A — Masculino"},
      {10, "B1", "F", "10.ª B1 — Feminino"},
      {3, "", "X", "3.ª"},
      {3, " C ", "X", "3.ª  C"},
      {3, "", "F", "3.ª — Feminino"},
  };
  for (const auto& [grade, letter, gender, name] : cases) {
    EXPECT_EQ(className(grade, letter, gender), name) << letter << gender;
  }
}

TEST(MakeClasses, PairsFromTheSeparationGradeAndSectionsFromTen) {
  SchoolDocument doc;
  doc.school.genderSeparation = true;
  doc.school.genderSeparationFromGrade = 7;
  // Grade 6 lies below both limits, the separation grade 7 and the section grade 10, so one call
  // shows a single mixed class and a dropped section.
  const std::vector<SchoolClass> six = makeClasses(doc, 6, "A", "B", "s1");
  ASSERT_EQ(six.size(), 1u);
  EXPECT_EQ(six[0].gender, "X");
  EXPECT_EQ(six[0].section, "");  // a section below grade 10 is not stored
  EXPECT_EQ(six[0].shiftId, "s1");
  EXPECT_EQ(six[0].room, "");
  EXPECT_FALSE(six[0].directorId.has_value());
  EXPECT_TRUE(isUuidV4(six[0].id));
  // The letter "B1" goes into the name while the section stays "B"; makeClasses takes them
  // separately and does not derive one from the other.
  const std::vector<SchoolClass> ten = makeClasses(doc, 10, "B1", "B", "s2");
  ASSERT_EQ(ten.size(), 2u);
  EXPECT_EQ(ten[0].name, "10.ª B1 — Masculino");
  EXPECT_EQ(ten[0].gender, "M");
  EXPECT_EQ(ten[1].gender, "F");
  EXPECT_EQ(ten[1].section, "B");
  EXPECT_NE(ten[0].id, ten[1].id);
  // With separation switched off the starting grade no longer counts, even for grade 10.
  doc.school.genderSeparation = false;
  EXPECT_EQ(makeClasses(doc, 10, "B1", "B", "s2").size(), 1u);
}

// Only name, year and template are set. Days and shifts keep the wizard's defaults, five days and
// two shifts of 6 periods, on which the capacities of 30 below rest.
NewSchoolWizard nationalWizard() {
  NewSchoolWizard wizard;
  wizard.settings.name = "Escola Secundária da Matola";
  wizard.settings.year = 2026;
  wizard.settings.templateKey = "MZ";
  return wizard;
}

TEST(CreateSchool, OneGradeSevenClassGetsItsThirteenLessons) {
  NewSchoolWizard wizard = nationalWizard();
  // grades is indexed from 0, so position 6 is grade 7.
  wizard.grades[6].counts[0] = 1;
  const Result<SchoolDocument> result = createSchool(wizard);
  ASSERT_TRUE(result.ok());
  const SchoolDocument& doc = *result;
  ASSERT_EQ(classNames(doc), (std::vector<std::string>{"7.ª A"}));
  EXPECT_EQ(doc.classes[0].shiftId, doc.shifts[0].id);
  ASSERT_EQ(doc.lessons.size(), 13u);
  std::vector<std::string> codes;
  for (const Lesson& lesson : doc.lessons) {
    EXPECT_EQ(lesson.classId, doc.classes[0].id);
    EXPECT_FALSE(lesson.teacherId.has_value());
    EXPECT_FALSE(lesson.hoursOverride.has_value());
    // Lessons refer to subjects by id, so the codes are looked up to give a readable list. A
    // lesson with an unknown subject adds nothing and leaves the list too short.
    for (const Subject& s : doc.subjects) {
      if (s.id == lesson.subjectId) codes.push_back(s.code);
    }
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"PORT", "MAT", "EF", "ING", "HIST", "GEO", "BIO", "QUI",
                                             "FIS", "EV", "FRA", "AGRO", "RT"}));
  // The sum of the grade 7 column: PORT 5, MAT 5, ING 3, nine subjects with 2 each and RT 1 make
  // 32.
  EXPECT_EQ(classLoad(doc, doc.classes[0].id), 32);
  // Five active days of 6 periods hold 30, two fewer than the load. The school is created all the
  // same; wizardGradeNeed is what reports the shortfall.
  EXPECT_EQ(weekCapacity(doc, doc.classes[0]), 30);
}

TEST(CreateSchool, GenderPairsSectionsLettersAndTheButtonCount) {
  NewSchoolWizard wizard = nationalWizard();
  wizard.settings.genderSeparation = true;
  wizard.settings.genderSeparationFromGrade = 7;
  wizard.grades[5].counts[0] = 2;
  wizard.grades[6].counts[0] = 1;
  // The two classes of grade 6 count once and the one of grade 7 twice: 2 + 2 = 4. The names below
  // confirm that createSchool makes the same four.
  EXPECT_EQ(wizardClassCount(wizard), 4);
  EXPECT_EQ(createButtonLabel(wizardClassCount(wizard)), "Criar escola (4 turmas)");
  Result<SchoolDocument> paired = createSchool(wizard);
  ASSERT_TRUE(paired.ok());
  EXPECT_EQ(classNames(*paired),
            (std::vector<std::string>{"6.ª A", "6.ª B", "7.ª A — Masculino", "7.ª A — Feminino"}));

  NewSchoolWizard sections = nationalWizard();
  // Position 10 is grade 11. Section A has two classes and numbers them, section B has one and
  // keeps the bare letter, and section C has none.
  sections.grades[10].counts = {2, 1, 0};
  sections.grades[10].shift = 1;
  Result<SchoolDocument> eleven = createSchool(sections);
  ASSERT_TRUE(eleven.ok());
  EXPECT_EQ(classNames(*eleven), (std::vector<std::string>{"11.ª A1", "11.ª A2", "11.ª B"}));
  EXPECT_EQ(eleven->classes[0].section, "A");
  EXPECT_EQ(eleven->classes[2].section, "B");
  EXPECT_EQ(eleven->classes[2].shiftId, eleven->shifts[1].id);
  EXPECT_EQ(createButtonLabel(1), "Criar escola (1 turma)");
  EXPECT_EQ(createButtonLabel(0), "Criar escola");
}

TEST(CreateSchool, DaysShiftsAndClampedEntries) {
  NewSchoolWizard wizard = nationalWizard();
  wizard.settings.templateKey = "blank";
  // Replaces the default days entirely, so Tuesday and Thursday go off and Saturday comes on.
  wizard.days = {true, false, true, false, true, true};
  // Only blanks around the start are removed; "6:30" is not padded to "06:30". The empty name
  // replaces the default one, and 40 periods are clamped to 10.
  wizard.shifts = {{"Manhã cedo", " 6:30 ", 3}, {"", "12:00", 40}};
  wizard.grades[0].counts[0] = 12;  // clamped to 9
  wizard.grades[1].shift = 7;       // no such shift: the first
  wizard.grades[1].counts[0] = 1;
  const Result<SchoolDocument> result = createSchool(wizard);
  ASSERT_TRUE(result.ok());
  const SchoolDocument& doc = *result;
  EXPECT_EQ(activeDays(doc), (std::vector<int>{0, 2, 4, 5}));
  EXPECT_EQ(doc.shifts[0].name, "Manhã cedo");
  EXPECT_EQ(doc.shifts[0].start, "6:30");
  EXPECT_EQ(doc.shifts[0].periods, 3);
  EXPECT_EQ(doc.shifts[0].bigBreakAfter, 3);  // kept from the defaults
  EXPECT_EQ(doc.shifts[0].duration, 45);
  EXPECT_EQ(doc.shifts[1].name, "");
  EXPECT_EQ(doc.shifts[1].periods, 10);
  // Nine classes of grade 1 after clamping, then one of grade 2. Position 8 is therefore the ninth
  // letter, I, and position 9 the class whose shift fell back to the first.
  EXPECT_EQ(doc.classes.size(), 10u);
  EXPECT_EQ(doc.classes[8].name, "1.ª I");
  EXPECT_EQ(doc.classes[9].shiftId, doc.shifts[0].id);
  EXPECT_TRUE(doc.lessons.empty());  // a blank plan gives no lessons
}

TEST(WizardPreview, ShiftSpansAndGradeNeeds) {
  // Three periods are 135 minutes; with one 5-minute gap and the 25-minute break after period 2
  // that makes 165, ending at 09:45.
  EXPECT_EQ(formatSpan(wizardShiftPreview("07:00", 3)), "07:00 \u2013 09:45");
  Shift created = defaultShifts()[0];
  created.periods = 3;
  // Here the break stays after period 3, the last one, and adds nothing: 135 minutes and two gaps
  // of 5 end at 09:25.
  EXPECT_EQ(formatSpan(shiftPeriods(created)), "07:00 \u2013 09:25");
  // Six periods are 270 minutes, four gaps add 20 and the break 25: 315 minutes, ending at 12:15.
  EXPECT_EQ(formatSpan(wizardShiftPreview("07:00", 6)), "07:00 \u2013 12:15");
  // With one period the break position comes out as 0, and neither gap nor break is added.
  EXPECT_EQ(formatSpan(wizardShiftPreview("07:00", 1)), "07:00 \u2013 07:45");
  // A start that cannot be read as a time gives an empty preview, not an error.
  EXPECT_TRUE(wizardShiftPreview("7h", 6).empty());

  NewSchoolWizard wizard = nationalWizard();
  const GradeNeed primary = wizardGradeNeed(wizard, 2);
  // Grade 2 needs 16 for PORT, 10 for MAT and 2 for EF, 28 in all, against 5 × 6 = 30.
  EXPECT_EQ(primary.text, "28 / 30");
  EXPECT_TRUE(primary.fits);
  const GradeNeed seventh = wizardGradeNeed(wizard, 7);
  EXPECT_EQ(seventh.need, 32);
  EXPECT_EQ(seventh.capacity, 30);
  EXPECT_FALSE(seventh.fits);
  EXPECT_EQ(seventh.text, "32 > 30 — escolha um turno com mais tempos ou ajuste depois");
  // Saturday raises the capacity to 6 × 6 = 36, so the same need of 32 now fits and the advice
  // disappears.
  wizard.days[5] = true;
  EXPECT_EQ(wizardGradeNeed(wizard, 7).text, "32 / 36");
  // Without a template there is no plan to need anything, so the cell shows a dash whatever the
  // capacity.
  wizard.settings.templateKey = "blank";
  EXPECT_EQ(wizardGradeNeed(wizard, 7).text, "—");
}

}  // namespace
}  // namespace quorvel
