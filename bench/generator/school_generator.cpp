/*
 * Builds a complete school document from a size and a seed: shifts, classes and lessons come
 * first, then room capacities, teachers, absences and pinned periods. One Draw supplies the seeded
 * choices, so adding, removing or moving a draw changes everything drawn after it. TeacherLoad
 * records carry each teacher's periods and shifts from the assignment of lessons to the steps that
 * mark absences. Identifiers are replaced twice, once before any step that orders by them and once
 * at the end, which must stay last.
 */
#include "bench/generator/school_generator.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

#include "core/model/calendar.h"
#include "core/model/ids.h"
#include "core/model/new_school.h"
#include "core/model/study_plan.h"
#include "core/timetable/verify.h"

namespace quorvel::bench {
namespace {

constexpr const char* kFirstNames[] = {
    "Alberto", "Amélia", "Armando", "Beatriz", "Celso", "Cristina", "Dércio", "Domingos", "Elsa", "Ernesto",
    "Fátima", "Felisberto", "Graça", "Hélder", "Inês", "Isabel", "Joaquim", "Jacinta", "Lurdes", "Manuel",
    "Marta", "Nelson", "Noémia", "Orlando", "Paulina", "Raul", "Rosa", "Samora", "Sónia", "Teresa",
    "Tomás", "Virgínia", "Zacarias", "Zulmira", "Abílio", "Carlota", "Eduardo", "Filomena", "Gervásio", "Lídia"};
constexpr const char* kSurnames[] = {
    "Machava", "Sitoe", "Cossa", "Mondlane", "Nhantumbo", "Macuácua", "Tembe", "Chissano", "Mabote", "Langa",
    "Muianga", "Zimba", "Bila", "Cumbe", "Guambe", "Matsinhe", "Nhaca", "Sambo", "Uamusse", "Chauque",
    "Mucavele", "Massingue", "Manjate", "Nhampossa", "Chilaule", "Vilanculos", "Mussa", "Ibraimo", "Mutemba",
    "Nhamirre"};

// Numbers are reduced directly from the engine's output: the standard fixes the sequence of
// mt19937_64, while the results of its distribution classes may differ between libraries.
class Draw {
 public:
  explicit Draw(std::uint64_t seed) : engine_(seed) {}
  // For n of 1 or less the answer is 0 and no engine value is used up, so how far the sequence
  // advances depends on the arguments as well as on the number of calls.
  int below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(int percent) { return below(100) < percent; }
  // Takes two engine values and lays them out as a version 4 UUID: the fixed 4 opens the third
  // group, and 0x8000 with 14 random bits keeps the fourth group between 8000 and bfff. The text
  // is 36 characters, plus the terminator.
  std::string uuid() {
    char text[37];
    std::uint64_t a = engine_(), b = engine_();
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xffff), static_cast<unsigned>(a & 0xfff),
                  static_cast<unsigned>(0x8000 | (b >> 48 & 0x3fff)),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return text;
  }

