/*
 * Reads typed values out of an action's JSON object: a missing member and one of the wrong type
 * both come back as nothing, which lets the caller refuse the action without handling exceptions.
 * Numbers go through whole, and optionalWhole adds a range and a separate answer for null. The
 * remaining helpers check text and rebuild the lessons.
 */
#include "core/edit/action_args.h"

#include <cmath>

#include "core/model/collate.h"
#include "core/model/study_plan.h"

namespace quorvel::args {

using nlohmann::json;

std::optional<std::string> text(const json& action, const char* name) {
  auto it = action.find(name);
  if (it == action.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<bool> flag(const json& action, const char* name) {
  auto it = action.find(name);
  if (it == action.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

std::optional<Whole> whole(const json& action, const char* name) {
  auto it = action.find(name);
  if (it == action.end() || !it->is_number()) return std::nullopt;
  // Integers skip the double, so large ones keep their exact value.
  if (it->is_number_integer()) return it->get<Whole>();
  const double value = it->get<double>();
  if (!std::isfinite(value)) return std::nullopt;
  // Beyond the safe range a double has no fraction left; clamp it so llround stays defined.
  constexpr double kLimit = 9007199254740991.0;
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
  return static_cast<Whole>(std::llround(std::clamp(value, -kLimit, kLimit)));
}

bool isNull(const json& action, const char* name) {
  auto it = action.find(name);
  return it != action.end() && it->is_null();
}

std::optional<std::optional<Whole>> optionalWhole(const json& action, const char* name, Whole low, Whole high) {
  // Null has to be caught first, since whole would report it as malformed.
  if (isNull(action, name)) return std::optional<Whole>();
  auto value = whole(action, name);
  if (!value) return std::nullopt;
  return std::optional<Whole>(clamp(*value, low, high));
}

bool isHexColor(std::string_view text) {
  if (text.size() != 7 || text[0] != '#') return false;
  for (std::size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (!hex) return false;
  }
  return true;
}

bool isBlank(std::string_view text) { return trimBlanks(text).empty(); }

// The whole list is replaced, so pointers and references to lessons do not survive this call.
void resyncLessons(SchoolDocument& doc) { doc.lessons = syncLessons(doc).lessons; }

}  // namespace quorvel::args
