// The host's eight commands behind one dispatcher: the name is matched exactly, every
// argument must be present as a string before any command code runs, and each request gets
// exactly one reply — a value (a string or null) or a Portuguese failure text.
//
//   CommandDispatcher commands(storage, exports, solver);
//   commands.handle("load_document", {{"path", "/h/escola.horario"}}, sendReply);
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/exports.h"
#include "host/solver_bridge.h"
#include "host/storage.h"

namespace quorvel::host {

struct Reply {
  bool ok = false;
  std::optional<std::string> value;  // success: the string, or nothing for null
  std::string error;                 // failure: the text to show

  static Reply success(std::optional<std::string> value) { return Reply{true, std::move(value), {}}; }
  static Reply failure(std::string text) { return Reply{false, std::nullopt, std::move(text)}; }
};

using ReplySink = std::function<void(Reply)>;

class CommandDispatcher {
 public:
  // All three are borrowed and must outlive the dispatcher.
  CommandDispatcher(const DocumentStorage& storage, const Exports& exports, SolverBridge& solver);

  // Serves one request. `reply` runs before handle() returns, except for run_solver, whose
  // reply comes from a worker thread when the solver has ended.
  void handle(std::string_view command, const nlohmann::json& args, ReplySink reply);

  // The command names, for the record of what the interface may call.
  std::vector<std::string> names() const;

 private:
  using Arguments = std::map<std::string, std::string, std::less<>>;
  struct Command {
    std::vector<std::string> arguments;
    std::function<void(const Arguments&, ReplySink)> run;
  };

  std::map<std::string, Command, std::less<>> table_;
};

}  // namespace quorvel::host
