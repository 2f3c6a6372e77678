/*
 * Pins the reader and the writer of the school file to exact values, failure texts and bytes. The
 * refusal tests mostly parse kValidFile into a JSON value, change one thing, dump it and hand the
 * text to parseDocument; errorOf and invalid reduce the outcome to a string that can be compared.
 * The writing tests go the other way, from a SchoolDocument to text, and often back through the
 * reader. The tests share only kValidFile, which none of them changes, so their order does not
 * matter. Several tests compare output with that file as a whole, so a new model field has to be
 * added there too, at its place in model order.
 */
#include "core/model/document_format.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using nlohmann::ordered_json;

// A small school with one entry in every list, so that every field of the model is read.
const char* kValidFile = R"({
 "format": "quorvel",
 "version": 1,
 "school": {
  "name": "Escola Secundária de Mavalane",
  "locality": "Maputo",
  "country": "MZ",
  "year": 2026,
  "logo": "data:image/png;base64,iVBORw0KGgo=",
  "primaryColor": "#3d1c06",
  "accentColor": "#c9a25e",
  "genderSeparation": false,
  "genderSeparationFromGrade": 7,
  "signatures": [
   "O Director Pedagógico",
   "O Director da Escola"
  ]
 },
 "days": [
  {"name": "Segunda-feira", "active": true},
  {"name": "Terça-feira", "active": true},
  {"name": "Quarta-feira", "active": true},
  {"name": "Quinta-feira", "active": true},
  {"name": "Sexta-feira", "active": true},
  {"name": "Sábado", "active": false}
 ],
 "shifts": [
  {"id": "sh1", "name": "Manhã", "start": "07:00", "duration": 45, "gap": 5, "periods": 6,
   "bigBreakAfter": 3, "bigBreakDuration": 20}
 ],
 "rooms": [{"id": "r1", "name": "Laboratório de Ciências", "capacity": 1}],
 "subjects": [
  {"id": "s1", "code": "MAT", "name": "Matemática", "short": "Mat.", "color": "#6b3e1e",
   "maxPerDay": null, "double": true, "roomId": "r1", "roomHours": 2,
   "area": "Matemática e Ciências Naturais", "pref": "early", "sameGenderTeacher": false}
 ],
 "plan": {
  "columns": [{"id": "c7", "grade": 7, "section": "", "source": "PCESG"}],
  "rows": [{"subjectId": "s1", "hours": {"c7": 5, "c8": null}}]
 },
 "classes": [
  {"id": "k1", "name": "7.ª A", "grade": 7, "section": "", "gender": "X", "shiftId": "sh1",
   "room": "12", "directorId": null}
 ],
 "teachers": [
  {"id": "t1", "code": "AM", "name": "Ana Macuácua", "gender": "F", "phone": "", "subjects": "Matemática",
   "maxPerWeek": null, "maxPerDay": 6, "unavailable": ["0|sh1|2"]}
 ],
 "lessons": [
  {"id": "l1", "classId": "k1", "subjectId": "s1", "teacherId": "t1", "hoursOverride": null, "manual": false}
 ],
 "fixed": [{"id": "f1", "lessonId": "l1", "day": 0, "period": 1}],
 "rules": {"maxPerDayDefault": 2, "teacherMaxPerDay": 7, "teacherMaxPerWeek": 24,
           "maxGapConsecutive": 10, "timeLimit": 60, "seed": 1},
 "timetable": {
  "generatedAt": "2026-02-01T08:30:00.000Z",
  "engine": "cpsat",
  "seconds": 12.5,
  "provenMinimum": true,
  "stoppedByUser": false,
  "classGaps": 0,
  "edited": true,
  "dataSignature": "0a1b2c3d",
  "placements": [{"lessonId": "l1", "day": 0, "period": 0, "length": 2, "locked": false, "inRoom": true}],
  "unplaced": [{"lessonId": "l1", "length": 1, "message": "Sem tempo livre"}]
 }
})";

// Parses the text anew on each call, so a test can change its copy freely. ordered_json keeps the
// keys as written; plain json would sort them, and the tests on key order would then prove
// nothing.
ordered_json validJson() { return ordered_json::parse(kValidFile); }

// Success becomes "(accepted)", which matches none of the failure texts, so a file that is wrongly
// read shows up as a plain mismatch instead of a call to error() on a good result.
std::string errorOf(const std::string& text) {
  auto result = parseDocument(text);
  return result ? std::string("(accepted)") : result.error();
}

// Spells the frame out instead of calling document_format_error::invalidData, so a change to the
// wording in the program makes these tests fail.
std::string invalid(const std::string& inside) { return "O ficheiro tem dados inválidos (" + inside + ")."; }

