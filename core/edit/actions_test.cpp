/*
 * Checks the action table and its dispatcher from the outside: school.set actions run through
 * applyAction on plain documents, then malformed actions, then a small table built by hand. An
 * accepted action returns nothing and changes the document; a refused one returns its exact
 * message, so a reworded text breaks these tests.
 */
#include "core/edit/actions.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using nlohmann::json;

// Takes any JSON value, so that a test can also send one of the wrong type.
json schoolSet(const char* field, json value) {
  return {{"type", "school.set"}, {"field", field}, {"value", std::move(value)}};
}

TEST(SchoolSetAction, StoresTheIdentityFields) {
  SchoolDocument doc;
  ASSERT_EQ(applyAction(doc, schoolSet("name", "Escola Primária Completa de Boane")), std::nullopt);
  ASSERT_EQ(applyAction(doc, schoolSet("locality", "Boane")), std::nullopt);
  ASSERT_EQ(applyAction(doc, schoolSet("year", 2027)), std::nullopt);
  ASSERT_EQ(applyAction(doc, schoolSet("primaryColor", "#112233")), std::nullopt);
  // Mixed case is accepted and stored as typed, without being folded to lower case.
  ASSERT_EQ(applyAction(doc, schoolSet("accentColor", "#AbCdEf")), std::nullopt);
  EXPECT_EQ(doc.school.name, "Escola Primária Completa de Boane");
  EXPECT_EQ(doc.school.locality, "Boane");
  EXPECT_EQ(doc.school.year, 2027);
  EXPECT_EQ(doc.school.primaryColor, "#112233");
  EXPECT_EQ(doc.school.accentColor, "#AbCdEf");
  // The locality may be emptied again, whereas an empty name is refused in the next test.
  ASSERT_EQ(applyAction(doc, schoolSet("locality", "")), std::nullopt);
  EXPECT_EQ(doc.school.locality, "");
}

struct Refusal {
  json action;
  const char* message;
};

// Two kinds of refusal are told apart. A value of the right type that breaks a rule gets that
// rule's own text, while a wrong type, an unknown field or a missing member gets the general
// invalid-action text. The year 2026.5 is refused, not rounded as the calendar's numbers are.
TEST(SchoolSetAction, RefusesValuesTheSchoolScreenWouldNotStore) {
  const Refusal cases[] = {
      {schoolSet("name", ""), "Obrigatório"},
      {schoolSet("name", "  \t"), "Obrigatório"},
      {schoolSet("year", 1999), "O ano lectivo deve ser um número inteiro entre 2000 e 2100."},
      {schoolSet("year", 2101), "O ano lectivo deve ser um número inteiro entre 2000 e 2100."},
      {schoolSet("year", 2026.5), "O ano lectivo deve ser um número inteiro entre 2000 e 2100."},
      {schoolSet("year", "2026"), "Acção inválida: school.set"},
      {schoolSet("primaryColor", "#12345"), "A cor deve ter a forma #rrggbb."},
      {schoolSet("accentColor", "112233"), "A cor deve ter a forma #rrggbb."},
      {schoolSet("accentColor", "#11223g"), "A cor deve ter a forma #rrggbb."},
      {schoolSet("name", 5), "Acção inválida: school.set"},
      {schoolSet("logo", "data:,"), "Acção inválida: school.set"},
      {{{"type", "school.set"}, {"value", "x"}}, "Acção inválida: school.set"},
      {{{"type", "school.set"}, {"field", "name"}}, "Acção inválida: school.set"},
  };
  for (const auto& c : cases) {
    // A new document for each case keeps one case's edit from hiding in the next; the name and
    // year set here must come through the refusal unchanged.
    SchoolDocument doc;
    doc.school.name = "Antes";
    doc.school.year = 2026;
    EXPECT_EQ(applyAction(doc, c.action), std::optional<std::string>(c.message)) << c.action.dump();
    EXPECT_EQ(doc.school.name, "Antes");
    EXPECT_EQ(doc.school.year, 2026);
  }
}

TEST(ApplyAction, RefusesUnknownAndMalformedActions) {
  SchoolDocument doc;
  EXPECT_EQ(applyAction(doc, {{"type", "school.fly"}}), std::optional<std::string>("Acção desconhecida: school.fly"));
  // Without a text type there is nothing to name, so the expected message stops after the colon
  // and space. An unknown type is quoted in full.
  EXPECT_EQ(applyAction(doc, {{"field", "name"}}), std::optional<std::string>("Acção inválida: "));
  EXPECT_EQ(applyAction(doc, {{"type", 3}}), std::optional<std::string>("Acção inválida: "));
  EXPECT_EQ(applyAction(doc, json::array()), std::optional<std::string>("Acção inválida: "));
}

// A table of its own keeps the invented types out of the product's table, which is consulted just
// once at the end to show that school.set is registered.
TEST(ActionTable, FindsWhatWasAdded) {
  ActionTable table;
  table.add("x.one", [](SchoolDocument& d, const json&) -> std::optional<std::string> {
    d.school.name = "one";
    return std::nullopt;
  });
  EXPECT_EQ(table.find("x.two"), nullptr);
  const ActionFunction* one = table.find("x.one");
  ASSERT_NE(one, nullptr);
  SchoolDocument doc;
  EXPECT_EQ((*one)(doc, json::object()), std::nullopt);
  EXPECT_EQ(doc.school.name, "one");
  EXPECT_NE(actionTable().find("school.set"), nullptr);
}

TEST(ActionTableDeathTest, RefusesATypeRegisteredTwice) {
  auto twice = [] {
    ActionTable table;
    auto noop = [](SchoolDocument&, const json&) -> std::optional<std::string> { return std::nullopt; };
    table.add("x.same", noop);
    table.add("x.same", noop);
  };
  // The death test runs the lambda in a child process, so the abort in add does not end the test
  // run. The pattern is matched against what the child wrote to standard error.
  EXPECT_DEATH(twice(), "registered twice: x.same");
}

}  // namespace
}  // namespace quorvel
