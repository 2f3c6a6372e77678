// Reading school files: the JSON text is parsed with json_dom, then checked against the
// document model with the exact messages of the format.
#include "core/model/document_format.h"

#include "core/model/json_dom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace quorvel {

// For the path shifts.0.periods and the message of an upper limit, the result is: O ficheiro tem
// dados inválidos (shifts.0.periods: Too big: expected number to be <=12).
std::string document_format_error::invalidData(std::string_view path, std::string_view message) {
  std::string text = "O ficheiro tem dados inválidos (";
  text.append(path);
  text.append(": ");
  text.append(message);
  text.append(").");
  return text;
}

namespace {

// The model check walks the value depth-first, fields in model order and list entries in
// index order, and stops at the first value that does not fit. The message forms are the
// ones the interface has always shown, so files refused by older builds are refused with
// the same words.


using json_dom::Kind;
using json_dom::Value;

// Thrown by Reader::fail() and caught in readDocument(), which turns it into a Failure, so callers
// of parseDocument() do not meet this type.
struct Invalid {
  std::string path;
  std::string message;
};

// Turns a parsed JSON tree into a SchoolDocument, or throws Invalid at the first misfit. The field
// helpers look up a key, put it on path_ and pass the value to a scalar check; list() does the
// same for arrays of records and calls one read function per entry. A missing key reaches the
// checks as a null pointer and is reported as undefined, which keeps it apart from a JSON null.
class Reader {
 public:
  explicit Reader(const json_dom::Document& dom) : dom_(dom) {}

  // The order of these calls is visible to users: with faults in both shifts and rooms, the one in
  // shifts is reported because it is read first. Moving a line changes the message for such a
  // file.
  SchoolDocument document(const Value& root) {
    SchoolDocument doc;
    doc.format = "quorvel";  // checked before the model
    doc.version = whole(root, "version");
    readSchool(doc.school, object(root, "school"));
    readDays(doc, root);
    list(root, "shifts", doc.shifts, &Reader::readShift);
    list(root, "rooms", doc.rooms, &Reader::readRoom);
    list(root, "subjects", doc.subjects, &Reader::readSubject);
    readPlan(doc.plan, object(root, "plan"));
    list(root, "classes", doc.classes, &Reader::readClass);
    list(root, "teachers", doc.teachers, &Reader::readTeacher);
    list(root, "lessons", doc.lessons, &Reader::readLesson);
    list(root, "fixed", doc.fixed, &Reader::readFixed);
    readRules(doc.rules, object(root, "rules"));
    const Value* timetable = member(root, "timetable");
    // Tells an absent key from a null one, as both leave doc.timetable empty.
    doc.timetableKey = timetable != nullptr;
    if (timetable && timetable->kind != Kind::kNull) {
      Segment s(*this, "timetable");
      requireObject(timetable);
      Timetable t;
      readTimetable(t, *timetable);
      doc.timetable = std::move(t);
    }
    return doc;
  }

 private:
  // One step of the path to the value being checked; popped on the way out.
  struct Segment {
    // Declare it as a named local: an unnamed temporary would pop the step at the end of its own
    // statement, and a later failure would lose that step from its path. Locals are destroyed in
    // reverse order, so nested segments each remove their own step, also when fail() throws.
    Segment(Reader& r, std::string name) : reader(r) { reader.path_.push_back(std::move(name)); }
    ~Segment() { reader.path_.pop_back(); }
    Reader& reader;
  };

  // The path text is built before the throw, since unwinding empties path_ through the Segment
  // destructors. The steps shifts, 0 and periods give shifts.0.periods.
  [[noreturn]] void fail(std::string message) {
    std::string path;
    for (const auto& part : path_) {
      if (!path.empty()) path.push_back('.');
      path += part;
    }
    throw Invalid{std::move(path), std::move(message)};
  }

