#include "core/model/document_format.h"

#include "core/model/json_dom.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <unordered_map>
#include <vector>

namespace quorvel {

std::string document_format_error::invalidData(std::string_view path, std::string_view message) {
  std::string text = "O ficheiro tem dados inválidos (";
  text.append(path);
  text.append(": ");
  text.append(message);
  text.append(").");
  return text;
}

namespace {

// ---------------------------------------------------------------------------------------
// Reading
//
// The model check walks the value depth-first, fields in model order and list entries in
// index order, and stops at the first value that does not fit. The message forms are the
// ones the interface has always shown, so files refused by older builds are refused with
// the same words.

constexpr double kMaxSafeInteger = 9007199254740991.0;  // 2^53 - 1
constexpr const char* kTooBigSafe = "Too big: expected int to be <=9007199254740991";
constexpr const char* kTooSmallSafe = "Too small: expected int to be >=-9007199254740991";

using json_dom::Kind;
using json_dom::Value;

struct Invalid {
  std::string path;
  std::string message;
};

class Reader {
 public:
  explicit Reader(const json_dom::Document& dom) : dom_(dom) {}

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
    Segment(Reader& r, std::string name) : reader(r) { reader.path_.push_back(std::move(name)); }
    ~Segment() { reader.path_.pop_back(); }
    Reader& reader;
  };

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
    double d = v->number;
    if (std::trunc(d) != d) fail("Invalid input: expected int, received number");
    if (d > kMaxSafeInteger) fail(kTooBigSafe);
    if (d < -kMaxSafeInteger) fail(kTooSmallSafe);
    return static_cast<Whole>(d);
  }

  double numberValue(const Value* v) {
    if (!v || v->kind != Kind::kNumber || !std::isfinite(v->number)) failType("number", v);
    return v->number;
  }

  bool booleanValue(const Value* v) {
    if (!v || v->kind != Kind::kBoolean) failType("boolean", v);
    return v->boolean;
  }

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

  void range(Whole value, Whole min, std::optional<Whole> max) {
    if (value < min) fail("Too small: expected number to be >=" + std::to_string(min));
    if (max && value > *max) fail("Too big: expected number to be <=" + std::to_string(*max));
  }

  // --- fields of an object ---

  std::string text(const Value& obj, const char* key) {
    Segment s(*this, key);
    return stringValue(member(obj, key));
  }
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

  const Value& array(const Value& obj, const char* key) {
    const Value* v = member(obj, key);
    if (!v || v->kind != Kind::kArray) {
      Segment s(*this, key);
      failType("array", v);
    }
    return *v;
  }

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
    if (auto logo = nullableText(v, "logo")) school.logo = std::make_shared<const std::string>(std::move(*logo));
    school.primaryColor = text(v, "primaryColor");
    school.accentColor = text(v, "accentColor");
    school.genderSeparation = boolean(v, "genderSeparation");
    school.genderSeparationFromGrade = whole(v, "genderSeparationFromGrade");
    const Value& signatures = array(v, "signatures");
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

