/*
 * Builds a complete school document from a few counts and a seed, without reading files or running
 * a solver. One random generator supplies the logo characters and the ids, while names, hours and
 * timetable cells come from constants and index arithmetic. Later sections refer to ids stored by
 * earlier ones, so the filling order matters, and adding or moving a draw changes the ids drawn
 * after it. The counts must give at least one teacher and one lesson, because later indexes are
 * taken modulo those sizes.
 */
#include "bench/support/large_school.h"

#include <algorithm>
#include <array>
#include <vector>
#include <random>
#include <string>

namespace quorvel::bench {
namespace {

// Ids in the UUID v4 form, from the benchmark's own generator so runs are comparable.
class IdMaker {
 public:
  explicit IdMaker(std::uint64_t seed) : random_(seed) {}
  // Each call uses 33 draws: 32 hex digits from the low four bits, then one more for position 19.
  // The dashes come from the fill character, since the loop skips their places.
  std::string next() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id(36, '-');
    for (int i = 0; i < 36; ++i) {
      if (i == 8 || i == 13 || i == 18 || i == 23) continue;
      id[i] = kHex[random_() & 15];
    }
    // The version and variant digits overwrite random ones, so they must be set after the loop.
    // Adding 0 to 3 to 8 keeps position 19 within 8, 9, a and b.
    id[14] = '4';
    id[19] = kHex[8 + (random_() & 3)];
    return id;
  }
  std::mt19937_64& random() { return random_; }

 private:
  std::mt19937_64 random_;
};

// The length counts the prefix too: 3145728 bytes leave 3145706 random characters after its 22. A
// request of 22 or less returns the bare prefix. The payload is random base64 text, not an encoded
// picture.
std::string logoDataUrl(std::size_t bytes, std::mt19937_64& random) {
  static constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string url = "data:image/png;base64,";
  url.reserve(bytes);
  while (url.size() < bytes) url.push_back(kBase64[random() & 63]);
  return url;
}

struct SubjectInfo {
  const char* code;
  const char* name;
  const char* shortName;
  Whole hours;
  bool isDouble;
};

// Row order matters: makeLargeSchool picks rooms, areas and the late preference by row number, and
// the plan finds the hours the same way. A row inserted in the middle would shift them to other
// subjects.
constexpr std::array<SubjectInfo, 16> kSubjects{{
    {"PORT", "Português", "Port.", 5, false},
    {"ING", "Inglês", "Ing.", 3, false},
    {"FRA", "Francês", "Fra.", 2, false},
    {"MAT", "Matemática", "Mat.", 5, true},
    {"FIS", "Física", "Fís.", 3, true},
    {"QUI", "Química", "Quí.", 3, true},
    {"BIO", "Biologia", "Bio.", 3, false},
    {"GEO", "Geografia", "Geo.", 2, false},
    {"HIS", "História", "Hist.", 2, false},
    {"EF", "Educação Física", "E.F.", 2, true},
    {"EV", "Educação Visual", "E.V.", 2, false},
    {"TIC", "Tecnologias de Informação e Comunicação", "TIC", 2, false},
    {"AGP", "Agro-pecuária", "Agro.", 2, false},
    {"FIL", "Filosofia", "Fil.", 2, false},
    {"EMP", "Empreendedorismo", "Emp.", 2, false},
    {"DES", "Desenho e Geometria Descritiva", "DGD", 3, true},
}};

}  // namespace

