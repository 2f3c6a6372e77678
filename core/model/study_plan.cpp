/*
 * Works out weekly periods from the plan and fits the lesson list to them. A class leads to its
 * first matching column and a subject to its first row; the value where they meet counts unless
 * the lesson has an override. The free planHours and lessonHours scan the document for this, while
 * PlanIndex fills tables once in its constructor and answers from them, which the load sums and
 * syncLessons rely on. The later functions label, order and filter columns, classes and areas. The
 * document is read only, so syncLessons hands its new list back to the caller.
 */
#include "core/model/study_plan.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

#include "core/model/collate.h"
#include "core/model/ids.h"

namespace quorvel {
namespace {

// A section only tells plan columns apart from grade 10 on; a stray one below is ignored.
std::string_view effectiveSection(const SchoolClass& schoolClass) {
  // The view borrows the class's own string and must not outlive it. A class of grade 9 with
  // section "B" compares as "", so it matches a grade 9 column without a section.
  return schoolClass.grade >= 10 ? std::string_view(schoolClass.section) : std::string_view();
}

// The result points into plan.columns, which lets the PlanIndex constructor turn it into a
// position by subtraction.
const PlanColumn* firstColumnFor(const StudyPlan& plan, const SchoolClass& schoolClass) {
  const std::string_view section = effectiveSection(schoolClass);
  for (const PlanColumn& column : plan.columns) {
    if (column.grade == schoolClass.grade && column.section == section) return &column;
  }
  return nullptr;
}

Whole valueInRow(const PlanRow& row, std::string_view columnId) {
  for (const auto& [id, value] : row.hours) {
    // The first entry with the id settles the answer: a null there gives 0, and a later entry with
    // the same id is not tried.
    if (id == columnId) return value.value_or(0);
  }
  return 0;
}

// An empty id counts as no teacher, the same as an absent one.
bool hasTeacher(const Lesson& lesson) { return lesson.teacherId && !lesson.teacherId->empty(); }

template <typename Record>
void indexById(const std::vector<Record>& records,
               std::unordered_map<std::string_view, std::size_t>& index) {
  index.reserve(records.size());
  // The keys are views of the ids stored in the records. With the ids a, b, a the index holds a at
  // 0 and b at 1.
  for (std::size_t i = 0; i < records.size(); ++i) index.emplace(records[i].id, i);  // first wins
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
    // The first row of the subject decides even when it has no entry for the column; a second row
    // is not consulted.
    if (row.subjectId == subjectId) return valueInRow(row, column->id);
  }
  return 0;
}

Whole lessonHours(const SchoolDocument& doc, const Lesson& lesson) {
  // Presence is tested, not the value, so an override of 0 beats a plan value of 5. A negative one
  // is returned unchanged, for appendRecordChecks to report.
  if (lesson.hoursOverride) return *lesson.hoursOverride;
  for (const SchoolClass& schoolClass : doc.classes) {
    if (schoolClass.id == lesson.classId) return planHours(doc, schoolClass, lesson.subjectId);
  }
  return 0;
}

Whole classLoad(const SchoolDocument& doc, std::string_view classId) {
  // Built once for the whole sum, so that each lesson costs a few hash look-ups and not a scan of
  // classes and rows.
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

// Keeps the address of doc and views of its strings, so a temporary document must not be passed.
PlanIndex::PlanIndex(const SchoolDocument& doc) : doc_(&doc) {
  indexById(doc.classes, classes_);
  indexById(doc.subjects, subjects_);
  indexById(doc.teachers, teachers_);

  const std::vector<PlanColumn>& columns = doc.plan.columns;
  std::unordered_map<std::string_view, std::size_t> columnById;
  columnById.reserve(columns.size());
  for (std::size_t i = 0; i < columns.size(); ++i) columnById.emplace(columns[i].id, i);

  rowSubjects_.reserve(doc.plan.rows.size());
  for (std::size_t r = 0; r < doc.plan.rows.size(); ++r) {
    const PlanRow& row = doc.plan.rows[r];
    // The number given to a new subject is the size of rowOfSubject_ before the push below, which
    // keeps the numbers free of gaps. Rows for subjects a, b, a, c get 0, 1, none and 2, and
    // rowOfSubject_ becomes 0, 1, 3.
    if (!rowSubjects_.emplace(row.subjectId, static_cast<int>(rowOfSubject_.size())).second) continue;
    rowOfSubject_.push_back(r);
    // Each distinct subject adds one block as wide as the column list. With 4 columns the second
    // subject starts at 4, and its value for column position 2 is values_[6], the cell hoursAt
    // computes.
    const std::size_t base = values_.size();
    values_.resize(base + columns.size(), 0);
    std::vector<bool> seen(columns.size(), false);
    for (const auto& [columnId, value] : row.hours) {
      auto column = columnById.find(columnId);
      // Entries for unknown columns are dropped. seen is needed because a first value of null or 0
      // looks the same in values_ as a cell not yet filled.
      if (column == columnById.end() || seen[column->second]) continue;  // first key wins, as a scan
      seen[column->second] = true;
      values_[base + column->second] = value.value_or(0);
    }
  }

  classColumns_.reserve(doc.classes.size());
  for (const SchoolClass& schoolClass : doc.classes) {
    const PlanColumn* column = firstColumnFor(doc.plan, schoolClass);
    classColumns_.push_back(column == nullptr ? -1 : static_cast<int>(column - columns.data()));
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

std::optional<std::size_t> PlanIndex::positionOf(const SchoolClass& schoolClass) const {
  const SchoolClass* first = doc_->classes.data();
  // Membership goes by address, not by id: a copy of a class gives nullopt, and columnFor and
  // planHours then scan the plan for it.
  if (doc_->classes.empty() || &schoolClass < first || &schoolClass >= first + doc_->classes.size()) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(&schoolClass - first);
}

int PlanIndex::rowSubjectIndex(std::string_view subjectId) const {
  auto it = rowSubjects_.find(subjectId);
  // The -1 can go straight into hoursAt, which answers 0 for it.
  return it == rowSubjects_.end() ? -1 : it->second;
}

Whole PlanIndex::hoursAt(std::size_t classPosition, int rowSubject) const {
  // classPosition is not checked and must be below the number of classes. The negative markers
  // have to be caught before the casts, which would turn them into huge offsets.
  const int column = classColumns_[classPosition];
  if (column < 0 || rowSubject < 0) return 0;
  return values_[static_cast<std::size_t>(rowSubject) * doc_->plan.columns.size() +
                 static_cast<std::size_t>(column)];
}

const PlanColumn* PlanIndex::columnFor(const SchoolClass& schoolClass) const {
  // A record of this document has its column ready; any other is looked up afresh.
  if (const auto position = positionOf(schoolClass)) {
    const int column = classColumns_[*position];
    return column < 0 ? nullptr : &doc_->plan.columns[static_cast<std::size_t>(column)];
  }
  return firstColumnFor(doc_->plan, schoolClass);
}

Whole PlanIndex::planHours(const SchoolClass& schoolClass, std::string_view subjectId) const {
  if (const auto position = positionOf(schoolClass)) return hoursAt(*position, rowSubjectIndex(subjectId));
  // The qualifier is required: inside the class the plain name finds this member and hides the
  // free function.
  return quorvel::planHours(*doc_, schoolClass, subjectId);
}

Whole PlanIndex::lessonHours(const Lesson& lesson) const {
  if (lesson.hoursOverride) return *lesson.hoursOverride;
  auto it = classes_.find(lesson.classId);
  if (it == classes_.end()) return 0;
  return hoursAt(it->second, rowSubjectIndex(lesson.subjectId));
}

// Runs in three passes: mark the wanted pairs, keep or drop the present lessons while marking the
// pairs they cover, then fill the gaps. The second pass must be complete before the third, or a
// pair could get a lesson it already has.
LessonSync syncLessons(const SchoolDocument& doc) {
  const PlanIndex index(doc);
  const std::size_t subjects = index.rowSubjectCount();
  const std::size_t classes = doc.classes.size();

  // (class position, row subject) cells: wanted when the plan gives periods, existing when a
  // lesson of the pair was there before this run. A duplicate class id takes the first class,
  // as every look-up by id does.
  std::vector<std::uint8_t> wanted(classes * subjects, 0);
  for (std::size_t c = 0; c < classes; ++c) {
    if (index.findClass(doc.classes[c].id) != &doc.classes[c]) continue;
    for (std::size_t s = 0; s < subjects; ++s) {
      // A plan value of 0 or below asks for no lesson.
      wanted[c * subjects + s] = index.hoursAt(c, static_cast<int>(s)) > 0 ? 1 : 0;
    }
  }
  std::vector<std::uint8_t> existing(classes * subjects, 0);

  LessonSync sync;
  sync.lessons.reserve(doc.lessons.size());
  for (const Lesson& lesson : doc.lessons) {
    const SchoolClass* schoolClass = index.findClass(lesson.classId);
    bool isWanted = false;
    if (schoolClass != nullptr) {
      const int s = index.rowSubjectIndex(lesson.subjectId);
      if (s >= 0) {
        // The optional surely holds a value, since findClass returns a record of this document.
        // With 3 subjects, class position 2 and subject 1 share cell 7.
        const std::size_t cell = *index.positionOf(*schoolClass) * subjects + static_cast<std::size_t>(s);
        existing[cell] = 1;
        isWanted = wanted[cell] != 0;
      }
    }
    // A missing class outweighs everything else: its lessons go even when manual, assigned or
    // overridden. Two lessons of one wanted pair both stay.
    const bool keep = schoolClass != nullptr &&
                      (isWanted || lesson.manual || hasTeacher(lesson) || lesson.hoursOverride.has_value());
    if (keep) {
      sync.lessons.push_back(lesson);
    } else {
      ++sync.removed;
    }
  }

  // New lessons class by class in document order, subject by subject in plan-row order.
  for (std::size_t c = 0; c < classes; ++c) {
    for (std::size_t s = 0; s < subjects; ++s) {
      const std::size_t cell = c * subjects + s;
      // One lesson stands for all periods of the pair, so a plan value of 4 adds one lesson, not
      // four.
      if (!wanted[cell] || existing[cell]) continue;
      Lesson lesson;
      // Only the id, class and subject are filled in; the other fields keep the defaults of
      // Lesson.
      lesson.id = newId();
      lesson.classId = doc.classes[c].id;
      lesson.subjectId = doc.plan.rows[index.rowOfSubject(s)].subjectId;
      sync.lessons.push_back(std::move(lesson));
      ++sync.added;
    }
  }
  return sync;
}

std::string planColumnLabel(const PlanColumn& column) {
  std::string label = std::to_string(column.grade) + ".ª";
  if (!column.section.empty()) label += " " + column.section;
  return label;
}

std::vector<const PlanColumn*> sortedPlanColumns(const SchoolDocument& doc) {
  std::vector<const PlanColumn*> columns;
  columns.reserve(doc.plan.columns.size());
  for (const PlanColumn& column : doc.plan.columns) columns.push_back(&column);
  const CollateLess bySection;
  // Stable, so columns equal in grade and section stay in stored order.
  std::stable_sort(columns.begin(), columns.end(), [&](const PlanColumn* a, const PlanColumn* b) {
    if (a->grade != b->grade) return a->grade < b->grade;
    return bySection(a->section, b->section);
  });
  return columns;
}

Whole planColumnTotal(const SchoolDocument& doc, std::string_view columnId) {
  Whole total = 0;
  // Goes by row, so two rows of one subject both count here, though planHours reads only the
  // first.
  for (const PlanRow& row : doc.plan.rows) total += valueInRow(row, columnId);
  return total;
}

const std::vector<SchoolLevel>& schoolLevels() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<SchoolLevel> levels = {
      {"P1", 1, 3, "Ensino Primário — 1.º ciclo (1.ª–3.ª)"},
      {"P2", 4, 6, "Ensino Primário — 2.º ciclo (4.ª–6.ª)"},
      {"S1", 7, 9, "Ensino Secundário — 1.º ciclo (7.ª–9.ª)"},
      {"S2", 10, 12, "Ensino Secundário — 2.º ciclo (10.ª–12.ª)"},
  };
  return levels;
}

// The limits repeat the last grades in schoolLevels and must change together with them. There is
// no lower or upper bound: 0 falls in P1 and 13 in S2.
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
    // The conditions add up, so level "S1" with grade 10 gives an empty list.
    if (!filter.level.empty() && levelOfGrade(schoolClass.grade) != filter.level) continue;
    if (filter.grade && schoolClass.grade != *filter.grade) continue;
    // Compares the stored section, not effectiveSection, so a grade 8 class with section "B" is
    // found under "B".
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
    // Any value other than "M" and "F" is described as mixed.
    parts.push_back(filter.gender == "M"   ? "Turmas masculinas"
                    : filter.gender == "F" ? "Turmas femininas"
                                           : "Turmas mistas");
  }
  if (parts.empty()) return "Todas as turmas";
  // front() needs the return above, which has dealt with the empty list.
  std::string text = parts.front();
  for (std::size_t i = 1; i < parts.size(); ++i) text += " · " + parts[i];
  return text;
}

std::vector<std::string> areaList(const SchoolDocument& doc) {
  std::vector<std::string> areas;
  std::unordered_set<std::string_view> seen;
  for (const Subject& subject : doc.subjects) {
    const std::string_view area = trimBlanks(subject.area);
    // Trimming comes before the set, so "Letras" and " Letras" count as one area.
    if (!area.empty() && seen.insert(area).second) areas.emplace_back(area);
  }
  std::sort(areas.begin(), areas.end(), CollateLess{});
  return areas;
}

std::vector<std::string> areaSubjectIds(const SchoolDocument& doc, std::string_view area) {
  std::vector<std::string> ids;
  for (const Subject& subject : doc.subjects) {
    // The argument is compared as given, so it should be already trimmed, as the entries of
    // areaList are. An empty one selects the subjects without an area.
    if (trimBlanks(subject.area) == area) ids.push_back(subject.id);
  }
  return ids;
}

}  // namespace quorvel