  static const char* kindOf(const Value* v) {
    if (!v) return "undefined";
    switch (v->kind) {
      case Kind::kNull: return "null";
      case Kind::kBoolean: return "boolean";
      case Kind::kNumber: return "number";
      case Kind::kString: return "string";
      case Kind::kArray: return "array";
      case Kind::kObject: return "object";
    }
    return "object";
  }

  [[noreturn]] void failType(const char* expected, const Value* v) {
    fail(std::string("Invalid input: expected ") + expected + ", received " + kindOf(v));
  }

  const Value* member(const Value& obj, const char* key) const { return dom_.member(obj, key); }

  void requireObject(const Value* v) {
    if (!v || v->kind != Kind::kObject) failType("object", v);
  }

  // Its segment ends with the call, so a function that reads on from the result must push the key
  // again, as readSchool(), readPlan() and readRules() do.
  const Value& object(const Value& obj, const char* key) {
    const Value* v = member(obj, key);
    Segment s(*this, key);
    requireObject(v);
    return *v;
  }

  // --- scalar values, already positioned on their path ---

  std::string stringValue(const Value* v) {
    if (!v || v->kind != Kind::kString) failType("string", v);
    return std::string(v->text);
  }

  // Whole numbers follow JavaScript: the value is a double, whole when it has no fraction,
  // and usable only within the safe integer range.
  Whole wholeValue(const Value* v) {
    if (!v || v->kind != Kind::kNumber || !std::isfinite(v->number)) failType("number", v);
    if (auto problem = wholeNumberProblem(v->number)) fail(*problem);
    // The cast is exact: the check above limits the value to plus or minus 2^53 - 1, a range where
    // a double holds each whole number and the conversion cannot overflow.
    return static_cast<Whole>(v->number);
  }

  double numberValue(const Value* v) {
    if (!v || v->kind != Kind::kNumber || !std::isfinite(v->number)) failType("number", v);
    return v->number;
  }

  bool booleanValue(const Value* v) {
    if (!v || v->kind != Kind::kBoolean) failType("boolean", v);
    return v->boolean;
  }

  // A missing value, a wrong type and an unknown word all get the same message, which lists the
  // choices: for pref it is Invalid option: expected one of "none"|"early"|"late".
  std::string optionValue(const Value* v, std::initializer_list<const char*> options) {
    if (v && v->kind == Kind::kString) {
      for (const char* option : options)
        if (v->text == option) return std::string(v->text);
    }
    std::string message = "Invalid option: expected one of ";
    bool first = true;
    for (const char* option : options) {
      if (!first) message += '|';
      first = false;
      message += '"';
      message += option;
      message += '"';
    }
    fail(std::move(message));
  }

  // Both limits are inclusive and an empty max means no upper limit: periods takes 1 to 12, a
  // room's capacity 1 or more.
  void range(Whole value, Whole min, std::optional<Whole> max) {
    if (value < min) fail("Too small: expected number to be >=" + std::to_string(min));
    if (max && value > *max) fail("Too big: expected number to be <=" + std::to_string(*max));
  }

  // --- fields of an object ---