// The values in kValidFile mostly differ from what an unread field would hold, and the ASSERT
// lines guard what follows: a missing list entry or timetable ends the test before it is indexed
// or dereferenced.
TEST(ParseDocument, ReadsEveryFieldOfAValidFile) {
  auto result = parseDocument(kValidFile);
  ASSERT_TRUE(result) << result.error();
  const SchoolDocument& doc = *result;
  EXPECT_EQ(doc.school.name, "Escola Secundária de Mavalane");
  // The logo is held through a pointer that is null when there is none, so this has to hold before
  // the next line dereferences it.
  ASSERT_TRUE(doc.school.logo);
  EXPECT_EQ(*doc.school.logo, "data:image/png;base64,iVBORw0KGgo=");
  EXPECT_EQ(doc.school.signatures, (std::vector<std::string>{"O Director Pedagógico", "O Director da Escola"}));
  ASSERT_EQ(doc.days.size(), 6u);
  EXPECT_EQ(doc.days[5].name, "Sábado");
  EXPECT_FALSE(doc.days[5].active);
  ASSERT_EQ(doc.shifts.size(), 1u);
  EXPECT_EQ(doc.shifts[0].bigBreakDuration, 20);
  EXPECT_EQ(doc.rooms[0].name, "Laboratório de Ciências");
  const Subject& s = doc.subjects[0];
  EXPECT_EQ(s.shortName, "Mat.");
  EXPECT_TRUE(s.isDouble);
  EXPECT_FALSE(s.maxPerDay.has_value());
  EXPECT_EQ(s.roomId, std::optional<std::string>("r1"));
  EXPECT_EQ(s.roomHours, std::optional<Whole>(2));
  EXPECT_EQ(s.pref, "early");
  ASSERT_EQ(doc.plan.rows[0].hours.size(), 2u);
  // Hours are a list of key and value pairs in file order. A null hour such as c8 stays in the
  // list as a pair without a value; it is not dropped.
  EXPECT_EQ(doc.plan.rows[0].hours[0], (std::pair<std::string, std::optional<Whole>>("c7", 5)));
  EXPECT_EQ(doc.plan.rows[0].hours[1], (std::pair<std::string, std::optional<Whole>>("c8", std::nullopt)));
  EXPECT_EQ(doc.classes[0].name, "7.ª A");
  EXPECT_FALSE(doc.classes[0].directorId.has_value());
  EXPECT_EQ(doc.teachers[0].maxPerDay, std::optional<Whole>(6));
  EXPECT_EQ(doc.teachers[0].unavailable, std::vector<std::string>{"0|sh1|2"});
  EXPECT_EQ(doc.lessons[0].teacherId, std::optional<std::string>("t1"));
  EXPECT_EQ(doc.fixed[0].period, 1);
  EXPECT_EQ(doc.rules.timeLimit, 60.0);
  ASSERT_TRUE(doc.timetable);
  EXPECT_EQ(doc.timetable->seconds, 12.5);
  // An optional bool keeps three states apart: true, false and a key that was absent from the
  // file.
  EXPECT_EQ(doc.timetable->edited, std::optional<bool>(true));
  EXPECT_EQ(doc.timetable->placements[0].length, 2);
  EXPECT_EQ(doc.timetable->placements[0].inRoom, std::optional<bool>(true));
  EXPECT_EQ(doc.timetable->unplaced[0].message, "Sem tempo livre");
}

TEST(ParseDocument, RefusesTextThatIsNotJson) {
  // In order: empty text, an unclosed object, a trailing comma, a bare word, text after a complete
  // value and an unclosed array. Each must fail as damaged before the format key plays any part.
  for (const char* text : {"", "{", "{\"format\": \"quorvel\",}", "quorvel", "{\"a\": 1} x", "[1, 2"}) {
    EXPECT_EQ(errorOf(text), document_format_error::kDamaged) << text;
  }
}

TEST(ParseDocument, RefusesJsonThatIsNotAQuorvelFile) {
  // Each of these is valid JSON, so the parser accepts it and the format check has to refuse it:
  // the root is not an object, or format is missing, of another type or not exactly "quorvel". The
  // comparison is case-sensitive, as "Quorvel" shows.
  for (const char* text : {"[]", "null", "\"quorvel\"", "3", "{}", "{\"format\": \"Quorvel\", \"version\": 1}",
                           "{\"format\": null}", "{\"format\": [\"quorvel\"]}", "{\"version\": 1}"}) {
    // The literal is repeated here rather than taken from kNotQuorvel, which fixes the text that
    // users see.
    EXPECT_EQ(errorOf(text), "Este ficheiro não é um ficheiro do Quorvel.") << text;
  }
}

// The version has to be judged first because a newer file may have a shape this model does not
// know. Reporting a field of it as invalid would hide the real cause.
TEST(ParseDocument, RefusesANewerVersionBeforeLookingAtTheRest) {
  const std::string newer =
      "Este ficheiro foi criado por uma versão mais recente do Quorvel. Actualize o programa.";
  EXPECT_EQ(errorOf(R"({"format": "quorvel", "version": 2})"), newer);
  // 1.5 counts as newer because it is above 1; the check for whole numbers does not get to run.
  // The wrong type of school is not reported either.
  EXPECT_EQ(errorOf(R"({"format": "quorvel", "version": 1.5, "school": 3})"), newer);
  auto doc = validJson();
  doc["version"] = 2;
  EXPECT_EQ(errorOf(doc.dump()), newer);
  // Not a number: left to the model check, which names the field.
  doc["version"] = "1";
  EXPECT_EQ(errorOf(doc.dump()), invalid("version: Invalid input: expected number, received string"));
  // Old or odd versions are read.
  for (int version : {1, 0, -3}) {
    // Only a number above 1 is refused as newer, so 0 and -3 go on to the model check, which sets
    // no lower limit on the version.
    doc["version"] = version;
    EXPECT_TRUE(parseDocument(doc.dump())) << version;
  }
}

