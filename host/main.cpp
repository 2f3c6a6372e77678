// quorvel: the host process. It takes no arguments; everything is done from the interface
// inside its one window.
#include <cstdio>
#include <cstdlib>

#include "host/commands.h"
#include "host/exports.h"
#include "host/messages.h"
#include "host/opener.h"
#include "host/solver_bridge.h"
#include "host/storage.h"
#include "host/window.h"

int main() {
  using namespace quorvel::host;
  // The platform facilities: the opener for exports; the child-process facility lives in
  // the solver bridge; the file dialogs are served by the window's platform channel.
  const DocumentStorage storage;
  const Exports exports(openFileWithDesktop);
  EventSink events;
  SolverState solverState;
  int status = EXIT_FAILURE;
  {
    SolverBridge solver(solverState, [&events](std::string line) { events.emit("solver-progress", std::move(line)); });
    CommandDispatcher commands(storage, exports, solver);
    Result<int> ran = runApplication(commands, events);
    if (!ran) {
      std::fprintf(stderr, "%s\n", messages::startupFailed(ran.error()).c_str());
      return EXIT_FAILURE;
    }
    status = *ran;
  }
  return status == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