  void readRow(PlanRow& row, const Value& v) {
    row.subjectId = text(v, "subjectId");
    const Value* hours = member(v, "hours");
    Segment s(*this, "hours");
    if (!hours || hours->kind != Kind::kObject) failType("record", hours);
    row.hours.reserve(hours->count);
    for (std::size_t index : recordEntryOrder(*hours)) {
      std::string key(dom_.keyAt(*hours, index));
      const Value& value = dom_.valueAt(*hours, index);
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

  const json_dom::Document& dom_;
  std::vector<std::string> path_;
};

Result<SchoolDocument> readDocument(const json_dom::Document& dom) {
  namespace e = document_format_error;
  const Value& root = dom.root();
  if (root.kind != Kind::kObject) return Failure{e::kNotQuorvel};
  const Value* format = dom.member(root, "format");
  if (!format || format->kind != Kind::kString || format->text != "quorvel") return Failure{e::kNotQuorvel};
  const Value* version = dom.member(root, "version");
  if (version && version->kind == Kind::kNumber && version->number > 1) return Failure{e::kNewerVersion};
  try {
    Reader reader(dom);
    return reader.document(root);
  } catch (const Invalid& invalid) {
    return Failure{e::invalidData(invalid.path, invalid.message)};
  }
}

// ---------------------------------------------------------------------------------------
// Writing
//
// One walk over the document feeds either the file text or a JSON value, so the file and
// the interface's snapshot can never disagree on a key.

// Whether any of the 8 bytes at p is a control character, a quote or a backslash
// (the classic "has a byte less than n / equal to n" word tricks).
bool needsEscapeIn8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  std::uint64_t below20 = (w - kOnes * 0x20) & ~w & kHigh;
  return (below20 | hasZero(w ^ (kOnes * '"')) | hasZero(w ^ (kOnes * '\\'))) != 0;
}

void appendQuoted(std::string& out, std::string_view s) {
  if (s.size() > 4096) out.reserve(out.size() + s.size() + s.size() / 8 + 2);  // grow once for a big text
  out.push_back('"');
  std::size_t start = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Eight plain bytes at a time: a logo is megabytes of Base64 with nothing to escape.
    while (i + 8 <= s.size() && !needsEscapeIn8(s.data() + i)) i += 8;
    if (i >= s.size()) break;
    auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + start, i - start);
    start = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        static constexpr char kHex[] = "0123456789abcdef";
        char escape[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 15]};
        out.append(escape, 6);
      }
    }
  }
  out.append(s.data() + start, s.size() - start);
  out.push_back('"');
}

// Pretty text exactly as JSON.stringify(doc, null, 1) lays it out.
class TextOut {
 public:
  // pretty: one entry per line, indented one blank per level; otherwise no white space.
  TextOut(std::size_t expected, bool pretty) : pretty_(pretty) { out_.reserve(expected); }

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  void key(std::string_view name) {
    element();
    appendString(name);
    if (pretty_) {
      out_ += ": ";
    } else {
      out_.push_back(':');
    }
    keyed_ = true;
  }
  void string(std::string_view value) {
    element();
    appendString(value);
  }
  void whole(Whole value) {
    element();
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    out_.append(buffer, end);
  }
  void number(double value) {
    element();
    out_ += formatJsonNumber(value);
  }
  void boolean(bool value) {
    element();
    out_ += value ? "true" : "false";
  }
  void null() {
    element();
    out_ += "null";
  }

  std::string take() { return std::move(out_); }

 private:
  // Starts a value or a key: after a key the value follows on the same line; inside a
  // container every entry starts on a new line indented one blank per level.
  void element() {
    if (keyed_) {
      keyed_ = false;
      return;
    }
    if (counts_.empty()) return;
    if (counts_.back()++ > 0) out_.push_back(',');
    if (!pretty_) return;
    out_.push_back('\n');
    out_.append(counts_.size(), ' ');
  }
  void open(char bracket) {
    element();
    out_.push_back(bracket);
    counts_.push_back(0);
  }
  void close(char bracket) {
    bool empty = counts_.back() == 0;
    counts_.pop_back();
    if (!empty && pretty_) {
      out_.push_back('\n');
      out_.append(counts_.size(), ' ');
    }
    out_.push_back(bracket);
  }
  void appendString(std::string_view s) { appendQuoted(out_, s); }

  std::string out_;
  std::vector<std::size_t> counts_;  // entries written so far in each open container
  bool keyed_ = false;
  bool pretty_;
};

// Builds a nlohmann::json value. Containers are filled in place: a child is only ever
// appended to its parent once the parent's earlier children are complete, so the
// pointers on the stack stay valid.
class JsonOut {
 public:
  void beginObject() { push(nlohmann::json::object()); }
  void endObject() { stack_.pop_back(); }
  void beginArray() { push(nlohmann::json::array()); }
  void endArray() { stack_.pop_back(); }
  void key(std::string_view name) { key_ = name; }
  void string(std::string_view value) { place(std::string(value)); }
  void whole(Whole value) { place(value); }
  void number(double value) { place(value); }
  void boolean(bool value) { place(value); }
  void null() { place(nullptr); }

  nlohmann::json take() { return std::move(root_); }

 private:
  nlohmann::json* place(nlohmann::json value) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    nlohmann::json& parent = *stack_.back();
    if (parent.is_object()) return &(parent[key_] = std::move(value));
    parent.push_back(std::move(value));
    return &parent.back();
  }
  void push(nlohmann::json empty) { stack_.push_back(place(std::move(empty))); }

  nlohmann::json root_;
  std::vector<nlohmann::json*> stack_;
  std::string key_;
};

