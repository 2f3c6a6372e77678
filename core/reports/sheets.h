// Printable sheets: what goes on each page of a print or export, before anyone draws it.
//
// A ReportSheet says what a sheet holds (a week grid, the general board, a table) and the PDF
// and spreadsheet writers of the interface draw the same list. Every builder is a pure function
// of the document and a list of placements; each call builds its look-up tables once.
//
//   SheetSet set = buildSheets(doc, doc.timetable->placements, selection, options);
//   std::string file = exportFileName(doc, set.label, "pdf");  // "Horário - Turmas … 2025.pdf"
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/model/document.h"
#include "core/model/study_plan.h"
#include "core/reports/queries.h"

namespace quorvel {

enum class CellType { Lesson, Cont, Free };

struct SheetCell {
  CellType type = CellType::Lesson;
  std::vector<std::string> lines;    // lesson
  std::optional<std::string> color;  // lesson, cont: #rrggbb or none
  Whole span = 1;                    // lesson: periods covered downwards (grid) or rightwards (board)
  bool conflict = false;             // lesson
  bool list = false;                 // lesson: lines of equal rank
  bool last = false;                 // cont: the lesson's final period
  std::string text;                  // free

  bool operator==(const SheetCell&) const = default;
};

using CellEntry = std::optional<SheetCell>;  // none: nothing in that period

struct PeriodRow {
  std::string label;                      // "1.º"
  std::string time;                       // "07:00–07:45"
  std::optional<std::string> breakAfter;  // "Intervalo 09:25–09:50"

  bool operator==(const PeriodRow&) const = default;
};

struct GridSection {
  std::string title;
  std::vector<std::string> columns;
  std::vector<PeriodRow> rows;
  std::vector<std::vector<CellEntry>> cells;  // [row][column]
};

struct MatrixRow {
  std::string label;
  std::vector<CellEntry> cells;  // day-major: every period of the first active day, then the next
};

struct MatrixSection {
  std::string title;
  std::vector<std::string> days;
  std::vector<std::string> periods;
  std::vector<std::string> times;
  std::vector<MatrixRow> rows;
};

struct TableColumn {
  std::string label;
  Whole width = 1;
  std::string align;  // "left" | "center"
};

using TableValue = std::variant<std::string, Whole>;

struct TableRow {
  std::string style = "normal";  // "normal" | "subtotal" | "total"
  std::vector<TableValue> cells;
  std::vector<Whole> sumOf;  // subtotal and total rows: the rows this one adds up
};

struct ReportSheet {
  std::string kind;  // "grid" | "matrix" | "table"
  std::string name;  // worksheet name, at most 31 characters
  std::string title;
  std::string subtitle;
  std::string paper;        // "A4" | "A3"
  std::string orientation;  // "landscape" | "portrait"
  std::vector<std::string> notes;
  std::vector<GridSection> grid;      // kind "grid"
  std::vector<MatrixSection> matrix;  // kind "matrix"
  std::vector<TableColumn> columns;   // kind "table"
  std::vector<TableRow> rows;         // kind "table"
  std::optional<Whole> sumColumn;     // kind "table"
};

struct SheetSet {
  std::vector<ReportSheet> sheets;
  std::string label;  // for the export file name; empty when nothing was chosen
};

// How the sheets should look, as far as the builders care.
struct SheetOptions {
  bool color = true;
  std::string teacherLabel = "name";  // "name" | "code" | "none"
  std::optional<std::string> paper;   // "A4" | "A3"; none = each kind's own
};

// What the print page asks for.
struct PrintSelection {
  std::string kind = "turmas";  // turmas professores salas geral disciplina distribuicao substituicoes salasLivres
  ClassFilter filter;
  std::vector<std::string> classIds;
  std::vector<std::string> teacherIds;
  std::vector<std::string> roomIds;
  std::string subjectMode = "disciplina";  // "disciplina" | "area"
  std::optional<std::string> subjectId;
  std::optional<std::string> area;
  std::optional<std::string> teacherId;
  std::optional<Whole> day;
};

[[nodiscard]] SheetSet buildSheets(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                   const PrintSelection& selection, const SheetOptions& options);

// "Horário - {label} - {school} {year}.{extension}", cleaned for file systems, at most 150
// characters before the extension.
[[nodiscard]] std::string exportFileName(const SchoolDocument& doc, std::string_view label,
                                         std::string_view extension);

// A worksheet name: no [ ] : * ? / \, single spaces, at most 31 characters, "Folha" if empty.
[[nodiscard]] std::string sheetName(std::string_view text);

// The single builders; those returning an optional give nothing when the record is missing.
[[nodiscard]] std::optional<ReportSheet> buildClassSheet(const SchoolDocument& doc,
                                                         const std::vector<Placement>& placements,
                                                         std::string_view classId, const SheetOptions& options);
[[nodiscard]] std::optional<ReportSheet> buildTeacherSheet(const SchoolDocument& doc,
                                                           const std::vector<Placement>& placements,
                                                           std::string_view teacherId, const SheetOptions& options);
[[nodiscard]] ReportSheet buildRoomSheet(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                         const RoomEntry& room, const SheetOptions& options);
[[nodiscard]] ReportSheet buildSubjectSheet(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                            const std::vector<std::string>& subjectIds, std::string_view title,
                                            const SheetOptions& options);
[[nodiscard]] ReportSheet buildGeneralBoard(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                            const std::vector<std::string>& classIds, std::string_view title,
                                            const SheetOptions& options);
[[nodiscard]] ReportSheet buildDistribution(const SchoolDocument& doc, const SheetOptions& options);
[[nodiscard]] std::optional<ReportSheet> buildSubstitutionSheet(const SchoolDocument& doc,
                                                                const std::vector<Placement>& placements,
                                                                std::string_view teacherId, Whole day,
                                                                const SheetOptions& options);
[[nodiscard]] ReportSheet buildFreeRoomsSheet(const SchoolDocument& doc, const std::vector<Placement>& placements,
                                              Whole day, const SheetOptions& options);

// The period rows of a shift: labels, times and the big-break strip.
[[nodiscard]] std::vector<PeriodRow> periodRows(const Shift& shift);

}  // namespace quorvel
