// Writing school files and the interface's snapshots: one walk over the document feeds the
// pretty file text, compact JSON text or a nlohmann value.
#include "core/model/document_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

// One walk over the document feeds every output, so the file and the interface's snapshot
// can never disagree on a key.

// Whether any of the 8 bytes at p is a control character, a quote, a backslash or 0xED,
// the lead byte of a kept lone surrogate (the classic "has a byte less than n / equal to
// n" word tricks).
bool needsEscapeIn8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
  std::uint64_t below20 = (w - kOnes * 0x20) & ~w & kHigh;
  return (below20 | hasZero(w ^ (kOnes * '"')) | hasZero(w ^ (kOnes * '\\')) | hasZero(w ^ (kOnes * 0xED))) != 0;
}

// Whether the bytes at i start a lone surrogate kept in three-byte form (ED A0..BF xx).
bool isSurrogateAt(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]) == 0xED && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0xA0;
}

bool needsEscapeAt(std::string_view s, std::size_t i) {
  auto c = static_cast<unsigned char>(s[i]);
  return c < 0x20 || c == '"' || c == '\\' || isSurrogateAt(s, i);
}

// Writes the escape JSON.stringify uses for what starts at i; returns its length and sets
// consumed to the bytes it stands for.
std::size_t escapeAt(std::string_view s, std::size_t i, char* to, std::size_t& consumed) {
  static constexpr char kHex[] = "0123456789abcdef";
  auto c = static_cast<unsigned char>(s[i]);
  consumed = 1;
  char letter = 0;
  switch (c) {
    case '"': letter = '"'; break;
    case '\\': letter = '\\'; break;
    case '\b': letter = 'b'; break;
    case '\f': letter = 'f'; break;
    case '\n': letter = 'n'; break;
    case '\r': letter = 'r'; break;
    case '\t': letter = 't'; break;
    default: break;
  }
  to[0] = '\\';
  if (letter) {
    to[1] = letter;
    return 2;
  }
  std::uint32_t code = c;
  if (isSurrogateAt(s, i)) {
    code = ((c & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
           (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    consumed = 3;
  }
  to[1] = 'u';
  to[2] = kHex[(code >> 12) & 15];
  to[3] = kHex[(code >> 8) & 15];
  to[4] = kHex[(code >> 4) & 15];
  to[5] = kHex[code & 15];
  return 6;
}

// Offset of the next byte at or after i that needs an escape, or s.size().
std::size_t nextEscape(std::string_view s, std::size_t i) {
  while (i < s.size()) {
    // Eight plain bytes at a time: a logo is megabytes of Base64 with nothing to escape.
    while (i + 8 <= s.size() && !needsEscapeIn8(s.data() + i)) i += 8;
    if (i >= s.size()) break;
    if (needsEscapeAt(s, i)) return i;
    ++i;
  }
  return s.size();
}

void appendQuoted(std::string& out, std::string_view s) {
  char escape[6];
  std::size_t consumed = 0;
  if (s.size() < 256) {
    // Names, codes and ids: one pass, appending as we go.
    out.push_back('"');
    std::size_t start = 0;
    for (std::size_t i = nextEscape(s, 0); i < s.size(); i = nextEscape(s, start)) {
      out.append(s.data() + start, i - start);
      out.append(escape, escapeAt(s, i, escape, consumed));
      start = i + consumed;
    }
    out.append(s.data() + start, s.size() - start);
    out.push_back('"');
    return;
  }
  // Long texts: sizes first, then one fill through a pointer. With a string append per
  // escape, a school file quoted into a reply (hundreds of thousands of escapes) took
  // four times as long in the web view.
  std::size_t length = s.size() + 2;
  for (std::size_t i = nextEscape(s, 0); i < s.size(); i = nextEscape(s, i + consumed))
    length += escapeAt(s, i, escape, consumed) - consumed;
  std::size_t at = out.size();
  out.resize(at + length);
  char* p = out.data() + at;
  *p++ = '"';
  std::size_t start = 0;
  for (std::size_t i = nextEscape(s, 0); i < s.size(); i = nextEscape(s, start)) {
    std::memcpy(p, s.data() + start, i - start);
    p += i - start;
    p += escapeAt(s, i, p, consumed);
    start = i + consumed;
  }
  std::memcpy(p, s.data() + start, s.size() - start);
  p += s.size() - start;
  *p = '"';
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
      case DocumentSection::kDays: return records(doc.days);
      case DocumentSection::kShifts: return records(doc.shifts);
      case DocumentSection::kRooms: return records(doc.rooms);
      case DocumentSection::kSubjects: return records(doc.subjects);
      case DocumentSection::kPlan:
        out_.beginObject();
        list("columns", doc.plan.columns);
        list("rows", doc.plan.rows);
        return out_.endObject();
      case DocumentSection::kClasses: return records(doc.classes);
      case DocumentSection::kTeachers: return records(doc.teachers);
      case DocumentSection::kLessons: return records(doc.lessons);
      case DocumentSection::kFixed: return records(doc.fixed);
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

  // The section of `after` as changes to the same section of `before` (see
  // compactSectionPatchJson); false, with nothing written, when no patch applies or when it
  // would not be much smaller than the section itself.
  bool patch(const SchoolDocument& before, const SchoolDocument& after, DocumentSection section) {
    switch (section) {
      case DocumentSection::kDays: return listPatch(before.days, after.days);
      case DocumentSection::kShifts: return listPatch(before.shifts, after.shifts);
      case DocumentSection::kRooms: return listPatch(before.rooms, after.rooms);
      case DocumentSection::kSubjects: return listPatch(before.subjects, after.subjects);
      case DocumentSection::kClasses: return listPatch(before.classes, after.classes);
      case DocumentSection::kTeachers: return listPatch(before.teachers, after.teachers);
      case DocumentSection::kLessons: return listPatch(before.lessons, after.lessons);
      case DocumentSection::kFixed: return listPatch(before.fixed, after.fixed);
      case DocumentSection::kTimetable: {
        if (!before.timetable || !after.timetable) return false;
        const Timetable& a = *before.timetable;
        const Timetable& b = *after.timetable;
        const std::vector<Splice> placements = splices(a.placements, b.placements);
        if (!worthPatching(placements, b.placements.size())) return false;
        out_.beginObject();
        out_.key("fields");
        out_.beginObject();
        timetableFields(b);
        out_.endObject();
        out_.key("placements");
        writeSplices(placements, b.placements);
        out_.key("unplaced");
        writeSplices(splices(a.unplaced, b.unplaced), b.unplaced);
        out_.endObject();
        return true;
      }
      default: return false;
    }
  }

 private:
  void record(const Day& d) {
    field("name", d.name);
    boolean("active", d.active);
  }
  void record(const Shift& s) {
    field("id", s.id);
    field("name", s.name);
    field("start", s.start);
    field("duration", s.duration);
    field("gap", s.gap);
    field("periods", s.periods);
    field("bigBreakAfter", s.bigBreakAfter);
    field("bigBreakDuration", s.bigBreakDuration);
  }
  void record(const Room& r) {
    field("id", r.id);
    field("name", r.name);
    field("capacity", r.capacity);
  }
  void record(const Subject& s) {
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
  }
  void record(const PlanColumn& c) {
    field("id", c.id);
    field("grade", c.grade);
    field("section", c.section);
    field("source", c.source);
  }
  void record(const PlanRow& r) {
    field("subjectId", r.subjectId);
    out_.key("hours");
    out_.beginObject();
    for (const auto& [column, hours] : r.hours) field(column, hours);
    out_.endObject();
  }
  void record(const SchoolClass& c) {
    field("id", c.id);
    field("name", c.name);
    field("grade", c.grade);
    field("section", c.section);
    field("gender", c.gender);
    field("shiftId", c.shiftId);
    field("room", c.room);
    field("directorId", c.directorId);
  }
  void record(const Teacher& t) {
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
  }
  void record(const Lesson& l) {
    field("id", l.id);
    field("classId", l.classId);
    field("subjectId", l.subjectId);
    field("teacherId", l.teacherId);
    field("hoursOverride", l.hoursOverride);
    boolean("manual", l.manual);
  }
  void record(const FixedLesson& f) {
    field("id", f.id);
    field("lessonId", f.lessonId);
    field("day", f.day);
    field("period", f.period);
  }
  void record(const Placement& p) {
    field("lessonId", p.lessonId);
    field("day", p.day);
    field("period", p.period);
    field("length", p.length);
    boolean("locked", p.locked);
    if (p.inRoom) boolean("inRoom", *p.inRoom);
  }
  void record(const UnplacedBlock& u) {
    field("lessonId", u.lessonId);
    field("length", u.length);
    field("message", u.message);
  }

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
    timetableFields(t);
    list("placements", t.placements);
    list("unplaced", t.unplaced);
    out_.endObject();
  }

  // Everything of a timetable but its two lists.
  void timetableFields(const Timetable& t) {
    field("generatedAt", t.generatedAt);
    field("engine", t.engine);
    number("seconds", t.seconds);
    boolean("provenMinimum", t.provenMinimum);
    boolean("stoppedByUser", t.stoppedByUser);
    field("classGaps", t.classGaps);
    if (t.edited) boolean("edited", *t.edited);
    field("dataSignature", t.dataSignature);
  }

  template <typename T>
  void records(const std::vector<T>& items) {
    out_.beginArray();
    for (const T& item : items) recordObject(item);
    out_.endArray();
  }
  template <typename T>
  void recordObject(const T& item) {
    out_.beginObject();
    record(item);
    out_.endObject();
  }
  template <typename T>
  void list(const char* name, const std::vector<T>& items) {
    out_.key(name);
    records(items);
  }

  // after[from, from + count) takes the place of before[at, at + removed).
  struct Splice {
    std::size_t at, removed, from, count;
  };

  // The runs where two lists differ: past the common start and end, each run of elements
  // changed in place when the lengths agree, else one run for the whole middle.
  template <typename T>
  static std::vector<Splice> splices(const std::vector<T>& before, const std::vector<T>& after) {
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t start = 0;
    while (start < shorter && before[start] == after[start]) ++start;
    std::size_t end = 0;  // equal elements at the end, not overlapping the start
    while (end < shorter - start && before[before.size() - 1 - end] == after[after.size() - 1 - end]) ++end;
    std::vector<Splice> out;
    if (before.size() != after.size()) {
      out.push_back({start, before.size() - end - start, start, after.size() - end - start});
      return out;
    }
    for (std::size_t i = start; i < after.size() - end;) {
      if (before[i] == after[i]) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < after.size() - end && !(before[j] == after[j])) ++j;
      out.push_back({i, j - i, i, j - i});
      i = j;
    }
    return out;
  }

  // A patch pays when it carries at most a quarter of the list's records.
  static bool worthPatching(const std::vector<Splice>& runs, std::size_t size) {
    std::size_t carried = 0;
    for (const Splice& s : runs) carried += s.count;
    return carried * 4 <= size;
  }

  template <typename T>
  bool listPatch(const std::vector<T>& before, const std::vector<T>& after) {
    const std::vector<Splice> runs = splices(before, after);
    if (!worthPatching(runs, after.size())) return false;
    writeSplices(runs, after);
    return true;
  }

  // {"splices":[[at, removed, [records]], ...]}, in list order.
  template <typename T>
  void writeSplices(const std::vector<Splice>& runs, const std::vector<T>& after) {
    out_.beginObject();
    out_.key("splices");
    out_.beginArray();
    for (const Splice& s : runs) {
      out_.beginArray();
      out_.whole(static_cast<Whole>(s.at));
      out_.whole(static_cast<Whole>(s.removed));
      out_.beginArray();
      for (std::size_t i = s.from; i < s.from + s.count; ++i) recordObject(after[i]);
      out_.endArray();
      out_.endArray();
    }
    out_.endArray();
    out_.endObject();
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

std::optional<std::string> compactSectionPatchJson(const SchoolDocument& before, const SchoolDocument& after,
                                                   DocumentSection section) {
  TextOut out(256, /*pretty=*/false);
  DocumentWriter<TextOut> writer(out, LogoInJson::kPlaceholder);
  if (!writer.patch(before, after, section)) return std::nullopt;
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