template <typename Out>
class DocumentWriter {
 public:
  DocumentWriter(Out& out, LogoInJson logo) : out_(out), logo_(logo) {}

  void document(const SchoolDocument& doc) {
    out_.beginObject();
    for (int i = 0; i < kDocumentSectionCount; ++i) {
      auto section = static_cast<DocumentSection>(i);
      if (!sectionPresent(doc, section)) continue;
      out_.key(documentSectionKey(section));
      value(doc, section);
    }
    out_.endObject();
  }

  // The value of one top-level key.
  void value(const SchoolDocument& doc, DocumentSection section) {
    switch (section) {
      case DocumentSection::kFormat: return out_.string(doc.format);
      case DocumentSection::kVersion: return out_.whole(doc.version);
      case DocumentSection::kSchool: return school(doc.school);
      case DocumentSection::kDays:
        return records(doc.days, [&](const Day& d) {
          field("name", d.name);
          boolean("active", d.active);
        });
      case DocumentSection::kShifts:
        return records(doc.shifts, [&](const Shift& s) {
          field("id", s.id);
          field("name", s.name);
          field("start", s.start);
          field("duration", s.duration);
          field("gap", s.gap);
          field("periods", s.periods);
          field("bigBreakAfter", s.bigBreakAfter);
          field("bigBreakDuration", s.bigBreakDuration);
        });
      case DocumentSection::kRooms:
        return records(doc.rooms, [&](const Room& r) {
          field("id", r.id);
          field("name", r.name);
          field("capacity", r.capacity);
        });
      case DocumentSection::kSubjects:
        return records(doc.subjects, [&](const Subject& s) {
          field("id", s.id);
          field("code", s.code);
          field("name", s.name);
          field("short", s.shortName);
          field("color", s.color);
          field("maxPerDay", s.maxPerDay);
          boolean("double", s.isDouble);
          field("roomId", s.roomId);
          field("roomHours", s.roomHours);
          field("area", s.area);
          field("pref", s.pref);
          boolean("sameGenderTeacher", s.sameGenderTeacher);
        });
      case DocumentSection::kPlan:
        out_.beginObject();
        list("columns", doc.plan.columns, [&](const PlanColumn& c) {
          field("id", c.id);
          field("grade", c.grade);
          field("section", c.section);
          field("source", c.source);
        });
        list("rows", doc.plan.rows, [&](const PlanRow& r) {
          field("subjectId", r.subjectId);
          out_.key("hours");
          out_.beginObject();
          for (const auto& [column, hours] : r.hours) field(column, hours);
          out_.endObject();
        });
        return out_.endObject();
      case DocumentSection::kClasses:
        return records(doc.classes, [&](const SchoolClass& c) {
          field("id", c.id);
          field("name", c.name);
          field("grade", c.grade);
          field("section", c.section);
          field("gender", c.gender);
          field("shiftId", c.shiftId);
          field("room", c.room);
          field("directorId", c.directorId);
        });
      case DocumentSection::kTeachers:
        return records(doc.teachers, [&](const Teacher& t) {
          field("id", t.id);
          field("code", t.code);
          field("name", t.name);
          field("gender", t.gender);
          field("phone", t.phone);
          field("subjects", t.subjects);
          field("maxPerWeek", t.maxPerWeek);
          field("maxPerDay", t.maxPerDay);
          out_.key("unavailable");
          texts(t.unavailable);
        });
      case DocumentSection::kLessons:
        return records(doc.lessons, [&](const Lesson& l) {
          field("id", l.id);
          field("classId", l.classId);
          field("subjectId", l.subjectId);
          field("teacherId", l.teacherId);
          field("hoursOverride", l.hoursOverride);
          boolean("manual", l.manual);
        });
      case DocumentSection::kFixed:
        return records(doc.fixed, [&](const FixedLesson& f) {
          field("id", f.id);
          field("lessonId", f.lessonId);
          field("day", f.day);
          field("period", f.period);
        });
      case DocumentSection::kRules:
        out_.beginObject();
        field("maxPerDayDefault", doc.rules.maxPerDayDefault);
        field("teacherMaxPerDay", doc.rules.teacherMaxPerDay);
        field("teacherMaxPerWeek", doc.rules.teacherMaxPerWeek);
        field("maxGapConsecutive", doc.rules.maxGapConsecutive);
        number("timeLimit", doc.rules.timeLimit);
        field("seed", doc.rules.seed);
        return out_.endObject();
      case DocumentSection::kTimetable:
        if (doc.timetable) return timetable(*doc.timetable);
        return out_.null();
    }
  }

