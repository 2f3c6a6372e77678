/*
 * Drives the dispatcher as the interface would, by name and JSON arguments, over real storage and
 * exports that work in a temporary folder. The refusal tests check both the text of the reply and
 * the state of the disk, since a bad request must be stopped before a command body runs. The
 * remaining tests follow values, nulls and failure texts from the commands back to the caller.
 */
#include "host/commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/test_support.h"

namespace quorvel::host {
namespace {

using nlohmann::json;
using testing::exists;
using testing::readFile;
using testing::ScopedEnv;
using testing::TemporaryFolder;
using testing::writeFile;

class Dispatcher : public ::testing::Test {
 protected:
  // The opener only records the path, so no desktop program starts during a test. The last
  // argument of solver_ names a path inside the folder that no test creates.
  Dispatcher()
      : data_("XDG_DATA_HOME", folder_ / "dados"),
        exports_([this](const std::string& path) -> Result<Done> {
          opened_.push_back(path);
          return Done{};
        }),
        solver_(state_, [](std::string) {}, folder_ / "sem-motor"),
        commands_(storage_, exports_, solver_) {}

  // Sends one synchronous request and returns its only reply.
  Reply call(const std::string& name, const json& args) {
    // The sink writes to a local vector by reference, so a reply arriving after this method
    // returned would touch a dead object. For that reason run_solver goes through here only with
    // arguments that are refused.
    std::vector<Reply> replies;
    commands_.handle(name, args, [&](Reply r) { replies.push_back(std::move(r)); });
    EXPECT_EQ(replies.size(), 1u) << name;
    return replies.empty() ? Reply{} : replies.front();
  }

