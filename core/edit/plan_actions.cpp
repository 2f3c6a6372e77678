// The study plan screen's edits. Every change of a value and every removal of a row or a
// column ends with the lesson synchronisation, inside the same action.
//
//   {"type":"plan.setHours","subjectId":"…","columnId":"…","value":3}   (0 and null store null)
//   {"type":"plan.addRow","subjectId":"…"}            (no values yet, so no synchronisation)
//   {"type":"plan.removeRow","subjectId":"…"}
//   {"type":"plan.addColumn","grade":10,"section":" b1 "}               (section B1)
//   {"type":"plan.removeColumn","id":"…"}
#include <algorithm>
#include <string>

#include "core/edit/action_args.h"
#include "core/edit/actions.h"
#include "core/model/collate.h"
#include "core/model/ids.h"
#include "core/model/study_plan.h"

namespace quorvel {
namespace {

using nlohmann::json;

// Applies the plan's edits to the school document in place. Each handler takes the JSON action,
// reads its arguments, looks up the row or column it concerns, and returns the refusal text, or
// nothing on success; a refused edit leaves the document as it was. Rows are found by subject id
// and keep their hours as pairs of column id and value, so ids alone tie rows to columns.
// registerPlanActions enters the handlers under the names that actions carry in their type.
constexpr const char* kSchoolSource = "Definido pela escola";

// The pointer leads into doc.plan.rows, so it holds only until a row is added or erased. Null
// means the subject has no row.
PlanRow* rowOf(SchoolDocument& doc, std::string_view subjectId) {
  for (PlanRow& row : doc.plan.rows)
    if (row.subjectId == subjectId) return &row;
  return nullptr;
}

std::optional<std::string> setHours(SchoolDocument& doc, const json& action) {
  static const char* kType = "plan.setHours";
  const auto subjectId = args::text(action, "subjectId");
  const auto columnId = args::text(action, "columnId");
  const auto value = args::optionalWhole(action, "value", 0, 40);
  if (!subjectId || !columnId || !value) return invalidActionMessage(kType);
  PlanRow* row = rowOf(doc, *subjectId);
  if (!row) return "Esta disciplina já não está no plano.";
  if (!args::findById(doc.plan.columns, *columnId)) return "Esta coluna do plano já não existe.";
  // The outer optional, checked above, tells a malformed value from a good one; the inner one is
  // empty for null. A 0 therefore ends as null here, while 3 is kept.
  const std::optional<Whole> stored = value->value_or(0) > 0 ? *value : std::nullopt;
  auto it = std::find_if(row->hours.begin(), row->hours.end(), [&](const auto& h) { return h.first == *columnId; });
  // An existing pair is overwritten even with null and stays in the row; a missing pair is added
  // only for a positive value, so clearing an untouched cell adds nothing.
  if (it != row->hours.end()) {
    it->second = stored;
  } else if (stored) {
    row->hours.emplace_back(*columnId, stored);
  }
  args::resyncLessons(doc);
  return std::nullopt;
}

std::optional<std::string> addRow(SchoolDocument& doc, const json& action) {
  const auto subjectId = args::text(action, "subjectId");
  if (!subjectId) return invalidActionMessage("plan.addRow");
  if (!args::findById(doc.subjects, *subjectId)) return "Esta disciplina já não existe.";
  if (rowOf(doc, *subjectId)) return "Esta disciplina já está no plano.";
  doc.plan.rows.push_back(PlanRow{*subjectId, {}});
  return std::nullopt;
}

std::optional<std::string> removeRow(SchoolDocument& doc, const json& action) {
  const auto subjectId = args::text(action, "subjectId");
  if (!subjectId) return invalidActionMessage("plan.removeRow");
  const auto before = doc.plan.rows.size();
  // The size comparison below tells whether a row matched; if none did, nothing was erased and the
  // refusal is accurate.
  std::erase_if(doc.plan.rows, [&](const PlanRow& r) { return r.subjectId == *subjectId; });
  if (doc.plan.rows.size() == before) return "Esta disciplina já não está no plano.";
  args::resyncLessons(doc);
  return std::nullopt;
}

std::optional<std::string> addColumn(SchoolDocument& doc, const json& action) {
  const auto grade = args::whole(action, "grade");
  const auto section = args::text(action, "section");
  if (!grade) return invalidActionMessage("plan.addColumn");
  PlanColumn column;
  column.id = newId();
  column.grade = args::clamp(*grade, 1, 12);
  // The test uses the grade after clamping, so grade 15 with "d" becomes 12 with "D", while grade
  // 8 with "A" loses its section.
  column.section = column.grade >= 10 && section ? upperCase(trimBlanks(*section)) : std::string();
  column.source = kSchoolSource;
  // Runs on the normalised values: "a" for grade 10 is caught as a duplicate of an existing 10 A.
  const bool exists = std::any_of(doc.plan.columns.begin(), doc.plan.columns.end(), [&](const PlanColumn& c) {
    return c.grade == column.grade && c.section == column.section;
  });
  if (exists) return "A coluna " + planColumnLabel(column) + " já existe no plano.";
  doc.plan.columns.push_back(std::move(column));
  return std::nullopt;
}

std::optional<std::string> removeColumn(SchoolDocument& doc, const json& action) {
  const auto id = args::text(action, "id");
  if (!id) return invalidActionMessage("plan.removeColumn");
  if (!args::findById(doc.plan.columns, *id)) return "Esta coluna do plano já não existe.";
  std::erase_if(doc.plan.columns, [&](const PlanColumn& c) { return c.id == *id; });
  // The hours stored under this column go too, before the synchronisation, so no row keeps a key
  // to a column that is gone.
  for (PlanRow& row : doc.plan.rows) std::erase_if(row.hours, [&](const auto& h) { return h.first == *id; });
  args::resyncLessons(doc);
  return std::nullopt;
}

}  // namespace

void registerPlanActions(ActionTable& table) {
  table.add("plan.setHours", setHours);
  table.add("plan.addRow", addRow);
  table.add("plan.removeRow", removeRow);
  table.add("plan.addColumn", addColumn);
  table.add("plan.removeColumn", removeColumn);
}

}  // namespace quorvel
