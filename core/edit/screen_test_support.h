// Test support for the data screens' actions: a school opened in the core's store and edits
// sent through the same API call the page uses (store.apply), so a test sees exactly what
// the screens see, one undo step per action.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/edit/store.h"
#include "core/model/document.h"
#include "core/model/document_format.h"
#include "core/model/new_school.h"
#include "core/wasm/api.h"

namespace quorvel::testing {

// A national-template school with one class in grades 7 and 10 A (unless told otherwise)
// in the default shifts.
inline SchoolDocument nationalSchool(bool oneClassPerGrade = true) {
  NewSchoolWizard wizard;
  wizard.settings.name = "Escola Secundária de Namaacha";
  wizard.settings.year = 2026;
  if (oneClassPerGrade) {
    wizard.grades[6].counts = {1, 0, 0};
    wizard.grades[9].counts = {1, 0, 0};
  }
  return *createSchool(wizard);
}

inline SchoolDocument blankSchool() {
  NewSchoolWizard wizard;
  wizard.settings.name = "Escola Primária de Boane";
  wizard.settings.year = 2026;
  wizard.settings.templateKey = "blank";
  return *createSchool(wizard);
}

class ScreenStore {
 public:
  explicit ScreenStore(const SchoolDocument& doc) {
    const std::string text = serialiseDocument(doc);
    const nlohmann::json reply =
        nlohmann::json::parse(api::call("store.openText", nlohmann::json{{"text", text}, {"path", nullptr}}.dump()));
    if (!reply["ok"].get<bool>()) throw std::runtime_error(reply.dump());
  }
  ~ScreenStore() { api::call("store.close", "{}"); }

  // The refusal text, or nothing when the action was applied.
  std::optional<std::string> apply(const nlohmann::json& action) {
    const nlohmann::json reply = nlohmann::json::parse(api::call("store.apply", nlohmann::json{{"action", action}}.dump()));
    if (reply["ok"].get<bool>()) return std::nullopt;
    return reply["error"].get<std::string>();
  }
  nlohmann::json call(const std::string& name, const nlohmann::json& args = nlohmann::json::object()) {
    const nlohmann::json reply = nlohmann::json::parse(api::call(name, args.dump()));
    if (!reply["ok"].get<bool>()) throw std::runtime_error(name + ": " + reply.dump());
    return reply["value"];
  }
  const SchoolDocument& doc() const { return *documentStore().document(); }
  std::size_t undoCount() const { return documentStore().undoCount(); }
  void undo() { api::call("store.undo", "{}"); }
  void redo() { api::call("store.redo", "{}"); }
};

}  // namespace quorvel::testing