  std::string text(const Value& obj, const char* key) {
    Segment s(*this, key);
    return stringValue(member(obj, key));
  }
  // Null is accepted here but a missing key is not: it reaches stringValue() as a null pointer and
  // fails with received undefined.
  std::optional<std::string> nullableText(const Value& obj, const char* key) {
    Segment s(*this, key);
    const Value* v = member(obj, key);
    if (v && v->kind == Kind::kNull) return std::nullopt;
    return stringValue(v);
  }
  Whole whole(const Value& obj, const char* key) {
    Segment s(*this, key);
    return wholeValue(member(obj, key));
  }
  Whole whole(const Value& obj, const char* key, Whole min, std::optional<Whole> max) {
    Segment s(*this, key);
    Whole value = wholeValue(member(obj, key));
    range(value, min, max);
    return value;
  }
  // With mayBeAbsent a missing key counts as null; roomHours is the one field that asks for it.
  std::optional<Whole> nullableWhole(const Value& obj, const char* key, bool mayBeAbsent = false) {
    Segment s(*this, key);
    const Value* v = member(obj, key);
    if ((v && v->kind == Kind::kNull) || (!v && mayBeAbsent)) return std::nullopt;
    return wholeValue(v);
  }
  double number(const Value& obj, const char* key) {
    Segment s(*this, key);
    return numberValue(member(obj, key));
  }
  bool boolean(const Value& obj, const char* key) {
    Segment s(*this, key);
    return booleanValue(member(obj, key));
  }
  // The reverse of nullableText(): the key may be missing, but a null fails as expected boolean,
  // received null.
  std::optional<bool> optionalBoolean(const Value& obj, const char* key) {
    Segment s(*this, key);
    const Value* v = member(obj, key);
    if (!v) return std::nullopt;
    return booleanValue(v);
  }
  std::string option(const Value& obj, const char* key, std::initializer_list<const char*> options) {
    Segment s(*this, key);
    return optionValue(member(obj, key), options);
  }

  // The key is pushed just for a failure here. Callers push it themselves afterwards to cover the
  // entries.
  const Value& array(const Value& obj, const char* key) {
    const Value* v = member(obj, key);
    if (!v || v->kind != Kind::kArray) {
      Segment s(*this, key);
      failType("array", v);
    }
    return *v;
  }

  // Reads an array of records in place. The vector gets its full size first, so an entry starts
  // with the model's defaults, and a key that its read function may skip, such as a subject's
  // missing area, keeps its default. The index goes on the path as a step of its own, so the first
  // shift is shifts.0. The member pointer lets one loop serve different record types.
  template <typename T>
  void list(const Value& obj, const char* key, std::vector<T>& out, void (Reader::*read)(T&, const Value&)) {
    const Value& items = array(obj, key);
    Segment s(*this, key);
    out.resize(items.count);
    for (std::size_t i = 0; i < items.count; ++i) {
      Segment index(*this, std::to_string(i));
      const Value& item = dom_.item(items, i);
      requireObject(&item);
      (this->*read)(out[i], item);
    }
  }

  // --- records ---

  void readSchool(School& school, const Value& v) {
    Segment s(*this, "school");
    school.name = text(v, "name");
    school.locality = text(v, "locality");
    school.country = text(v, "country");
    school.year = whole(v, "year");
    // Null leaves the pointer empty, which means no logo. Otherwise the text is moved into one
    // shared string, which later copies of the document point to.
    if (auto logo = nullableText(v, "logo")) school.logo = std::make_shared<const std::string>(std::move(*logo));
    school.primaryColor = text(v, "primaryColor");
    school.accentColor = text(v, "accentColor");
    school.genderSeparation = boolean(v, "genderSeparation");
    school.genderSeparationFromGrade = whole(v, "genderSeparationFromGrade");
    const Value& signatures = array(v, "signatures");
    // A bad entry is then reported as school.signatures.0 and so on.
    Segment list(*this, "signatures");
    school.signatures.reserve(signatures.count);
    for (std::size_t i = 0; i < signatures.count; ++i) {
      Segment index(*this, std::to_string(i));
      school.signatures.push_back(stringValue(&dom_.item(signatures, i)));
    }
  }

  void readDays(SchoolDocument& doc, const Value& root) {
    list(root, "days", doc.days, &Reader::readDay);
    // The count is checked after the entries, as the entries are part of the list value.
    Segment s(*this, "days");
    // With seven entries and no active flag on the third, the message names days.2.active, not the
    // count.
    if (doc.days.size() < 6) fail("Too small: expected array to have exactly 6 items");
    if (doc.days.size() > 6) fail("Too big: expected array to have exactly 6 items");
  }

  void readDay(Day& day, const Value& v) {
    day.name = text(v, "name");
    day.active = boolean(v, "active");
  }

