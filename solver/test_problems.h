// Small problems for the solver's tests, built in code so each test shows what matters.
//
//   TestProblem t;
//   t.shift("m", 4);
//   t.klass("c1", "m");
//   t.teacher("t1");
//   t.lesson("l1", "c1", "mat", "t1", 3);
//   std::string text = t.text();
#pragma once

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

namespace quorvel::solver::testing {

// Builds a timetable problem as one JSON document, which text() dumps as the string a test hands
// to the parser. The constructor fills in the week, empty lists and default settings; each builder
// then appends one entry, or sets one setting, and returns the same object so calls can be
// chained. Entries refer to each other by id only and no reference is checked here, so builders
// may come in any order and a test can state a faulty problem on purpose. Entries keep the order
// of the calls.
class TestProblem {
 public:
  // `days` may be at most 6, the number of names in the table.
  explicit TestProblem(int days = 5) {
    const char* names[] = {"Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira", "Sábado"};
    j_["days"] = nlohmann::json::array();
    for (int d = 0; d < days; ++d) j_["days"].push_back(names[d]);
    // A list that no builder touches is still written, as [] rather than as a missing key.
    for (const char* key : {"shifts", "subjects", "rooms", "classes", "teachers", "lessons", "fixed"}) {
      j_[key] = nlohmann::json::array();
    }
    j_["settings"] = {{"maxPerDayDefault", 2}, {"teacherMaxPerDay", 7}, {"teacherMaxPerWeek", 24},
                      {"maxGapConsecutive", 10}, {"timeLimit", 5}, {"seed", 1}};
  }

  // 45-minute periods from 07:00 with 5-minute pauses, and a 25-minute break after
  // period `breakAfter` (1-based; 0 = none).
  TestProblem& shift(const std::string& id, int periods, int breakAfter = 0, int start = 420) {
    nlohmann::json list = nlohmann::json::array();
    int t = start;
    for (int i = 0; i < periods; ++i) {
      list.push_back({{"start", t}, {"end", t + 45}});
      // `i` counts from 0 and `breakAfter` from 1, so 0 never matches. With four periods and a
      // break after the second, the starts are 420, 470, 540 and 590.
      t += 45 + (i + 1 == breakAfter ? 25 : 5);
    }
    j_["shifts"].push_back({{"id", id}, {"name", "Turno " + id}, {"periods", list}});
    return *this;
  }
  // An omitted room or daily limit is written as null, so the key is present in every subject.
  TestProblem& subject(const std::string& id, bool isDouble = false, std::optional<std::string> room = {},
                       std::optional<int> maxPerDay = {}, const std::string& pref = "none") {
    j_["subjects"].push_back({{"id", id}, {"name", "Disciplina " + id},
                              {"maxPerDay", maxPerDay ? nlohmann::json(*maxPerDay) : nlohmann::json()},
                              {"double", isDouble}, {"room", room ? nlohmann::json(*room) : nlohmann::json()},
                              {"pref", pref}});
    return *this;
  }
  TestProblem& room(const std::string& id, int capacity = 1) {
    j_["rooms"].push_back({{"id", id}, {"name", "Sala " + id}, {"capacity", capacity}});
    return *this;
  }
  TestProblem& klass(const std::string& id, const std::string& shift) {
    j_["classes"].push_back({{"id", id}, {"name", "Turma " + id}, {"shift", shift}});
    return *this;
  }
  // `unavailable` lists [day, shift id, period] triples, days and periods counted from 0.
  TestProblem& teacher(const std::string& id, nlohmann::json unavailable = nlohmann::json::array(),
                       std::optional<int> maxPerDay = {}) {
    j_["teachers"].push_back({{"id", id}, {"name", "Professor " + id}, {"maxPerWeek", nullptr},
                              {"maxPerDay", maxPerDay ? nlohmann::json(*maxPerDay) : nlohmann::json()},
                              {"unavailable", unavailable}});
    return *this;
  }
  TestProblem& lesson(const std::string& id, const std::string& cls, const std::string& subject,
                      const std::string& teacher, int hours, std::optional<int> roomHours = {}) {
    j_["lessons"].push_back({{"id", id}, {"class", cls}, {"subject", subject}, {"teacher", teacher},
                             {"hours", hours}, {"roomHours", roomHours ? nlohmann::json(*roomHours) : nlohmann::json()}});
    return *this;
  }
  // Day and period count from 0, and one call pins one period, so a pinned double takes two calls.
  TestProblem& pin(const std::string& lesson, int day, int period) {
    j_["fixed"].push_back({{"lesson", lesson}, {"day", day}, {"period", period}});
    return *this;
  }
  TestProblem& setting(const std::string& key, nlohmann::json value) {
    j_["settings"][key] = std::move(value);
    return *this;
  }

  nlohmann::json& json() { return j_; }
  std::string text() const { return j_.dump(); }

 private:
  nlohmann::json j_;
};

// n classes, teachers and rooms of one place busy in every period of five days of six,
// from a hidden timetable that pairs them by random permutations in each period. `extra`:
// one period of class 0 moves to a teacher and a room already fully booked (both get 31).
inline TestProblem fullyBookedSchool(int n, unsigned seed, bool extra = false) {
  TestProblem t(5);
  // The weekly limit is 31, not 30, so the teacher given the extra period is short of free
  // periods, not over the limit.
  t.shift("m", 6).setting("maxPerDayDefault", 6).setting("teacherMaxPerDay", 6).setting("teacherMaxPerWeek", 31);
  std::map<std::tuple<int, int, int>, int> meetings;
  // The standard fixes this generator's numbers but not how std::shuffle uses them, so a seed's
  // school can differ between standard libraries.
  std::mt19937 draw(seed);
  std::vector<int> teachers(n), rooms(n);
  for (int slot = 0; slot < 30; ++slot) {
    std::iota(teachers.begin(), teachers.end(), 0);
    std::iota(rooms.begin(), rooms.end(), 0);
    std::shuffle(teachers.begin(), teachers.end(), draw);
    std::shuffle(rooms.begin(), rooms.end(), draw);
    // Permutations put each class, teacher and room in exactly one meeting per slot, 30 in all; a
    // repeated meeting raises its count.
    for (int c = 0; c < n; ++c) ++meetings[{c, teachers[c], rooms[c]}];
  }
  if (extra) {
    auto first = meetings.begin();
    // Copied, not bound by reference, because the erase below may destroy the key.
    const auto [c, teacher, room] = first->first;
    // A meeting that falls to zero must go, or it would become a lesson of no hours.
    if (--first->second == 0) meetings.erase(first);
    // With n = 7, teacher 0 in room 6 becomes teacher 1 in room 0. This needs n of at least 2, or
    // the period returns to the same pair.
    ++meetings[{c, (teacher + 1) % n, (room + 1) % n}];
  }
  for (int i = 0; i < n; ++i) {
    std::string k = std::to_string(i);
    t.klass("c" + k, "m").teacher("t" + k).room("r" + k);
  }
  std::set<std::pair<int, int>> subjects;
  for (const auto& [meeting, periods] : meetings) {
    const auto [c, teacher, room] = meeting;
    std::string subject = "s" + std::to_string(teacher) + "-" + std::to_string(room);
    // Classes that meet the same teacher in the same room share a subject, so only the first
    // insertion declares it.
    if (subjects.insert({teacher, room}).second) t.subject(subject, false, "r" + std::to_string(room), 6);
    t.lesson("c" + std::to_string(c) + "-" + subject, "c" + std::to_string(c), subject, "t" + std::to_string(teacher),
             periods);
  }
  return t;
}

}  // namespace quorvel::solver::testing