 private:
  std::mt19937_64 engine_;
};

struct Plan {
  // grade -> classes per section ("" for grades below 10)
  std::vector<std::tuple<int, std::string, int>> classes;  // grade, section, count
  int shifts = 2;
  int periods = 6;
  bool saturday = false;
  bool monodocencia = false;
};

Plan planOf(SchoolSize size) {
  Plan p;
  switch (size) {
    case SchoolSize::kS:
      for (int g = 1; g <= 6; ++g) p.classes.push_back({g, "", 2});
      p.monodocencia = true;
      break;
    case SchoolSize::kM:
    case SchoolSize::kT:
    case SchoolSize::kI:
      for (int g = 7; g <= 9; ++g) p.classes.push_back({g, "", 8});
      p.periods = 7;
      break;
    case SchoolSize::kL:
      for (int g = 7; g <= 9; ++g) p.classes.push_back({g, "", 10});
      for (int g = 10; g <= 12; ++g) {
        p.classes.push_back({g, "A", 4});
        p.classes.push_back({g, "B", 3});
        p.classes.push_back({g, "C", 3});
      }
      p.periods = 7;
      break;
    case SchoolSize::kXL:
      for (int g = 7; g <= 9; ++g) p.classes.push_back({g, "", 20});
      for (int g = 10; g <= 12; ++g) {
        p.classes.push_back({g, "A", 8});
        p.classes.push_back({g, "B", 6});
        p.classes.push_back({g, "C", 6});
      }
      p.shifts = 3;
      p.saturday = true;
      break;
  }
  return p;
}

// Renames every identifier to one drawn from the seed, so that the file is reproducible.
void reidentify(SchoolDocument& doc, Draw& draw) {
  // Old identifier to new. All records are renamed before any reference is rewritten, because
  // references cross between the lists. A reference that is not in the map is left unchanged.
  std::map<std::string, std::string> to;
  auto fresh = [&](std::string& id) {
    std::string next = draw.uuid();
    to[id] = next;
    id = next;
  };
  for (Shift& s : doc.shifts) fresh(s.id);
  for (Room& r : doc.rooms) fresh(r.id);
  for (Subject& s : doc.subjects) fresh(s.id);
  for (PlanColumn& c : doc.plan.columns) fresh(c.id);
  for (SchoolClass& c : doc.classes) fresh(c.id);
  for (Teacher& t : doc.teachers) fresh(t.id);
  for (Lesson& l : doc.lessons) fresh(l.id);
  for (FixedLesson& f : doc.fixed) fresh(f.id);
  auto ref = [&](std::string& id) {
    auto it = to.find(id);
    if (it != to.end()) id = it->second;
  };
  for (Subject& s : doc.subjects) {
    if (s.roomId) ref(*s.roomId);
  }
  for (PlanRow& r : doc.plan.rows) {
    ref(r.subjectId);
    for (auto& [column, hours] : r.hours) ref(column);
  }
  for (SchoolClass& c : doc.classes) {
    ref(c.shiftId);
    if (c.directorId) ref(*c.directorId);
  }
  for (Teacher& t : doc.teachers) {
    for (std::string& u : t.unavailable) {
      // An entry reads day|shift|period, and the shift identifier is whatever lies between the
      // first and the last bar. Only that middle part is replaced.
      std::size_t a = u.find('|'), b = u.rfind('|');
      std::string shift = u.substr(a + 1, b - a - 1);
      ref(shift);
      u = u.substr(0, a + 1) + shift + u.substr(b);
    }
    // New shift identifiers change how entries of the same day compare, so the list is put back in
    // order.
    std::sort(t.unavailable.begin(), t.unavailable.end());
  }
  for (Lesson& l : doc.lessons) {
    ref(l.classId);
    ref(l.subjectId);
    if (l.teacherId) ref(*l.teacherId);
  }
  for (FixedLesson& f : doc.fixed) ref(f.lessonId);
}

// The teacher is held as an index into doc.teachers, because adding a teacher may move the
// records. The load counts weekly periods, and the shifts are those of the classes taught.
struct TeacherLoad {
  std::size_t teacher;
  int load = 0;
  std::set<std::string> shifts;
};

}  // namespace

const std::vector<SizeInfo>& schoolSizes() {
  static const std::vector<SizeInfo> kSizes = {
      {SchoolSize::kS, "S", "Escola Primária Completa de Chamanculo"},
      {SchoolSize::kM, "M", "Escola Secundária de Malhangalene"},
      {SchoolSize::kL, "L", "Escola Secundária Josina Machel"},
      {SchoolSize::kXL, "XL", "Escola Secundária Francisco Manyanga"},
      {SchoolSize::kT, "T", "Escola Secundária de Mavalane"},
      {SchoolSize::kI, "I", "Escola Secundária da Polana Caniço"},
  };
  return kSizes;
}

