// Two processes saving the same school at once, one of them killed at a random moment:
// the school must always be one complete version and the backups complete copies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "host/storage.h"
#include "host/test_support.h"

namespace quorvel::host {
namespace {

using testing::entryNames;
using testing::readFile;
using testing::ScopedEnv;
using testing::TemporaryFolder;

// A version of the school whose first line says how long it must be, so that any
// truncated or mixed copy is recognised.
std::string version(int round, char saver, size_t size) {
  std::string header = "round " + std::to_string(round) + " saver " + saver + " size " + std::to_string(size) + "\n";
  std::string text = header;
  text.resize(size, saver);
  return text;
}

bool isWholeVersion(const std::string& text) {
  int round = 0;
  char saver = 0;
  size_t size = 0;
  if (std::sscanf(text.c_str(), "round %d saver %c size %zu\n", &round, &saver, &size) != 3) return false;
  return text == version(round, saver, size);
}

pid_t startSaver(const std::string& target, const std::string& content) {
  const pid_t child = fork();
  if (child == 0) {
    Result<Done> saved = DocumentStorage().save(target, content);
    if (!saved) std::fprintf(stderr, "%s\n", saved.error().c_str());
    _exit(saved ? 0 : 1);
  }
  return child;
}

struct Ending {
  bool killed = false;
  int exitCode = -1;
};

Ending waitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
  }
  if (WIFSIGNALED(status)) return {true, -1};
  return {false, WEXITSTATUS(status)};
}

TEST(ConcurrentSaves, ASaverKilledBesideAnotherNeverLeavesAnEmptyOrPartialSchool) {
  TemporaryFolder root;
  ScopedEnv data("XDG_DATA_HOME", root / "dados");
  const std::string target = root / "Escola.horario";
  const std::string backups = root / "dados/mz.quorvel.Horarios/copias-de-seguranca";
  ASSERT_TRUE(DocumentStorage().save(target, version(-1, 'o', 4096)));

  // Kills land anywhere from before the first write to after the rename: the window is
  // a few lone saves long. The machine's load changes while the test runs (other builds,
  // other tests), so the window follows the recent rounds' own save times instead of a
  // figure measured once at the start.
  std::vector<int64_t> recent;
  for (int i = 0; i < 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(waitFor(startSaver(target, version(-1, 'o', 150000))).exitCode, 0);
    recent.push_back(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
  }
  auto killWindow = [&recent] {
    std::vector<int64_t> last(recent.end() - std::min<size_t>(recent.size(), 9), recent.end());
    std::nth_element(last.begin(), last.begin() + last.size() / 2, last.end());
    return 2 * last[last.size() / 2];
  };
  std::mt19937 random(20261230);
  std::uniform_int_distribution<size_t> size(20000, 300000);

  constexpr int kRounds = 300;
  int killedMidway = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string a = version(round, 'a', size(random));
    const std::string b = version(round, 'b', size(random));
    const auto roundStart = std::chrono::steady_clock::now();
    const pid_t first = startSaver(target, a);
    const pid_t second = startSaver(target, b);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const bool killFirst = round % 2 == 0;
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int64_t>(0, killWindow())(random)));
    kill(killFirst ? first : second, SIGKILL);
    const Ending one = waitFor(first);
    const Ending two = waitFor(second);
    const Ending& victim = killFirst ? one : two;
    const Ending& survivor = killFirst ? two : one;
    if (victim.killed) ++killedMidway;
    // Both savers together take about two lone saves; half of that is this round's measure.
    recent.push_back(std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - roundStart).count() / 2);

    ASSERT_FALSE(survivor.killed);
    ASSERT_EQ(survivor.exitCode, 0) << "the saver left alone must succeed";
    const std::string school = readFile(target).value_or("");
    ASSERT_TRUE(school == a || school == b) << "the school holds " << school.size() << " bytes of "
                                            << school.substr(0, school.find('\n'));
    for (const std::string& name : entryNames(backups)) {
      if (!isBackupOf(name, "Escola")) continue;
      ASSERT_TRUE(isWholeVersion(readFile(backups + "/" + name).value_or(""))) << "partial backup " << name;
    }
    // A killed saver may leave its temporary files; the next save clears them.
    const std::vector<std::string> beside = entryNames(root.path());
    ASSERT_LE(beside.size(), 3u) << "Escola.horario, dados and at most one leftover";
  }
  EXPECT_GE(killedMidway, kRounds / 4) << "too few kills landed before the victim had finished";
  std::printf("%d of %d rounds killed a saver before it had finished\n", killedMidway, kRounds);
}

}  // namespace
}  // namespace quorvel::host
