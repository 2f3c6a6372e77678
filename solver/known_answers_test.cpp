// Small schools whose right answer is known by hand, each with its exact outcome: what is
// placed, what stays out and why, how many room periods are held outside their room, and
// whether the minimum is proven.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "core/timetable/problem_check.h"
#include "solver/naive_check.h"
#include "solver/run.h"
#include "solver/test_problems.h"

namespace quorvel::solver {
namespace {

using testing::TestProblem;

struct Unplaced {
  std::string lesson;
  int length;
  std::string message;
  bool operator==(const Unplaced&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Unplaced& u) {
  return out << "{" << u.lesson << ", " << u.length << ", " << u.message << "}";
}

struct Case {
  const char* name;
  std::function<TestProblem()> school;
  const char* status;
  std::vector<Unplaced> unplaced;
  int outside;  // room periods held outside their room
  bool proven;
  bool stopFirst = false;  // the stop file exists before the run starts
};

const std::string kSearchEnded = ": O cálculo terminou antes de encontrar lugar para esta aula; tente com mais tempo.";
const std::string kSearchEndedPair =
    ": O cálculo terminou antes de encontrar lugar para estas 2 aulas; tente com mais tempo.";

// One day of three periods; each class wants two laboratory periods and has one other lesson,
// and each biology teacher misses a different period: the laboratory of one place can take
// only three of the six, so three are held in the classes' own rooms.
TestProblem laboratory() {
  TestProblem t(1);
  t.shift("m", 3).room("lab").subject("bio", false, "lab").subject("port");
  int away = 2;
  for (const char* k : {"a", "b", "c"}) {
    std::string c = k;
    t.klass(c, "m").teacher("b" + c, nlohmann::json::array({{0, "m", away}})).teacher("p" + c);
    t.lesson(c + "-bio", c, "bio", "b" + c, 2).lesson(c + "-port", c, "port", "p" + c, 1);
    away = (away + 1) % 3;
  }
  return t;
}

// Two classes with a laboratory period pinned at the same time: both pins are kept.
TestProblem pinnedLaboratory() {
  TestProblem t(1);
  t.shift("m", 2).room("lab").subject("bio", false, "lab").subject("port");
  for (const char* k : {"a", "b"}) {
    std::string c = k;
    t.klass(c, "m").teacher("b" + c).teacher("p" + c);
    t.lesson(c + "-bio", c, "bio", "b" + c, 1).lesson(c + "-port", c, "port", "p" + c, 1).pin(c + "-bio", 0, 0);
  }
  return t;
}

// Both laboratory teachers can only come in the first period: one class has biology in the
// laboratory, the other in its own room at the same time.
TestProblem laboratoryOnlyAtFirst() {
  TestProblem t(1);
  t.shift("m", 2).room("lab").subject("bio", false, "lab").subject("port");
  t.klass("a", "m").klass("b", "m");
  t.teacher("x", nlohmann::json::array({{0, "m", 1}})).teacher("y", nlohmann::json::array({{0, "m", 1}}));
  t.teacher("z").teacher("w");
  t.lesson("a-bio", "a", "bio", "x", 1).lesson("b-bio", "b", "bio", "y", 1);
  t.lesson("a-port", "a", "port", "z", 1).lesson("b-port", "b", "port", "w", 1);
  return t;
}

// Three classes need a laboratory of two places in the same single period.
TestProblem roomForTwo() {
  TestProblem t(1);
  t.shift("m", 1).room("lab", 2).subject("bio", false, "lab");
  for (const char* k : {"a", "b", "c"}) {
    t.klass(k, "m").teacher(std::string("t") + k).lesson(std::string(k) + "-bio", k, "bio", std::string("t") + k, 1);
  }
  return t;
}

// A double-period lesson whose teacher is away in every period of the only day.
TestProblem doubleLeftOut() {
  TestProblem t(1);
  t.shift("m", 3).subject("mat", true);
  t.klass("a", "m").teacher("t", nlohmann::json::array({{0, "m", 0}, {0, "m", 1}, {0, "m", 2}}));
  t.lesson("a-mat", "a", "mat", "t", 2);
  return t;
}

// Two days of three periods, a double-period subject and a single one, stopped at once.
TestProblem stoppedAtOnce() {
  TestProblem t(2);
  t.shift("m", 3).subject("mat", true).subject("port");
  t.klass("a", "m").teacher("t").teacher("u");
  t.lesson("a-mat", "a", "mat", "t", 4).lesson("a-port", "a", "port", "u", 1);
  return t;
}

const Case kCases[] = {
    {"laboratory", laboratory, "complete", {}, 3, true},
    {"pinned laboratory", pinnedLaboratory, "complete", {}, 1, true},
    {"laboratory only at first", laboratoryOnlyAtFirst, "complete", {}, 1, true},
    {"room for two", roomForTwo, "complete", {}, 1, true},
    {"double left out", doubleLeftOut, "partial",
     {{"a-mat", 2,
       "Turma a / Disciplina mat: Estas 2 aulas não cabem em nenhum tempo do turno: em cada um, Professor t está "
       "indisponível."}},
     0, true},
    {"early stop", stoppedAtOnce, "partial",
     {{"a-mat", 2, "Turma a / Disciplina mat" + kSearchEndedPair},
      {"a-mat", 2, "Turma a / Disciplina mat" + kSearchEndedPair},
      {"a-port", 1, "Turma a / Disciplina port" + kSearchEnded}},
     0, false, true},
};

TEST(KnownAnswers, EachSmallSchoolGetsItsExactOutcome) {
  const std::string stop = (std::filesystem::temp_directory_path() /
                            ("quorvel-known-answers-" + std::to_string(::getpid()))).string();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Result<Problem> p = parseProblem(c.school().text());
    ASSERT_TRUE(p) << p.error();
    std::filesystem::remove(stop);
    if (c.stopFirst) std::ofstream(stop) << "parar";
    Monitor monitor(stop, p->timeLimitSeconds, nullptr);
    Outcome o = solveProblem(*p, monitor, defaultTunables());
    std::filesystem::remove(stop);
    EXPECT_TRUE(naiveCheck(*p, o.placements).empty());
    EXPECT_TRUE(verifyAgainstProblem(p->raw, o.placements).empty());

    EXPECT_EQ(o.status, c.status);
    std::vector<Unplaced> unplaced;
    for (const ResultUnplaced& u : o.unplaced) unplaced.push_back({u.lesson, static_cast<int>(u.length), u.message});
    EXPECT_EQ(unplaced, c.unplaced);
    EXPECT_EQ(o.roomPeriodsOutside, c.outside);
    EXPECT_EQ(o.provenMinimum, c.proven);
    EXPECT_EQ(o.stoppedByUser, c.stopFirst);

    // Every placed period is there; those of a room subject held outside are counted and
    // named, lesson by lesson, as the placements show them.
    std::map<std::string, int> outsideOf;
    int outside = 0;
    for (const ResultPlacement& g : o.placements) {
      const ProblemLesson& l = p->lessons[std::find_if(p->lessons.begin(), p->lessons.end(),
                                                       [&](const ProblemLesson& x) { return x.id == g.lesson; }) -
                                          p->lessons.begin()];
      if (p->subjects[l.subject].room >= 0 && !g.room) {
        outsideOf[g.lesson] += static_cast<int>(g.length);
        outside += static_cast<int>(g.length);
      }
    }
    EXPECT_EQ(outside, c.outside);
    std::vector<std::string> expected, named;
    for (const auto& [lesson, n] : outsideOf) {
      std::string cls = lesson.substr(0, lesson.find('-'));
      expected.push_back("Disciplina bio na turma Turma " + cls + ": " + std::to_string(n) +
                         " tempo(s) fora da Sala lab, que está cheia.");
    }
    for (const Issue& i : o.issues) {
      if (i.message.find("fora da") != std::string::npos) named.push_back(i.message);
    }
    EXPECT_EQ(named, expected);
  }
}

TEST(KnownAnswers, PinnedRoomPeriodsAreKeptEvenWhenTheRoomIsFull) {
  Result<Problem> p = parseProblem(pinnedLaboratory().text());
  ASSERT_TRUE(p);
  Monitor monitor("", p->timeLimitSeconds, nullptr);
  Outcome o = solveProblem(*p, monitor, defaultTunables());
  int inRoom = 0;
  for (const char* lesson : {"a-bio", "b-bio"}) {
    const auto g = std::find_if(o.placements.begin(), o.placements.end(),
                                [&](const ResultPlacement& x) { return x.lesson == lesson; });
    ASSERT_NE(g, o.placements.end()) << lesson;
    EXPECT_TRUE(g->fixed) << lesson;
    EXPECT_EQ(g->day, 0);
    EXPECT_EQ(g->period, 0);
    inRoom += g->room ? 1 : 0;
  }
  EXPECT_EQ(inRoom, 1);
  for (const Issue& i : o.issues) EXPECT_EQ(i.message.find("Tempo fixo ignorado"), std::string::npos) << i.message;
}

}  // namespace
}  // namespace quorvel::solver
