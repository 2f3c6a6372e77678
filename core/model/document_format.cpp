#include "core/model/document_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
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

struct Invalid {
  std::string path;
  std::string message;
};

template <typename J>
class Reader {
 public:
  SchoolDocument document(const J& root) {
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
    const J* timetable = member(root, "timetable");
    doc.timetableKey = timetable != nullptr;
    if (timetable && !timetable->is_null()) {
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

  static const char* kindOf(const J* v) {
    if (!v) return "undefined";
    if (v->is_null()) return "null";
    if (v->is_boolean()) return "boolean";
    if (v->is_number()) return "number";
    if (v->is_string()) return "string";
    if (v->is_array()) return "array";
    return "object";
  }

  [[noreturn]] void failType(const char* expected, const J* v) {
    fail(std::string("Invalid input: expected ") + expected + ", received " + kindOf(v));
  }

  static const J* member(const J& obj, const char* key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }

  void requireObject(const J* v) {
    if (!v || !v->is_object()) failType("object", v);
  }

  const J& object(const J& obj, const char* key) {
    const J* v = member(obj, key);
    Segment s(*this, key);
    requireObject(v);
    return *v;
  }

  // --- scalar values, already positioned on their path ---

  std::string stringValue(const J* v) {
    if (!v || !v->is_string()) failType("string", v);
    return v->template get<std::string>();
  }

  Whole wholeValue(const J* v) {
    if (!v || !v->is_number()) failType("number", v);
    if (v->is_number_unsigned()) {
      auto u = v->template get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(kMaxSafeInteger)) fail(kTooBigSafe);
      return static_cast<Whole>(u);
    }
    if (v->is_number_integer()) {
      auto i = v->template get<std::int64_t>();
      if (i > static_cast<std::int64_t>(kMaxSafeInteger)) fail(kTooBigSafe);
      if (i < -static_cast<std::int64_t>(kMaxSafeInteger)) fail(kTooSmallSafe);
      return i;
    }
    double d = v->template get<double>();
    if (!std::isfinite(d) || std::trunc(d) != d) fail("Invalid input: expected int, received number");
    if (d > kMaxSafeInteger) fail(kTooBigSafe);
    if (d < -kMaxSafeInteger) fail(kTooSmallSafe);
    return static_cast<Whole>(d);
  }

  double numberValue(const J* v) {
    if (!v || !v->is_number()) failType("number", v);
    double d = v->template get<double>();
    if (!std::isfinite(d)) failType("number", v);
    return d;
  }

  bool booleanValue(const J* v) {
    if (!v || !v->is_boolean()) failType("boolean", v);
    return v->template get<bool>();
  }

  std::string optionValue(const J* v, std::initializer_list<const char*> options) {
    if (v && v->is_string()) {
      const auto& text = v->template get_ref<const std::string&>();
      for (const char* option : options)
        if (text == option) return text;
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

  std::string text(const J& obj, const char* key) {
    Segment s(*this, key);
    return stringValue(member(obj, key));
  }
  std::optional<std::string> nullableText(const J& obj, const char* key) {
    Segment s(*this, key);
    const J* v = member(obj, key);
    if (v && v->is_null()) return std::nullopt;
    return stringValue(v);
  }
  Whole whole(const J& obj, const char* key) {
    Segment s(*this, key);
    return wholeValue(member(obj, key));
  }
  Whole whole(const J& obj, const char* key, Whole min, std::optional<Whole> max) {
    Segment s(*this, key);
    Whole value = wholeValue(member(obj, key));
    range(value, min, max);
    return value;
  }
  std::optional<Whole> nullableWhole(const J& obj, const char* key, bool mayBeAbsent = false) {
    Segment s(*this, key);
    const J* v = member(obj, key);
    if ((v && v->is_null()) || (!v && mayBeAbsent)) return std::nullopt;
    return wholeValue(v);
  }
  double number(const J& obj, const char* key) {
    Segment s(*this, key);
    return numberValue(member(obj, key));
  }
  bool boolean(const J& obj, const char* key) {
    Segment s(*this, key);
    return booleanValue(member(obj, key));
  }
  std::optional<bool> optionalBoolean(const J& obj, const char* key) {
    Segment s(*this, key);
    const J* v = member(obj, key);
    if (!v) return std::nullopt;
    return booleanValue(v);
  }
  std::string option(const J& obj, const char* key, std::initializer_list<const char*> options) {
    Segment s(*this, key);
    return optionValue(member(obj, key), options);
  }

  const J& array(const J& obj, const char* key) {
    const J* v = member(obj, key);
    if (!v || !v->is_array()) {
      Segment s(*this, key);
      failType("array", v);
    }
    return *v;
  }

  template <typename T>
  void list(const J& obj, const char* key, std::vector<T>& out, void (Reader::*read)(T&, const J&)) {
    const J& items = array(obj, key);
    Segment s(*this, key);
    out.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      Segment index(*this, std::to_string(i));
      requireObject(&items[i]);
      (this->*read)(out[i], items[i]);
    }
  }

  // --- records ---

  void readSchool(School& school, const J& v) {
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
    const J& signatures = array(v, "signatures");
    Segment list(*this, "signatures");
    school.signatures.reserve(signatures.size());
    for (std::size_t i = 0; i < signatures.size(); ++i) {
      Segment index(*this, std::to_string(i));
      school.signatures.push_back(stringValue(&signatures[i]));
    }
  }

  void readDays(SchoolDocument& doc, const J& root) {
    list(root, "days", doc.days, &Reader::readDay);
    // The count is checked after the entries, as the entries are part of the list value.
    Segment s(*this, "days");
    if (doc.days.size() < 6) fail("Too small: expected array to have exactly 6 items");
    if (doc.days.size() > 6) fail("Too big: expected array to have exactly 6 items");
  }

  void readDay(Day& day, const J& v) {
    day.name = text(v, "name");
    day.active = boolean(v, "active");
  }

  void readShift(Shift& shift, const J& v) {
    shift.id = text(v, "id");
    shift.name = text(v, "name");
    shift.start = text(v, "start");
    shift.duration = whole(v, "duration");
    shift.gap = whole(v, "gap");
    shift.periods = whole(v, "periods", 1, 12);
    shift.bigBreakAfter = whole(v, "bigBreakAfter");
    shift.bigBreakDuration = whole(v, "bigBreakDuration");
  }

  void readRoom(Room& room, const J& v) {
    room.id = text(v, "id");
    room.name = text(v, "name");
    room.capacity = whole(v, "capacity", 1, std::nullopt);
  }

  void readSubject(Subject& subject, const J& v) {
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

  void readPlan(StudyPlan& plan, const J& v) {
    Segment s(*this, "plan");
    list(v, "columns", plan.columns, &Reader::readColumn);
    list(v, "rows", plan.rows, &Reader::readRow);
  }

  void readColumn(PlanColumn& column, const J& v) {
    column.id = text(v, "id");
    column.grade = whole(v, "grade");
    column.section = text(v, "section");
    column.source = text(v, "source");
  }

  void readRow(PlanRow& row, const J& v) {
    row.subjectId = text(v, "subjectId");
    const J* hours = member(v, "hours");
    Segment s(*this, "hours");
    if (!hours || !hours->is_object()) failType("record", hours);
    row.hours.reserve(hours->size());
    for (const std::string* key : recordKeyOrder(*hours)) {
      const J& value = hours->at(*key);
      Segment entry(*this, *key);
      if (value.is_null()) {
        row.hours.emplace_back(*key, std::nullopt);
      } else {
        row.hours.emplace_back(*key, wholeValue(&value));
      }
    }
  }

  // A JavaScript object lists keys that look like array indices first, in numeric order,
  // then the others in the order written. Column ids are normally UUIDs, but a file edited
  // by hand may use "1", "2", ... and must report the same first failure as the interface.
  static bool isIndexKey(const std::string& key, std::uint64_t& index) {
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

  static std::vector<const std::string*> recordKeyOrder(const J& record) {
    std::vector<std::pair<std::uint64_t, const std::string*>> indices;
    std::vector<const std::string*> others;
    for (auto it = record.begin(); it != record.end(); ++it) {
      std::uint64_t index = 0;
      if (isIndexKey(it.key(), index)) {
        indices.emplace_back(index, &it.key());
      } else {
        others.push_back(&it.key());
      }
    }
    std::vector<const std::string*> order;
    order.reserve(record.size());
    if (!indices.empty()) {
      std::sort(indices.begin(), indices.end());
      for (auto& [index, key] : indices) order.push_back(key);
    }
    order.insert(order.end(), others.begin(), others.end());
    return order;
  }

  void readClass(SchoolClass& cls, const J& v) {
    cls.id = text(v, "id");
    cls.name = text(v, "name");
    cls.grade = whole(v, "grade", 1, 12);
    cls.section = text(v, "section");
    cls.gender = option(v, "gender", {"M", "F", "X"});
    cls.shiftId = text(v, "shiftId");
    cls.room = text(v, "room");
    cls.directorId = nullableText(v, "directorId");
  }

  void readTeacher(Teacher& teacher, const J& v) {
    teacher.id = text(v, "id");
    teacher.code = text(v, "code");
    teacher.name = text(v, "name");
    teacher.gender = option(v, "gender", {"M", "F", ""});
    teacher.phone = text(v, "phone");
    teacher.subjects = text(v, "subjects");
    teacher.maxPerWeek = nullableWhole(v, "maxPerWeek");
    teacher.maxPerDay = nullableWhole(v, "maxPerDay");
    const J& unavailable = array(v, "unavailable");
    Segment s(*this, "unavailable");
    teacher.unavailable.reserve(unavailable.size());
    for (std::size_t i = 0; i < unavailable.size(); ++i) {
      Segment index(*this, std::to_string(i));
      teacher.unavailable.push_back(stringValue(&unavailable[i]));
    }
  }

  void readLesson(Lesson& lesson, const J& v) {
    lesson.id = text(v, "id");
    lesson.classId = text(v, "classId");
    lesson.subjectId = text(v, "subjectId");
    lesson.teacherId = nullableText(v, "teacherId");
    lesson.hoursOverride = nullableWhole(v, "hoursOverride");
    lesson.manual = boolean(v, "manual");
  }

  void readFixed(FixedLesson& fixed, const J& v) {
    fixed.id = text(v, "id");
    fixed.lessonId = text(v, "lessonId");
    fixed.day = whole(v, "day");
    fixed.period = whole(v, "period");
  }

  void readRules(Rules& rules, const J& v) {
    Segment s(*this, "rules");
    rules.maxPerDayDefault = whole(v, "maxPerDayDefault");
    rules.teacherMaxPerDay = whole(v, "teacherMaxPerDay");
    rules.teacherMaxPerWeek = whole(v, "teacherMaxPerWeek");
    rules.maxGapConsecutive = whole(v, "maxGapConsecutive");
    rules.timeLimit = number(v, "timeLimit");
    rules.seed = whole(v, "seed");
  }

  void readTimetable(Timetable& t, const J& v) {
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

  void readPlacement(Placement& p, const J& v) {
    p.lessonId = text(v, "lessonId");
    p.day = whole(v, "day");
    p.period = whole(v, "period");
    p.length = whole(v, "length", 1, 2);
    p.locked = boolean(v, "locked");
    p.inRoom = optionalBoolean(v, "inRoom");
  }

  void readUnplaced(UnplacedBlock& u, const J& v) {
    u.lessonId = text(v, "lessonId");
    u.length = whole(v, "length");
    u.message = text(v, "message");
  }

  std::vector<std::string> path_;
};

template <typename J>
Result<SchoolDocument> readDocument(const J& value) {
  namespace e = document_format_error;
  if (!value.is_object()) return Failure{e::kNotQuorvel};
  auto format = value.find("format");
  if (format == value.end() || !format->is_string() || format->template get_ref<const std::string&>() != "quorvel")
    return Failure{e::kNotQuorvel};
  auto version = value.find("version");
  if (version != value.end() && version->is_number() && version->template get<double>() > 1)
    return Failure{e::kNewerVersion};
  try {
    Reader<J> reader;
    return reader.document(value);
  } catch (const Invalid& invalid) {
    return Failure{e::invalidData(invalid.path, invalid.message)};
  }
}

// ---------------------------------------------------------------------------------------
// Writing
//
// One walk over the document feeds either the file text or a JSON value, so the file and
// the interface's snapshot can never disagree on a key.

// Pretty text exactly as JSON.stringify(doc, null, 1) lays it out.
class TextOut {
 public:
  explicit TextOut(std::size_t expected) { out_.reserve(expected); }

  void beginObject() { open('{'); }
  void endObject() { close('}'); }
  void beginArray() { open('['); }
  void endArray() { close(']'); }
  void key(std::string_view name) {
    element();
    appendString(name);
    out_ += ": ";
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
    if (!empty) {
      out_.push_back('\n');
      out_.append(counts_.size(), ' ');
    }
    out_.push_back(bracket);
  }
  void appendString(std::string_view s) {
    out_.push_back('"');
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      auto c = static_cast<unsigned char>(s[i]);
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      out_.append(s.data() + start, i - start);
      start = i + 1;
      switch (c) {
        case '"': out_ += "\\\""; break;
        case '\\': out_ += "\\\\"; break;
        case '\b': out_ += "\\b"; break;
        case '\f': out_ += "\\f"; break;
        case '\n': out_ += "\\n"; break;
        case '\r': out_ += "\\r"; break;
        case '\t': out_ += "\\t"; break;
        default: {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out_ += buffer;
        }
      }
    }
    out_.append(s.data() + start, s.size() - start);
    out_.push_back('"');
  }

  std::string out_;
  std::vector<std::size_t> counts_;  // entries written so far in each open container
  bool keyed_ = false;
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
    field("format", doc.format);
    field("version", doc.version);
    out_.key("school");
    school(doc.school);
    list("days", doc.days, [&](const Day& d) {
      field("name", d.name);
      boolean("active", d.active);
    });
    list("shifts", doc.shifts, [&](const Shift& s) {
      field("id", s.id);
      field("name", s.name);
      field("start", s.start);
      field("duration", s.duration);
      field("gap", s.gap);
      field("periods", s.periods);
      field("bigBreakAfter", s.bigBreakAfter);
      field("bigBreakDuration", s.bigBreakDuration);
    });
    list("rooms", doc.rooms, [&](const Room& r) {
      field("id", r.id);
      field("name", r.name);
      field("capacity", r.capacity);
    });
    list("subjects", doc.subjects, [&](const Subject& s) {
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
    out_.key("plan");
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
    out_.endObject();
    list("classes", doc.classes, [&](const SchoolClass& c) {
      field("id", c.id);
      field("name", c.name);
      field("grade", c.grade);
      field("section", c.section);
      field("gender", c.gender);
      field("shiftId", c.shiftId);
      field("room", c.room);
      field("directorId", c.directorId);
    });
    list("teachers", doc.teachers, [&](const Teacher& t) {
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
    list("lessons", doc.lessons, [&](const Lesson& l) {
      field("id", l.id);
      field("classId", l.classId);
      field("subjectId", l.subjectId);
      field("teacherId", l.teacherId);
      field("hoursOverride", l.hoursOverride);
      boolean("manual", l.manual);
    });
    list("fixed", doc.fixed, [&](const FixedLesson& f) {
      field("id", f.id);
      field("lessonId", f.lessonId);
      field("day", f.day);
      field("period", f.period);
    });
    out_.key("rules");
    out_.beginObject();
    field("maxPerDayDefault", doc.rules.maxPerDayDefault);
    field("teacherMaxPerDay", doc.rules.teacherMaxPerDay);
    field("teacherMaxPerWeek", doc.rules.teacherMaxPerWeek);
    field("maxGapConsecutive", doc.rules.maxGapConsecutive);
    number("timeLimit", doc.rules.timeLimit);
    field("seed", doc.rules.seed);
    out_.endObject();
    if (doc.timetable) {
      out_.key("timetable");
      timetable(*doc.timetable);
    } else if (doc.timetableKey) {
      out_.key("timetable");
      out_.null();
    }
    out_.endObject();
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
  void list(const char* name, const std::vector<T>& items, F&& record) {
    out_.key(name);
    out_.beginArray();
    for (const T& item : items) {
      out_.beginObject();
      record(item);
      out_.endObject();
    }
    out_.endArray();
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
  auto value = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return Failure{document_format_error::kDamaged};
  return readDocument(value);
}

Result<SchoolDocument> documentFromJson(nlohmann::ordered_json&& value) { return readDocument(value); }

Result<SchoolDocument> documentFromJson(const nlohmann::json& value) { return readDocument(value); }

std::string serialiseDocument(const SchoolDocument& doc) {
  TextOut out(expectedTextSize(doc));
  DocumentWriter<TextOut> writer(out, LogoInJson::kDataUrl);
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
