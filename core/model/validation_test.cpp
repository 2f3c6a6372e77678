/*
 * Checks that the validator returns exactly the expected findings, in order, by altering a small
 * clean school. Each table case starts from a fresh fixture, applies its change and compares the
 * whole returned list, so an unexpected extra finding fails as surely as a missing one. The
 * expected numbers lean on the fixture's arithmetic: a capacity of 30 periods, 9 for each class, 8
 * for Ana and 10 for Rui. Changing the fixture therefore shifts the numbers in many cases.
 * Separate tests cover the order of findings across rules, schools built by the wizard, and the
 * page table.
 */
#include "core/model/validation.h"

#include <functional>

#include <gtest/gtest.h>

#include "core/model/calendar.h"
#include "core/model/new_school.h"

namespace quorvel {

// Readable failures: the level, page and message of each finding.
void PrintTo(const DataIssue& issue, std::ostream* os) {
  *os << issueLevelName(issue.level) << " " << issue.page << " \"" << issue.message << "\"";
}

namespace {

constexpr IssueLevel E = IssueLevel::Error;
constexpr IssueLevel W = IssueLevel::Warning;

// A small school without any finding: one morning shift (6 × 5 = 30 periods), a grade-7 plan
// column with MAT 4 and PORT 5, two classes and one assigned teacher for each lesson.
SchoolDocument cleanSchool() {
  SchoolDocument doc;
  doc.school.name = "Escola";
  for (std::size_t i = 0; i < 6; ++i) doc.days.push_back({defaultDayNames()[i], i < 5});
  Shift morning = defaultShifts()[0];
  // The classes refer to the shift by this fixed id, so it replaces whatever id the default shift
  // carries.
  morning.id = "manha";
  doc.shifts = {morning};
  doc.subjects = {Subject{.id = "mat", .code = "MAT", .name = "Matemática"},
                  Subject{.id = "port", .code = "PORT", .name = "Português"}};
  doc.plan.columns = {{"g7", 7, "", ""}};
  // Each row ties a subject id to hours per column id. Lessons without an override take their
  // hours from here, which gives 4 + 5 = 9 periods for each class.
  doc.plan.rows = {{"mat", {{"g7", 4}}}, {"port", {{"g7", 5}}}};
  // Different rooms keep the shared-room rule quiet, and gender X counts as mixed, so the gender
  // rules stay quiet even where a case switches separation on.
  doc.classes = {SchoolClass{.id = "a", .name = "7.ª A", .grade = 7, .gender = "X", .shiftId = "manha", .room = "1"},
                 SchoolClass{.id = "b", .name = "7.ª B", .grade = 7, .gender = "X", .shiftId = "manha", .room = "2"}};
  doc.teachers = {Teacher{.id = "t1", .code = "ANA", .name = "Ana", .gender = "F"},
                  Teacher{.id = "t2", .code = "RUI", .name = "Rui", .gender = "M"}};
  // Positions matter, as cases address lessons by index: 0 and 1 are MAT and PORT of class a, 2
  // and 3 the same for class b. Ana carries 2 × 4 = 8 periods and Rui 2 × 5 = 10.
  doc.lessons = {Lesson{.id = "l1", .classId = "a", .subjectId = "mat", .teacherId = "t1"},
                 Lesson{.id = "l2", .classId = "a", .subjectId = "port", .teacherId = "t2"},
                 Lesson{.id = "l3", .classId = "b", .subjectId = "mat", .teacherId = "t1"},
                 Lesson{.id = "l4", .classId = "b", .subjectId = "port", .teacherId = "t2"}};
  return doc;
}

TEST(ValidateDocument, CleanFixtureHasNoFinding) { EXPECT_EQ(validateDocument(cleanSchool()), std::vector<DataIssue>{}); }

struct RuleCase {
  std::string name;
  std::function<void(SchoolDocument&)> change;
  std::vector<DataIssue> expected;
};

// The gap and the big break's length are fixed, so a case's end time follows from its arguments:
// 23:00 with two periods of 40 minutes ends at 23:00 + 40 + 5 + 40 = 00:25. A breakAfter of 0
// raises no break finding.
Shift shiftOf(std::string id, std::string name, std::string start, Whole duration, Whole periods,
              Whole breakAfter) {
  Shift s;
  s.id = std::move(id);
  s.name = std::move(name);
  s.start = std::move(start);
  s.duration = duration;
  s.gap = 5;
  s.periods = periods;
  s.bigBreakAfter = breakAfter;
  s.bigBreakDuration = 25;
  return s;
}

const char* kRoomAdvice = ", mas não podem estar lá ao mesmo tempo. Indique uma sala diferente para cada turma.";

TEST(ValidateDocument, EachRuleWithItsExactMessage) {
  const std::vector<RuleCase> cases = {
      {"1 school name", [](SchoolDocument& d) { d.school.name = "  \t"; },
       {{E, "escola", "Falta o nome da escola."}}},
      {"2 no active day", [](SchoolDocument& d) { for (Day& day : d.days) day.active = false; },
       // No day also means no capacity for the classes.
       {{E, "calendario", "Não há nenhum dia lectivo activo."},
        {E, "turmas", "A turma 7.ª A tem 9 tempos semanais, mas o turno só oferece 0."},
        {E, "turmas", "A turma 7.ª B tem 9 tempos semanais, mas o turno só oferece 0."}}},
      {"3 invalid start", [](SchoolDocument& d) { d.shifts.push_back(shiftOf("n", "Noite", "18h", 40, 5, 0)); },
       {{E, "calendario", "Turno Noite: hora de início inválida."}}},
      {"4 no periods", [](SchoolDocument& d) { d.shifts.push_back(shiftOf("n", "Noite", "18:00", 0, 5, 0)); },
       {{E, "calendario", "Turno Noite: configuração inválida."}}},
      {"5 past midnight", [](SchoolDocument& d) { d.shifts.push_back(shiftOf("n", "Noite", "23:00", 40, 2, 0)); },
       {{E, "calendario", "Turno Noite: termina depois da meia-noite."}}},
      {"5 ends at 24:00 exactly", [](SchoolDocument& d) { d.shifts.push_back(shiftOf("n", "Noite", "23:20", 40, 1, 0)); },
       {}},
      {"5 ends a minute after midnight",
       [](SchoolDocument& d) { d.shifts.push_back(shiftOf("n", "Noite", "23:21", 40, 1, 0)); },
       {{E, "calendario", "Turno Noite: termina depois da meia-noite."}}},
      {"6 break after the last period", [](SchoolDocument& d) { d.shifts.push_back(shiftOf("n", "Noite", "19:00", 40, 3, 3)); },
       {{W, "calendario", "Turno Noite: o intervalo maior está depois do último tempo."}}},
      {"3 and 6 together", [](SchoolDocument& d) { d.shifts.push_back(shiftOf("n", "Noite", "", 40, 3, 5)); },
       {{E, "calendario", "Turno Noite: hora de início inválida."},
        {W, "calendario", "Turno Noite: o intervalo maior está depois do último tempo."}}},
      {"7 overlapping shifts",
       [](SchoolDocument& d) {
         d.shifts = defaultShifts();
         d.shifts.push_back(addedShift());
         // Replacing the shift list dropped the id the classes used, so they must move to a shift
         // that exists or the missing-shift rule would fire too.
         for (SchoolClass& c : d.classes) c.shiftId = d.shifts[0].id;
       },
       {{E, "calendario", "Os turnos Tarde e Noite sobrepõem-se."}}},
      {"7 touching shifts do not overlap",
       [](SchoolDocument& d) { d.shifts.push_back(shiftOf("n", "Noite", "12:15", 40, 2, 0)); }, {}},
      {"7 a shift without periods overlaps nothing",
       [](SchoolDocument& d) { d.shifts.push_back(shiftOf("n", "Outro", "08:00", 0, 2, 0)); },
       {{E, "calendario", "Turno Outro: configuração inválida."}}},
      {"8 repeated subject code",
       [](SchoolDocument& d) {
         // Three spellings that differ only in case and surrounding blanks count as one code. It
         // is reported once, in capitals, although two records repeat it.
         d.subjects[0].code = "mat";
         d.subjects.push_back(Subject{.id = "x", .code = " MAT ", .name = "Outra"});
         d.subjects.push_back(Subject{.id = "y", .code = "Mat", .name = "Terceira"});
       },
       {{E, "disciplinas", "Código de disciplina repetido: MAT."}}},
      {"9 repeated teacher code", [](SchoolDocument& d) { d.teachers[1].code = " ana"; },
       {{E, "professores", "Código de professor repetido: ANA."}}},
      {"10 repeated class name across shifts",
       [](SchoolDocument& d) {
         d.shifts.push_back(defaultShifts()[1]);
         d.classes[1].name = "7.ª a ";
         d.classes[1].shiftId = d.shifts[1].id;
         d.classes[1].room = "1";
       },
       {{E, "turmas", "Nome de turma repetido: 7.ª A."}}},
      {"8 and 11 empty codes are no duplicates",
       [](SchoolDocument& d) {
         // One code is blank and the other empty. Both count as missing, so they are reported one
         // by one and not as repeats of each other.
         d.subjects[0].code = " ";
         d.subjects[1].code = "";
       },
       {{E, "disciplinas", "A disciplina \"Matemática\" não tem código."},
        {E, "disciplinas", "A disciplina \"Português\" não tem código."}}},
      {"12 teacher without code", [](SchoolDocument& d) { d.teachers[0].code = ""; },
       {{E, "professores", "O professor \"Ana\" não tem código."}}},
      {"13 class without shift",
       [](SchoolDocument& d) { d.classes[0].shiftId = "gone"; },
       {{E, "turmas", "A turma 7.ª A não tem turno."},
        {E, "turmas", "A turma 7.ª A tem 9 tempos semanais, mas o turno só oferece 0."}}},
      {"14 and 15 second cycle without section or plan",
       [](SchoolDocument& d) { d.classes.push_back(SchoolClass{.id = "c", .name = "11.ª A", .grade = 11, .shiftId = "manha"}); },
       {{W, "turmas", "A turma 11.ª A (2.º ciclo) não tem secção."},
        {W, "turmas", "Não há plano de estudos para a turma 11.ª A."}}},
      {"16 load above capacity",
       [](SchoolDocument& d) {
         d.lessons[0].hoursOverride = 26;
         // Ana now has 26 + 4 = 30 periods, so the weekly limit is raised to keep the teacher rule
         // from adding a warning of its own.
         d.rules.teacherMaxPerWeek = 100;
       },
       {{E, "turmas", "A turma 7.ª A tem 31 tempos semanais, mas o turno só oferece 30."}}},
      {"16 counts unassigned lessons too",
       [](SchoolDocument& d) {
         d.lessons[0].hoursOverride = 26;
         // Without this lesson Ana is down to 4 periods, so the limit needs no change here, while
         // the class still counts all 26 + 5 = 31.
         d.lessons[0].teacherId.reset();
       },
       {{E, "turmas", "A turma 7.ª A tem 31 tempos semanais, mas o turno só oferece 30."},
        {E, "atribuicoes", "Falta o professor de Matemática na turma 7.ª A."}}},
      {"17 shared room",
       [](SchoolDocument& d) {
         // Rooms match after trimming and without regard to case. The message shows the first
         // class's text, trimmed.
         d.classes[0].room = " Sala 12 ";
         d.classes[1].room = "sala 12";
       },
       {{W, "turmas", std::string("As turmas 7.ª A, 7.ª B (turno Manhã) têm a mesma sala (Sala 12)") + kRoomAdvice}}},
      {"17 same room in different shifts is fine",
       [](SchoolDocument& d) {
         d.shifts.push_back(defaultShifts()[1]);
         d.classes[1].shiftId = d.shifts[1].id;
         d.classes[1].room = "1";
       },
       {}},
      {"17 empty rooms are not grouped",
       [](SchoolDocument& d) {
         // Both texts trim to nothing. Without an exception for that, these two classes would seem
         // to share a room.
         d.classes[0].room = " ";
         d.classes[1].room = "";
       },
       {}},
      {"17 shared room in a missing shift",
       [](SchoolDocument& d) {
         for (SchoolClass& c : d.classes) {
           c.shiftId = "gone";
           c.room = "12";
         }
         // With their lessons kept, both classes would also report 9 periods against a capacity of
         // 0.
         d.lessons.clear();
       },
       {{E, "turmas", "A turma 7.ª A não tem turno."},
        {E, "turmas", "A turma 7.ª B não tem turno."},
        {W, "turmas", std::string("As turmas 7.ª A, 7.ª B (turno ) têm a mesma sala (12)") + kRoomAdvice}}},
      {"18 lesson of a missing class or subject",
       [](SchoolDocument& d) {
         d.lessons[0].classId = "gone";
         d.lessons[3].subjectId = "gone";
         // This unknown teacher must stay unreported: a lesson whose class or subject is missing
         // yields that one finding and no further one about its teacher.
         d.lessons[3].teacherId = "gone";
       },
       {{E, "atribuicoes", "Há uma atribuição de turma ou disciplina inexistente."},
        {E, "atribuicoes", "Há uma atribuição de turma ou disciplina inexistente."}}},
      {"19 missing teacher", [](SchoolDocument& d) { d.lessons[1].teacherId = ""; },
       {{E, "atribuicoes", "Falta o professor de Português na turma 7.ª A."}}},
      {"19 a lesson worth nothing needs no teacher",
       [](SchoolDocument& d) {
         // Zero hours can come from the lesson's override or from an empty plan cell. Lesson 1
         // takes the first way and lessons 0 and 2 the second, so neither the absent teacher nor
         // the unknown one is reported.
         d.lessons[1].teacherId.reset();
         d.lessons[1].hoursOverride = 0;
         d.lessons[2].teacherId = "gone";
         d.plan.rows[0].hours[0].second.reset();  // MAT now 0 in the plan
       },
       {}},
      {"19 an override of 1 needs a teacher",
       [](SchoolDocument& d) {
         d.lessons[1].teacherId.reset();
         d.lessons[1].hoursOverride = 1;
       },
       {{E, "atribuicoes", "Falta o professor de Português na turma 7.ª A."}}},
      {"20 teacher gone", [](SchoolDocument& d) { d.lessons[2].teacherId = "gone"; },
       {{E, "atribuicoes", "O professor de Matemática na turma 7.ª B já não existe."}}},
      {"21 teacher gender not given",
       [](SchoolDocument& d) {
         d.school.genderSeparation = true;
         d.subjects[0].sameGenderTeacher = true;
         // Only class a gets a definite gender. Class b stays mixed, so Ana's missing gender is
         // reported once although she teaches both.
         d.classes[0].gender = "M";
         d.teachers[0].gender = "";
       },
       {{W, "atribuicoes", "Matemática exige professor do mesmo género: indique o género de Ana."}}},
      {"22 teacher of the other gender",
       [](SchoolDocument& d) {
         d.school.genderSeparation = true;
         d.subjects[0].sameGenderTeacher = true;
         d.classes[0].gender = "M";
         d.classes[1].gender = "F";
       },
       {{E, "atribuicoes", "Matemática na turma 7.ª A: o professor Ana não é do mesmo género da turma."}}},
      {"21 22 not without gender separation",
       [](SchoolDocument& d) {
         d.subjects[0].sameGenderTeacher = true;
         d.classes[0].gender = "M";
         d.teachers[0].gender = "";
       },
       {}},
      {"21 22 not for mixed classes",
       [](SchoolDocument& d) {
         d.school.genderSeparation = true;
         d.subjects[0].sameGenderTeacher = true;
         d.teachers[0].gender = "";
       },
       {}},
      {"23 repeated subjects counted once per pair",
       [](SchoolDocument& d) {
         // Class a ends up with MAT three times and class b with PORT twice. That makes 2 repeated
         // pairs although 3 lessons are surplus, and the message counts pairs.
         d.lessons.push_back(d.lessons[0]);
         d.lessons.push_back(d.lessons[0]);
         d.lessons.push_back(d.lessons[3]);
         // Repeated subjects, each its own record with its own id.
         for (std::size_t i = d.lessons.size() - 3; i < d.lessons.size(); ++i) d.lessons[i].id += "-" + std::to_string(i);
         // One period each keeps the loads low, with 4 for class a, 3 for class b and 4 for Ana,
         // so neither the capacity rule nor the weekly limit joins in.
         for (Lesson& l : d.lessons) l.hoursOverride = 1;
       },
       {{E, "atribuicoes", "Há 2 disciplina(s) repetida(s) na mesma turma."}}},
      {"24 teacher above the school's weekly limit",
       [](SchoolDocument& d) { d.rules.teacherMaxPerWeek = 7; },
       {{W, "professores", "Ana tem 8 tempos semanais (máximo 7)."},
        {W, "professores", "Rui tem 10 tempos semanais (máximo 7)."}}},
      {"24 the teacher's own limit wins",
       [](SchoolDocument& d) {
         d.rules.teacherMaxPerWeek = 7;
         // A limit equal to the load passes: Ana has 8 of 8, while Rui's 10 exceed 9. The school's
         // 7 would have flagged both.
         d.teachers[0].maxPerWeek = 8;
         d.teachers[1].maxPerWeek = 9;
       },
       {{W, "professores", "Rui tem 10 tempos semanais (máximo 9)."}}},
      {"24 counts a teacher's lessons of any class",
       [](SchoolDocument& d) {
         d.teachers[1].maxPerWeek = 10;
         // The class is unknown, so there is no plan column to read hours from and the override
         // supplies the 1 period. Rui reaches 10 + 1 = 11, which shows that teacher loads include
         // lessons whose class is missing.
         d.lessons.push_back(Lesson{.id = "l5", .classId = "gone", .subjectId = "mat", .teacherId = "t2", .hoursOverride = 1});
       },
       {{E, "atribuicoes", "Há uma atribuição de turma ou disciplina inexistente."},
        {W, "professores", "Rui tem 11 tempos semanais (máximo 10)."}}},
  };
  for (const RuleCase& c : cases) {
    // A new fixture for every case, since the change edits the document in place and must not leak
    // into the next one.
    SchoolDocument doc = cleanSchool();
    c.change(doc);
    const SchoolDocument before = doc;
    EXPECT_EQ(validateDocument(doc), c.expected) << c.name;
    EXPECT_EQ(doc.lessons.size(), before.lessons.size()) << c.name;
  }
}

std::vector<std::string> messages(const std::vector<DataIssue>& issues) {
  std::vector<std::string> out;
  for (const DataIssue& issue : issues) out.push_back(issue.message);
  return out;
}

// Several rules fire at once to pin the order: by group of rules first, then by record within the
// group. The findings of one shift, class or lesson stay together, so shift X reports its start
// and its break before shift Y begins.
TEST(ValidateDocument, OrderIsRuleByRuleWithinShiftsClassesAndLessons) {
  SchoolDocument doc = cleanSchool();
  doc.school.name = "";
  doc.shifts.push_back(shiftOf("x", "X", "7:0", 45, 3, 3));
  doc.shifts.push_back(shiftOf("y", "Y", "23:00", 45, 3, 3));
  doc.subjects.push_back(Subject{.id = "s3", .code = "", .name = "Sem código"});
  // Added after the subject without a code, yet its finding comes first: repeated codes are
  // reported before missing ones.
  doc.subjects.push_back(Subject{.id = "s4", .code = "mat", .name = "Dupla"});
  doc.classes[0].shiftId = "gone";
  doc.classes.push_back(SchoolClass{.id = "c", .name = "10.ª", .grade = 10, .shiftId = "manha", .room = "2"});
  doc.lessons[0].teacherId.reset();
  doc.lessons[3].teacherId = "gone";
  // Inserted between the lessons of class a and class b, so its finding must appear between
  // theirs. This pins that lessons are reported in document order.
  doc.lessons.insert(doc.lessons.begin() + 2, Lesson{.id = "z", .classId = "gone", .subjectId = "mat"});
  // Ana is left with one lesson of 4 periods, exactly the limit. Rui keeps one of 5 and is the
  // only teacher reported.
  doc.rules.teacherMaxPerWeek = 4;
  EXPECT_EQ(messages(validateDocument(doc)),
            (std::vector<std::string>{
                "Falta o nome da escola.",
                "Turno X: hora de início inválida.",
                "Turno X: o intervalo maior está depois do último tempo.",
                "Turno Y: termina depois da meia-noite.",
                "Turno Y: o intervalo maior está depois do último tempo.",
                "Código de disciplina repetido: MAT.",
                "A disciplina \"Sem código\" não tem código.",
                "A turma 7.ª A não tem turno.",
                "A turma 7.ª A tem 9 tempos semanais, mas o turno só oferece 0.",
                "A turma 10.ª (2.º ciclo) não tem secção.",
                "Não há plano de estudos para a turma 10.ª.",
                std::string("As turmas 7.ª B, 10.ª (turno Manhã) têm a mesma sala (2)") + kRoomAdvice,
                "Falta o professor de Matemática na turma 7.ª A.",
                "Há uma atribuição de turma ou disciplina inexistente.",
                "O professor de Português na turma 7.ª B já não existe.",
                "Rui tem 5 tempos semanais (máximo 4).",
            }));
}

TEST(ValidateDocument, NewSchools) {
  NewSchoolWizard blank;
  blank.settings.name = "Escola";
  blank.settings.templateKey = "blank";
  Result<SchoolDocument> empty = createSchool(blank);
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(validateDocument(*empty).empty());
  blank.grades[10].counts = {0, 0, 0};
  empty->classes.push_back(makeClasses(*empty, 11, "A", "", empty->shifts[0].id)[0]);
  EXPECT_EQ(messages(validateDocument(*empty)),
            (std::vector<std::string>{"A turma 11.ª A (2.º ciclo) não tem secção.",
                                      "Não há plano de estudos para a turma 11.ª A."}));

  NewSchoolWizard national;
  national.settings.name = "Escola";
  national.grades[6].counts[0] = 1;
  Result<SchoolDocument> seventh = createSchool(national);
  ASSERT_TRUE(seventh.ok());
  const std::vector<DataIssue> issues = validateDocument(*seventh);
  // One capacity finding, 32 against 30, plus 13 lessons without a teacher. The assertion has to
  // stop the test on another size because index 13 is read below.
  ASSERT_EQ(issues.size(), 14u);
  EXPECT_EQ(issues[0].message, "A turma 7.ª A tem 32 tempos semanais, mas o turno só oferece 30.");
  EXPECT_EQ(issues[1].message, "Falta o professor de Português na turma 7.ª A.");
  EXPECT_EQ(issues[13].message, "Falta o professor de Reunião de Turma na turma 7.ª A.");
  for (std::size_t i = 1; i < issues.size(); ++i) EXPECT_EQ(issues[i].page, "atribuicoes");
}

TEST(DataPages, KeysAndLabels) {
  ASSERT_EQ(dataPages().size(), 7u);
  EXPECT_EQ(dataPages()[3].key, "plano");
  EXPECT_EQ(dataPages()[6].label, "Atribuições");
  EXPECT_EQ(issueLevelName(IssueLevel::Warning), "warning");
}

}  // namespace
}  // namespace quorvel
