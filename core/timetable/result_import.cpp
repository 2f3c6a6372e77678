/*
 * Reads the solver's JSON text into a SolverResult, turns that into a stored Timetable, and merges
 * progress lines into the display's state. Only the outer shape can make parsing fail: once the
 * text is known to hold an object, small helpers replace a missing or wrongly typed member by a
 * fallback. Day positions pass through parsing unchanged and become document days in the import,
 * because that step has the document at hand.
 */
#include "core/timetable/result_import.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "core/model/calendar.h"
#include "core/model/document_format.h"
#include "core/timetable/signature.h"

namespace quorvel {

namespace {

using nlohmann::json;

// Returns a reference, either into object or to a static null, so lookups chain without checks: if
// "stats" is absent, asking the returned null for "engine" gives null again. The reference is good
// only while the parsed value lives.
const json& member(const json& object, const char* name) {
  static const json kNull;
  if (!object.is_object()) return kNull;
  const auto it = object.find(name);
  return it == object.end() ? kNull : *it;
}

// Anything but false, 0, null, an empty text or absence.
bool trueLike(const json& value) {
  if (value.is_null()) return false;
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number_integer()) return value.get<Whole>() != 0;
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // d == d fails only for NaN, which therefore counts as false, just as 0 does.
    return d != 0 && d == d;
  }
  if (value.is_string()) return !value.get_ref<const std::string&>().empty();
  return true;
}

std::string textOr(const json& value, std::string fallback) {
  return value.is_string() ? value.get<std::string>() : std::move(fallback);
}

// Whole numbers as the school file will read them back. Every JSON number goes through
// double, as the file reader's do: exact up to 2^53, and beyond it too big either way.
class WholeReader {
 public:
  // Keeps a reference to the result being filled, so the reader must not outlive it.
  explicit WholeReader(SolverResult& result) : result_(result) {}

  Whole read(const json& value, Whole fallback, const std::string& place) {
    if (!value.is_number()) return fallback;
    const double number = value.get<double>();
    // The check has to precede the cast below: a fraction would be cut silently, and converting a
    // double outside the integer's range is undefined. Only the first problem is recorded, but
    // later ones still yield their fallback.
    if (std::optional<std::string> problem = wholeNumberProblem(number)) {
      if (!result_.unreadableNumber) result_.unreadableNumber = place + ": " + *problem;
      return fallback;
    }
    return static_cast<Whole>(number);
  }

 private:
  SolverResult& result_;
};

// Names a member by its zero-based position, e.g. "placements.3.day".
std::string place(const char* list, std::size_t index, const char* key) {
  return std::string(list) + "." + std::to_string(index) + "." + key;
}

}  // namespace

SolverResult solverResultFromJson(const json& v) {
  SolverResult result;
  WholeReader whole(result);
  result.status = textOr(member(v, "status"), "");
  const json& issues = member(v, "issues");
  if (issues.is_array()) {
    for (const json& i : issues) {
      result.issues.push_back({textOr(member(i, "level"), ""), textOr(member(i, "message"), "")});
    }
  }
  const json& stats = member(v, "stats");
  result.stats.engine = textOr(member(stats, "engine"), "");
  const json& seconds = member(stats, "seconds");
  result.stats.seconds = seconds.is_number() ? seconds.get<double>() : 0.0;
  result.stats.provenMinimum = trueLike(member(stats, "minimum_unplaced_proven"));
  result.stats.stoppedByUser = trueLike(member(stats, "stopped_by_user"));
  result.stats.classGaps = whole.read(member(stats, "class_gaps"), 0, "stats.class_gaps");
  const json& placements = member(v, "placements");
  if (placements.is_array()) {
    result.placements.reserve(placements.size());
    for (std::size_t i = 0; i < placements.size(); ++i) {
      const json& p = placements[i];
      // An entry that is not an object still takes a slot, with an empty lesson and day -1, so
      // positions here match those in the text.
      ResultPlacement& r = result.placements.emplace_back();
      r.lesson = textOr(member(p, "lesson"), "");
      // A missing day or period becomes -1, not the struct's default 0, which would pass for the
      // first one. A missing length is taken as a single period.
      r.day = whole.read(member(p, "day"), -1, place("placements", i, "day"));
      r.period = whole.read(member(p, "period"), -1, place("placements", i, "period"));
      r.length = whole.read(member(p, "length"), 1, place("placements", i, "length"));
      r.fixed = trueLike(member(p, "fixed"));
      r.room = trueLike(member(p, "room"));
    }
  }
  const json& unplaced = member(v, "unplaced");
  if (unplaced.is_array()) {
    for (std::size_t i = 0; i < unplaced.size(); ++i) {
      const json& u = unplaced[i];
      result.unplaced.push_back({textOr(member(u, "lesson"), ""),
                                 whole.read(member(u, "length"), 1, place("unplaced", i, "length")),
                                 textOr(member(u, "message"), "")});
    }
  }
  return result;
}

