#include "bench/generator/tight_generator.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <numeric>
#include <random>
#include <stdexcept>
#include <tuple>

#include "core/model/calendar.h"
#include "core/model/new_school.h"

namespace quorvel::bench {
namespace {

constexpr int kDays = 5;
constexpr int kPeriods = 6;

// Identifiers that depend on the seed only, so that the same school comes out every time.
std::string idOf(const char* kind, std::uint64_t seed, int a, int b = 0) {
  char text[64];
  std::snprintf(text, sizeof text, "%s-%llu-%d-%d", kind, static_cast<unsigned long long>(seed), a, b);
  return text;
}

const char* variantName(TightVariant v) {
  switch (v) {
    case TightVariant::kFull: return "H";
    case TightVariant::kLess: return "H-";
    case TightVariant::kMore: return "H+";
  }
  return "H";
}

}  // namespace

const std::vector<TightInfo>& tightSizes() {
  static const std::vector<TightInfo> kSizes = [] {
    std::vector<TightInfo> sizes;
    for (TightVariant v : {TightVariant::kFull, TightVariant::kLess, TightVariant::kMore}) {
      for (int n : {4, 5, 6, 7, 8, 10, 12, 15}) sizes.push_back({n, v, variantName(v) + std::to_string(n)});
      // Between H12, completed within a second, and H15, which mostly is not: where the
      // search's time grows fastest.
      if (v == TightVariant::kFull) {
        for (int n : {13, 14}) sizes.push_back({n, v, variantName(v) + std::to_string(n)});
      }
    }
    return sizes;
  }();
  return kSizes;
}

const TightInfo* findTight(const std::string& key) {
  for (const TightInfo& info : tightSizes()) {
    if (info.key == key) return &info;
  }
  return nullptr;
}

SchoolDocument generateTightSchool(int n, TightVariant variant, std::uint64_t seed) {
  if (n < 2) throw std::invalid_argument("a fully booked school needs at least two classes");
  std::mt19937_64 draw(seed * 104729 + static_cast<std::uint64_t>(n) * 31 + static_cast<std::uint64_t>(variant));
  const std::string key = variantName(variant) + std::to_string(n);
  Result<SchoolDocument> created = createDocument({"Escola de teste " + key, "Maputo", 2026, "MZ"});
  if (!created) throw std::runtime_error(created.error());
  SchoolDocument doc = std::move(*created);
  for (int d = 0; d < 6; ++d) doc.days[d].active = d < kDays;
  Shift shift = defaultShifts()[0];
  shift.id = idOf("turno", seed, 0);
  shift.periods = kPeriods;
  doc.shifts = {shift};
  doc.subjects.clear();
  doc.rooms.clear();
  doc.plan.columns.clear();
  doc.plan.rows.clear();
  doc.classes.clear();
  doc.teachers.clear();
  doc.lessons.clear();
  doc.fixed.clear();
  doc.timetable.reset();
  doc.rules.maxPerDayDefault = kPeriods;
  doc.rules.teacherMaxPerDay = kPeriods;
  doc.rules.teacherMaxPerWeek = kDays * kPeriods + 1;

  for (int i = 0; i < n; ++i) {
    SchoolClass c;
    c.id = idOf("turma", seed, i);
    c.name = "H" + std::to_string(i + 1);
    c.grade = 8;
    c.shiftId = shift.id;
    doc.classes.push_back(c);
    Teacher t;
    t.id = idOf("prof", seed, i);
    t.code = "P" + std::to_string(i + 1);
    t.name = "Professor " + std::to_string(i + 1);
    doc.teachers.push_back(t);
    Room r;
    r.id = idOf("sala", seed, i);
    r.name = "Sala " + std::to_string(i + 1);
    r.capacity = 1;
    doc.rooms.push_back(r);
  }

  // The hidden timetable: in every period, classes meet teachers and rooms one to one.
  std::map<std::tuple<int, int, int>, int> meetings;  // (class, teacher, room) -> periods
  std::vector<int> teacherOf(n), roomOf(n);
  for (int slot = 0; slot < kDays * kPeriods; ++slot) {
    std::iota(teacherOf.begin(), teacherOf.end(), 0);
    std::iota(roomOf.begin(), roomOf.end(), 0);
    std::shuffle(teacherOf.begin(), teacherOf.end(), draw);
    std::shuffle(roomOf.begin(), roomOf.end(), draw);
    for (int c = 0; c < n; ++c) ++meetings[{c, teacherOf[c], roomOf[c]}];
  }
  if (variant == TightVariant::kLess) {
    // 2 % of the periods left out, drawn one by one among the periods still there.
    const int drop = std::max(1, (n * kDays * kPeriods * 2 + 50) / 100);
    for (int k = 0; k < drop; ++k) {
      int pick = static_cast<int>(draw() % static_cast<std::uint64_t>(n * kDays * kPeriods - k));
      for (auto it = meetings.begin(); it != meetings.end(); ++it) {
        if (pick < it->second) {
          if (--it->second == 0) meetings.erase(it);
          break;
        }
        pick -= it->second;
      }
    }
  } else if (variant == TightVariant::kMore) {
    // One period of a class moves to a teacher and a room that are already fully booked:
    // the class keeps its 30, the teacher and the room get 31.
    auto it = std::next(meetings.begin(), static_cast<std::ptrdiff_t>(draw() % meetings.size()));
    const auto [c, t, r] = it->first;
    if (--it->second == 0) meetings.erase(it);
    const int otherTeacher = (t + 1 + static_cast<int>(draw() % static_cast<std::uint64_t>(n - 1))) % n;
    const int otherRoom = (r + 1 + static_cast<int>(draw() % static_cast<std::uint64_t>(n - 1))) % n;
    ++meetings[{c, otherTeacher, otherRoom}];
  }

  // One subject per teacher and room, so that a class never has one subject twice.
  std::map<std::pair<int, int>, std::string> subjectOf;
  for (const auto& [triple, periods] : meetings) {
    const auto [c, t, r] = triple;
    auto& subjectId = subjectOf[{t, r}];
    if (subjectId.empty()) {
      Subject s;
      s.id = idOf("disc", seed, t, r);
      s.code = "D" + std::to_string(t + 1) + "S" + std::to_string(r + 1);
      s.name = "Disciplina " + std::to_string(t + 1) + "." + std::to_string(r + 1);
      s.shortName = s.code;
      s.color = "#4a7bb7";
      s.roomId = doc.rooms[r].id;
      s.area = "Teste";
      doc.subjects.push_back(s);
      subjectId = s.id;
    }
    Lesson l;
    l.id = idOf("aula", seed, c, t * n + r);
    l.classId = doc.classes[c].id;
    l.subjectId = subjectId;
    l.teacherId = doc.teachers[t].id;
    l.hoursOverride = periods;
    l.manual = true;
    doc.lessons.push_back(l);
  }
  return doc;
}

}  // namespace quorvel::bench