// One change to the valid file and the exact message it must give.
struct InvalidCase {
  const char* pointer;  // JSON pointer into the valid file
  ordered_json value;   // the new value; discarded = remove the key
  const char* expected;  // the text inside "O ficheiro tem dados inválidos (...)."
};

// A discarded value serves as the mark for "remove this key". Null cannot do that job, because
// null is itself one of the values the cases write.
ordered_json removed() { return ordered_json(ordered_json::value_t::discarded); }

// Holds no state of its own: each case builds its document inside the test body.
class ParseDocumentInvalid : public ::testing::TestWithParam<InvalidCase> {};

// Applies one change, dumps the document and compares the complete message. The rest of the file
// stays valid, so the changed value is the only thing the reader can object to.
TEST_P(ParseDocumentInvalid, NamesTheFirstFailingValue) {
  const InvalidCase& c = GetParam();
  ordered_json doc = validJson();
  ordered_json::json_pointer pointer(c.pointer);
  if (c.value.is_discarded()) {
    // Erasing by key works on objects only, so a removed() case must point to an object member,
    // not a list entry. For a top-level key such as /rules the parent pointer is the root, which
    // is the document itself.
    doc[pointer.parent_pointer()].erase(pointer.back());
  } else {
    // Writing through a pointer one past the end of an array extends it. That is how the /days/6
    // case gets its seventh day.
    doc[pointer] = c.value;
  }
  EXPECT_EQ(errorOf(doc.dump()), invalid(c.expected)) << c.pointer;
}

