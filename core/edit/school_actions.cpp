// The school screen's edits: identity, colours, logo, gender separation and signatures.
//
//   {"type":"school.set","field":"year","value":2026}
//   {"type":"school.setLogo","value":"data:image/png;base64,…"}      (null takes it away)
//   {"type":"school.setSignature","index":1,"value":"O Director da Escola"}
#include <memory>

#include "core/edit/action_args.h"
#include "core/edit/actions.h"

namespace quorvel {
namespace {

using nlohmann::json;

// Writes the school's own settings into doc.school, one per action, and returns a refusal text or
// nothing on success. setSchoolField chooses by field name: the year, the separation switch and
// its starting grade read their own kinds of value and return early, and the remaining fields
// share one text value. Each value is checked before it is assigned, so a refusal leaves the
// school unchanged. The logo and the signatures have handlers of their own.
constexpr Whole kMaxSignatures = 16;

// school.set {field, value}
std::optional<std::string> setSchoolField(SchoolDocument& doc, const json& action) {
  static const char* kType = "school.set";
  const auto field = args::text(action, "field");
  // The presence check must come first, because the year branch indexes the constant JSON object
  // directly, which requires the key to exist.
  if (!field || !action.contains("value")) return invalidActionMessage(kType);
  School& school = doc.school;
  if (*field == "year") {
    const json& value = action["value"];
    if (!value.is_number()) return invalidActionMessage(kType);
    // Neither clamped nor rounded: 1999 typed by mistake must not become 2000.
    const double year = value.get<double>();
    // The range is tested first, so the cast runs only on numbers that fit. The cast drops any
    // fraction: 2026.5 becomes 2026, differs from the original and is refused, while 2026.0
    // passes.
    if (!(year >= 2000 && year <= 2100) || year != static_cast<double>(static_cast<Whole>(year)))
      return "O ano lectivo deve ser um número inteiro entre 2000 e 2100.";
    school.year = static_cast<Whole>(year);
    return std::nullopt;
  }
  if (*field == "genderSeparation") {
    const auto on = args::flag(action, "value");
    if (!on) return invalidActionMessage(kType);
    school.genderSeparation = *on;
    return std::nullopt;
  }
  if (*field == "genderSeparationFromGrade") {
    const auto grade = args::whole(action, "value");
    if (!grade) return invalidActionMessage(kType);
    // Unlike the year, an out-of-range grade is brought to the nearest limit: 14 is stored as 12.
    school.genderSeparationFromGrade = args::clamp(*grade, 1, 12);
    return std::nullopt;
  }
  // The fields with a number or a flag have returned by now; what is left needs text.
  const auto value = args::text(action, "value");
  if (!value) return invalidActionMessage(kType);
  if (*field == "name") {
    if (args::isBlank(*value)) return "Obrigatório";
    school.name = *value;
  } else if (*field == "locality") {
    school.locality = *value;
  } else if (*field == "primaryColor" || *field == "accentColor") {
    if (!args::isHexColor(*value)) return "A cor deve ter a forma #rrggbb.";
    (*field == "primaryColor" ? school.primaryColor : school.accentColor) = *value;
  } else {
    return invalidActionMessage(kType);
  }
  return std::nullopt;
}

// school.setLogo {value}: the data URL the host's read_image returned, or null.
std::optional<std::string> setLogo(SchoolDocument& doc, const json& action) {
  static const char* kType = "school.setLogo";
  if (args::isNull(action, "value")) {
    doc.school.logo.reset();
    return std::nullopt;
  }
  const auto value = args::text(action, "value");
  if (!value) return invalidActionMessage(kType);
  // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
  // test.
  if (value->rfind("data:image/", 0) != 0 || value->find(";base64,") == std::string::npos)
    return "O logótipo tem de ser uma imagem PNG, JPEG ou WebP.";
  // The string is constant behind a shared pointer, so copies of the pointer share one text, and a
  // new logo replaces the pointer instead of editing that text.
  doc.school.logo = std::make_shared<const std::string>(*value);
  return std::nullopt;
}

// school.setSignature {index, value}: a shorter list is first filled with empty captions.
std::optional<std::string> setSignature(SchoolDocument& doc, const json& action) {
  static const char* kType = "school.setSignature";
  const auto index = args::whole(action, "index");
  const auto value = args::text(action, "value");
  // Valid positions are 0 to 15. Negative ones must be refused before the cast to an unsigned
  // type, which would turn them into huge positions.
  if (!index || !value || *index < 0 || *index >= kMaxSignatures) return invalidActionMessage(kType);
  auto& signatures = doc.school.signatures;
  const auto position = static_cast<std::size_t>(*index);
  // Only ever grows the list: position 1 in an empty list gives two entries, the first empty.
  // Existing captions keep their places.
  if (signatures.size() <= position) signatures.resize(position + 1);
  signatures[position] = *value;
  return std::nullopt;
}

}  // namespace

void registerSchoolActions(ActionTable& table) {
  table.add("school.set", setSchoolField);
  table.add("school.setLogo", setLogo);
  table.add("school.setSignature", setSignature);
}

}  // namespace quorvel