Result<SolverResult> parseSolverResult(std::string_view text) {
  // The last argument turns exceptions off; malformed text comes back as a discarded value, tested
  // next.
  json value = json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded() || !value.is_object()) {
    return Failure{"A resposta do motor de cálculo não é um resultado válido."};
  }
  return solverResultFromJson(value);
}

std::string isoTimestamp(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  long millis = static_cast<long>(ms % 1000);
  // Division truncates towards zero, so times before 1970 leave a negative remainder: -1 ms gives
  // 0 s and -1, corrected to -1 s and 999, which is 1969-12-31T23:59:59.999Z.
  if (millis < 0) {
    millis += 1000;
    --seconds;
  }
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
  return buffer;
}

Timetable importSolverResult(const SchoolDocument& doc, const SolverResult& result,
                             std::chrono::system_clock::time_point now) {
  Timetable t;
  t.generatedAt = isoTimestamp(now);
  t.engine = result.stats.engine;
  t.seconds = result.stats.seconds;
  t.provenMinimum = result.stats.provenMinimum;
  t.stoppedByUser = result.stats.stoppedByUser;
  t.classGaps = result.stats.classGaps;
  // The signature and the active days both come from doc, so doc must hold the data the solver
  // worked on; otherwise the timetable would look current for data it was not computed from.
  t.dataSignature = computeDataSignature(doc);
  const std::vector<int> active = activeDays(doc);
  t.placements.reserve(result.placements.size());
  for (const ResultPlacement& r : result.placements) {
    // A day beyond the active days has no document day; -1 is none, which the verification
    // reports as a day that is not a school day.
    const Whole day = r.day >= 0 && r.day < static_cast<Whole>(active.size()) ? active[static_cast<std::size_t>(r.day)] : -1;
    t.placements.push_back({r.lesson, day, r.period, r.length, r.fixed, r.room});
  }
  t.unplaced.reserve(result.unplaced.size());
  for (const ResultUnplaced& u : result.unplaced) t.unplaced.push_back({u.lesson, u.length, u.message});
  return t;
}

Timetable importSolverResult(const SchoolDocument& doc, const SolverResult& result) {
  return importSolverResult(doc, result, std::chrono::system_clock::now());
}

namespace {

Whole clampedCount(double number) {
  constexpr double kMaxSafeInteger = 9007199254740991.0;  // 2^53 - 1
  // Written as a negation so that NaN gives 0 along with negatives. The upper bound is tested
  // before the cast, so 1e300 is never converted to an integer.
  if (!(number > 0)) return 0;
  if (number >= kMaxSafeInteger) return static_cast<Whole>(kMaxSafeInteger);
  return static_cast<Whole>(number);
}

}  // namespace

void mergeSolverProgress(SolverProgress& state, std::string_view line) {
  const json value = json::parse(line.begin(), line.end(), nullptr, false);
  if (value.is_discarded() || !value.is_object()) return;
  // A text replaces the phase and null clears it; absence or another type keeps the earlier value.
  if (const auto it = value.find("phase"); it != value.end()) {
    if (it->is_string()) state.phase = it->get<std::string>();
    else if (it->is_null()) state.phase.reset();
  }
  // Counts follow the same rule as the phase: {"attempt":null} clears attempt and leaves attempts
  // as it was.
  auto whole = [&](const char* name, std::optional<Whole>& field) {
    const auto it = value.find(name);
    if (it == value.end()) return;
    if (it->is_number()) field = clampedCount(it->get<double>());
    else if (it->is_null()) field.reset();
  };
  whole("attempt", state.attempt);
  whole("attempts", state.attempts);
  whole("unplaced", state.unplaced);
  whole("solutions", state.solutions);
}

}  // namespace quorvel