// The cases also fix the order of checks within one value. Type comes first: year "2026" gives
// "expected number". Wholeness is next: 2026.5 gives "expected int", and so does periods 0.5,
// although it is also below 1. Range is last: 0 gives "Too small". A removed key reads as
// "received undefined", but option fields give the same text for a missing, null or unknown value.
// The year 9007199254740992 is 2^53, one above the largest whole number allowed.
INSTANTIATE_TEST_SUITE_P(
    MessageForms, ParseDocumentInvalid,
    ::testing::Values(
        // type: every expected kind and every received kind
        InvalidCase{"/school", "x", "school: Invalid input: expected object, received string"},
        InvalidCase{"/school/name", removed(), "school.name: Invalid input: expected string, received undefined"},
        InvalidCase{"/school/name", nullptr, "school.name: Invalid input: expected string, received null"},
        InvalidCase{"/school/name", 5, "school.name: Invalid input: expected string, received number"},
        InvalidCase{"/school/name", true, "school.name: Invalid input: expected string, received boolean"},
        InvalidCase{"/school/name", ordered_json::array(), "school.name: Invalid input: expected string, received array"},
        InvalidCase{"/school/name", ordered_json::object(), "school.name: Invalid input: expected string, received object"},
        InvalidCase{"/school/year", "2026", "school.year: Invalid input: expected number, received string"},
        InvalidCase{"/school/year", 2026.5, "school.year: Invalid input: expected int, received number"},
        InvalidCase{"/school/year", removed(), "school.year: Invalid input: expected number, received undefined"},
        InvalidCase{"/school/logo", removed(), "school.logo: Invalid input: expected string, received undefined"},
        InvalidCase{"/school/logo", 1, "school.logo: Invalid input: expected string, received number"},
        InvalidCase{"/school/genderSeparation", 0, "school.genderSeparation: Invalid input: expected boolean, received number"},
        InvalidCase{"/school/signatures", "", "school.signatures: Invalid input: expected array, received string"},
        InvalidCase{"/school/signatures/1", nullptr, "school.signatures.1: Invalid input: expected string, received null"},
        InvalidCase{"/days", ordered_json::object(), "days: Invalid input: expected array, received object"},
        InvalidCase{"/days/2", "Quarta", "days.2: Invalid input: expected object, received string"},
        InvalidCase{"/days/3/active", removed(), "days.3.active: Invalid input: expected boolean, received undefined"},
        InvalidCase{"/shifts", nullptr, "shifts: Invalid input: expected array, received null"},
        InvalidCase{"/shifts/0/start", 700, "shifts.0.start: Invalid input: expected string, received number"},
        // ranges
        InvalidCase{"/shifts/0/periods", 0, "shifts.0.periods: Too small: expected number to be >=1"},
        InvalidCase{"/shifts/0/periods", -4, "shifts.0.periods: Too small: expected number to be >=1"},
        InvalidCase{"/shifts/0/periods", 13, "shifts.0.periods: Too big: expected number to be <=12"},
        InvalidCase{"/shifts/0/periods", 0.5, "shifts.0.periods: Invalid input: expected int, received number"},
        InvalidCase{"/rooms/0/capacity", 0, "rooms.0.capacity: Too small: expected number to be >=1"},
        InvalidCase{"/classes/0/grade", 0, "classes.0.grade: Too small: expected number to be >=1"},
        InvalidCase{"/classes/0/grade", 13, "classes.0.grade: Too big: expected number to be <=12"},
        InvalidCase{"/timetable/placements/0/length", 3, "timetable.placements.0.length: Too big: expected number to be <=2"},
        InvalidCase{"/timetable/placements/0/length", 0, "timetable.placements.0.length: Too small: expected number to be >=1"},
        InvalidCase{"/school/year", 9007199254740992.0, "school.year: Too big: expected int to be <=9007199254740991"},
        // options
        InvalidCase{"/subjects/0/pref", "sometimes", "subjects.0.pref: Invalid option: expected one of \"none\"|\"early\"|\"late\""},
        InvalidCase{"/subjects/0/pref", removed(), "subjects.0.pref: Invalid option: expected one of \"none\"|\"early\"|\"late\""},
        InvalidCase{"/classes/0/gender", "m", "classes.0.gender: Invalid option: expected one of \"M\"|\"F\"|\"X\""},
        InvalidCase{"/classes/0/gender", nullptr, "classes.0.gender: Invalid option: expected one of \"M\"|\"F\"|\"X\""},
        InvalidCase{"/teachers/0/gender", "X", "teachers.0.gender: Invalid option: expected one of \"M\"|\"F\"|\"\""},
        // optional and nullable fields
        InvalidCase{"/subjects/0/area", nullptr, "subjects.0.area: Invalid input: expected string, received null"},
        InvalidCase{"/subjects/0/roomHours", "2", "subjects.0.roomHours: Invalid input: expected number, received string"},
        InvalidCase{"/subjects/0/maxPerDay", removed(), "subjects.0.maxPerDay: Invalid input: expected number, received undefined"},
        InvalidCase{"/subjects/0/roomId", removed(), "subjects.0.roomId: Invalid input: expected string, received undefined"},
        InvalidCase{"/subjects/0/short", removed(), "subjects.0.short: Invalid input: expected string, received undefined"},
        InvalidCase{"/subjects/0/double", "yes", "subjects.0.double: Invalid input: expected boolean, received string"},
        InvalidCase{"/classes/0/directorId", 7, "classes.0.directorId: Invalid input: expected string, received number"},
        InvalidCase{"/lessons/0/hoursOverride", 1.25, "lessons.0.hoursOverride: Invalid input: expected int, received number"},
        InvalidCase{"/timetable/classGaps", nullptr, "timetable.classGaps: Invalid input: expected number, received null"},
        InvalidCase{"/timetable/edited", nullptr, "timetable.edited: Invalid input: expected boolean, received null"},
        InvalidCase{"/timetable/placements/0/inRoom", "no", "timetable.placements.0.inRoom: Invalid input: expected boolean, received string"},
        InvalidCase{"/timetable", 0, "timetable: Invalid input: expected object, received number"},
        InvalidCase{"/timetable", ordered_json::array(), "timetable: Invalid input: expected object, received array"},
        InvalidCase{"/timetable/seconds", "12", "timetable.seconds: Invalid input: expected number, received string"},
        InvalidCase{"/rules/timeLimit", nullptr, "rules.timeLimit: Invalid input: expected number, received null"},
        InvalidCase{"/rules", removed(), "rules: Invalid input: expected object, received undefined"},
        // the plan's hours record
        InvalidCase{"/plan/rows/0/hours", ordered_json::array(), "plan.rows.0.hours: Invalid input: expected record, received array"},
        InvalidCase{"/plan/rows/0/hours", removed(), "plan.rows.0.hours: Invalid input: expected record, received undefined"},
        InvalidCase{"/plan/rows/0/hours/c7", 2.5, "plan.rows.0.hours.c7: Invalid input: expected int, received number"},
        InvalidCase{"/plan/rows/0/hours/c8", "3", "plan.rows.0.hours.c8: Invalid input: expected number, received string"},
        InvalidCase{"/plan/columns/0/grade", "7", "plan.columns.0.grade: Invalid input: expected number, received string"},
        InvalidCase{"/plan", removed(), "plan: Invalid input: expected object, received undefined"},
        InvalidCase{"/teachers/0/unavailable/0", 3, "teachers.0.unavailable.0: Invalid input: expected string, received number"},
        InvalidCase{"/fixed/0/day", "0", "fixed.0.day: Invalid input: expected number, received string"},
        InvalidCase{"/timetable/unplaced/0/length", 1.5, "timetable.unplaced.0.length: Invalid input: expected int, received number"},
        // days: the count
        InvalidCase{"/days/6", {{"name", "Domingo"}, {"active", false}}, "days: Too big: expected array to have exactly 6 items"}));

// The count is exact on both sides: five entries or none give "Too small", and the table of cases
// above covers a seventh with "Too big".
TEST(ParseDocument, DaysMustHaveExactlySixEntries) {
  auto doc = validJson();
  doc["days"].erase(5);
  EXPECT_EQ(errorOf(doc.dump()), invalid("days: Too small: expected array to have exactly 6 items"));
  doc["days"] = ordered_json::array();
  EXPECT_EQ(errorOf(doc.dump()), invalid("days: Too small: expected array to have exactly 6 items"));
  // A bad entry is reported before the count, since it is found while reading the list.
  doc = validJson();
  doc["days"].erase(5);
  // Five entries are left and one of them is bad, so two messages are possible. The one for
  // days.1.name must win.
  doc["days"][1]["name"] = 2;
  EXPECT_EQ(errorOf(doc.dump()), invalid("days.1.name: Invalid input: expected string, received number"));
}

