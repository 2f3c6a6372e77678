/*
 * Runs real processes through ChildProcess and checks the events they yield: the lines and exit
 * code of a short shell script, the end of the stream after a group kill, and the error text for a
 * program that does not exist. The first two tests empty the stream with drain(), which returns
 * only when next() reports the end, so a stream that never ended would hang the test rather than
 * fail it.
 */
#include "host/child_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace quorvel::host {
namespace {

struct Collected {
  std::vector<std::string> lines;
  std::vector<Terminated> ends;
  std::vector<std::string> errors;
};

Collected drain(ChildProcess& child) {
  Collected c;
  while (auto event = child.next()) {
    if (auto* line = std::get_if<StderrLine>(&*event)) c.lines.push_back(line->bytes);
    if (auto* end = std::get_if<Terminated>(&*event)) c.ends.push_back(*end);
    if (auto* error = std::get_if<ReadError>(&*event)) c.errors.push_back(error->text);
  }
  return c;
}

TEST(ChildProcess, DeliversStandardErrorLinesAndTheExitCodeOnce) {
  // The word on standard output must not appear as a line. The empty middle line is kept, and b
  // counts as a line although no line feed follows it.
  auto child = ChildProcess::start("/bin/sh", {"-c", "echo out; printf 'a\\n\\nb' >&2; exit 7"});
  ASSERT_TRUE(child) << child.error();
  Collected c = drain(**child);
  EXPECT_EQ(c.lines, (std::vector<std::string>{"a", "", "b"}));
  ASSERT_EQ(c.ends.size(), 1u);
  EXPECT_EQ(c.ends[0].exitCode, 7);
  EXPECT_TRUE(c.errors.empty());
}

TEST(ChildProcess, KillReachesTheWholeProcessGroup) {
  // The grandchild holds the pipes open; only a group kill lets the stream end.
  auto child = ChildProcess::start("/bin/sh", {"-c", "sleep 300 & echo ready >&2; wait"});
  ASSERT_TRUE(child) << child.error();
  // Waiting for "ready" ensures the shell has already put the sleep in the background when the
  // kill comes.
  auto first = (*child)->next();
  ASSERT_TRUE(first && std::holds_alternative<StderrLine>(*first));
  const auto start = std::chrono::steady_clock::now();
  (*child)->kill();
  Collected c = drain(**child);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  ASSERT_EQ(c.ends.size(), 1u);
  // A process ended by a signal has no exit code, so only the signal number is set.
  EXPECT_EQ(c.ends[0].exitCode, std::nullopt);
  EXPECT_EQ(c.ends[0].signal, 9);
}

TEST(ChildProcess, MissingProgramFailsToStart) {
  auto child = ChildProcess::start("/nao/existe/quorvel-solver", {});
  ASSERT_FALSE(child);
  EXPECT_EQ(child.error(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace quorvel::host