  void readShift(Shift& shift, const Value& v) {
    shift.id = text(v, "id");
    shift.name = text(v, "name");
    shift.start = text(v, "start");
    shift.duration = whole(v, "duration");
    shift.gap = whole(v, "gap");
    shift.periods = whole(v, "periods", 1, 12);
    shift.bigBreakAfter = whole(v, "bigBreakAfter");
    shift.bigBreakDuration = whole(v, "bigBreakDuration");
  }

  void readRoom(Room& room, const Value& v) {
    room.id = text(v, "id");
    room.name = text(v, "name");
    room.capacity = whole(v, "capacity", 1, std::nullopt);
  }

  void readSubject(Subject& subject, const Value& v) {
    subject.id = text(v, "id");
    subject.code = text(v, "code");
    subject.name = text(v, "name");
    subject.shortName = text(v, "short");
    subject.color = text(v, "color");
    subject.maxPerDay = nullableWhole(v, "maxPerDay");
    subject.isDouble = boolean(v, "double");
    subject.roomId = nullableText(v, "roomId");
    subject.roomHours = nullableWhole(v, "roomHours", /*mayBeAbsent=*/true);
    // A missing area is accepted and stays empty, but a null is refused: the key is found and
    // text() wants a string.
    if (member(v, "area")) subject.area = text(v, "area");
    subject.pref = option(v, "pref", {"none", "early", "late"});
    subject.sameGenderTeacher = boolean(v, "sameGenderTeacher");
  }

  void readPlan(StudyPlan& plan, const Value& v) {
    Segment s(*this, "plan");
    list(v, "columns", plan.columns, &Reader::readColumn);
    list(v, "rows", plan.rows, &Reader::readRow);
  }

  void readColumn(PlanColumn& column, const Value& v) {
    column.id = text(v, "id");
    column.grade = whole(v, "grade");
    column.section = text(v, "section");
    column.source = text(v, "source");
  }

  // The hours are an object from column id to weekly periods, kept as a list of pairs so that
  // their order survives. The ids are not matched against plan.columns here.
  void readRow(PlanRow& row, const Value& v) {
    row.subjectId = text(v, "subjectId");
    const Value* hours = member(v, "hours");
    Segment s(*this, "hours");
    if (!hours || hours->kind != Kind::kObject) failType("record", hours);
    row.hours.reserve(hours->count);
    for (std::size_t index : recordEntryOrder(*hours)) {
      std::string key(dom_.keyAt(*hours, index));
      const Value& value = dom_.valueAt(*hours, index);
      // Takes a copy of the key, because the key itself is moved into the row below while this
      // step must stay on the path.
      Segment entry(*this, key);
      if (value.kind == Kind::kNull) {
        row.hours.emplace_back(std::move(key), std::nullopt);
      } else {
        row.hours.emplace_back(std::move(key), wholeValue(&value));
      }
    }
  }