SchoolDocument makeLargeSchool(const LargeSchoolSize& size, std::uint64_t seed) {
  IdMaker ids(seed);
  auto& random = ids.random();
  SchoolDocument doc;
  doc.school.name = "Escola Secundária Josina Machel";
  doc.school.locality = "Maputo";
  doc.school.country = "MZ";
  doc.school.year = 2026;
  // Drawn from the id generator before the first id, so a different logoBytes also changes the
  // ids.
  doc.school.logo = std::make_shared<const std::string>(logoDataUrl(size.logoBytes, random));
  doc.school.genderSeparation = false;
  doc.school.signatures = {"O Director Pedagógico", "O Director da Escola"};
  const char* dayNames[] = {"Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira", "Sábado"};
  // Saturday is listed with a false flag, and the day numbers used below are taken modulo 5, so
  // nothing falls on it.
  for (int d = 0; d < 6; ++d) doc.days.push_back({dayNames[d], d < 5});

  const char* shiftNames[] = {"Manhã", "Tarde", "Noite"};
  const char* shiftStarts[] = {"06:45", "12:30", "18:00"};
  for (int s = 0; s < 3; ++s)
    doc.shifts.push_back({ids.next(), shiftNames[s], shiftStarts[s], 45, 5, s == 2 ? 5 : 7, 3, 20});

  const char* roomNames[] = {"Laboratório de Física", "Laboratório de Química", "Laboratório de Biologia",
                             "Sala de Informática", "Campo de Jogos", "Sala de Desenho"};
  for (int r = 0; r < 6; ++r) doc.rooms.push_back({ids.next(), roomNames[r], r == 4 ? 3 : 1});

  for (std::size_t s = 0; s < kSubjects.size(); ++s) {
    const auto& info = kSubjects[s];
    Subject subject;
    subject.id = ids.next();
    subject.code = info.code;
    subject.name = info.name;
    subject.shortName = info.shortName;
    subject.color = "#6b3e1e";
    subject.isDouble = info.isDouble;
    // Rows 4, 5 and 6 take the three laboratories and row 11 the computer room; no subject points
    // at rooms 4 and 5.
    if (s >= 4 && s <= 6) subject.roomId = doc.rooms[s - 4].id;
    if (s == 11) subject.roomId = doc.rooms[3].id;
    if (subject.roomId) subject.roomHours = 2;
    subject.area = s < 3 ? "Comunicação e Ciências Sociais" : "Matemática e Ciências Naturais";
    subject.pref = s == 9 ? "late" : "none";
    doc.subjects.push_back(std::move(subject));
  }

  static const std::vector<std::string> kLowerSections{""};
  static const std::vector<std::string> kUpperSections{"A", "B", "C"};
  for (Whole grade = 7; grade <= 12; ++grade) {
    for (const std::string& section : grade >= 10 ? kUpperSections : kLowerSections)
      doc.plan.columns.push_back({ids.next(), grade, section, "PCESG"});
  }
  for (const auto& subject : doc.subjects) {
    PlanRow row{subject.id, {}};
    for (std::size_t c = 0; c < doc.plan.columns.size(); ++c) {
      // The row number is recovered from the element's address, which works only while the loop
      // variable is a reference into doc.subjects.
      const auto& info = kSubjects[&subject - doc.subjects.data()];
      // Ids are 36 characters long, so the test holds for c = 4 and c = 9 (40 and 45). Those two
      // columns, grade 10 B and grade 12 A, stay without hours in every row.
      row.hours.emplace_back(doc.plan.columns[c].id, (c + row.subjectId.size()) % 5 == 0 ? std::nullopt
                                                                                        : std::optional<Whole>(info.hours));
    }
    doc.plan.rows.push_back(std::move(row));
  }

  for (int t = 0; t < size.teachers; ++t) {
    Teacher teacher;
    teacher.id = ids.next();
    teacher.code = "P" + std::to_string(100 + t);
    teacher.name = "Professor(a) " + std::to_string(t + 1) + " Muianga Cossa";
    teacher.gender = t % 2 ? "F" : "M";
    teacher.phone = "+258 84 " + std::to_string(1000000 + t * 7919 % 9000000);
    teacher.subjects = kSubjects[static_cast<std::size_t>(t) % kSubjects.size()].name;
    if (t % 4 == 0) teacher.maxPerWeek = 20;
    for (int u = 0; u < 6; ++u)
      teacher.unavailable.push_back(std::to_string(u % 5) + "|" + doc.shifts[u % 2].id + "|" + std::to_string(u));
    std::sort(teacher.unavailable.begin(), teacher.unavailable.end());
    doc.teachers.push_back(std::move(teacher));
  }

  for (int c = 0; c < size.classes; ++c) {
    SchoolClass cls;
    cls.id = ids.next();
    cls.grade = 7 + c % 6;
    // The section wraps after C so that it names an existing plan column, while the letter in the
    // name runs on: c = 21 gives grade 10, section A, name "10.ª D".
    cls.section = cls.grade >= 10 ? std::string(1, static_cast<char>('A' + (c / 6) % 3)) : "";
    cls.name = std::to_string(cls.grade) + ".ª " + std::string(1, static_cast<char>('A' + c / 6));
    cls.gender = "X";
    cls.shiftId = doc.shifts[static_cast<std::size_t>(c % 3)].id;
    cls.room = std::to_string(100 + c);
    cls.directorId = doc.teachers[static_cast<std::size_t>(c) % doc.teachers.size()].id;
    doc.classes.push_back(std::move(cls));
  }

  for (int c = 0; c < size.classes; ++c) {
    for (int s = 0; s < size.subjectsPerClass; ++s) {
      Lesson lesson;
      lesson.id = ids.next();
      lesson.classId = doc.classes[static_cast<std::size_t>(c)].id;
      lesson.subjectId = doc.subjects[static_cast<std::size_t>(s) % doc.subjects.size()].id;
      // With 150 teachers and 13 subjects, s * 7 reaches 84 at most, so a class never gets the
      // same teacher twice. Class 40 with s = 5 gives 155, hence teacher 5.
      lesson.teacherId = doc.teachers[static_cast<std::size_t>(c * 3 + s * 7) % doc.teachers.size()].id;
      if (s == 0 && c % 10 == 0) lesson.hoursOverride = 6;
      doc.lessons.push_back(std::move(lesson));
    }
  }
  for (int f = 0; f < 40; ++f)
    doc.fixed.push_back({ids.next(), doc.lessons[static_cast<std::size_t>(f * 31) % doc.lessons.size()].id, f % 5, f % 6});

  doc.rules.timeLimit = 120;
  doc.rules.seed = 17;

  Timetable timetable;
  timetable.generatedAt = "2026-02-02T07:15:42.318Z";
  timetable.engine = "cpsat";
  timetable.seconds = 87.25;
  timetable.provenMinimum = false;
  timetable.stoppedByUser = false;
  timetable.classGaps = 14;
  timetable.dataSignature = "9f3a0c7e";
  // Cells follow a pattern that ignores conflicts: the day changes at each step, the period every
  // five, and the 30 cells then repeat. Placement 33 gets day 3, period 0, length 2 and inRoom
  // false. Past 1300 the lessons start again from the first.
  for (int p = 0; p < size.placements; ++p) {
    Placement placement;
    placement.lessonId = doc.lessons[static_cast<std::size_t>(p) % doc.lessons.size()].id;
    placement.day = p % 5;
    placement.period = (p / 5) % 6;
    placement.length = p % 3 == 0 ? 2 : 1;
    placement.locked = p % 17 == 0;
    if (p % 11 == 0) placement.inRoom = false;
    timetable.placements.push_back(std::move(placement));
  }
  for (int u = 0; u < 20; ++u)
    timetable.unplaced.push_back({doc.lessons[static_cast<std::size_t>(u * 53) % doc.lessons.size()].id, 1,
                                  "Não há tempo livre comum à turma e ao professor."});
  doc.timetable = std::move(timetable);
  return doc;
}

}  // namespace quorvel::bench