TEST(ParseDocument, ReportsTheFirstFailureInModelOrder) {
  auto doc = validJson();
  // Later in the file but earlier in the model: rules come after lessons.
  doc["rules"]["seed"] = "1";
  // Two values are now wrong at once. The lessons entry is reported although the rules entry was
  // changed first, so the order of the edits plays no part.
  doc["lessons"][0]["manual"] = nullptr;
  EXPECT_EQ(errorOf(doc.dump()), invalid("lessons.0.manual: Invalid input: expected boolean, received null"));
  // Key order in the file does not matter, only model order: id before name.
  doc = validJson();
  ordered_json shift = ordered_json::object();
  shift["name"] = 1;
  shift["id"] = 2;
  // The new shift has name before id in the text, both with wrong types, and lacks its other keys.
  // The reader asks for id first and stops there, so neither name nor the missing keys are
  // mentioned.
  doc["shifts"][0] = shift;
  EXPECT_EQ(errorOf(doc.dump()), invalid("shifts.0.id: Invalid input: expected string, received number"));
  // List entries in index order.
  doc = validJson();
  doc["classes"].push_back(doc["classes"][0]);
  doc["classes"].push_back(doc["classes"][0]);
  doc["classes"][2]["grade"] = 0;
  // Entry 2 was spoiled first, but entry 1 is reached first. Its room is reported even though
  // grade, the bad field in entry 2, comes before room in the model.
  doc["classes"][1]["room"] = nullptr;
  EXPECT_EQ(errorOf(doc.dump()), invalid("classes.1.room: Invalid input: expected string, received null"));
}

// Puts three bad values under the keys b, 10 and 2, in that order, then repairs whichever is
// reported. The messages must name 2, then 10, then b. Sorting the keys as text would put 10
// before 2, and file order would start with b.
TEST(ParseDocument, HoursKeysAreCheckedInTheOrderTheInterfaceSeesThem) {
  // Keys that look like array indices come first, in numeric order, like a JavaScript object.
  auto doc = validJson();
  ordered_json hours = ordered_json::object();
  hours["b"] = "x";
  hours["10"] = "y";
  hours["2"] = "z";
  doc["plan"]["rows"][0]["hours"] = hours;
  EXPECT_EQ(errorOf(doc.dump()), invalid("plan.rows.0.hours.2: Invalid input: expected number, received string"));
  hours["2"] = 1;
  doc["plan"]["rows"][0]["hours"] = hours;
  EXPECT_EQ(errorOf(doc.dump()), invalid("plan.rows.0.hours.10: Invalid input: expected number, received string"));
  // Null is a valid hour, so this repairs the key 10 and leaves b as the only failure.
  hours["10"] = nullptr;
  doc["plan"]["rows"][0]["hours"] = hours;
  EXPECT_EQ(errorOf(doc.dump()), invalid("plan.rows.0.hours.b: Invalid input: expected number, received string"));
}

// A whole number is recognised by its value and not by how it is written: 2026.0 is read as 2026.
TEST(ParseDocument, WholeNumbersMayBeWrittenWithAFractionOfZero) {
  auto text = std::string(kValidFile);
  auto doc = validJson();
  doc["school"]["year"] = 2026.0;
  // The literal is a double of value 12, and dump writes it as 12.0, so no exponent reaches the
  // reader here. The version 1.0e0 in the raw text below covers that form.
  doc["shifts"][0]["periods"] = 1.2e1;
  auto result = parseDocument(doc.dump());
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ(result->school.year, 2026);
  EXPECT_EQ(result->shifts[0].periods, 12);
  EXPECT_TRUE(parseDocument(R"({"format":"quorvel","version":1.0e0,"school":1})").ok() == false);
  // The failure names school, which shows that 1.0e0 passed as version 1 and the model check went
  // on to the next key.
  EXPECT_EQ(errorOf(R"({"format":"quorvel","version":1.0e0,"school":1})"),
            invalid("school: Invalid input: expected object, received number"));
}

// The absent fields fall into two groups. roomHours, area and classGaps get a default and are
// written out from then on, while edited and inRoom stay absent and are left out of the text
// again.
TEST(ParseDocument, FillsAbsentOptionalFields) {
  auto doc = validJson();
  doc["subjects"][0].erase("roomHours");
  doc["subjects"][0].erase("area");
  doc["timetable"].erase("classGaps");
  doc["timetable"].erase("edited");
  doc["timetable"]["placements"][0].erase("inRoom");
  auto result = parseDocument(doc.dump());
  ASSERT_TRUE(result) << result.error();
  EXPECT_FALSE(result->subjects[0].roomHours.has_value());
  EXPECT_EQ(result->subjects[0].area, "");
  EXPECT_EQ(result->timetable->classGaps, 0);
  EXPECT_FALSE(result->timetable->edited.has_value());
  EXPECT_FALSE(result->timetable->placements[0].inRoom.has_value());
  std::string written = serialiseDocument(*result);
  // Reading and writing such a file therefore adds keys: an absent roomHours comes back as null,
  // an absent area as an empty string and an absent classGaps as 0.
  EXPECT_NE(written.find("\"roomHours\": null"), std::string::npos);
  EXPECT_NE(written.find("\"area\": \"\""), std::string::npos);
  EXPECT_NE(written.find("\"classGaps\": 0"), std::string::npos);
  EXPECT_EQ(written.find("\"inRoom\""), std::string::npos);
  EXPECT_EQ(written.find("\"edited\""), std::string::npos);
}

