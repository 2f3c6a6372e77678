// Records a screen never produces but a file changed elsewhere can hold: each is found by
// the validation, on the page where it is mended, so that generation is blocked there and
// the solver never meets it.
#include "core/model/record_checks.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/model/validation.h"
#include "core/timetable/test_school.h"

namespace quorvel {
namespace {

constexpr IssueLevel E = IssueLevel::Error;
constexpr IssueLevel W = IssueLevel::Warning;

// Returned by value, so each caller gets a school of its own to damage.
SchoolDocument school() {
  SchoolDocument d = testing::testSchool();
  d.school.name = "Escola Secundária de Lichinga";
  return d;
}

// Each case makes one change to a sound school and gives the complete list expected from it, so a
// surplus finding fails the case just as a missing one does. The -3 case expects three findings
// because the classes 8A, 8B and 8C all read the same plan cell.
TEST(RecordChecks, EachFaultWithItsPageAndMessage) {
  const struct {
    const char* label;
    // Edits the school in place. The positions used rest on the record order of testSchool:
    // lessons[4], for one, has to be Física in 8B for the expected text to hold.
    std::function<void(SchoolDocument&)> change;
    // Compared in order as well as in content; an empty list means that the change must pass
    // unnoticed.
    std::vector<DataIssue> expected;
  } cases[] = {
      {"nothing wrong", [](SchoolDocument&) {}, {}},
      {"two lessons of different subjects with one id",
       [](SchoolDocument& d) { d.lessons[1].id = d.lessons[0].id; },
       {{E, "atribuicoes",
         "Atribuições: há registos com o mesmo identificador interno «8A-mat» (Matemática na turma 8A, Física na "
         "turma 8A). Apague-os e volte a criá-los."}}},
      {"an id shared by three teachers, reported once",
       [](SchoolDocument& d) { d.teachers[1].id = d.teachers[2].id = d.teachers[0].id; },
       // The lessons of the other two now name a teacher that resolves to Ana: no other finding.
       {{E, "professores",
         "Professores: há registos com o mesmo identificador interno «ana» (Ana Lopes, Rui Mate, Eva Sousa). "
         "Apague-os e volte a criá-los."}}},
      {"two special rooms with one id",
       [](SchoolDocument& d) { d.rooms.push_back({"lab", "Laboratório 2", 2}); },
       {{E, "disciplinas",
         "Salas especiais: há registos com o mesmo identificador interno «lab» (Laboratório, Laboratório 2). "
         "Apague-os e volte a criá-los."}}},
      {"a negative number from the study plan",
       [](SchoolDocument& d) { d.plan.rows[0].hours[0].second = -3; },
       {{E, "plano", "Matemática na turma 8A: -3 tempos semanais; o número de tempos não pode ser negativo."},
        {E, "plano", "Matemática na turma 8B: -3 tempos semanais; o número de tempos não pode ser negativo."},
        {E, "plano", "Matemática na turma 8C: -3 tempos semanais; o número de tempos não pode ser negativo."}}},
      {"a negative number given on the lesson itself",
       [](SchoolDocument& d) { d.lessons[4].hoursOverride = -1; },
       {{E, "atribuicoes", "Física na turma 8B: -1 tempos semanais; o número de tempos não pode ser negativo."}}},
      {"a special room that was removed",
       [](SchoolDocument& d) { d.rooms.clear(); },
       {{W, "disciplinas",
         "A disciplina Física indica uma sala especial que já não existe; as aulas serão dadas na sala da turma."}}},
      {"a time limit below the range",
       [](SchoolDocument& d) { d.rules.timeLimit = 2.5; },
       {{W, "calendario",
         "O tempo máximo de cálculo (2,5 s) está fora do intervalo de 10 a 3600 segundos; o cálculo usará 10 s."}}},
      {"a time limit above the range",
       [](SchoolDocument& d) { d.rules.timeLimit = 1e9; },
       {{W, "calendario",
         "O tempo máximo de cálculo (1000000000 s) está fora do intervalo de 10 a 3600 segundos; o cálculo usará "
         "3600 s."}}},
      {"the ends of the range are inside it",
       [](SchoolDocument& d) { d.rules.timeLimit = 3600; },
       {}},
  };
  for (const auto& c : cases) {
    // Adds the label to any failure in this round of the loop, which would otherwise show only the
    // shared line.
    SCOPED_TRACE(c.label);
    // Built anew for each case, so that no change leaks into the next one.
    SchoolDocument d = school();
    c.change(d);
    std::vector<DataIssue> found;
    // found starts empty and the function only appends, so it holds these findings alone.
    appendRecordChecks(d, found);
    EXPECT_EQ(found, c.expected);
    // They close the verification page's list.
    const std::vector<DataIssue> all = validateDocument(d);
    // An assertion that stops the test, because with a shorter list the subtraction below would
    // step before all.begin().
    ASSERT_GE(all.size(), found.size());
    // Only the tail is compared, since validateDocument may put findings of its own in front: with
    // three in found, the last three of all must equal them. An empty found passes.
    EXPECT_TRUE(std::equal(found.begin(), found.end(), all.end() - static_cast<std::ptrdiff_t>(found.size())));
  }
}

}  // namespace
}  // namespace quorvel
