/*
 * Checks the national template from three sides: the sizes and totals of its tables, the records
 * that applying it leaves in an empty document, and the refusal of a plan row of the wrong length.
 * The expected figures are written out here rather than computed from the tables, so a changed
 * table value that alters a total must be matched in these lists. The size and lookup cases need
 * no document.
 */
#include "core/model/curriculum_template.h"

#include <gtest/gtest.h>

#include "core/model/ids.h"
#include "core/model/study_plan.h"

namespace quorvel {
namespace {

// The pointer refers into doc.subjects, so it holds only while that vector is unchanged. It is
// null for an unknown code.
const Subject* subjectByCode(const SchoolDocument& doc, std::string_view code) {
  for (const Subject& s : doc.subjects) {
    if (s.code == code) return &s;
  }
  return nullptr;
}

TEST(NationalTemplate, TablesHaveTheirSizes) {
  EXPECT_EQ(mzRooms().size(), 3u);
  EXPECT_EQ(mzSubjects().size(), 24u);
  EXPECT_EQ(mzPlanColumns().size(), 18u);
  EXPECT_EQ(mzPlanRows().size(), 21u);
  // The code is printed on a mismatch, which tells the wrong row from the other 20.
  for (const TemplatePlanRow& row : mzPlanRows()) EXPECT_EQ(row.values.size(), 18u) << row.code;
}

TEST(NationalTemplate, TotalsRowOfThePlan) {
  SchoolDocument doc;
  ASSERT_TRUE(applyNationalTemplate(doc).ok());
  std::vector<Whole> totals;
  std::vector<std::string> labels;
  for (const PlanColumn* column : sortedPlanColumns(doc)) {
    totals.push_back(planColumnTotal(doc, column->id));
    labels.push_back(planColumnLabel(*column));
  }
  // Index 8 is grade 9: PORT and MAT at 4, twelve subjects at 2 and RT at 1 make 8 + 24 + 1 = 33.
  EXPECT_EQ(totals, (std::vector<Whole>{28, 28, 28, 30, 30, 30, 32, 32, 33, 33, 32, 31, 33, 32, 31, 33, 32, 29}));
  EXPECT_EQ(labels, (std::vector<std::string>{"1.ª", "2.ª", "3.ª", "4.ª", "5.ª", "6.ª", "7.ª", "8.ª", "9.ª",
                                              "10.ª A", "10.ª B", "10.ª C", "11.ª A", "11.ª B", "11.ª C",
                                              "12.ª A", "12.ª B", "12.ª C"}));
}

TEST(NationalTemplate, AppliedRecordsCarryIdsRoomsAreasAndNulls) {
  SchoolDocument doc;
  // ASSERT rather than EXPECT, as the indexing below needs a filled document.
  ASSERT_TRUE(applyNationalTemplate(doc).ok());
  ASSERT_EQ(doc.rooms.size(), 3u);
  EXPECT_EQ(doc.rooms[0].name, "Campo desportivo");
  EXPECT_EQ(doc.rooms[0].capacity, 2);
  EXPECT_EQ(doc.rooms[1].name, "Sala de Informática");
  EXPECT_EQ(doc.rooms[2].name, "Laboratório de Ciências");
  ASSERT_EQ(doc.subjects.size(), 24u);
  EXPECT_EQ(doc.subjects.front().code, "PORT");
  EXPECT_EQ(doc.subjects.back().code, "RT");
  const Subject* ef = subjectByCode(doc, "EF");
  ASSERT_NE(ef, nullptr);
  EXPECT_EQ(ef->roomId, doc.rooms[0].id);
  EXPECT_EQ(ef->shortName, "Ed. Fís.");
  EXPECT_TRUE(ef->isDouble);
  EXPECT_EQ(ef->area, "Actividades Práticas e Tecnológicas");
  EXPECT_EQ(subjectByCode(doc, "INF")->roomId, doc.rooms[1].id);
  for (const Subject& s : doc.subjects) {
    EXPECT_TRUE(isUuidV4(s.id));
    EXPECT_FALSE(s.maxPerDay.has_value());
    EXPECT_FALSE(s.roomHours.has_value());
    EXPECT_FALSE(s.sameGenderTeacher);
    EXPECT_FALSE(s.area.empty()) << s.code;
    // EF and INF are the two subjects with a room key; the others must carry no room id at all,
    // rather than an empty one.
    if (s.code != "EF" && s.code != "INF") EXPECT_FALSE(s.roomId.has_value()) << s.code;
  }
  EXPECT_EQ(subjectByCode(doc, "RT")->pref, "late");
  EXPECT_EQ(subjectByCode(doc, "MAT")->pref, "early");
  EXPECT_EQ(subjectByCode(doc, "EMR")->area, "Formação da escola");

  ASSERT_EQ(doc.plan.columns.size(), 18u);
  // Nine columns without a section come first, so index 9 is the first that has one.
  EXPECT_EQ(doc.plan.columns[9].grade, 10);
  EXPECT_EQ(doc.plan.columns[9].section, "A");
  EXPECT_EQ(doc.plan.columns[17].section, "C");
  EXPECT_EQ(doc.plan.columns[0].source, "PCEP 2020 (INDE/MINEDH), monolingue, 2 turnos");
  EXPECT_EQ(doc.plan.columns[6].source, "Provisório: PCESG (1.º ciclo) — confirmar com o plano em vigor");
  ASSERT_EQ(doc.plan.rows.size(), 21u);
  // EMR, LM and PSP have no row; every row maps every column, zero as null.
  for (const PlanRow& row : doc.plan.rows) {
    EXPECT_NE(row.subjectId, subjectByCode(doc, "EMR")->id);
    ASSERT_EQ(row.hours.size(), 18u);
    for (std::size_t i = 0; i < 18; ++i) EXPECT_EQ(row.hours[i].first, doc.plan.columns[i].id);
  }
  EXPECT_EQ(doc.plan.rows[2].subjectId, subjectByCode(doc, "CS")->id);
  // CS starts in grade 4: its 0 for grade 1 is stored as null, and its 4 at index 3 stays 4.
  EXPECT_EQ(doc.plan.rows[2].hours[0].second, std::nullopt);
  EXPECT_EQ(doc.plan.rows[2].hours[3].second, std::optional<Whole>(4));
}

TEST(NationalTemplate, ARowOfTheWrongLengthFailsAndChangesNothing) {
  SchoolDocument doc;
  const std::vector<TemplateColumn> columns = {{1, "", ""}, {2, "", ""}};
  // MAT fits the two columns and PORT does not, so the failure comes at the second row. A check
  // made while adding records would already have left rooms and subjects behind.
  const std::vector<TemplatePlanRow> rows = {{"MAT", {1, 2}}, {"PORT", {1, 2, 3}}};
  const Result<bool> result = applyTemplate(doc, mzRooms(), mzSubjects(), columns, rows);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Plano MZ: PORT tem 3 valores");
  EXPECT_TRUE(doc.subjects.empty());
  EXPECT_TRUE(doc.rooms.empty());
}

TEST(NationalTemplate, LabelsAndNeeds) {
  EXPECT_EQ(mzAreaOfCode("GEO"), "Comunicação e Ciências Sociais");
  EXPECT_EQ(mzAreaOfCode("XYZ"), "");
  EXPECT_EQ(sectionName("B"), "Matemática e Ciências Naturais (Ciências)");
  EXPECT_EQ(sectionName("D"), "");
  EXPECT_EQ(genderLabel("X"), "Misto");
  std::vector<Whole> needs;
  for (Whole grade = 1; grade <= 12; ++grade) needs.push_back(templatePlanNeed("MZ", grade));
  // Grades 10 to 12 give the largest of their three sections, which is A each time.
  EXPECT_EQ(needs, (std::vector<Whole>{28, 28, 28, 30, 30, 30, 32, 32, 33, 33, 33, 33}));
  EXPECT_EQ(templatePlanNeed("blank", 7), 0);
  EXPECT_EQ(templatePlanNeed("MZ", 13), 0);
  ASSERT_EQ(schoolTemplates().size(), 2u);
  EXPECT_EQ(schoolTemplates()[0].label, "Moçambique — Sistema Nacional de Educação");
}

}  // namespace
}  // namespace quorvel
