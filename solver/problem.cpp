/*
 * Turns problem JSON into index-based records, checking types, sizes and references on the way.
 * parseProblem drives the work and stops at the first error: a helper throws ProblemError, which
 * it catches and returns as a Failure. The sections are read in dependency order, because ids
 * become positions through maps filled earlier: shifts before classes, rooms before subjects, and
 * classes, subjects and teachers before lessons, which the pinned periods then look up. Days and
 * shifts also come before teachers, since together they fix the size and layout of the
 * unavailability table.
 */
#include "solver/problem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace quorvel::solver {
namespace {

using nlohmann::json;

// Thrown only inside this file; parseProblem turns it into a Failure.
struct ProblemError {
  std::string message;
};

[[noreturn]] void fail(std::string message) { throw ProblemError{std::move(message)}; }

// Sizes far beyond any school (the largest we know have some 150 classes, three shifts
// and 4 000 weekly periods). A problem past them is refused: the solver's tables grow
// with them, and a damaged file must not take all the machine's memory.
struct SizeLimit {
  const char* what;
  std::size_t max;
};
constexpr SizeLimit kMaxDays{"dias", 7};
constexpr SizeLimit kMaxShifts{"turnos", 12};
constexpr SizeLimit kMaxPeriodsPerShift{"tempos num turno", 24};
constexpr SizeLimit kMaxPeriodsPerDay{"tempos num dia, somados os turnos", 96};
constexpr SizeLimit kMaxRooms{"salas especiais", 2000};
constexpr SizeLimit kMaxSubjects{"disciplinas", 5000};
constexpr SizeLimit kMaxClasses{"turmas", 5000};
constexpr SizeLimit kMaxTeachers{"professores", 5000};
constexpr SizeLimit kMaxLessons{"aulas", 50000};
constexpr SizeLimit kMaxFixed{"tempos fixos", 100000};
constexpr SizeLimit kMaxUnavailable{"tempos indisponíveis de um professor", 7 * 96};
// A full week of one shift at its largest: 7 days of 24 periods, 168.
constexpr SizeLimit kMaxLessonHours{"tempos semanais de uma aula", 7 * 24};
// Binds on its own: 50000 lessons of 168 hours pass the limits above yet add up to 8.4 million.
constexpr SizeLimit kMaxTotalHours{"tempos semanais ao todo", 200000};

// The limit itself passes: 5000 classes are read, 5001 are refused. Lists are measured before they
// are looped over.
void within(const SizeLimit& limit, std::size_t count) {
  if (count <= limit.max) return;
  fail("Problema demasiado grande para o motor de cálculo: mais de " + std::to_string(limit.max) + " " + limit.what +
       ".");
}

// The longest search the solver accepts, in seconds (a day): a larger limit would only
// overflow the clock's arithmetic.
constexpr double kMaxTimeLimitSeconds = 86400;

[[noreturn]] void badValue(const std::string& path) {
  fail("Problema inválido: o campo «" + path + "» tem um valor inesperado.");
}

// Returns a reference into the parsed tree, so the root must outlive it. A null value counts as
// present, while an absent key fails; what null means is left to the caller.
const json& member(const json& object, const char* key, const std::string& path) {
  auto it = object.find(key);
  if (it == object.end()) {
    fail("Problema inválido: falta o campo «" + (path.empty() ? "" : path + ".") + key + "».");
  }
  return *it;
}

std::string join(const std::string& path, const char* key) {
  return path.empty() ? std::string(key) : path + "." + key;
}

std::string indexed(const char* list, std::size_t i) {
  return std::string(list) + "[" + std::to_string(i) + "]";
}

const json& listOf(const json& object, const char* key, const std::string& path) {
  const json& value = member(object, key, path);
  if (!value.is_array()) badValue(join(path, key));
  return value;
}

const json& objectAt(const json& list, std::size_t i, const char* name) {
  const json& value = list[i];
  if (!value.is_object()) badValue(indexed(name, i));
  return value;
}

// An empty string is accepted, and parseProblem relies on that for lessons without a teacher.
std::string text(const json& object, const char* key, const std::string& path) {
  const json& value = member(object, key, path);
  if (!value.is_string()) badValue(join(path, key));
  return value.get<std::string>();
}

// Whole numbers are clamped to a range the solver can index with; the school data never
// comes near the bounds, so clamping only keeps absurd files from overflowing.
bool readWhole(const json& value, std::int64_t& out) {
  if (value.is_number_integer()) {
    out = value.get<std::int64_t>();
    return true;
  }
  if (value.is_number_unsigned()) {
    out = static_cast<std::int64_t>(std::min<std::uint64_t>(value.get<std::uint64_t>(),
                                                            std::numeric_limits<std::int64_t>::max()));
    return true;
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // Takes 3.0 but not 3.5. The bound lies just under 2^53 (about 9.007e15), below which a double
    // holds whole numbers exactly, so the cast loses nothing; 1e16 is refused, not clamped.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) return false;
    out = static_cast<std::int64_t>(d);
    return true;
  }
  return false;
}

int clampInt(std::int64_t v) {
  // Keeps the cast from overflowing: 1e15 becomes 1000000, still large enough for a size check
  // such as kMaxLessonHours to refuse.
  constexpr std::int64_t kBound = 1'000'000;
  return static_cast<int>(std::clamp<std::int64_t>(v, -kBound, kBound));
}

int whole(const json& object, const char* key, const std::string& path) {
  std::int64_t v = 0;
  if (!readWhole(member(object, key, path), v)) badValue(join(path, key));
  return clampInt(v);
}

// null stands for the default named by the problem's settings.
int wholeOr(const json& object, const char* key, const std::string& path, int fallback) {
  const json& value = member(object, key, path);
  // Only an explicit null takes the fallback; an absent key has already failed in member.
  if (value.is_null()) return fallback;
  std::int64_t v = 0;
  if (!readWhole(value, v)) badValue(join(path, key));
  return clampInt(v);
}

bool flag(const json& object, const char* key, const std::string& path) {
  const json& value = member(object, key, path);
  if (!value.is_boolean()) badValue(join(path, key));
  return value.get<bool>();
}

using IdIndex = std::unordered_map<std::string, int>;

// Callers pass both nouns with their Portuguese article, because the sentence is built around
// them: "a aula «l2»" and "a turma" give "a aula «l2» refere a turma inexistente «zz»".
int lookUp(const IdIndex& index, const std::string& id, const std::string& what,
           const std::string& owner) {
  auto it = index.find(id);
  if (it == index.end()) {
    fail("Problema inválido: " + owner + " refere " + what + " inexistente «" + id + "».");
  }
  return it->second;
}

// Reads the shifts and lays their periods side by side in one day. Shifts of 6 and 5 periods get
// offsets 0 and 6 and a slotsPerDay of 11, so period 2 of the second shift is global period 8.
// Periods count from 0.
void readShifts(const json& root, const json& settings, Problem& p) {
  const json& list = listOf(root, "shifts", "");
  within(kMaxShifts, list.size());
  int gapLimit = whole(settings, "maxGapConsecutive", "settings");
  int offset = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const json& item = objectAt(list, i, "shifts");
    std::string path = indexed("shifts", i);
    ProblemShift shift;
    shift.id = text(item, "id", path);
    shift.name = text(item, "name", path);
    const json& periods = listOf(item, "periods", path);
    within(kMaxPeriodsPerShift, periods.size());
    for (std::size_t k = 0; k < periods.size(); ++k) {
      const json& period = objectAt(periods, k, (path + ".periods").c_str());
      std::string periodPath = path + ".periods[" + std::to_string(k) + "]";
      shift.periods.push_back({whole(period, "start", periodPath), whole(period, "end", periodPath)});
    }
    // Written as k + 1 < size because size - 1 would wrap around for a shift without periods.
    for (std::size_t k = 0; k + 1 < shift.periods.size(); ++k) {
      // A pause equal to the limit still joins: with a limit of 10, a period ending at minute 600
      // joins one starting at 610 but not one starting at 625.
      shift.joinable.push_back(shift.periods[k + 1].start - shift.periods[k].end <= gapLimit);
    }
    // The last period has no successor to join, so its flag is false and indexing by period stays
    // in range.
    shift.joinable.push_back(false);
    shift.offset = offset;
    offset += static_cast<int>(shift.periods.size());
    p.shifts.push_back(std::move(shift));
  }
  within(kMaxPeriodsPerDay, static_cast<std::size_t>(offset));
  p.slotsPerDay = offset;
}

}  // namespace