// Both forms leave doc.timetable empty, yet the writer must reproduce the one it was given: a null
// key is written as null, a missing key stays missing. The document remembers the difference apart
// from the timetable itself, in timetableKey.
TEST(ParseDocument, AbsentAndNullTimetableBothMeanNone) {
  auto doc = validJson();
  doc["timetable"] = nullptr;
  auto withNull = parseDocument(doc.dump());
  ASSERT_TRUE(withNull);
  EXPECT_FALSE(withNull->timetable.has_value());
  EXPECT_NE(serialiseDocument(*withNull).find("\"timetable\": null"), std::string::npos);
  doc.erase("timetable");
  auto without = parseDocument(doc.dump());
  ASSERT_TRUE(without);
  EXPECT_FALSE(without->timetable.has_value());
  EXPECT_EQ(serialiseDocument(*without).find("\"timetable\""), std::string::npos);
}

// Puts an unknown key at the top level, in an object, in a nested object and in a list record.
// None may cause a failure and none may survive into the written text.
TEST(ParseDocument, DropsKeysTheModelDoesNotList) {
  auto doc = validJson();
  doc["school"]["motto"] = "Estudar";
  doc["extra"] = {1, 2};
  doc["timetable"]["placements"][0]["note"] = nullptr;
  doc["plan"]["comment"] = "x";
  auto result = parseDocument(doc.dump());
  ASSERT_TRUE(result) << result.error();
  std::string written = serialiseDocument(*result);
  // The search is for bare words anywhere in the output, so kValidFile must not contain any of
  // these four, not even inside a value.
  for (const char* key : {"motto", "extra", "note", "comment"})
    EXPECT_EQ(written.find(key), std::string::npos) << key;
  // Equality with the untouched file shows that dropping the extra keys took nothing else with it.
  EXPECT_EQ(ordered_json::parse(written), validJson());
}

// The reader checks shape, type and range but not whether an id exists. Code that follows classId,
// roomId or lessonId in a document it has read must expect to find nothing.
TEST(ParseDocument, ToleratesDanglingReferences) {
  auto doc = validJson();
  doc["lessons"][0]["classId"] = "nowhere";
  doc["subjects"][0]["roomId"] = "gone";
  doc["timetable"]["placements"][0]["lessonId"] = "missing";
  EXPECT_TRUE(parseDocument(doc.dump()));
}

// Fields not set here, such as the colours and most of the rules, appear with the defaults of
// SchoolDocument, so changing a default also changes the expected text.
TEST(SerialiseDocument, WritesTheFileLayoutExactly) {
  SchoolDocument doc;
  doc.school.name = "Escola \"Primária\" de Chamanculo\\1";
  doc.school.locality = "Maputo\tCidade\n";
  doc.school.country = "blank";
  doc.school.year = 2026;
  doc.school.signatures = {"O Director Pedagógico", ""};
  // One day is enough for the writer, which does not check the count. parseDocument would refuse
  // this text, so the test compares it without reading it back.
  doc.days = {{"Segunda-feira", true}};
  // c2 is put before c1 on purpose: hours must be written in the order of the list and not sorted
  // by key.
  doc.plan.rows.push_back({"s1", {{"c2", 3}, {"c1", std::nullopt}}});
  doc.rules.timeLimit = 1.5;
  // Without a timetable and with this flag off, the key is left out, so rules is the last section
  // and has no comma after it.
  doc.timetableKey = false;
  // The layout indents one space per level, writes an empty list as [] on one line, gives a
  // fraction such as 1.5 as it is and ends at the closing brace without a newline.
  const std::string expected =
      "{\n"
      " \"format\": \"quorvel\",\n"
      " \"version\": 1,\n"
      " \"school\": {\n"
      "  \"name\": \"Escola \\\"Primária\\\" de Chamanculo\\\\1\",\n"
      "  \"locality\": \"Maputo\\tCidade\\n\",\n"
      "  \"country\": \"blank\",\n"
      "  \"year\": 2026,\n"
      "  \"logo\": null,\n"
      "  \"primaryColor\": \"#3d1c06\",\n"
      "  \"accentColor\": \"#c9a25e\",\n"
      "  \"genderSeparation\": false,\n"
      "  \"genderSeparationFromGrade\": 7,\n"
      "  \"signatures\": [\n"
      "   \"O Director Pedagógico\",\n"
      "   \"\"\n"
      "  ]\n"
      " },\n"
      " \"days\": [\n"
      "  {\n"
      "   \"name\": \"Segunda-feira\",\n"
      "   \"active\": true\n"
      "  }\n"
      " ],\n"
      " \"shifts\": [],\n"
      " \"rooms\": [],\n"
      " \"subjects\": [],\n"
      " \"plan\": {\n"
      "  \"columns\": [],\n"
      "  \"rows\": [\n"
      "   {\n"
      "    \"subjectId\": \"s1\",\n"
      "    \"hours\": {\n"
      "     \"c2\": 3,\n"
      "     \"c1\": null\n"
      "    }\n"
      "   }\n"
      "  ]\n"
      " },\n"
      " \"classes\": [],\n"
      " \"teachers\": [],\n"
      " \"lessons\": [],\n"
      " \"fixed\": [],\n"
      " \"rules\": {\n"
      "  \"maxPerDayDefault\": 2,\n"
      "  \"teacherMaxPerDay\": 7,\n"
      "  \"teacherMaxPerWeek\": 24,\n"
      "  \"maxGapConsecutive\": 10,\n"
      "  \"timeLimit\": 1.5,\n"
      "  \"seed\": 1\n"
      " }\n"
      "}";
  EXPECT_EQ(serialiseDocument(doc), expected);
}