 private:
  void school(const School& s) {
    out_.beginObject();
    field("name", s.name);
    field("locality", s.locality);
    field("country", s.country);
    field("year", s.year);
    out_.key("logo");
    if (!s.logo) {
      out_.null();
    } else if (logo_ == LogoInJson::kPlaceholder) {
      out_.string("(logo)");
    } else {
      out_.string(*s.logo);
    }
    field("primaryColor", s.primaryColor);
    field("accentColor", s.accentColor);
    boolean("genderSeparation", s.genderSeparation);
    field("genderSeparationFromGrade", s.genderSeparationFromGrade);
    out_.key("signatures");
    texts(s.signatures);
    out_.endObject();
  }

  void timetable(const Timetable& t) {
    out_.beginObject();
    field("generatedAt", t.generatedAt);
    field("engine", t.engine);
    number("seconds", t.seconds);
    boolean("provenMinimum", t.provenMinimum);
    boolean("stoppedByUser", t.stoppedByUser);
    field("classGaps", t.classGaps);
    if (t.edited) boolean("edited", *t.edited);
    field("dataSignature", t.dataSignature);
    list("placements", t.placements, [&](const Placement& p) {
      field("lessonId", p.lessonId);
      field("day", p.day);
      field("period", p.period);
      field("length", p.length);
      boolean("locked", p.locked);
      if (p.inRoom) boolean("inRoom", *p.inRoom);
    });
    list("unplaced", t.unplaced, [&](const UnplacedBlock& u) {
      field("lessonId", u.lessonId);
      field("length", u.length);
      field("message", u.message);
    });
    out_.endObject();
  }

  template <typename T, typename F>
  void records(const std::vector<T>& items, F&& record) {
    out_.beginArray();
    for (const T& item : items) {
      out_.beginObject();
      record(item);
      out_.endObject();
    }
    out_.endArray();
  }
  template <typename T, typename F>
  void list(const char* name, const std::vector<T>& items, F&& record) {
    out_.key(name);
    records(items, std::forward<F>(record));
  }

  void texts(const std::vector<std::string>& items) {
    out_.beginArray();
    for (const auto& item : items) out_.string(item);
    out_.endArray();
  }

  void field(std::string_view name, const std::string& value) {
    out_.key(name);
    out_.string(value);
  }
  void field(std::string_view name, Whole value) {
    out_.key(name);
    out_.whole(value);
  }
  void field(std::string_view name, const std::optional<std::string>& value) {
    out_.key(name);
    if (value) out_.string(*value); else out_.null();
  }
  void field(std::string_view name, const std::optional<Whole>& value) {
    out_.key(name);
    if (value) out_.whole(*value); else out_.null();
  }
  void number(std::string_view name, double value) {
    out_.key(name);
    out_.number(value);
  }
  void boolean(std::string_view name, bool value) {
    out_.key(name);
    out_.boolean(value);
  }

  Out& out_;
  LogoInJson logo_;
};

// A rough size of the text so the buffer grows at most once or twice.
std::size_t expectedTextSize(const SchoolDocument& doc) {
  std::size_t size = 4096 + (doc.school.logo ? doc.school.logo->size() : 0);
  size += doc.lessons.size() * 220 + doc.classes.size() * 260 + doc.teachers.size() * 400;
  size += doc.subjects.size() * 330 + doc.plan.rows.size() * 300;
  if (doc.timetable) size += doc.timetable->placements.size() * 120;
  return size;
}

}  // namespace

Result<SchoolDocument> parseDocument(std::string_view text) {
  json_dom::Document dom;
  if (!dom.parse(text)) return Failure{document_format_error::kDamaged};
  return readDocument(dom);
}

// Rarely used (values built in code); going through the text keeps one reader.
Result<SchoolDocument> documentFromJson(const nlohmann::ordered_json& value) { return parseDocument(value.dump()); }