std::string Problem::lessonLabel(int lesson) const {
  const ProblemLesson& l = lessons[lesson];
  return classes[l.classIndex].name + " / " + subjects[l.subject].name;
}

Result<Problem> parseProblem(std::string_view input) {
  // With exceptions turned off, malformed text yields a discarded value instead of a throw, so it
  // gets its own message before any member is looked up.
  json root = json::parse(input.begin(), input.end(), nullptr, false);
  if (root.is_discarded()) return Failure{"O ficheiro do problema não é JSON válido."};
  if (!root.is_object()) return Failure{"O ficheiro do problema não tem o formato esperado."};
  try {
    Problem p;
    const json& settings = member(root, "settings", "");
    if (!settings.is_object()) badValue("settings");
    int maxPerDayDefault = whole(settings, "maxPerDayDefault", "settings");
    int teacherMaxPerDay = whole(settings, "teacherMaxPerDay", "settings");
    int teacherMaxPerWeek = whole(settings, "teacherMaxPerWeek", "settings");
    p.maxGapConsecutive = whole(settings, "maxGapConsecutive", "settings");
    const json& limit = member(settings, "timeLimit", "settings");
    if (!limit.is_number()) badValue("settings.timeLimit");
    p.timeLimitSeconds = limit.get<double>();
    // Tested before the cap below, which would let zero and negative limits through.
    if (!std::isfinite(p.timeLimitSeconds) || p.timeLimitSeconds <= 0) badValue("settings.timeLimit");
    p.timeLimitSeconds = std::min(p.timeLimitSeconds, kMaxTimeLimitSeconds);
    const json& seed = member(settings, "seed", "settings");
    std::int64_t seedValue = 0;
    // Goes straight to readWhole, because whole would cut the seed to a million.
    if (!readWhole(seed, seedValue)) badValue("settings.seed");
    p.seed = seedValue;

    const json& days = listOf(root, "days", "");
    within(kMaxDays, days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
      if (!days[i].is_string()) badValue(indexed("days", i));
      p.days.push_back(days[i].get<std::string>());
    }
    // The daily limit of each lesson divides by the number of days, so an empty week must stop
    // here.
    if (p.days.empty()) fail("Problema inválido: não há dias lectivos.");

    readShifts(root, settings, p);
    IdIndex shiftIndex;
    // emplace keeps the first position of a repeated id, so references resolve to the earlier
    // shift. Rooms, subjects, classes and teachers behave the same way; a repeated lesson id is an
    // error.
    for (std::size_t i = 0; i < p.shifts.size(); ++i) shiftIndex.emplace(p.shifts[i].id, i);

    const json& rooms = listOf(root, "rooms", "");
    within(kMaxRooms, rooms.size());
    IdIndex roomIndex;
    for (std::size_t i = 0; i < rooms.size(); ++i) {
      const json& item = objectAt(rooms, i, "rooms");
      std::string path = indexed("rooms", i);
      ProblemRoom room{text(item, "id", path), text(item, "name", path),
                       std::max(1, whole(item, "capacity", path))};
      roomIndex.emplace(room.id, static_cast<int>(i));
      p.rooms.push_back(std::move(room));
    }

    const json& subjects = listOf(root, "subjects", "");
    within(kMaxSubjects, subjects.size());
    IdIndex subjectIndex;
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      const json& item = objectAt(subjects, i, "subjects");
      std::string path = indexed("subjects", i);
      ProblemSubject subject;
      subject.id = text(item, "id", path);
      subject.name = text(item, "name", path);
      subject.maxPerDay = wholeOr(item, "maxPerDay", path, maxPerDayDefault);
      subject.isDouble = flag(item, "double", path);
      // The key must be there: a string names a special room, null leaves the index at -1 for the
      // class's own room, and other types fail.
      const json& room = member(item, "room", path);
      if (room.is_string()) {
        subject.room = lookUp(roomIndex, room.get<std::string>(), "a sala", "a disciplina «" + subject.name + "»");
      } else if (!room.is_null()) {
        badValue(path + ".room");
      }
      std::string pref = text(item, "pref", path);
      if (pref == "early") subject.pref = Pref::kEarly;
      else if (pref == "late") subject.pref = Pref::kLate;
      else if (pref == "none") subject.pref = Pref::kNone;
      else badValue(path + ".pref");
      subjectIndex.emplace(subject.id, static_cast<int>(i));
      p.subjects.push_back(std::move(subject));
    }

    const json& classes = listOf(root, "classes", "");
    within(kMaxClasses, classes.size());
    IdIndex classIndex;
    for (std::size_t i = 0; i < classes.size(); ++i) {
      const json& item = objectAt(classes, i, "classes");
      std::string path = indexed("classes", i);
      ProblemClass schoolClass;
      schoolClass.id = text(item, "id", path);
      schoolClass.name = text(item, "name", path);
      schoolClass.shift = lookUp(shiftIndex, text(item, "shift", path), "o turno",
                                 "a turma «" + schoolClass.name + "»");
      classIndex.emplace(schoolClass.id, static_cast<int>(i));
      p.classes.push_back(std::move(schoolClass));
    }

    const int dayCount = p.dayCount();
    const json& teachers = listOf(root, "teachers", "");
    within(kMaxTeachers, teachers.size());
    IdIndex teacherIndex;
    for (std::size_t i = 0; i < teachers.size(); ++i) {
      const json& item = objectAt(teachers, i, "teachers");
      std::string path = indexed("teachers", i);
      ProblemTeacher teacher;
      teacher.id = text(item, "id", path);
      teacher.name = text(item, "name", path);
      teacher.maxPerWeek = wholeOr(item, "maxPerWeek", path, teacherMaxPerWeek);
      teacher.maxPerDay = wholeOr(item, "maxPerDay", path, teacherMaxPerDay);
      // Needs the final slotsPerDay from readShifts: 5 days of 6 periods give 30 flags, with
      // nothing blocked yet.
      teacher.unavailable.assign(static_cast<std::size_t>(dayCount) * p.slotsPerDay, false);
      const json& unavailable = listOf(item, "unavailable", path);
      within(kMaxUnavailable, unavailable.size());
      for (std::size_t k = 0; k < unavailable.size(); ++k) {
        const json& entry = unavailable[k];
        std::string entryPath = path + ".unavailable[" + std::to_string(k) + "]";
        std::int64_t day = 0, period = 0;
        if (!entry.is_array() || entry.size() != 3) badValue(entryPath);
        // A stored entry whose shift or period could not be read arrives as null: it names
        // no period, so it restricts nothing.
        if (entry[1].is_null() || entry[2].is_null()) continue;
        if (!readWhole(entry[0], day) || !entry[1].is_string() || !readWhole(entry[2], period)) {
          badValue(entryPath);
        }
        // An entry for a shift or period that does not exist restricts nothing.
        auto shift = shiftIndex.find(entry[1].get<std::string>());
        // The period is held against its own shift's length; a larger one would otherwise mark a
        // period of the next shift or day.
        if (shift == shiftIndex.end() || day < 0 || day >= dayCount || period < 0 ||
            period >= static_cast<std::int64_t>(p.shifts[shift->second].periods.size())) {
          continue;
        }
        // Day 1, period 2 in a shift with offset 0 and 6 slots per day sets flag 1 * 6 + 0 + 2 =
        // 8.
        teacher.unavailable[day * p.slotsPerDay + p.shifts[shift->second].offset + period] = true;
      }
      teacherIndex.emplace(teacher.id, static_cast<int>(i));
      p.teachers.push_back(std::move(teacher));
    }

    const json& lessons = listOf(root, "lessons", "");
    std::size_t totalHours = 0;
    within(kMaxLessons, lessons.size());
    IdIndex lessonIndex;
    for (std::size_t i = 0; i < lessons.size(); ++i) {
      const json& item = objectAt(lessons, i, "lessons");
      std::string path = indexed("lessons", i);
      ProblemLesson lesson;
      lesson.id = text(item, "id", path);
      std::string owner = "a aula «" + lesson.id + "»";
      lesson.classIndex = lookUp(classIndex, text(item, "class", path), "a turma", owner);
      lesson.subject = lookUp(subjectIndex, text(item, "subject", path), "a disciplina", owner);
      std::string teacher = text(item, "teacher", path);
      lesson.teacher = teacher.empty() ? -1 : lookUp(teacherIndex, teacher, "o professor", owner);
      lesson.hours = whole(item, "hours", path);
      // Must come before the casts to size_t below, where a negative number would turn into a huge
      // one.
      if (lesson.hours < 1) badValue(path + ".hours");
      within(kMaxLessonHours, static_cast<std::size_t>(lesson.hours));
      totalHours += static_cast<std::size_t>(lesson.hours);
      within(kMaxTotalHours, totalHours);
      const ProblemSubject& subject = p.subjects[lesson.subject];
      int roomHours = wholeOr(item, "roomHours", path, lesson.hours);
      // A null roomHours stands for the lesson's full hours. A subject without a special room gets
      // 0; otherwise the value is held between 0 and the hours, so 5 for a lesson of 3 becomes 3.
      lesson.roomPeriods = subject.room < 0 ? 0 : std::clamp(roomHours, 0, lesson.hours);
      // Adding dayCount - 1 rounds the division up, so the limit leaves room for the hours within
      // the week: 11 hours over 5 days give (11 + 4) / 5 = 3, which overrides a subject limit of
      // 2.
      lesson.dailyLimit = std::max(subject.maxPerDay, (lesson.hours + dayCount - 1) / dayCount);
      // Pins name their lesson by id, so a second lesson with the same id could not be told apart.
      if (!lessonIndex.emplace(lesson.id, static_cast<int>(i)).second) {
        fail("Problema inválido: a aula «" + lesson.id + "» aparece duas vezes.");
      }
      p.lessons.push_back(std::move(lesson));
    }

    const json& fixed = listOf(root, "fixed", "");
    within(kMaxFixed, fixed.size());
    for (std::size_t i = 0; i < fixed.size(); ++i) {
      const json& item = objectAt(fixed, i, "fixed");
      std::string path = indexed("fixed", i);
      PinnedPeriod pin;
      pin.lessonId = text(item, "lesson", path);
      auto it = lessonIndex.find(pin.lessonId);
      // Unlike lookUp, an unknown id is not an error here: the pin stays in the list with -1 and
      // the id as written.
      pin.lesson = it == lessonIndex.end() ? -1 : it->second;
      // Day and period are not compared with the week or the shift here; code that indexes with
      // them has to do so.
      pin.day = whole(item, "day", path);
      pin.period = whole(item, "period", path);
      p.fixed.push_back(std::move(pin));
    }
    // Moved last, because the sections above are read through references into root.
    p.raw = std::move(root);
    return p;
  } catch (const ProblemError& error) {
    return Failure{error.message};
  }
}

}  // namespace quorvel::solver