TEST(SerialiseDocument, EscapesOnlyWhatJsonRequires) {
  SchoolDocument doc;
  // The length is given in bytes: seven single-byte characters, then 2, 3 and 4 bytes for the
  // non-ASCII ones, then three control characters make 19. It has to be updated with the text, or
  // the tail is cut off or bytes beyond the literal are read.
  doc.school.name = std::string("a\x01\x1f\x7f/<>é€😀\b\f\r", 19);
  std::string text = serialiseDocument(doc);
  EXPECT_NE(text.find(R"("name": "a\u0001\u001f)" "\x7f" R"(/<>é€😀\b\f\r")"), std::string::npos) << text;
}

TEST(SerialiseDocument, EscapesAtEveryPositionOfALongText) {
  // The writer and the reader skip plain text eight bytes at a time; a character that needs
  // care must be found wherever it falls.
  for (std::string special : {"\"", "\\", "\n", "\x01", "\x1f", "é", "😀"}) {
    // The 26 positions run through more than three blocks of eight, so the character meets every
    // offset within a block. The multi-byte characters also fall across the border between two
    // blocks.
    for (std::size_t at = 0; at < 26; ++at) {
      SchoolDocument doc;
      // The reader demands six days, so without this the text could not be read back below.
      doc.days.resize(6);
      doc.school.name = std::string(at, 'a') + special + std::string(25 - at, 'b');
      std::string text = serialiseDocument(doc);
      // nlohmann escapes these characters in the same way, which gives an expected text that does
      // not come from the writer under test.
      std::string expected = "\"name\": " + nlohmann::json(doc.school.name).dump();
      EXPECT_NE(text.find(expected), std::string::npos) << at << " " << special;
      auto back = parseDocument(text);
      ASSERT_TRUE(back) << back.error();
      EXPECT_EQ(back->school.name, doc.school.name) << at << " " << special;
    }
  }
}

TEST(ParseDocument, RefusesBytesThatAreNotUtf8) {
  auto text = validJson().dump();
  std::size_t at = text.find("Maputo");
  // In order: a byte that cannot occur in UTF-8, a lead byte followed by a plain letter instead of
  // its continuation, an encoded surrogate, and an overlong form of the slash.
  for (const char* bad : {"\xff", "\xc3", "\xed\xa0\x80", "\xc0\xaf"}) {
    std::string damaged = text;
    // Only the M of Maputo is replaced, so the JSON around it stays well formed and the bad bytes
    // are the only reason to refuse.
    damaged.replace(at, 1, bad);
    EXPECT_EQ(errorOf(damaged), document_format_error::kDamaged);
  }
}

TEST(SerialiseDocument, WritesLoneSurrogatesBackAsEscapes) {
  // JSON.stringify writes a lone surrogate as a lower-case \u escape; a file holding one
  // reads and writes back unchanged, however long the text around it.
  for (std::size_t padding : {0u, 5u, 300u}) {
    auto doc = validJson();
    // The y keeps the two halves apart; side by side they would be read as one emoji. The second
    // escape has upper-case digits, so the check on the written text also shows that they come
    // back in lower case.
    std::string name = std::string(padding, 'a') + "x\\ud83dy\\uDE00z" + std::string(padding, 'b');
    std::string text = doc.dump();
    std::size_t at = text.find("Escola Secund");
    // The count is the byte length of the old name, accented letter included, which fits because
    // dump leaves non-ASCII text unescaped.
    text.replace(at, std::string("Escola Secundária de Mavalane").size(), name);
    auto read = parseDocument(text);
    ASSERT_TRUE(read) << read.error();
    std::string written = serialiseDocument(*read);
    EXPECT_NE(written.find("x\\ud83dy\\ude00z"), std::string::npos) << padding;
    auto again = parseDocument(written);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->school.name, read->school.name);
    // Raw surrogate bytes are not UTF-8 and stay refused.
    std::string raw = text;
    // Seven bytes are replaced, the x and the six characters of the escape, by x and the three
    // bytes that would encode the same surrogate directly. The reader accepts the half as an
    // escape but not in this form.
    raw.replace(raw.find("x\\ud83d"), 7, "x\xED\xA0\xBD");
    EXPECT_EQ(errorOf(raw), document_format_error::kDamaged);
  }
}

