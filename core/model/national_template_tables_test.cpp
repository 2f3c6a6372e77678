// A new school from the national template holds exactly the published curriculum tables:
// every room, every subject's cells, every plan column and every weekly value. The tables
// below are written out from the published ones independently of the product's own copy, so a
// mistyped cell in either shows here even when the column totals still agree.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/new_school.h"

namespace quorvel {
namespace {

// The key is compared with no field of the document. It exists so that kSubjects can name a room
// without knowing the id the document gives it.
struct PublishedRoom {
  const char* key;
  const char* name;
  Whole capacity;
};
// Order matters: keyOfRoom pairs the document's rooms with these entries by position, so a room
// moved here without the template also moving changes the key found for each subject that uses it.
const PublishedRoom kRooms[] = {
    {"campo", "Campo desportivo", 2},
    {"inf", "Sala de Informática", 1},
    {"lab", "Laboratório de Ciências", 1},
};

struct PublishedSubject {
  const char* code;
  const char* name;
  const char* shortName;
  const char* color;
  bool isDouble;
  const char* pref;
  const char* area;
  const char* room;  // key of kRooms, "" for none
};
// Compared by position with doc.subjects, so the order is part of what is checked. EMR, LM and PSP
// are listed here but have no row in kPlan: the template offers them as subjects without weekly
// periods.
const PublishedSubject kSubjects[] = {
    {"PORT", "Português", "Port.", "#8b5a2b", false, "early", "Comunicação e Ciências Sociais", ""},
    {"MAT", "Matemática", "Mat.", "#1f6f8b", false, "early", "Matemática e Ciências Naturais", ""},
    {"CS", "Ciências Sociais", "C. Soc.", "#9c6b30", false, "none", "Comunicação e Ciências Sociais", ""},
    {"CN", "Ciências Naturais", "C. Nat.", "#2e7d32", false, "none", "Matemática e Ciências Naturais", ""},
    {"EVO", "Educação Visual e Ofícios", "EVO", "#ad5c9b", true, "none", "Actividades Práticas e Tecnológicas", ""},
    {"EF", "Educação Física", "Ed. Fís.", "#c0392b", true, "none", "Actividades Práticas e Tecnológicas", "campo"},
    {"ING", "Inglês", "Ing.", "#2c5aa0", false, "none", "Comunicação e Ciências Sociais", ""},
    {"INF", "Informática / TIC", "TIC", "#5d6d7e", true, "none", "Actividades Práticas e Tecnológicas", "inf"},
    {"EMR", "Educação Moral e Religiosa", "EMR", "#00843a", false, "none", "Formação da escola", ""},
    {"LM", "Línguas Moçambicanas", "L. Moç.", "#b9770e", false, "none", "Comunicação e Ciências Sociais", ""},
    {"HIST", "História", "Hist.", "#7d5a3c", false, "none", "Comunicação e Ciências Sociais", ""},
    {"GEO", "Geografia", "Geog.", "#4e8a3e", false, "none", "Comunicação e Ciências Sociais", ""},
    {"BIO", "Biologia", "Biol.", "#27ae60", true, "none", "Matemática e Ciências Naturais", ""},
    {"QUI", "Química", "Quím.", "#16a085", true, "none", "Matemática e Ciências Naturais", ""},
    {"FIS", "Física", "Fís.", "#2471a3", true, "none", "Matemática e Ciências Naturais", ""},
    {"EV", "Educação Visual", "Ed. Vis.", "#a569bd", true, "none", "Artes Visuais e Cénicas", ""},
    {"FIL", "Introdução à Filosofia", "Filos.", "#6c3483", false, "none", "Comunicação e Ciências Sociais", ""},
    {"FRA", "Francês", "Fran.", "#1a5276", false, "none", "Comunicação e Ciências Sociais", ""},
    {"AC", "Artes Cénicas", "A. Cén.", "#d35400", false, "none", "Artes Visuais e Cénicas", ""},
    {"DGD", "Desenho e Geometria Descritiva", "DGD", "#566573", true, "none", "Artes Visuais e Cénicas", ""},
    {"EMP", "Noções de Empreendedorismo", "Empr.", "#b7950b", true, "none", "Disciplinas Profissionalizantes", ""},
    {"AGRO", "Agro-Pecuária", "Agro.", "#6e8b3d", true, "none", "Disciplinas Profissionalizantes", ""},
    {"PSP", "Introdução à Psicologia e Pedagogia", "Psic.", "#8e44ad", false, "none",
     "Disciplinas Profissionalizantes", ""},
    {"RT", "Reunião de Turma", "R. Turma", "#7f8c8d", false, "late", "Outras actividades", ""},
};

// These source texts are compared whole, so a change of a dash or an accent in the template fails
// the test.
const char* kPrimary = "PCEP 2020 (INDE/MINEDH), monolingue, 2 turnos";
const char* kFirstCycle = "Provisório: PCESG (1.º ciclo) — confirmar com o plano em vigor";
const char* kSecondCycle = "PCESG, 2.º ciclo (secções A, B, C) — confirmar com o plano em vigor";
struct PublishedColumn {
  Whole grade;
  const char* section;
  const char* source;
};
// The position of a column here is also the position of its cell in a kPlan row. Grades 1 to 9 sit
// at grade − 1, and from grade 10 on there are three columns a grade: 11B is at 9 + 3 + 1 = 13.
const PublishedColumn kColumns[] = {
    {1, "", kPrimary},       {2, "", kPrimary},       {3, "", kPrimary},       {4, "", kPrimary},
    {5, "", kPrimary},       {6, "", kPrimary},       {7, "", kFirstCycle},    {8, "", kFirstCycle},
    {9, "", kFirstCycle},    {10, "A", kSecondCycle}, {10, "B", kSecondCycle}, {10, "C", kSecondCycle},
    {11, "A", kSecondCycle}, {11, "B", kSecondCycle}, {11, "C", kSecondCycle}, {12, "A", kSecondCycle},
    {12, "B", kSecondCycle}, {12, "C", kSecondCycle},
};

// Weekly periods, columns 1 … 9, 10A 10B 10C, 11A … 12C; "-" is none.
const std::pair<const char*, const char*> kPlan[] = {
    //         1  2  3  4  5  6  7  8  9 10A B  C 11A B  C 12A B  C
    {"PORT", "16 16 16 12  9  9  5  4  4  5  5  5  5  5  5  5  5  5"},
    {"MAT",  "10 10 10  8  8  8  5  4  4  3  4  4  3  4  4  3  4  4"},
    {"CS",   " -  -  -  4  4  4  -  -  -  -  -  -  -  -  -  -  -  -"},
    {"CN",   " -  -  -  4  4  4  -  -  -  -  -  -  -  -  -  -  -  -"},
    {"EVO",  " -  -  -  -  3  3  -  -  -  -  -  -  -  -  -  -  -  -"},
    {"EF",   " 2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2  2"},
    {"ING",  " -  -  -  -  -  -  3  3  2  5  5  5  5  5  5  5  5  5"},
    {"INF",  " -  -  -  -  -  -  -  -  2  2  2  2  2  2  2  2  2  2"},
    {"HIST", " -  -  -  -  -  -  2  2  2  3  -  -  3  -  -  3  -  -"},
    {"GEO",  " -  -  -  -  -  -  2  2  2  3  -  -  3  -  -  3  -  -"},
    {"BIO",  " -  -  -  -  -  -  2  2  2  -  3  -  -  3  -  -  3  -"},
    {"QUI",  " -  -  -  -  -  -  2  2  2  -  3  -  -  3  -  -  3  -"},
    {"FIS",  " -  -  -  -  -  -  2  2  2  -  3  -  -  3  -  -  3  -"},
    {"EV",   " -  -  -  -  -  -  2  2  2  -  -  2  -  -  2  -  -  2"},
    {"FIL",  " -  -  -  -  -  -  -  -  -  3  3  3  3  3  3  3  3  3"},
    {"FRA",  " -  -  -  -  -  -  2  2  2  5  -  -  5  -  -  5  -  -"},
    {"AC",   " -  -  -  -  -  -  -  -  -  -  -  3  -  -  3  -  -  2"},
    {"DGD",  " -  -  -  -  -  -  -  -  -  -  -  3  -  -  3  -  -  2"},
    {"EMP",  " -  -  -  -  -  -  -  2  2  2  2  2  2  2  2  2  2  2"},
    {"AGRO", " -  -  -  -  -  -  2  2  2  -  -  -  -  -  -  -  -  -"},
    {"RT",   " -  -  -  -  -  -  1  1  1  -  -  -  -  -  -  -  -  -"},
};

// Turns one kPlan row into a value per column. Splitting on whitespace lets the rows be padded
// into alignment: the CS row begins " -  -  -  4" and gives three empty values, then 4.
std::vector<std::optional<Whole>> publishedValues(const char* row) {
  std::vector<std::optional<Whole>> values;
  std::istringstream cells(row);
  // "-" becomes an empty optional, not 0, so the two stay distinct in the comparison. The number
  // is wrapped in std::optional because a bare number and nullopt have no common type for the
  // conditional. A cell that is neither "-" nor starts with a number makes stoll throw, which
  // fails the test.
  for (std::string cell; cells >> cell;) values.push_back(cell == "-" ? std::nullopt : std::optional(std::stoll(cell)));
  return values;
}

// Builds a new document from the template before each test. References between its parts are ids,
// so the helpers translate them back to the codes and keys the published tables use.
class NationalTemplateTables : public ::testing::Test {
 protected:
  void SetUp() override {
    // The settings are filled by position: name, locality, year, template key, gender separation
    // and its starting grade. Reordering the string fields of NewSchoolSettings would still
    // compile but change what is created here.
    Result<SchoolDocument> created = createDocument({"Escola", "Maputo", 2026, "MZ", false, 7});
    // A fatal failure in SetUp keeps googletest from running the test body, so no test reads a
    // document that was never created. It also returns before value() is taken below.
    ASSERT_TRUE(created.ok()) << created.error();
    doc = std::move(created).value();
  }