SchoolDocument generateSchool(SchoolSize size, std::uint64_t seed) {
  // The size is mixed in so that schools made with one seed do not share a sequence: seed 1 gives
  // 7919 for S and 7920 for M, and seed 2 starts at 15838.
  Draw draw(seed * 7919 + static_cast<std::uint64_t>(size));
  const Plan plan = planOf(size);
  std::string name;
  for (const SizeInfo& info : schoolSizes()) {
    if (info.size == size) name = info.name;
  }
  Result<SchoolDocument> created = createDocument({name, "Maputo", 2026, "MZ"});
  if (!created) throw std::runtime_error(created.error());
  SchoolDocument doc = std::move(*created);
  doc.days[5].active = plan.saturday;

  // Shifts: the template's two, stretched to the periods the plan needs, and a night shift.
  std::vector<Shift> shifts = defaultShifts();
  shifts.resize(2);
  for (Shift& s : shifts) s.periods = plan.periods;
  if (plan.shifts == 3) {
    shifts[0].start = "06:45";
    shifts[1].start = "12:15";
    Shift night = addedShift();
    night.periods = plan.periods;
    night.start = "17:45";
    night.duration = 40;
    night.bigBreakAfter = 3;
    night.bigBreakDuration = 20;
    shifts.push_back(night);
  } else if (plan.periods == 7) {
    shifts[1].start = "13:15";
  }
  doc.shifts = shifts;

  // Classes, spread over the shifts grade by grade.
  int made = 0, total = 0;
  for (const auto& [grade, section, count] : plan.classes) total += count;
  for (const auto& [grade, section, count] : plan.classes) {
    for (int i = 0; i < count; ++i, ++made) {
      std::string letter = section.empty() ? std::string(1, static_cast<char>('A' + i)) : section + std::to_string(i + 1);
      // Integer division cuts the running class number into equal blocks. With 24 classes and two
      // shifts, classes 0-11 get shift 0 and 12-23 get shift 1; since made stays below total, the
      // index stays in range.
      const Shift& shift = doc.shifts[static_cast<std::size_t>(made * plan.shifts / total)];
      for (SchoolClass& c : makeClasses(doc, grade, letter, section, shift.id)) doc.classes.push_back(c);
    }
  }
  // Lessons are derived from the classes and the study plan, so this has to follow the class loop
  // and come before anything that counts or assigns lessons.
  doc.lessons = syncLessons(doc).lessons;
  // The template draws random identifiers; everything below may order by them, so they are
  // made reproducible first (and once more at the end, for the records added meanwhile).
  reidentify(doc, draw);

  // The template has one computer room and one sports field; a school with many classes per
  // shift has more of them, so capacities grow until every shift's demand fits with a fifth
  // to spare.
  {
    const int week = static_cast<int>(activeDays(doc).size()) * plan.periods;
    for (Room& room : doc.rooms) {
      // Demand is kept per shift because the shifts use the room at different times; the busiest
      // one decides the capacity.
      std::map<std::string, Whole> demand;
      for (const Lesson& l : doc.lessons) {
        const Subject* subject = nullptr;
        for (const Subject& s : doc.subjects) {
          if (s.id == l.subjectId) subject = &s;
        }
        if (!subject || subject->roomId != room.id) continue;
        for (const SchoolClass& c : doc.classes) {
          if (c.id == l.classId) demand[c.shiftId] += roomPeriodsNeeded(doc, l);
        }
      }
      for (const auto& [shift, need] : demand) {
        // This is need × 1.25 / week rounded up, in whole numbers. With 35 periods a week and 60
        // needed, (300 + 139) / 140 gives 3. The maximum keeps a larger capacity that the room
        // already has.
        room.capacity = std::max<Whole>(room.capacity, (need * 5 + week * 4 - 1) / (week * 4));
      }
    }
  }

  // Teachers: each subject's lessons, shift by shift, filled up to a weekly load of 18-26.
  auto newTeacher = [&](const std::string& subjects) {
    Teacher t;
    t.id = newId();
    t.name = std::string(kFirstNames[draw.below(std::size(kFirstNames))]) + " " +
             kSurnames[draw.below(std::size(kSurnames))] + " " + kSurnames[draw.below(std::size(kSurnames))];
    t.code = "P" + std::to_string(doc.teachers.size() + 1);
    t.gender = draw.chance(50) ? "F" : "M";
    t.subjects = subjects;
    if (plan.monodocencia) t.maxPerWeek = 32;
    doc.teachers.push_back(t);
    return doc.teachers.size() - 1;
  };
  // Both maps point into the document's own vectors, so no subject or class may be added or
  // removed from here on. Lookups use operator[], which yields a null pointer for an unknown
  // identifier; every lesson must therefore name an existing class and subject.
  std::map<std::string, const Subject*> subjectById;
  for (const Subject& s : doc.subjects) subjectById[s.id] = &s;
  std::map<std::string, const SchoolClass*> classById;
  for (const SchoolClass& c : doc.classes) classById[c.id] = &c;
  std::vector<TeacherLoad> loads;
  if (plan.monodocencia) {
    // One teacher per class for everything but physical education, shared by grade.
    std::map<std::string, std::size_t> ofClass;
    std::map<int, std::size_t> physical;
    for (Lesson& l : doc.lessons) {
      const SchoolClass& c = *classById[l.classId];
      if (subjectById[l.subjectId]->code == "EF") {
        // Grades are paired by integer division: 1 and 2 give key 1, 3 and 4 give 2, 5 and 6 give
        // 3. The primary school so gets at most three physical education teachers.
        int key = static_cast<int>(c.grade + 1) / 2;
        if (!physical.count(key)) physical[key] = newTeacher("EF");
        l.teacherId = doc.teachers[physical[key]].id;
        continue;
      }
      if (!ofClass.count(c.id)) ofClass[c.id] = newTeacher("Monodocência");
      l.teacherId = doc.teachers[ofClass[c.id]].id;
    }
  } else {
    for (const Subject& subject : doc.subjects) {
      if (subject.code == "RT") continue;  // the class meeting goes to one of the class's teachers
      std::vector<Lesson*> lessons;
      for (Lesson& l : doc.lessons) {
        if (l.subjectId == subject.id && lessonHours(doc, l) > 0) lessons.push_back(&l);
      }
      std::map<std::string, std::size_t> shiftPosition;
      for (std::size_t i = 0; i < doc.shifts.size(); ++i) shiftPosition[doc.shifts[i].id] = i;
      // Grouping by shift lets a teacher's run of lessons stay within one shift, except where the
      // run crosses from one shift to the next. The stable sort keeps the lesson order inside each
      // shift.
      std::stable_sort(lessons.begin(), lessons.end(), [&](const Lesson* a, const Lesson* b) {
        return shiftPosition[classById[a->classId]->shiftId] < shiftPosition[classById[b->classId]->shiftId];
      });
      TeacherLoad* current = nullptr;
      int target = 0;
      for (Lesson* l : lessons) {
        int hours = static_cast<int>(lessonHours(doc, *l));
        // A new teacher starts when the lesson would pass the target: with target 20 and load 18,
        // a lesson of 3 periods goes to the next one. The last teacher of a subject may end up
        // below 18. The pointer is taken again after each push_back because the vector may have
        // moved.
        if (!current || current->load + hours > target) {
          loads.push_back({newTeacher(std::string(subject.code)), 0, {}});
          current = &loads.back();
          target = draw.between(18, 26);
        }
        current->load += hours;
        current->shifts.insert(classById[l->classId]->shiftId);
        l->teacherId = doc.teachers[current->teacher].id;
      }
    }
  }
  if (!plan.monodocencia) {
    // The class meeting is held by the least loaded teacher who already teaches the class.
    for (Lesson& l : doc.lessons) {
      if (subjectById[l.subjectId]->code != "RT" || lessonHours(doc, l) < 1) continue;
      // Loads are updated as the meetings are handed out, so one teacher's earlier meetings count
      // in later comparisons; on a tie the first one found stays. The shift set needs no change,
      // as the teacher already teaches this class. Without any candidate the meeting keeps no
      // teacher.
      TeacherLoad* best = nullptr;
      for (const Lesson& other : doc.lessons) {
        if (other.classId != l.classId || !other.teacherId) continue;
        for (TeacherLoad& tl : loads) {
          if (doc.teachers[tl.teacher].id == *other.teacherId && (!best || tl.load < best->load)) best = &tl;
        }
      }
      if (!best) continue;
      best->load += static_cast<int>(lessonHours(doc, l));
      l.teacherId = doc.teachers[best->teacher].id;
    }
  }
  // The one-teacher-per-class branch fills no load records, so they are rebuilt here from the
  // finished assignments for the absence steps below.
  if (loads.empty()) {
    for (std::size_t t = 0; t < doc.teachers.size(); ++t) loads.push_back({t, 0, {}});
    for (const Lesson& l : doc.lessons) {
      for (TeacherLoad& tl : loads) {
        if (l.teacherId && doc.teachers[tl.teacher].id == *l.teacherId) {
          tl.load += static_cast<int>(lessonHours(doc, l));
          tl.shifts.insert(classById[l.classId]->shiftId);
        }
      }
    }
  }

  // Directors raise the weekly limit of the few teachers they give more than 24 periods.
  for (const TeacherLoad& tl : loads) {
    if (tl.load > 24 && !plan.monodocencia) doc.teachers[tl.teacher].maxPerWeek = 26;
  }
  std::vector<int> days = activeDays(doc);
  // Periods a week in which the teacher could be placed: 5 days of 7 periods make 35 for one shift
  // and 70 for two.
  auto capacityOf = [&](const TeacherLoad& tl) {
    return static_cast<int>(days.size()) * plan.periods * static_cast<int>(tl.shifts.size());
  };
  // May add the same cell twice; duplicates are removed before the pinned document is returned.
  auto markAway = [&](Teacher& t, int day, const std::string& shift, int period) {
    t.unavailable.push_back(std::to_string(day) + "|" + shift + "|" + std::to_string(period));
  };
  // A fifth of the teachers cannot come in a few periods, never more than their slack allows.
  for (TeacherLoad& tl : loads) {
    if (!draw.chance(20)) continue;
    int slack = capacityOf(tl) - tl.load;
    // At most a third of the free periods is taken: capacity 35 and load 24 leave 11, so no more
    // than 3. With no slack the loop does not run, and repeated cells can only make the absence
    // smaller.
    int away = std::min(draw.between(2, 6), slack / 3);
    // The set is ordered by shift identifier, so a drawn index picks the same shift on each run
    // only because the identifiers were already made reproducible.
    std::vector<std::string> shiftList(tl.shifts.begin(), tl.shifts.end());
    for (int i = 0; i < away; ++i) {
      markAway(doc.teachers[tl.teacher], days[draw.below(static_cast<int>(days.size()))],
               shiftList[draw.below(static_cast<int>(shiftList.size()))], draw.below(plan.periods));
    }
  }
  if (size == SchoolSize::kT) {
    // A third of the teachers, those with room for it, away for a third of their week.
    std::vector<TeacherLoad*> order;
    for (TeacherLoad& tl : loads) order.push_back(&tl);
    // Compares load / capacity by cross-multiplying, which avoids fractions. For 18 of 35 against
    // 30 of 70 the products are 1260 and 1050, so the second teacher has more room and comes
    // first.
    std::stable_sort(order.begin(), order.end(), [&](const TeacherLoad* a, const TeacherLoad* b) {
      return a->load * capacityOf(*b) < b->load * capacityOf(*a);
    });
    for (std::size_t i = 0; i < order.size() / 3; ++i) {
      TeacherLoad& tl = *order[i];
      Teacher& t = doc.teachers[tl.teacher];
      t.unavailable.clear();
      int week = capacityOf(tl);
      // Leaves at least four periods free beyond the load: a week of 35 with load 24 allows
      // min(11, 7) = 7. A negative result marks nothing.
      int away = std::min(week / 3, week - tl.load - 4);
      int start = draw.below(static_cast<int>(days.size()));
      // Whole days first, from a drawn day on, then the end of the next day.
      for (int k = 0; k < away; ++k) {
        // With several shifts, consecutive k mark the same day and period in each shift before
        // moving on. With one shift of 7 periods, 11 periods away and start 3, k 0-6 fill day
        // index 3 and k 7-10 fill periods 0-3 of day index 4.
        int slot = k / static_cast<int>(tl.shifts.size());
        int dayIndex = (start + slot / plan.periods) % static_cast<int>(days.size());
        int period = slot % plan.periods;
        auto shift = std::next(tl.shifts.begin(), k % static_cast<int>(tl.shifts.size()));
        markAway(t, days[dayIndex], *shift, period);
      }
    }
  }
  if (size == SchoolSize::kI) {
    // The science laboratory becomes compulsory for biology, and for one chemistry period
    // a week, which asks a little more of it than each shift has.
    std::string lab;
    for (const Room& r : doc.rooms) {
      if (r.name.find("Laborat") != std::string::npos) lab = r.id;
    }
    const std::string morning = doc.shifts[0].id;
    // Room capacities were fitted earlier, so this extra demand does not enlarge the laboratory;
    // applied before that step, it would be absorbed.
    for (Subject& s : doc.subjects) {
      if (s.code == "BIO") s.roomId = lab;
      if (s.code == "QUI") {
        s.roomId = lab;
        s.roomHours = 1;
      }
    }
    // And one teacher of the afternoon, away from the lab subjects, gets three periods more
    // than the free periods left.
    for (TeacherLoad& tl : loads) {
      Teacher& t = doc.teachers[tl.teacher];
      if (tl.shifts.size() != 1 || *tl.shifts.begin() == morning || t.subjects == "BIO" || t.subjects == "QUI" ||
          t.subjects == "FIS" || tl.load < 20) {
        continue;
      }
      t.unavailable.clear();
      // With capacity 35 and load 24, 14 periods are marked and 21 remain for 24 periods of
      // lessons. The earlier absences are cleared first because the count assumes a free week.
      int away = capacityOf(tl) - tl.load + 3;
      // Goes across the days from the last period backwards: with five days of 7 periods, k 0-4
      // take period 6, k 5-9 period 5, and so on. No cell repeats, so the later removal of
      // duplicates cannot shrink the shortage.
      for (int k = 0; k < away; ++k) markAway(t, days[k % days.size()], *tl.shifts.begin(), plan.periods - 1 - k / static_cast<int>(days.size()));
      break;
    }
  }

  // A few pinned periods: the class meeting on Friday's last period, for four classes with
  // different teachers; primary schools have no class meeting, so physical education.
  std::string pinnedCode = "EF";
  for (const Lesson& l : doc.lessons) {
    if (subjectById[l.subjectId]->code == "RT" && lessonHours(doc, l) > 0) pinnedCode = "RT";
  }
  std::set<std::string> pinnedTeachers;
  for (const Lesson& l : doc.lessons) {
    if (doc.fixed.size() >= 4) break;
    if (subjectById[l.subjectId]->code != pinnedCode || !l.teacherId || lessonHours(doc, l) < 1) continue;
    // A teacher is recorded before the availability check, so one who is away at that time is not
    // tried again with another class.
    if (!pinnedTeachers.insert(*l.teacherId).second) continue;
    const Teacher* t = nullptr;
    for (const Teacher& x : doc.teachers) {
      if (x.id == *l.teacherId) t = &x;
    }
    // Must be spelled exactly as markAway writes it, since the search compares whole strings.
    // Absences have to be final by now, or a pinned period could fall on one added later.
    std::string cell = "4|" + classById[l.classId]->shiftId + "|" + std::to_string(plan.periods - 1);
    if (std::find(t->unavailable.begin(), t->unavailable.end(), cell) != t->unavailable.end()) continue;
    doc.fixed.push_back({newId(), l.id, 4, plan.periods - 1});
  }
  for (Teacher& t : doc.teachers) {
    // unique removes only neighbouring duplicates, so the sort must come first.
    std::sort(t.unavailable.begin(), t.unavailable.end());
    t.unavailable.erase(std::unique(t.unavailable.begin(), t.unavailable.end()), t.unavailable.end());
  }
  // Replaces the random identifiers given to teachers and pinned lessons along with the rest. A
  // step that adds records must come before this call, or its identifiers would differ from run to
  // run.
  reidentify(doc, draw);
  return doc;
}

}  // namespace quorvel::bench
