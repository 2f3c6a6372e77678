/*
 * Turns a named request with JSON arguments into a call on the storage, the exports or the solver,
 * and the result into a Reply. The constructor fills a table that maps each name to its required
 * arguments and a body; handle() looks the name up, copies the arguments out as strings and runs
 * the body behind a sink that lets one reply through. Seven bodies answer synchronously, while
 * run_solver hands the sink on to the solver.
 */
#include "host/commands.h"

#include <atomic>
#include <memory>

#include "host/messages.h"

namespace quorvel::host {
namespace {

Reply toReply(const Result<std::string>& result) {
  return result ? Reply::success(*result) : Reply::failure(result.error());
}

Reply toReply(const Result<Done>& result) {
  return result ? Reply::success(std::nullopt) : Reply::failure(result.error());
}

}  // namespace

CommandDispatcher::CommandDispatcher(const DocumentStorage& storage, const Exports& exports, SolverBridge& solver) {
  // Wraps a body that returns a Result so that its reply is sent before run() returns. The bodies
  // can call at() without a check because handle() has already stored every listed argument; a
  // name read in a body but absent from its list would throw std::out_of_range.
  const auto sync = [](auto body) {
    return [body](const Arguments& a, ReplySink reply) { reply(toReply(body(a))); };
  };
  table_["load_document"] = {{"path"}, sync([&storage](const Arguments& a) { return storage.load(a.at("path")); })};
  table_["save_document"] = {{"path", "content"}, sync([&storage](const Arguments& a) {
                               return storage.save(a.at("path"), a.at("content"));
                             })};
  table_["backups_folder"] = {{}, sync([&storage](const Arguments&) { return storage.backupFolder(); })};
  table_["read_image"] = {{"path"}, sync([&exports](const Arguments& a) { return exports.readImage(a.at("path")); })};
  table_["save_export"] = {{"path", "dataBase64"}, sync([&exports](const Arguments& a) {
                             return exports.saveExport(a.at("path"), a.at("dataBase64"));
                           })};
  table_["open_export"] = {{"path"}, sync([&exports](const Arguments& a) { return exports.openExport(a.at("path")); })};
  table_["run_solver"] = {{"problem"}, [&solver](const Arguments& a, ReplySink reply) {
                            solver.run(a.at("problem"), [reply = std::move(reply)](Result<std::string> result) {
                              reply(toReply(result));
                            });
                          }};
  table_["stop_solver"] = {{}, sync([&solver](const Arguments&) { return solver.stop(); })};
}

void CommandDispatcher::handle(std::string_view command, const nlohmann::json& args, ReplySink reply) {
  const auto found = table_.find(command);
  if (found == table_.end()) {
    reply(Reply::failure(messages::unknownCommand(command)));
    return;
  }
  // Only listed names are copied, so extra members are ignored. If args is not an object, a
  // command with arguments fails at its first one, while a command without any still runs.
  Arguments arguments;
  for (const std::string& name : found->second.arguments) {
    const nlohmann::json* value = nullptr;
    if (args.is_object()) {
      if (const auto it = args.find(name); it != args.end()) value = &*it;
    }
    // The system stops a path at a NUL byte, so "notas.txt\0.pdf" would pass the type
    // checks on the whole text and then reach notas.txt: no argument may hold one.
    if (value == nullptr || !value->is_string() || value->get_ref<const std::string&>().find('\0') != std::string::npos) {
      reply(Reply::failure(messages::badArgument(command, name)));
      return;
    }
    arguments.emplace(name, value->get<std::string>());
  }
  // Nothing may escape towards the page: a fault that throws still gets its one reply.
  auto answered = std::make_shared<std::atomic<bool>>(false);
  // The flag is shared and atomic because the solver's reply can come from a worker thread while a
  // catch below also tries to answer. exchange() returns false to the first caller only; later
  // replies are dropped.
  ReplySink once = [reply, answered](Reply r) {
    if (!answered->exchange(true)) reply(std::move(r));
  };
  try {
    found->second.run(arguments, once);
  } catch (const std::exception& e) {
    once(Reply::failure(messages::internalError(e.what())));
  } catch (...) {
    once(Reply::failure(messages::internalError("unknown")));
  }
}

std::vector<std::string> CommandDispatcher::names() const {
  std::vector<std::string> out;
  for (const auto& [name, command] : table_) out.push_back(name);
  return out;
}

}  // namespace quorvel::host