Result<SchoolDocument> documentFromJson(const nlohmann::json& value) { return parseDocument(value.dump()); }

std::string serialiseDocument(const SchoolDocument& doc) {
  TextOut out(expectedTextSize(doc), /*pretty=*/true);
  DocumentWriter<TextOut> writer(out, LogoInJson::kDataUrl);
  writer.document(doc);
  return out.take();
}

void appendJsonString(std::string& out, std::string_view text) { appendQuoted(out, text); }

const char* documentSectionKey(DocumentSection section) {
  static constexpr const char* kKeys[kDocumentSectionCount] = {
      "format", "version", "school",  "days",    "shifts", "rooms", "subjects",
      "plan",   "classes", "teachers", "lessons", "fixed",  "rules", "timetable"};
  return kKeys[static_cast<int>(section)];
}

bool sectionPresent(const SchoolDocument& doc, DocumentSection section) {
  return section != DocumentSection::kTimetable || doc.timetable || doc.timetableKey;
}

bool sameSection(const SchoolDocument& a, const SchoolDocument& b, DocumentSection section) {
  switch (section) {
    case DocumentSection::kFormat: return a.format == b.format;
    case DocumentSection::kVersion: return a.version == b.version;
    case DocumentSection::kSchool: return a.school == b.school;
    case DocumentSection::kDays: return a.days == b.days;
    case DocumentSection::kShifts: return a.shifts == b.shifts;
    case DocumentSection::kRooms: return a.rooms == b.rooms;
    case DocumentSection::kSubjects: return a.subjects == b.subjects;
    case DocumentSection::kPlan: return a.plan == b.plan;
    case DocumentSection::kClasses: return a.classes == b.classes;
    case DocumentSection::kTeachers: return a.teachers == b.teachers;
    case DocumentSection::kLessons: return a.lessons == b.lessons;
    case DocumentSection::kFixed: return a.fixed == b.fixed;
    case DocumentSection::kRules: return a.rules == b.rules;
    case DocumentSection::kTimetable: return a.timetable == b.timetable && a.timetableKey == b.timetableKey;
  }
  return false;
}

std::string compactSectionJson(const SchoolDocument& doc, DocumentSection section, LogoInJson logo) {
  TextOut out(256, /*pretty=*/false);
  DocumentWriter<TextOut> writer(out, logo);
  writer.value(doc, section);
  return out.take();
}

std::string compactDocumentJson(const SchoolDocument& doc, LogoInJson logo) {
  TextOut out(expectedTextSize(doc), /*pretty=*/false);
  DocumentWriter<TextOut> writer(out, logo);
  writer.document(doc);
  return out.take();
}

nlohmann::json documentToJson(const SchoolDocument& doc, LogoInJson logo) {
  JsonOut out;
  DocumentWriter<JsonOut> writer(out, logo);
  writer.document(doc);
  return out.take();
}

std::string formatJsonNumber(double value) {
  if (!std::isfinite(value)) return "null";
  if (value == 0) return "0";
  // Shortest scientific digits that read back as the same double.
  char buffer[48];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
  *end = '\0';
#else
  for (int precision = 0; precision < 17; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
#endif
  std::string_view sci(buffer);
  bool negative = sci.front() == '-';
  if (negative) sci.remove_prefix(1);
  std::size_t e = sci.find_first_of("eE");
  std::string digits;
  for (char c : sci.substr(0, e))
    if (c >= '0' && c <= '9') digits.push_back(c);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
  // JavaScript's Number-to-String: n is where the decimal point falls after the digits.
  int k = static_cast<int>(digits.size());
  int n = exponent + 1;
  std::string text = negative ? "-" : "";
  if (k <= n && n <= 21) {
    text += digits;
    text.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    text += digits.substr(0, static_cast<std::size_t>(n));
    text += '.';
    text += digits.substr(static_cast<std::size_t>(n));
  } else if (-6 < n && n <= 0) {
    text += "0.";
    text.append(static_cast<std::size_t>(-n), '0');
    text += digits;
  } else {
    text += digits[0];
    if (k > 1) {
      text += '.';
      text += digits.substr(1);
    }
    text += n - 1 >= 0 ? "e+" : "e-";
    text += std::to_string(std::abs(n - 1));
  }
  return text;
}

}  // namespace quorvel