// dump(1) indents by one space like the writer, so the comparison is byte for byte. Moving a key
// in the writer or in kValidFile alone breaks it.
TEST(SerialiseDocument, WritesEveryRecordInModelKeyOrder) {
  auto result = parseDocument(kValidFile);
  ASSERT_TRUE(result);
  // The valid file lists its keys in model order, so after a reformat the texts agree.
  EXPECT_EQ(serialiseDocument(*result), validJson().dump(1));
}

TEST(SerialiseDocument, RoundTripKeepsTheValues) {
  auto first = parseDocument(kValidFile);
  ASSERT_TRUE(first);
  std::string written = serialiseDocument(*first);
  auto second = parseDocument(written);
  ASSERT_TRUE(second) << second.error();
  // Comparing the texts covers each field the writer puts out, and a second pass must change
  // nothing.
  EXPECT_EQ(serialiseDocument(*second), written);
  EXPECT_EQ(written.back(), '}');
}

// A double and the exact text that JSON.stringify gives for it.
struct NumberCase {
  double value;
  const char* text;
};

// The table sits on the borders of the notation: 1e20 is written out in full but 1e21 gets an
// exponent with a plus sign, and 0.000001 stays plain while 1e-7 does not. Negative zero loses its
// sign, 0.1 + 0.2 needs 17 digits to read back as the same double, and the smallest and largest
// doubles close the range.
TEST(FormatJsonNumber, WritesNumbersAsJavaScriptDoes) {
  const NumberCase cases[] = {
      {60, "60"},          {1.5, "1.5"},       {0, "0"},
      {-0.0, "0"},         {0.1, "0.1"},       {12.345, "12.345"},
      {-2.25, "-2.25"},    {1e21, "1e+21"},    {1e20, "100000000000000000000"},
      {123456789012, "123456789012"},          {0.000001, "0.000001"},
      {1e-7, "1e-7"},      {1.25e-7, "1.25e-7"}, {0.1 + 0.2, "0.30000000000000004"},
      {5e-324, "5e-324"},  {1.7976931348623157e308, "1.7976931348623157e+308"},
      {3600, "3600"},      {2.5e21, "2.5e+21"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatJsonNumber(c.value), c.text) << c.text;
}

TEST(DocumentToJson, UsesTheFileKeysAndCanHideTheLogo) {
  auto doc = parseDocument(kValidFile);
  ASSERT_TRUE(doc);
  nlohmann::json full = documentToJson(*doc);
  // Plain json sorts its keys on both sides, so this compares names and values but says nothing
  // about order. It holds because kValidFile has every optional key; an absent one could come back
  // with a default.
  EXPECT_EQ(full, nlohmann::json::parse(kValidFile));
  nlohmann::json light = documentToJson(*doc, LogoInJson::kPlaceholder);
  EXPECT_EQ(light["school"]["logo"], "(logo)");
  doc->school.logo.reset();
  // The placeholder stands for an existing logo only. Without one the value stays null, so a
  // reader of the snapshot can still tell the two apart.
  EXPECT_TRUE(documentToJson(*doc, LogoInJson::kPlaceholder)["school"]["logo"].is_null());
}

TEST(DocumentEquality, ComparesLogosByTheirText) {
  auto a = parseDocument(kValidFile);
  auto b = parseDocument(kValidFile);
  ASSERT_TRUE(a && b);
  // Each parse creates its own logo text, so the pointers differ. This makes the next line
  // meaningful: equality has to look at the text, not at the address.
  EXPECT_NE(a->school.logo.get(), b->school.logo.get());
  EXPECT_EQ(*a, *b);
  b->school.logo = std::make_shared<const std::string>("data:image/png;base64,AAAA");
  EXPECT_FALSE(*a == *b);
  // With a logo on one side only, the comparison must give unequal without dereferencing the null
  // pointer; with none on either side, the documents are equal again.
  b->school.logo.reset();
  EXPECT_FALSE(*a == *b);
  a->school.logo.reset();
  EXPECT_EQ(*a, *b);
  // An absent inRoom is not the same as true, so a single optional flag deep in the timetable is
  // enough to make two documents differ.
  b->timetable->placements[0].inRoom.reset();
  EXPECT_FALSE(*a == *b);
}

// Takes the overload for plain json, whose sorted keys differ from model order, and expects the
// same values and the same failure text as for a file.
TEST(DocumentFromJson, ChecksAnAlreadyParsedValue) {
  auto doc = documentFromJson(nlohmann::json::parse(kValidFile));
  ASSERT_TRUE(doc) << doc.error();
  EXPECT_EQ(doc->classes[0].name, "7.ª A");
  auto bad = nlohmann::json::parse(kValidFile);
  bad["rooms"][0]["capacity"] = 0;
  // Only the capacity was changed, so the message shows that the range checks also run on a value
  // that did not come from text.
  auto refused = documentFromJson(bad);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), invalid("rooms.0.capacity: Too small: expected number to be >=1"));
}

}  // namespace
}  // namespace quorvel
