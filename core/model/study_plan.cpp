#include "core/model/study_plan.h"

#include <algorithm>
#include <unordered_set>

#include "core/model/collate.h"
#include "core/model/ids.h"

namespace quorvel {
namespace {

// A section only tells plan columns apart from grade 10 on; a stray one below is ignored.
std::string_view effectiveSection(const SchoolClass& schoolClass) {
  return schoolClass.grade >= 10 ? std::string_view(schoolClass.section) : std::string_view();
}

const PlanColumn* firstColumnFor(const StudyPlan& plan, const SchoolClass& schoolClass) {
  const std::string_view section = effectiveSection(schoolClass);
  for (const PlanColumn& column : plan.columns) {
    if (column.grade == schoolClass.grade && column.section == section) return &column;
  }
  return nullptr;
}

Whole valueInRow(const PlanRow& row, std::string_view columnId) {
  for (const auto& [id, value] : row.hours) {
    if (id == columnId) return value.value_or(0);
  }
  return 0;
}

bool hasTeacher(const Lesson& lesson) { return lesson.teacherId && !lesson.teacherId->empty(); }

template <typename Record>
void indexById(const std::vector<Record>& records,
               std::unordered_map<std::string_view, std::size_t>& index) {
  index.reserve(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) index.emplace(records[i].id, i);  // first wins
}

// (class, subject) as one hashable key; the unit separator cannot occur in an identifier that
// matters here, and a collision would only merge two pairs that are already malformed.
std::string pairKey(std::string_view classId, std::string_view subjectId) {
  std::string key;
  key.reserve(classId.size() + subjectId.size() + 1);
  key.append(classId);
  key += '\x1f';
  key.append(subjectId);
  return key;
}

}  // namespace

const PlanColumn* planColumnFor(const SchoolDocument& doc, const SchoolClass& schoolClass) {
  return firstColumnFor(doc.plan, schoolClass);
}

Whole planHours(const SchoolDocument& doc, const SchoolClass& schoolClass,
                std::string_view subjectId) {
  const PlanColumn* column = firstColumnFor(doc.plan, schoolClass);
  if (column == nullptr) return 0;
  for (const PlanRow& row : doc.plan.rows) {
    if (row.subjectId == subjectId) return valueInRow(row, column->id);
  }
  return 0;
}

Whole lessonHours(const SchoolDocument& doc, const Lesson& lesson) {
  if (lesson.hoursOverride) return *lesson.hoursOverride;
  for (const SchoolClass& schoolClass : doc.classes) {
    if (schoolClass.id == lesson.classId) return planHours(doc, schoolClass, lesson.subjectId);
  }
  return 0;
}

Whole classLoad(const SchoolDocument& doc, std::string_view classId) {
  const PlanIndex index(doc);
  Whole load = 0;
  for (const Lesson& lesson : doc.lessons) {
    if (lesson.classId == classId) load += index.lessonHours(lesson);
  }
  return load;
}

Whole teacherLoad(const SchoolDocument& doc, std::string_view teacherId) {
  const PlanIndex index(doc);
  Whole load = 0;
  for (const Lesson& lesson : doc.lessons) {
    if (lesson.teacherId && *lesson.teacherId == teacherId) load += index.lessonHours(lesson);
  }
  return load;
}

PlanIndex::PlanIndex(const SchoolDocument& doc) : doc_(&doc) {
  indexById(doc.classes, classes_);
  indexById(doc.subjects, subjects_);
  indexById(doc.teachers, teachers_);
  rows_.reserve(doc.plan.rows.size());
  for (std::size_t i = 0; i < doc.plan.rows.size(); ++i) rows_.emplace(doc.plan.rows[i].subjectId, i);
  classColumns_.reserve(doc.classes.size());
  for (const SchoolClass& schoolClass : doc.classes) {
    classColumns_.push_back(firstColumnFor(doc.plan, schoolClass));
  }
}

const SchoolClass* PlanIndex::findClass(std::string_view classId) const {
  auto it = classes_.find(classId);
  return it == classes_.end() ? nullptr : &doc_->classes[it->second];
}

const Subject* PlanIndex::findSubject(std::string_view subjectId) const {
  auto it = subjects_.find(subjectId);
  return it == subjects_.end() ? nullptr : &doc_->subjects[it->second];
}

const Teacher* PlanIndex::findTeacher(std::string_view teacherId) const {
  auto it = teachers_.find(teacherId);
  return it == teachers_.end() ? nullptr : &doc_->teachers[it->second];
}

const PlanColumn* PlanIndex::columnFor(const SchoolClass& schoolClass) const {
  // A class of this document has its column ready; any other record is looked up afresh.
  const SchoolClass* first = doc_->classes.data();
  if (!doc_->classes.empty() && &schoolClass >= first && &schoolClass < first + doc_->classes.size()) {
    return classColumns_[static_cast<std::size_t>(&schoolClass - first)];
  }
  return firstColumnFor(doc_->plan, schoolClass);
}

Whole PlanIndex::planHours(const SchoolClass& schoolClass, std::string_view subjectId) const {
  const PlanColumn* column = columnFor(schoolClass);
  if (column == nullptr) return 0;
  auto row = rows_.find(subjectId);
  if (row == rows_.end()) return 0;
  return valueInRow(doc_->plan.rows[row->second], column->id);
}

Whole PlanIndex::lessonHours(const Lesson& lesson) const {
  if (lesson.hoursOverride) return *lesson.hoursOverride;
  const SchoolClass* schoolClass = findClass(lesson.classId);
  return schoolClass == nullptr ? 0 : planHours(*schoolClass, lesson.subjectId);
}

LessonSync syncLessons(const SchoolDocument& doc) {
  const PlanIndex index(doc);

  // Wanted pairs, class by class in document order and row by row in plan order. A subject with
  // two rows is still one pair: the first row decides its periods.
  std::vector<std::pair<const SchoolClass*, std::string_view>> wanted;
  std::unordered_set<std::string> wantedKeys;
  for (const SchoolClass& schoolClass : doc.classes) {
    if (index.columnFor(schoolClass) == nullptr) continue;
    for (const PlanRow& row : doc.plan.rows) {
      if (index.planHours(schoolClass, row.subjectId) <= 0) continue;
      if (wantedKeys.insert(pairKey(schoolClass.id, row.subjectId)).second) {
        wanted.emplace_back(&schoolClass, row.subjectId);
      }
    }
  }

  LessonSync sync;
  sync.lessons.reserve(doc.lessons.size() + wanted.size());
  std::unordered_set<std::string> existing;
  existing.reserve(doc.lessons.size());
  for (const Lesson& lesson : doc.lessons) {
    existing.insert(pairKey(lesson.classId, lesson.subjectId));
    const bool classExists = index.findClass(lesson.classId) != nullptr;
    const bool keep =
        classExists && (wantedKeys.count(pairKey(lesson.classId, lesson.subjectId)) > 0 ||
                        lesson.manual || hasTeacher(lesson) || lesson.hoursOverride.has_value());
    if (keep) {
      sync.lessons.push_back(lesson);
    } else {
      ++sync.removed;
    }
  }

  for (const auto& [schoolClass, subjectId] : wanted) {
    if (existing.count(pairKey(schoolClass->id, subjectId)) > 0) continue;
    Lesson lesson;
    lesson.id = newId();
    lesson.classId = schoolClass->id;
    lesson.subjectId = std::string(subjectId);
    sync.lessons.push_back(std::move(lesson));
    ++sync.added;
  }
  return sync;
}

const std::vector<SchoolLevel>& schoolLevels() {
  static const std::vector<SchoolLevel> levels = {
      {"P1", 1, 3, "Ensino Primário — 1.º ciclo (1.ª–3.ª)"},
      {"P2", 4, 6, "Ensino Primário — 2.º ciclo (4.ª–6.ª)"},
      {"S1", 7, 9, "Ensino Secundário — 1.º ciclo (7.ª–9.ª)"},
      {"S2", 10, 12, "Ensino Secundário — 2.º ciclo (10.ª–12.ª)"},
  };
  return levels;
}

std::string_view levelOfGrade(Whole grade) {
  if (grade <= 3) return "P1";
  if (grade <= 6) return "P2";
  if (grade <= 9) return "S1";
  return "S2";
}

std::string levelLabel(std::string_view code) {
  for (const SchoolLevel& level : schoolLevels()) {
    if (level.code == code) return std::string(level.label);
  }
  return std::string(code);
}

std::vector<const SchoolClass*> filterClasses(const SchoolDocument& doc, const ClassFilter& filter) {
  std::vector<const SchoolClass*> result;
  for (const SchoolClass& schoolClass : doc.classes) {
    if (!filter.level.empty() && levelOfGrade(schoolClass.grade) != filter.level) continue;
    if (filter.grade && schoolClass.grade != *filter.grade) continue;
    if (!filter.section.empty() && schoolClass.section != filter.section) continue;
    if (!filter.gender.empty() && schoolClass.gender != filter.gender) continue;
    result.push_back(&schoolClass);
  }
  const CollateLess byName;
  std::stable_sort(result.begin(), result.end(), [&](const SchoolClass* a, const SchoolClass* b) {
    if (a->grade != b->grade) return a->grade < b->grade;
    return byName(a->name, b->name);
  });
  return result;
}

std::string describeFilter(const ClassFilter& filter) {
  std::vector<std::string> parts;
  if (!filter.level.empty()) parts.push_back(levelLabel(filter.level));
  if (filter.grade) parts.push_back(std::to_string(*filter.grade) + ".ª classe");
  if (!filter.section.empty()) parts.push_back("Secção " + filter.section);
  if (!filter.gender.empty()) {
    parts.push_back(filter.gender == "M"   ? "Turmas masculinas"
                    : filter.gender == "F" ? "Turmas femininas"
                                           : "Turmas mistas");
  }
  if (parts.empty()) return "Todas as turmas";
  std::string text = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i) text += " · " + parts[i];
  return text;
}

std::vector<std::string> areaList(const SchoolDocument& doc) {
  std::vector<std::string> areas;
  std::unordered_set<std::string_view> seen;
  for (const Subject& subject : doc.subjects) {
    const std::string_view area = trimBlanks(subject.area);
    if (!area.empty() && seen.insert(area).second) areas.emplace_back(area);
  }
  std::sort(areas.begin(), areas.end(), CollateLess{});
  return areas;
}

std::vector<std::string> areaSubjectIds(const SchoolDocument& doc, std::string_view area) {
  std::vector<std::string> ids;
  for (const Subject& subject : doc.subjects) {
    if (trimBlanks(subject.area) == area) ids.push_back(subject.id);
  }
  return ids;
}

}  // namespace quorvel
