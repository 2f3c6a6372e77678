// The national curriculum template of Mozambique ("MZ") as data, and the few derived figures
// the new-school wizard shows.
//
// The tables live in curriculum_tables.cpp, one table per published table, so that they can be
// read side by side with the curriculum documents. This header only describes their shape.
//
//   for (const TemplateSubject& s : mzSubjects()) ...;          // PORT, MAT, … RT
//   Whole need = templatePlanNeed("MZ", 9);                       // 33
#pragma once

#include <string_view>
#include <vector>

#include "core/model/document.h"
#include "core/model/result.h"

namespace quorvel {

inline constexpr std::string_view kNationalTemplate = "MZ";
inline constexpr std::string_view kBlankTemplate = "blank";

struct TemplateInfo {
  std::string_view key;
  std::string_view label;
};
// "MZ" first (the wizard's preset), then "blank".
const std::vector<TemplateInfo>& schoolTemplates();

struct TemplateRoom {
  std::string_view key;  // links subjects to rooms while the template is applied; not stored
  std::string_view name;
  Whole capacity;
};

struct TemplateSubject {
  std::string_view code;
  std::string_view name;
  std::string_view shortName;
  std::string_view color;
  bool isDouble;
  std::string_view pref;
  std::string_view roomKey;  // empty: no special room
};

struct TemplateColumn {
  Whole grade;
  std::string_view section;
  std::string_view source;
};

struct TemplatePlanRow {
  std::string_view code;
  std::vector<Whole> values;  // one per column, 0 for none
};

const std::vector<TemplateRoom>& mzRooms();
const std::vector<TemplateSubject>& mzSubjects();
const std::vector<TemplateColumn>& mzPlanColumns();
const std::vector<TemplatePlanRow>& mzPlanRows();

// The curricular area of a template subject code; empty for a code outside the table.
std::string_view mzAreaOfCode(std::string_view code);

// Long names of the sections of grades 10 to 12 ("A" → "Comunicação e Ciências Sociais
// (Letras)"); empty for any other section.
std::string_view sectionName(std::string_view section);

// "Masculino", "Feminino", "Misto" for "M", "F", "X"; empty otherwise.
std::string_view genderLabel(std::string_view gender);

// Adds the template's rooms, subjects and study plan to the document, with new identifiers.
// Fails with "Plano MZ: {code} tem {n} valores" when a row's length differs from the columns'.
Result<bool> applyNationalTemplate(SchoolDocument& doc);

// The same, from given tables: the seam that lets the length check be exercised.
Result<bool> applyTemplate(SchoolDocument& doc, const std::vector<TemplateRoom>& rooms,
                           const std::vector<TemplateSubject>& subjects,
                           const std::vector<TemplateColumn>& columns,
                           const std::vector<TemplatePlanRow>& rows);

// The largest weekly total among the template's plan columns of the grade (0 for the blank
// template or a grade without columns): what a class of that grade needs per week.
Whole templatePlanNeed(std::string_view templateKey, Whole grade);

}  // namespace quorvel
