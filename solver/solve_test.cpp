// The whole engine on small schools: valid answers, pins, proven shortfalls and their
// explanations, determinism and the stop file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/timetable/problem_check.h"
#include "solver/naive_check.h"
#include "solver/run.h"
#include "solver/test_problems.h"

namespace quorvel::solver {
namespace {

using testing::TestProblem;

Outcome solve(const TestProblem& t, const std::string& stopFile = "") {
  Result<Problem> p = parseProblem(t.text());
  EXPECT_TRUE(p) << p.error();
  Monitor monitor(stopFile, p->timeLimitSeconds, nullptr);
  Outcome o = solveProblem(*p, monitor, defaultTunables());
  EXPECT_TRUE(naiveCheck(*p, o.placements).empty());
  EXPECT_TRUE(verifyAgainstProblem(p->raw, o.placements).empty());
  return o;
}

int periodsOf(const Outcome& o, const std::string& lesson) {
  int n = 0;
  for (const ResultPlacement& g : o.placements) n += g.lesson == lesson ? static_cast<int>(g.length) : 0;
  return n;
}

// Three classes of one shift sharing four teachers, a lab and a double-period subject.
TestProblem smallSchool() {
  TestProblem t;
  t.shift("m", 6, 3).room("lab");
  t.subject("port", false, {}, {}, "early").subject("mat", true).subject("bio", false, "lab").subject("ef", true, {}, {}, "late");
  for (const char* c : {"a", "b", "c"}) t.klass(c, "m");
  t.teacher("p1").teacher("p2", nlohmann::json::array({{0, "m", 0}, {0, "m", 1}, {4, "m", 5}})).teacher("p3").teacher("p4");
  for (const char* c : {"a", "b", "c"}) {
    std::string k = c;
    t.lesson(k + "-port", k, "port", "p1", 6).lesson(k + "-mat", k, "mat", "p2", 6);
    t.lesson(k + "-bio", k, "bio", "p3", 3, 2).lesson(k + "-ef", k, "ef", "p4", 2);
  }
  return t;
}

TEST(Solve, SmallSchoolIsCompleteWithoutGapsAndWithDoubles) {
  Outcome o = solve(smallSchool());
  EXPECT_EQ(o.status, "complete");
  EXPECT_TRUE(o.unplaced.empty());
  EXPECT_TRUE(o.provenMinimum);
  EXPECT_FALSE(o.stoppedByUser);
  EXPECT_EQ(o.classGaps, 0);
  for (const char* c : {"a", "b", "c"}) {
    std::string k = c;
    EXPECT_EQ(periodsOf(o, k + "-mat"), 6);
    int doubles = 0, inLab = 0;
    for (const ResultPlacement& g : o.placements) {
      if (g.lesson == k + "-mat" && g.length == 2) ++doubles;
      if (g.lesson == k + "-bio" && g.room) inLab += static_cast<int>(g.length);
    }
    EXPECT_EQ(doubles, 3) << k;
    EXPECT_EQ(inLab, 2) << k;  // exactly the room periods, the third elsewhere
  }
}

TEST(Solve, PinnedPeriodsComeBackFixedAndBadPinsAreReported) {
  TestProblem t = smallSchool();
  t.pin("a-port", 2, 4).pin("b-mat", 1, 0).pin("b-mat", 1, 1);
  t.pin("ghost", 0, 0);        // a lesson without weekly periods
  t.pin("c-port", 0, 6);       // beyond the shift's six periods
  t.pin("a-mat", 2, 4);        // clashes with a-port's pin
  t.pin("c-mat", 0, 0);        // p2 is unavailable then
  Outcome o = solve(t);
  auto covering = [&](const std::string& lesson, int day, int period) -> const ResultPlacement* {
    for (const ResultPlacement& g : o.placements) {
      if (g.lesson == lesson && g.day == day && g.period <= period && period < g.period + g.length) return &g;
    }
    return nullptr;
  };
  for (auto [lesson, day, period] : {std::tuple{"a-port", 2, 4}, {"b-mat", 1, 0}, {"b-mat", 1, 1}}) {
    const ResultPlacement* g = covering(lesson, day, period);
    ASSERT_NE(g, nullptr) << lesson;
    EXPECT_TRUE(g->fixed) << lesson;
  }
  // The two pinned periods of b-mat form one fixed double.
  EXPECT_EQ(covering("b-mat", 1, 0)->length, 2);
  std::vector<std::string> messages;
  for (const Issue& i : o.issues) messages.push_back(i.message);
  std::vector<std::string> expected = {
      "Tempo fixo ignorado: a aula «ghost» não tem tempos semanais.",
      "Tempo fixo ignorado: Turma c / Disciplina port, Segunda-feira, 7.º tempo fica fora do turno da turma.",
      "Tempo fixo ignorado: Turma a / Disciplina mat, Quarta-feira, 5.º tempo coincide com outro tempo fixo da turma "
      "(Turma a / Disciplina port).",
      "Tempo fixo ignorado: Turma c / Disciplina mat, Segunda-feira, 1.º tempo: Professor p2 está indisponível nesse "
      "tempo.",
  };
  EXPECT_EQ(messages, expected);
  for (const ResultPlacement& g : o.placements) {
    if (g.fixed) EXPECT_TRUE(g.lesson == "a-port" || g.lesson == "b-mat") << g.lesson;
  }
}

TEST(Solve, OverloadedTeacherLeavesTheProvenMinimumWithTrueReasons) {
  TestProblem t(2);
  t.shift("m", 4).subject("s").subject("u");
  t.klass("a", "m").klass("b", "m").teacher("busy").teacher("other");
  // 10 periods for a teacher who can give 2 days x 4 periods.
  t.lesson("a-s", "a", "s", "busy", 5).lesson("b-s", "b", "s", "busy", 5);
  t.lesson("a-u", "a", "u", "other", 3).lesson("b-u", "b", "u", "other", 3);
  t.setting("maxPerDayDefault", 4);
  Outcome o = solve(t);
  EXPECT_EQ(o.status, "partial");
  EXPECT_EQ(o.unplaced.size(), 2u);
  EXPECT_TRUE(o.provenMinimum);
  for (const ResultUnplaced& u : o.unplaced) {
    // Wherever its class is free, the teacher teaches the other class.
    EXPECT_EQ(u.message.rfind(u.lesson == "a-s" ? "Turma a / Disciplina s: " : "Turma b / Disciplina s: ", 0), 0u)
        << u.message;
    EXPECT_NE(u.message.find(": Esta aula não cabe em nenhum tempo do turno: em cada um, "), std::string::npos)
        << u.message;
    EXPECT_NE(u.message.find("Professor busy dá aula noutra turma"), std::string::npos) << u.message;
    EXPECT_EQ(u.message.find("indisponível"), std::string::npos) << u.message;
    EXPECT_EQ(u.length, 1);
  }
  bool named = false;
  for (const Issue& i : o.issues) {
    named = named || i.message == "Professor busy tem 10 tempos semanais atribuídos, mas só pode dar 8 (tempos "
                                  "disponíveis e máximo por dia): ficam pelo menos 2 por colocar.";
  }
  EXPECT_TRUE(named);
}

// Small schools whose answer is known by hand: the solver must find exactly it, or prove that
// nothing better exists.
std::map<std::string, std::pair<int, int>> periodByLesson(const Outcome& o) {
  std::map<std::string, std::pair<int, int>> at;  // lesson -> (period, length) on day 0
  for (const ResultPlacement& g : o.placements) at[g.lesson] = {static_cast<int>(g.period), static_cast<int>(g.length)};
  return at;
}

TEST(Solve, TheOnlyCompleteTimetableOfATinySchoolIsFound) {
  // One day of two periods. The second teacher cannot teach first, so 7.a has y second and x
  // first; the shared teacher of x then teaches 7.b second, which leaves z first.
  TestProblem t(1);
  t.shift("m", 2);
  t.subject("x").subject("y").subject("z");
  t.klass("a", "m").klass("b", "m");
  t.teacher("t1").teacher("t2", nlohmann::json::array({{0, "m", 0}})).teacher("t3");
  t.lesson("a-x", "a", "x", "t1", 1).lesson("a-y", "a", "y", "t2", 1);
  t.lesson("b-x", "b", "x", "t1", 1).lesson("b-z", "b", "z", "t3", 1);
  Outcome o = solve(t);
  EXPECT_EQ(o.status, "complete");
  EXPECT_TRUE(o.provenMinimum);
  const auto at = periodByLesson(o);
  const std::map<std::string, std::pair<int, int>> expected = {
      {"a-x", {0, 1}}, {"a-y", {1, 1}}, {"b-x", {1, 1}}, {"b-z", {0, 1}}};
  EXPECT_EQ(at, expected);
}

TEST(Solve, ADoubleNeverSpansTheBigBreak) {
  // Four periods with the big break after the second; the teacher is free only around the
  // break, so the two periods of the double subject must come as two single blocks.
  TestProblem t(1);
  t.shift("m", 4, 2);
  t.subject("mat", true, {}, 2);
  t.klass("a", "m");
  t.teacher("t1", nlohmann::json::array({{0, "m", 0}, {0, "m", 3}}));
  t.lesson("a-mat", "a", "mat", "t1", 2);
  Outcome o = solve(t);
  EXPECT_EQ(o.status, "complete");
  ASSERT_EQ(o.placements.size(), 2u);
  for (const ResultPlacement& g : o.placements) {
    EXPECT_EQ(g.length, 1) << "a block joined periods " << g.period + 1 << " and " << g.period + 2;
    EXPECT_TRUE(g.period == 1 || g.period == 2) << g.period;
  }
}

TEST(Solve, SameSeedGivesTheSameTimetable) {
  TestProblem t = smallSchool();
  Outcome first = solve(t);
  Outcome second = solve(t);
  ASSERT_EQ(first.placements.size(), second.placements.size());
  for (std::size_t i = 0; i < first.placements.size(); ++i) {
    EXPECT_EQ(first.placements[i].lesson, second.placements[i].lesson);
    EXPECT_EQ(first.placements[i].day, second.placements[i].day);
    EXPECT_EQ(first.placements[i].period, second.placements[i].period);
    EXPECT_EQ(first.placements[i].length, second.placements[i].length);
  }
}

TEST(Solve, StopFileEndsTheSearchWithTheBestTimetableSoFar) {
  std::string stop = (std::filesystem::temp_directory_path() / "quorvel-solver-test-stop").string();
  std::ofstream(stop) << "parar";
  TestProblem t = smallSchool();
  t.setting("timeLimit", 30);
  Outcome o = solve(t, stop);
  std::filesystem::remove(stop);
  EXPECT_TRUE(o.stoppedByUser);
  EXPECT_LT(o.seconds, 2.0);
  EXPECT_NE(o.status, "error");
}

TEST(Solve, ARunEndsBeforeItsLimitOnlyOnAProofAndItsLastLineSaysSo) {
  // The small school's goals are all proven within moments. The fully booked one, once
  // complete, has no gap, double or preference left to improve and ends at once. One period
  // too many may leave some goal open: then the run goes on improving until its limit.
  // Without the formula (its building judged too slow for the limit) the local search
  // alone must keep to the same rule: a single class whose two lessons fit without a gap
  // settles at once, the small school (one lesson twice on some day) never does.
  Tunables noFormula = defaultTunables();
  noFormula.satBuildMicrosPerVariable = 10000000;
  TestProblem single;
  single.shift("m", 4).subject("mat").subject("port").klass("a", "m").teacher("p").teacher("q");
  single.lesson("a-mat", "a", "mat", "p", 2).lesson("a-port", "a", "port", "q", 1).setting("timeLimit", 3);
  struct Case {
    const char* name;
    TestProblem school;
    Tunables tunables;
    bool settles;  // known to end early
  };
  const Case cases[] = {
      {"small school", smallSchool(), defaultTunables(), true},
      {"fully booked", testing::fullyBookedSchool(6, 2).setting("timeLimit", 15), defaultTunables(), true},
      {"one period too many", testing::fullyBookedSchool(7, 6, true).setting("timeLimit", 10), defaultTunables(),
       false},
      {"single class, local search alone", single, noFormula, true},
      {"small school, local search alone", smallSchool().setting("timeLimit", 3), noFormula, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Problem> p = parseProblem(c.school.text());
    ASSERT_TRUE(p) << p.error();
    std::string last;
    Monitor monitor("", p->timeLimitSeconds, [&](const std::string& line) {
      if (!line.empty() && line[0] == '{') last = line;
    });
    Outcome o = solveProblem(*p, monitor, c.tunables);
    EXPECT_TRUE(naiveCheck(*p, o.placements).empty());
    const bool settled = nlohmann::json::parse(last, nullptr, false).value("settled", false);
    const bool early = monitor.elapsedMs() < monitor.deadlineMs();
    if (c.settles) EXPECT_TRUE(settled) << last;
    EXPECT_EQ(early, settled) << last << " after " << monitor.elapsedMs() << " ms";
  }
}

TEST(Solve, AFullyBookedSchoolCompletedInItsRoomsEndsWithoutTheFormula) {
  // Six classes, teachers and rooms, each class meeting every (teacher, room) pair but six
  // once: class c meets teacher c + b in room c + b + a in period 6a + b. Every lesson is a
  // single period, so once complete no goal can be bettered. The search completes it at
  // once; the formula, which takes seconds to build and answer here, is not entered.
  TestProblem t(5);
  t.shift("m", 6).setting("maxPerDayDefault", 6).setting("teacherMaxPerDay", 6).setting("teacherMaxPerWeek", 30);
  t.setting("timeLimit", 60);
  for (int i = 0; i < 6; ++i) t.klass("c" + std::to_string(i), "m").teacher("t" + std::to_string(i)).room("r" + std::to_string(i));
  for (int teacher = 0; teacher < 6; ++teacher) {
    for (int room = 0; room < 6; ++room) {
      t.subject("s" + std::to_string(teacher) + std::to_string(room), false, "r" + std::to_string(room));
    }
  }
  for (int c = 0; c < 6; ++c) {
    for (int slot = 0; slot < 30; ++slot) {
      const int teacher = (c + slot % 6) % 6, room = (c + slot % 6 + slot / 6) % 6;
      const std::string subject = "s" + std::to_string(teacher) + std::to_string(room);
      t.lesson("c" + std::to_string(c) + subject, "c" + std::to_string(c), subject, "t" + std::to_string(teacher), 1);
    }
  }
  Result<Problem> p = parseProblem(t.text());
  ASSERT_TRUE(p) << p.error();
  std::vector<std::string> lines;
  Monitor monitor("", p->timeLimitSeconds, [&](const std::string& line) {
    if (!line.empty() && line[0] == '{') lines.push_back(line);
  });
  Outcome o = solveProblem(*p, monitor, defaultTunables());
  EXPECT_TRUE(naiveCheck(*p, o.placements).empty());
  EXPECT_EQ(o.status, "complete");
  EXPECT_EQ(o.roomPeriodsOutside, 0);
  EXPECT_TRUE(o.provenMinimum);
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(nlohmann::json::parse(lines.back(), nullptr, false).value("settled", false)) << lines.back();
  for (const std::string& line : lines) EXPECT_EQ(line.find("cpsat"), std::string::npos) << line;
}

}  // namespace
}  // namespace quorvel::solver