  // A JavaScript object lists keys that look like array indices first, in numeric order,
  // then the others in the order written; a repeated key keeps its first place and its
  // last value. Column ids are normally UUIDs, but a file edited by hand may use "1",
  // "2", ... and must report the same first failure as the interface.
  static bool isIndexKey(std::string_view key, std::uint64_t& index) {
    // Ten digits are enough for the largest index, 4294967294, and keep n far from overflow in 64
    // bits. The key 0 counts as an index; 01 and the empty key do not.
    if (key.empty() || key.size() > 10 || (key.size() > 1 && key[0] == '0')) return false;
    std::uint64_t n = 0;
    for (char c : key) {
      if (c < '0' || c > '9') return false;
      n = n * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (n >= 4294967295ull) return false;
    index = n;
    return true;
  }

  // Entry positions of a record, one per distinct key (the last written), in key order.
  std::vector<std::size_t> recordEntryOrder(const Value& record) const {
    std::vector<std::pair<std::string_view, std::size_t>> last;  // key -> last entry, first-seen order
    last.reserve(record.count);
    std::unordered_map<std::string_view, std::size_t> seen;
    for (std::size_t i = 0; i < record.count; ++i) {
      std::string_view key = dom_.keyAt(record, i);
      // Stores the slot that the key is about to take in last, so a repeat finds it and replaces
      // the position while the slot keeps its place.
      auto [it, fresh] = seen.emplace(key, last.size());
      if (fresh) {
        last.emplace_back(key, i);
      } else {
        last[it->second].second = i;
      }
    }
    std::vector<std::pair<std::uint64_t, std::size_t>> indices;
    std::vector<std::size_t> order;
    order.reserve(last.size());
    for (const auto& [key, entry] : last) {
      std::uint64_t index = 0;
      if (isIndexKey(key, index)) indices.emplace_back(index, entry);
    }
    // Keys are distinct here and leading zeros are refused, so no two entries share an index and
    // the sort has no ties to settle.
    std::sort(indices.begin(), indices.end());
    for (const auto& [index, entry] : indices) order.push_back(entry);
    for (const auto& [key, entry] : last) {
      std::uint64_t index = 0;
      if (!isIndexKey(key, index)) order.push_back(entry);
    }
    return order;
  }

  void readClass(SchoolClass& cls, const Value& v) {
    cls.id = text(v, "id");
    cls.name = text(v, "name");
    cls.grade = whole(v, "grade", 1, 12);
    cls.section = text(v, "section");
    cls.gender = option(v, "gender", {"M", "F", "X"});
    cls.shiftId = text(v, "shiftId");
    cls.room = text(v, "room");
    cls.directorId = nullableText(v, "directorId");
  }

  void readTeacher(Teacher& teacher, const Value& v) {
    teacher.id = text(v, "id");
    teacher.code = text(v, "code");
    teacher.name = text(v, "name");
    // Empty is an accepted gender for a teacher but not for a class, where X is the third choice.
    teacher.gender = option(v, "gender", {"M", "F", ""});
    teacher.phone = text(v, "phone");
    teacher.subjects = text(v, "subjects");
    teacher.maxPerWeek = nullableWhole(v, "maxPerWeek");
    teacher.maxPerDay = nullableWhole(v, "maxPerDay");
    const Value& unavailable = array(v, "unavailable");
    Segment s(*this, "unavailable");
    teacher.unavailable.reserve(unavailable.count);
    for (std::size_t i = 0; i < unavailable.count; ++i) {
      Segment index(*this, std::to_string(i));
      teacher.unavailable.push_back(stringValue(&dom_.item(unavailable, i)));
    }
  }

  void readLesson(Lesson& lesson, const Value& v) {
    lesson.id = text(v, "id");
    lesson.classId = text(v, "classId");
    lesson.subjectId = text(v, "subjectId");
    lesson.teacherId = nullableText(v, "teacherId");
    lesson.hoursOverride = nullableWhole(v, "hoursOverride");
    lesson.manual = boolean(v, "manual");
  }

  void readFixed(FixedLesson& fixed, const Value& v) {
    fixed.id = text(v, "id");
    fixed.lessonId = text(v, "lessonId");
    fixed.day = whole(v, "day");
    fixed.period = whole(v, "period");
  }

  void readRules(Rules& rules, const Value& v) {
    Segment s(*this, "rules");
    rules.maxPerDayDefault = whole(v, "maxPerDayDefault");
    rules.teacherMaxPerDay = whole(v, "teacherMaxPerDay");
    rules.teacherMaxPerWeek = whole(v, "teacherMaxPerWeek");
    rules.maxGapConsecutive = whole(v, "maxGapConsecutive");
    rules.timeLimit = number(v, "timeLimit");
    rules.seed = whole(v, "seed");
  }

  void readTimetable(Timetable& t, const Value& v) {
    t.generatedAt = text(v, "generatedAt");
    t.engine = text(v, "engine");
    t.seconds = number(v, "seconds");
    t.provenMinimum = boolean(v, "provenMinimum");
    t.stoppedByUser = boolean(v, "stoppedByUser");
    // A missing classGaps reads as 0; when the key is there, even as null, it must pass as a whole
    // number.
    t.classGaps = member(v, "classGaps") ? whole(v, "classGaps") : 0;
    t.edited = optionalBoolean(v, "edited");
    t.dataSignature = text(v, "dataSignature");
    list(v, "placements", t.placements, &Reader::readPlacement);
    list(v, "unplaced", t.unplaced, &Reader::readUnplaced);
  }

  void readPlacement(Placement& p, const Value& v) {
    p.lessonId = text(v, "lessonId");
    p.day = whole(v, "day");
    p.period = whole(v, "period");
    p.length = whole(v, "length", 1, 2);
    p.locked = boolean(v, "locked");
    p.inRoom = optionalBoolean(v, "inRoom");
  }

  void readUnplaced(UnplacedBlock& u, const Value& v) {
    u.lessonId = text(v, "lessonId");
    u.length = whole(v, "length");
    u.message = text(v, "message");
  }

  // Borrowed, so the tree must outlive the Reader. Texts are copied out of it, and the finished
  // document does not depend on it.
  const json_dom::Document& dom_;
  std::vector<std::string> path_;
};

// Format and version come before the model check, so a foreign or newer file gets its own message
// instead of a complaint about some field.
Result<SchoolDocument> readDocument(const json_dom::Document& dom) {
  namespace e = document_format_error;
  const Value& root = dom.root();
  if (root.kind != Kind::kObject) return Failure{e::kNotQuorvel};
  const Value* format = dom.member(root, "format");
  if (!format || format->kind != Kind::kString || format->text != "quorvel") return Failure{e::kNotQuorvel};
  const Value* version = dom.member(root, "version");
  // A number above 1 counts as newer, 1.5 included; a missing or non-numeric version is left to
  // the model check.
  if (version && version->kind == Kind::kNumber && version->number > 1) return Failure{e::kNewerVersion};
  // Catches just Invalid; other exceptions, such as a failed allocation, pass through to the
  // caller.
  try {
    Reader reader(dom);
    return reader.document(root);
  } catch (const Invalid& invalid) {
    return Failure{e::invalidData(invalid.path, invalid.message)};
  }
}

}  // namespace

Result<SchoolDocument> parseDocument(std::string_view text) {
  json_dom::Document dom;
  if (!dom.parse(text)) return Failure{document_format_error::kDamaged};
  return readDocument(dom);
}

// Rarely used (values built in code); going through the text keeps one reader.
Result<SchoolDocument> documentFromJson(const nlohmann::ordered_json& value) { return parseDocument(value.dump()); }

// nlohmann::json keeps object keys sorted, so the hours of a plan row arrive in that order,
// whereas ordered_json keeps the order of insertion.
Result<SchoolDocument> documentFromJson(const nlohmann::json& value) { return parseDocument(value.dump()); }

// Returns the message for the problem, or nothing for a usable number: 7.0 passes, 2.5 is not an
// int, and 9007199254740992 is too big. Infinity and NaN are caught together with fractions, so a
// caller need not test for them first.
std::optional<std::string> wholeNumberProblem(double value) {
  // Beyond this limit neighbouring whole numbers can share one double, so the value held might not
  // be the one written in the file.
  constexpr double kMaxSafeInteger = 9007199254740991.0;  // 2^53 - 1
  if (!std::isfinite(value) || std::trunc(value) != value) return "Invalid input: expected int, received number";
  if (value > kMaxSafeInteger) return "Too big: expected int to be <=9007199254740991";
  if (value < -kMaxSafeInteger) return "Too small: expected int to be >=-9007199254740991";
  return std::nullopt;
}

}  // namespace quorvel
