// The calls that give the timetable page and its tabs what they draw, each answered from the
// open document and its stored timetable:
//
//   timetable.classes {}                 -> [{id, name}] by grade, then name
//   timetable.classEditor {classId}      -> {found, shiftName, days, periods, blocks, chips}
//   timetable.progressText {state}       -> the running panel's sentence for the merged progress
#include "core/edit/store.h"
#include "core/timetable/class_editor.h"
#include "core/timetable/progress_text.h"
#include "core/wasm/api.h"

namespace quorvel::api {

namespace {

using nlohmann::json;

const SchoolDocument& openSchool(const char* call) {
  const SchoolDocument* doc = documentStore().document();
  if (!doc) throw ApiFailure{std::string("Nenhuma escola aberta para ") + call};
  return *doc;
}

std::string textMember(const json& args, const char* name, const char* call) {
  if (!args.is_object() || !args.contains(name) || !args[name].is_string()) {
    throw ApiFailure{std::string("Argumentos inválidos para ") + call};
  }
  return args[name].get<std::string>();
}

const std::vector<Placement>& storedPlacements(const SchoolDocument& doc) {
  static const std::vector<Placement> none;
  return doc.timetable ? doc.timetable->placements : none;
}

json classes(const json&) {
  json out = json::array();
  const SchoolDocument* doc = documentStore().document();
  if (!doc) return out;
  for (const SchoolClass* c : classesInOrder(*doc)) out.push_back({{"id", c->id}, {"name", c->name}});
  return out;
}

json classEditor(const json& args) {
  const char* call = "timetable.classEditor";
  const SchoolDocument& doc = openSchool(call);
  const ClassEditorView view = classEditorView(doc, storedPlacements(doc), textMember(args, "classId", call));
  json days = json::array();
  for (const EditorDay& d : view.days) days.push_back({{"index", d.index}, {"name", d.name}});
  json periods = json::array();
  for (const EditorPeriod& p : view.periods) periods.push_back({{"label", p.label}, {"times", p.times}});
  json blocks = json::array();
  for (const EditorBlock& b : view.blocks) {
    blocks.push_back({{"key", b.key},
                      {"lessonId", b.lessonId},
                      {"day", b.day},
                      {"period", b.period},
                      {"length", b.length},
                      {"locked", b.locked},
                      {"title", b.title},
                      {"teacher", b.teacher},
                      {"color", b.color}});
  }
  json chips = json::array();
  for (const EditorChip& c : view.chips) {
    chips.push_back({{"lessonId", c.lessonId},
                     {"blockLength", c.blockLength},
                     {"missing", c.missing},
                     {"text", c.text},
                     {"color", c.color}});
  }
  return {{"found", view.found}, {"shiftName", view.shiftName}, {"days", std::move(days)},
          {"periods", std::move(periods)}, {"blocks", std::move(blocks)}, {"chips", std::move(chips)}};
}

json progressTextCall(const json& args) {
  SolverProgress progress;
  if (args.is_object() && args.contains("state") && args["state"].is_object()) {
    mergeSolverProgress(progress, args["state"].dump());
  }
  return progressText(progress);
}

}  // namespace

void registerTimetablePageApi(HandlerTable& table) {
  table["timetable.classes"] = classes;
  table["timetable.classEditor"] = classEditor;
  table["timetable.progressText"] = progressTextCall;
}

}  // namespace quorvel::api