  // An id that matches no subject gives a text that equals no published code, so the comparison
  // fails and its message shows the stray id.
  std::string codeOfSubject(const std::string& id) const {
    for (const Subject& s : doc.subjects)
      if (s.id == id) return s.code;
    return "(unknown subject " + id + ")";
  }
  // Finds the room's position in the document and returns the key at the same position in kRooms:
  // the id of doc.rooms[0] gives "campo". No room gives "", which is how kSubjects marks a subject
  // without one. The result means something only while the rooms are in published order, which
  // RoomsAreThePublishedOnes checks by name.
  std::string keyOfRoom(const std::optional<std::string>& id) const {
    if (!id) return "";
    // Bounded by both lists, so a surplus room in the document ends as an unknown room and does
    // not read past kRooms.
    for (std::size_t i = 0; i < doc.rooms.size() && i < std::size(kRooms); ++i)
      if (doc.rooms[i].id == *id) return kRooms[i].key;
    return "(unknown room " + *id + ")";
  }

  SchoolDocument doc;
};

TEST_F(NationalTemplateTables, RoomsAreThePublishedOnes) {
  // Fatal on purpose: the loop indexes doc.rooms by the length of kRooms.
  ASSERT_EQ(doc.rooms.size(), std::size(kRooms));
  for (std::size_t i = 0; i < std::size(kRooms); ++i) {
    EXPECT_EQ(doc.rooms[i].name, kRooms[i].name) << i;
    EXPECT_EQ(doc.rooms[i].capacity, kRooms[i].capacity) << kRooms[i].name;
  }
}

TEST_F(NationalTemplateTables, EverySubjectCellIsThePublishedOne) {
  ASSERT_EQ(doc.subjects.size(), std::size(kSubjects));
  for (std::size_t i = 0; i < std::size(kSubjects); ++i) {
    const Subject& s = doc.subjects[i];
    const PublishedSubject& p = kSubjects[i];
    // Adds the subject code to every failure message of this pass, since the expectations below
    // name only the field.
    SCOPED_TRACE(p.code);
    EXPECT_EQ(s.code, p.code);
    EXPECT_EQ(s.name, p.name);
    EXPECT_EQ(s.shortName, p.shortName);
    EXPECT_EQ(s.color, p.color);
    EXPECT_EQ(s.isDouble, p.isDouble);
    EXPECT_EQ(s.pref, p.pref);
    EXPECT_EQ(s.area, p.area);
    EXPECT_EQ(keyOfRoom(s.roomId), p.room);
    // The template sets these three alike for every subject, so they are checked as constants and
    // have no column in kSubjects.
    EXPECT_EQ(s.maxPerDay, std::nullopt);
    EXPECT_EQ(s.roomHours, std::nullopt);
    EXPECT_FALSE(s.sameGenderTeacher);
  }
}

TEST_F(NationalTemplateTables, EveryPlanColumnAndWeeklyValueIsThePublishedOne) {
  // The columns are checked before the rows because the row check relies on them: it compares the
  // column ids stored in a row with doc.plan.columns by position.
  ASSERT_EQ(doc.plan.columns.size(), std::size(kColumns));
  for (std::size_t c = 0; c < std::size(kColumns); ++c) {
    EXPECT_EQ(doc.plan.columns[c].grade, kColumns[c].grade) << c;
    EXPECT_EQ(doc.plan.columns[c].section, kColumns[c].section) << c;
    EXPECT_EQ(doc.plan.columns[c].source, kColumns[c].source) << c;
  }
  // 21 rows for 24 subjects. The equal size also shows that the template adds no row, not even an
  // empty one, for the subjects missing from kPlan.
  ASSERT_EQ(doc.plan.rows.size(), std::size(kPlan));
  for (std::size_t r = 0; r < std::size(kPlan); ++r) {
    const PlanRow& row = doc.plan.rows[r];
    const auto& [code, published] = kPlan[r];
    SCOPED_TRACE(code);
    // Rows are matched by position, so a row in the wrong place fails here even when its values
    // are right.
    EXPECT_EQ(codeOfSubject(row.subjectId), code);
    const std::vector<std::optional<Whole>> values = publishedValues(published);
    ASSERT_EQ(values.size(), std::size(kColumns));  // the table above itself
    // A row stores an entry for every column, including those where the subject is not taught;
    // leaving the empty ones out would fail here.
    ASSERT_EQ(row.hours.size(), values.size());
    for (std::size_t c = 0; c < values.size(); ++c) {
      // An entry is a pair of column id and value. Checking the id as well catches values that are
      // right but attached to the wrong column.
      EXPECT_EQ(row.hours[c].first, doc.plan.columns[c].id) << "column " << c;
      // Both sides are optionals, so a stored 0 does not pass for "-". The message counts columns
      // from 0 and adds the grade: a wrong value at index 9 is reported as column 9 (grade 10A).
      EXPECT_EQ(row.hours[c].second, values[c]) << "column " << c << " (grade " << kColumns[c].grade
                                                << kColumns[c].section << ")";
    }
  }
}

}  // namespace
}  // namespace quorvel
