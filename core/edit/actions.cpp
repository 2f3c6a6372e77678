#include "core/edit/actions.h"

#include "core/timetable/timetable_actions.h"

#include <cstdlib>
#include <cstdio>

namespace quorvel {

void ActionTable::add(std::string type, ActionFunction function) {
  auto [it, inserted] = functions_.emplace(std::move(type), std::move(function));
  if (!inserted) {
    std::fprintf(stderr, "action type registered twice: %s\n", it->first.c_str());
    std::abort();
  }
}

const ActionFunction* ActionTable::find(std::string_view type) const {
  auto it = functions_.find(type);
  return it == functions_.end() ? nullptr : &it->second;
}

const ActionTable& actionTable() {
  static const ActionTable table = [] {
    ActionTable t;
    // One line per area; each area's functions live in that area's own file.
    registerSchoolActions(t);
    registerTimetableActions(t);
    return t;
  }();
  return table;
}

std::string unknownActionMessage(std::string_view type) {
  return "Acção desconhecida: " + std::string(type);
}

std::string invalidActionMessage(std::string_view type) { return "Acção inválida: " + std::string(type); }

std::optional<std::string> applyAction(SchoolDocument& doc, const nlohmann::json& action) {
  if (!action.is_object()) return invalidActionMessage("");
  auto type = action.find("type");
  if (type == action.end() || !type->is_string()) return invalidActionMessage("");
  const auto& name = type->get_ref<const std::string&>();
  const ActionFunction* function = actionTable().find(name);
  if (!function) return unknownActionMessage(name);
  return (*function)(doc, action);
}

namespace {

bool isHexColor(const std::string& text) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

// school.set {field, value}: the identity fields of the school screen.
std::optional<std::string> setSchoolField(SchoolDocument& doc, const nlohmann::json& action) {
  static const char* kType = "school.set";
  auto field = action.find("field");
  auto value = action.find("value");
  if (field == action.end() || !field->is_string() || value == action.end()) return invalidActionMessage(kType);
  const auto& name = field->get_ref<const std::string&>();
  School& school = doc.school;
  if (name == "year") {
    if (!value->is_number()) return invalidActionMessage(kType);
    double year = value->get<double>();
    if (year < 2000 || year > 2100 || year != static_cast<double>(static_cast<Whole>(year)))
      return "O ano lectivo deve ser um número inteiro entre 2000 e 2100.";
    school.year = static_cast<Whole>(year);
    return std::nullopt;
  }
  if (!value->is_string()) return invalidActionMessage(kType);
  const auto& text = value->get_ref<const std::string&>();
  if (name == "name") {
    if (isBlank(text)) return "Obrigatório";
    school.name = text;
  } else if (name == "locality") {
    school.locality = text;
  } else if (name == "primaryColor" || name == "accentColor") {
    if (!isHexColor(text)) return "A cor deve ter a forma #rrggbb.";
    (name == "primaryColor" ? school.primaryColor : school.accentColor) = text;
  } else {
    return invalidActionMessage(kType);
  }
  return std::nullopt;
}

}  // namespace

void registerSchoolActions(ActionTable& table) { table.add("school.set", setSchoolField); }

}  // namespace quorvel
