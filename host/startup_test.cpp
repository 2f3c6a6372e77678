// The real executable, started without a display: it must say why on standard error, in the
// one sentence the user sees, and end with a failure status. Arguments change nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/child_process.h"

namespace quorvel::host {
namespace {

struct Outcome {
  std::vector<std::string> stderrLines;
  std::optional<int> exitCode;
};

Outcome runWithoutDisplay(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", QUORVEL_EXECUTABLE};
  command.insert(command.end(), arguments.begin(), arguments.end());
  auto child = ChildProcess::start("/usr/bin/env", command);
  Outcome outcome;
  if (!child) return outcome;
  while (auto event = (*child)->next()) {
    if (auto* line = std::get_if<StderrLine>(&*event)) outcome.stderrLines.push_back(line->bytes);
    if (auto* end = std::get_if<Terminated>(&*event)) outcome.exitCode = end->exitCode;
  }
  return outcome;
}

TEST(StartUp, WithoutADisplayReportsTheFailureAndExitsWithFailure) {
  for (const auto& arguments : {std::vector<std::string>{}, std::vector<std::string>{"--help", "escola.horario"}}) {
    Outcome outcome = runWithoutDisplay(arguments);
    EXPECT_EQ(outcome.exitCode, 1);
    ASSERT_EQ(outcome.stderrLines.size(), 1u);
    EXPECT_EQ(outcome.stderrLines[0], "erro ao iniciar a aplicação: cannot open display: ");
  }
}

}  // namespace
}  // namespace quorvel::host
