/*
 * Fills a school document from curriculum tables and answers small lookups on the same data. Rooms
 * are added first, then subjects, then plan columns and rows, because subjects store room ids and
 * rows store subject and column ids; two temporary maps lead from template keys and codes to the
 * new ids. templatePlanNeed() reads the national tables directly and needs no document. The label
 * lookups return an empty view for a value they do not know.
 */
#include "core/model/curriculum_template.h"

#include <algorithm>
#include <unordered_map>

#include "core/model/ids.h"

namespace quorvel {

const std::vector<TemplateInfo>& schoolTemplates() {
  static const std::vector<TemplateInfo> templates = {
      {kNationalTemplate, "Moçambique — Sistema Nacional de Educação"},
      {kBlankTemplate, "Em branco"},
  };
  return templates;
}

std::string_view sectionName(std::string_view section) {
  if (section == "A") return "Comunicação e Ciências Sociais (Letras)";
  if (section == "B") return "Matemática e Ciências Naturais (Ciências)";
  if (section == "C") return "Artes Visuais e Cénicas";
  return {};
}

std::string_view genderLabel(std::string_view gender) {
  if (gender == "M") return "Masculino";
  if (gender == "F") return "Feminino";
  if (gender == "X") return "Misto";
  return {};
}

Result<bool> applyTemplate(SchoolDocument& doc, const std::vector<TemplateRoom>& rooms,
                           const std::vector<TemplateSubject>& subjects,
                           const std::vector<TemplateColumn>& columns,
                           const std::vector<TemplatePlanRow>& rows) {
  // Check every row before touching the document, so a failure leaves it as it was.
  for (const TemplatePlanRow& row : rows) {
    if (row.values.size() != columns.size()) {
      return Failure{"Plano MZ: " + std::string(row.code) + " tem " + std::to_string(row.values.size()) +
                     " valores"};
    }
  }

  // The keys are views into the caller's tables, which outlive this map. The ids are copies, since
  // the room itself is moved into the document.
  std::unordered_map<std::string_view, std::string> roomIds;
  for (const TemplateRoom& t : rooms) {
    Room room;
    room.id = newId();
    room.name = std::string(t.name);
    room.capacity = t.capacity;
    roomIds.emplace(t.key, room.id);
    doc.rooms.push_back(std::move(room));
  }

  std::unordered_map<std::string_view, std::string> subjectIds;
  for (const TemplateSubject& t : subjects) {
    Subject subject;
    subject.id = newId();
    subject.code = std::string(t.code);
    subject.name = std::string(t.name);
    subject.shortName = std::string(t.shortName);
    subject.color = std::string(t.color);
    subject.maxPerDay = std::nullopt;
    subject.isDouble = t.isDouble;
    // An empty or unknown key leaves roomId unset, without an error.
    if (auto room = roomIds.find(t.roomKey); !t.roomKey.empty() && room != roomIds.end()) {
      subject.roomId = room->second;
    }
    subject.roomHours = std::nullopt;
    subject.area = std::string(mzAreaOfCode(t.code));
    subject.pref = std::string(t.pref);
    subject.sameGenderTeacher = false;
    subjectIds.emplace(t.code, subject.id);
    doc.subjects.push_back(std::move(subject));
  }

  // The document may already hold columns, and the new ones go after them: with 18 present,
  // template column 0 lands at index 18. The rows below add this offset so that they do not pick
  // up the ids of older columns.
  const std::size_t firstColumn = doc.plan.columns.size();
  for (const TemplateColumn& t : columns) {
    PlanColumn column;
    column.id = newId();
    column.grade = t.grade;
    column.section = std::string(t.section);
    column.source = std::string(t.source);
    doc.plan.columns.push_back(std::move(column));
  }

  for (const TemplatePlanRow& t : rows) {
    auto subject = subjectIds.find(t.code);
    if (subject == subjectIds.end()) continue;  // a row only exists for a template subject
    PlanRow row;
    row.subjectId = subject->second;
    row.hours.reserve(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      // In range because of the length check at the top.
      const Whole value = t.values[i];
      row.hours.emplace_back(doc.plan.columns[firstColumn + i].id,
                             value == 0 ? std::nullopt : std::optional<Whole>(value));
    }
    doc.plan.rows.push_back(std::move(row));
  }
  return true;
}

Result<bool> applyNationalTemplate(SchoolDocument& doc) {
  return applyTemplate(doc, mzRooms(), mzSubjects(), mzPlanColumns(), mzPlanRows());
}

Whole templatePlanNeed(std::string_view templateKey, Whole grade) {
  if (templateKey != kNationalTemplate) return 0;
  const std::vector<TemplateColumn>& columns = mzPlanColumns();
  Whole need = 0;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (columns[i].grade != grade) continue;
    Whole total = 0;
    for (const TemplatePlanRow& row : mzPlanRows()) {
      // The bound is needed because applyTemplate()'s length check does not run on this path.
      if (i < row.values.size()) total += row.values[i];
    }
    // The largest section counts, not the sum: grade 12 has 33, 32 and 29 and gives 33.
    need = std::max(need, total);
  }
  return need;
}

}  // namespace quorvel