  // The order of these members matters. They are built from top to bottom, so the folder exists
  // before data_ and solver_ take paths in it, and commands_ is destroyed first, before the
  // objects it borrows.
  TemporaryFolder folder_;
  ScopedEnv data_;
  std::vector<std::string> opened_;
  DocumentStorage storage_;
  Exports exports_;
  SolverState state_;
  SolverBridge solver_;
  CommandDispatcher commands_;
};

TEST_F(Dispatcher, OffersExactlyTheEightCommands) {
  // names() walks a sorted map, so this list is alphabetical rather than in the order of
  // registration; a new command belongs at its sorted place.
  EXPECT_EQ(commands_.names(), (std::vector<std::string>{"backups_folder", "load_document", "open_export",
                                                         "read_image", "run_solver", "save_document",
                                                         "save_export", "stop_solver"}));
}

TEST_F(Dispatcher, RefusesUnknownNamesIncludingOtherLetterCase) {
  for (const char* name : {"Load_Document", "LOAD_DOCUMENT", "load-document", "open_file", ""}) {
    // The path argument is well formed, so only the name can cause the refusal.
    Reply reply = call(name, {{"path", folder_ / "x"}});
    EXPECT_FALSE(reply.ok) << name;
    EXPECT_EQ(reply.error, std::string("Comando desconhecido: ") + name);
  }
}

TEST_F(Dispatcher, RefusesMissingOrNonStringArgumentsBeforeAnyFileIsTouched) {
  const std::string target = folder_ / "r.pdf";
  // The rows cover a key in the wrong letter case, a null, a number, an absent key, an object as
  // content, a list in place of the argument object, and an empty object. The argument expected in
  // the text is the first that fails in the order the command lists them.
  const struct {
    const char* command;
    json args;
    const char* argument;
  } cases[] = {
      {"save_export", {{"path", target}, {"database64", ""}}, "dataBase64"},
      {"save_export", {{"path", target}, {"dataBase64", nullptr}}, "dataBase64"},
      {"save_export", {{"path", 7}, {"dataBase64", ""}}, "path"},
      {"save_document", {{"path", folder_ / "e.horario"}}, "content"},
      {"save_document", {{"path", folder_ / "e.horario"}, {"content", json::object()}}, "content"},
      {"load_document", json::array({"x"}), "path"},
      {"run_solver", json::object(), "problem"},
  };
  for (const auto& c : cases) {
    Reply reply = call(c.command, c.args);
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error, std::string("O comando ") + c.command + " precisa do argumento " + c.argument + " como texto.");
  }
  EXPECT_FALSE(exists(target));
  // The temporary names are checked too, because a save cut short could leave one of them behind
  // without creating the target.
  EXPECT_FALSE(exists(folder_ / "r.pdf.tmp"));
  EXPECT_FALSE(exists(folder_ / "e.horario.tmp"));
}

TEST_F(Dispatcher, RefusesEveryArgumentHoldingANulBeforeAnyCommandCodeRuns) {
  // Each file would be reached if the text were cut at the NUL, as the system does.
  writeFile(folder_ / "notas.txt", "private notes");
  writeFile(folder_ / "escola.horario", "school");
  // The explicit length is needed: built from the literal alone, the string would stop at the NUL
  // and be empty.
  const std::string nul("\0", 1);
  // The slash binds tighter than the plus, so a path row holds the full file path, then the NUL,
  // then an extension that fits the command. The data before the NUL is valid as well, which
  // leaves the NUL as the only reason to refuse.
  const struct {
    const char* command;
    json args;
    const char* argument;
  } cases[] = {
      {"load_document", {{"path", folder_ / "notas.txt" + nul + ".horario"}}, "path"},
      {"save_document", {{"path", folder_ / "notas.txt" + nul + ".horario"}, {"content", "x"}}, "path"},
      {"save_document", {{"path", folder_ / "escola.horario"}, {"content", "{}" + nul}}, "content"},
      {"read_image", {{"path", folder_ / "notas.txt" + nul + ".png"}}, "path"},
      {"save_export", {{"path", folder_ / "notas.txt" + nul + ".pdf"}, {"dataBase64", "TWFu"}}, "path"},
      {"save_export", {{"path", folder_ / "r.pdf"}, {"dataBase64", "TWFu" + nul}}, "dataBase64"},
      {"open_export", {{"path", folder_ / "notas.txt" + nul + ".pdf"}}, "path"},
      {"run_solver", {{"problem", "{}" + nul}}, "problem"},
  };
  for (const auto& c : cases) {
    Reply reply = call(c.command, c.args);
    EXPECT_FALSE(reply.ok) << c.command;
    EXPECT_EQ(reply.error, std::string("O comando ") + c.command + " precisa do argumento " + c.argument + " como texto.");
  }
  EXPECT_EQ(readFile(folder_ / "notas.txt"), "private notes");
  EXPECT_EQ(readFile(folder_ / "escola.horario"), "school");
  // Backups would go under "dados" in this same folder, so merely creating their folder would add
  // a name to the listing.
  EXPECT_EQ(testing::entryNames(folder_.path()), (std::vector<std::string>{"escola.horario", "notas.txt"}))
      << "no temporary file, no export, no backup folder, no solver run";
  EXPECT_TRUE(opened_.empty());
}

TEST_F(Dispatcher, RepliesWithStringsOrNull) {
  const std::string target = folder_ / "e.horario";
  Reply saved = call("save_document", {{"path", target}, {"content", "{\"a\":1}"}});
  EXPECT_TRUE(saved.ok) << saved.error;
  EXPECT_EQ(saved.value, std::nullopt);
  // "extra" is not an argument of this command; it is ignored, even though it is a number.
  Reply loaded = call("load_document", {{"path", target}, {"extra", 3}});
  EXPECT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.value, "{\"a\":1}");
  Reply folder = call("backups_folder", json::object());
  EXPECT_EQ(folder.value, (folder_ / "dados") + "/mz.quorvel.Horarios/copias-de-seguranca");
  // This command lists no arguments, so null is accepted in place of an object. Stopping also
  // succeeds when no solver has been started.
  Reply stop = call("stop_solver", nullptr);
  EXPECT_TRUE(stop.ok);
  EXPECT_EQ(stop.value, std::nullopt);
}

TEST_F(Dispatcher, PassesFailureTextsThrough) {
  // The path argument is valid, so the failure arises in the storage and its text must reach the
  // caller unchanged.
  Reply reply = call("load_document", {{"path", folder_ / "falta.horario"}});
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.error, "Não foi possível abrir " + (folder_ / "falta.horario") + ": No such file or directory (os error 2)");
}

}  // namespace
}  // namespace quorvel::host
