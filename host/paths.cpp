/*
 * Works out file names, temporary names and per-user folders. The name functions are pure text
 * work: they go through splitName, which trims the path and separates the last component, and
 * extensionDot, which decides where an extension starts, so they agree on what a name is. The
 * folder functions ask the system (environment, password database, /proc) on every call and cache
 * nothing. They only compute a path; creating it is left to createFolders.
 */
#include "host/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "quorvel/product.h"

namespace quorvel::host {
namespace {

// The path without trailing slashes and trailing "." components, which name no file.
std::string_view withoutTrailingNoise(std::string_view path) {
  // Removes one character per round until nothing matches: "/h/a/." becomes "/h/a/" and then
  // "/h/a". The size test keeps the root "/", and a name such as "a." is untouched because no
  // slash precedes its dot.
  while (true) {
    if (path.size() > 1 && path.back() == '/') {
      path.remove_suffix(1);
    } else if (path == ".") {
      return {};
    } else if (path.size() >= 2 && path.substr(path.size() - 2) == "/.") {
      path.remove_suffix(1);
    } else {
      return path;
    }
  }
}

// Split of the last component: folder part (with its slash) and the name.
struct Split {
  // Both views point into the path given to splitName, so a Split must not outlive that text.
  std::string_view folder;
  std::string_view name;
};

std::optional<Split> splitName(std::string_view path) {
  const std::string_view trimmed = withoutTrailingNoise(path);
  const size_t slash = trimmed.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? trimmed : trimmed.substr(slash + 1);
  // The root and the empty path leave no name, and ".." stands for a folder whose real name the
  // text does not tell.
  if (name.empty() || name == "..") return std::nullopt;
  return Split{trimmed.substr(0, trimmed.size() - name.size()), name};
}

// Position of the dot that starts the extension, if any.
std::optional<size_t> extensionDot(std::string_view name) {
  const size_t dot = name.rfind('.');
  // A leading dot marks a hidden file and starts no extension, so ".horario" is all name.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return dot;
}

// HOME comes first, and an empty value counts as unset; after that the password database is asked
// for the real user's entry.
Result<std::string> homeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::string(home);
  }
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  const int rc = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
  // getpwuid_r returns the error number instead of setting errno. An unknown user is no error to
  // it: it returns 0 with a null result, handled next.
  if (rc != 0) return Failure{osError(rc)};
  if (found == nullptr || found->pw_dir == nullptr || *found->pw_dir == '\0') {
    return Failure{"the home folder could not be determined"};
  }
  // pw_dir points into the local buffer, so it has to be copied before returning.
  return std::string(found->pw_dir);
}

Result<std::string> userFolder(const char* variable, const char* fallback) {
  // A relative or empty value is ignored, as the XDG rules ask, and the fallback below the home
  // folder is used.
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
    return joinPath(value, product::kAppId);
  }
  Result<std::string> home = homeFolder();
  if (!home) return Failure{home.error()};
  return joinPath(joinPath(*home, fallback), product::kAppId);
}

}  // namespace

std::optional<std::string> fileName(std::string_view path) {
  const auto split = splitName(path);
  if (!split) return std::nullopt;
  return std::string(split->name);
}

std::optional<std::string> extension(std::string_view path) {
  const auto split = splitName(path);
  if (!split) return std::nullopt;
  const auto dot = extensionDot(split->name);
  if (!dot) return std::nullopt;
  // A dot at the very end gives an empty string, which differs from having no extension: "a."
  // yields "", "a" yields nothing.
  return std::string(split->name.substr(*dot + 1));
}

std::optional<std::string> fileStem(std::string_view path) {
  const auto split = splitName(path);
  if (!split) return std::nullopt;
  const auto dot = extensionDot(split->name);
  return std::string(dot ? split->name.substr(0, *dot) : split->name);
}

// Dots in folder names do not count, since only the last component is searched. Trailing slashes
// are lost when there is a name, and an empty new extension removes the dot as well.
std::string withExtension(std::string_view path, std::string_view newExtension) {
  const auto split = splitName(path);
  if (!split) return std::string(path);
  const auto dot = extensionDot(split->name);
  std::string result(split->folder);
  result.append(dot ? split->name.substr(0, *dot) : split->name);
  if (!newExtension.empty()) {
    result.push_back('.');
    result.append(newExtension);
  }
  return result;
}

// The ".tmp" ending matters to safe_write.cpp: ExclusiveFile::create inserts its random part
// before it, and isTemporaryVariantOf matches nothing without it.
std::string temporaryDocumentPath(std::string_view path) { return withExtension(path, "horario.tmp"); }

std::string temporaryExportPath(std::string_view path) {
  std::string lowered;
  for (char c : extension(path).value_or("")) {
    // Lowers ASCII letters only, independent of the locale; bytes of a UTF-8 character pass
    // unchanged.
    lowered.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return withExtension(path, lowered + ".tmp");
}

std::string joinPath(std::string_view folder, std::string_view name) {
  std::string result(folder);
  // An empty folder adds no slash, so a relative name does not turn into a path from the root.
  if (!result.empty() && result.back() != '/') result.push_back('/');
  result.append(name);
  return result;
}

Result<std::string> dataFolder() { return userFolder("XDG_DATA_HOME", ".local/share"); }

Result<std::string> cacheFolder() { return userFolder("XDG_CACHE_HOME", ".cache"); }

Result<std::string> executableFolder() {
  std::string buffer(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length < 0) return lastOsFailure();
  // readlink writes no terminating NUL, so its returned length is what ends the text.
  buffer.resize(static_cast<size_t>(length));
  const size_t slash = buffer.rfind('/');
  if (slash == std::string::npos) return Failure{"the executable has no folder"};
  // For a program directly in the root, the slash itself is kept: "/app" gives "/" and not an
  // empty string.
  return buffer.substr(0, slash == 0 ? 1 : slash);
}

Result<Done> createFolders(const std::string& folder) {
  // Walk down from the root, creating what is missing; an existing folder is fine, an
  // existing file in the way is reported by the next mkdir or by the final check.
  for (size_t pos = 1; pos <= folder.size(); ++pos) {
    // Stops at each slash and at the end: "/a/b" tries "/a" and then "/a/b".
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string prefix = folder.substr(0, pos);
    // A doubled or trailing slash would only repeat the folder just handled.
    if (prefix.empty() || prefix.back() == '/') continue;
    if (mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) return lastOsFailure();
  }
  struct stat info{};
  if (stat(folder.c_str(), &info) != 0) return lastOsFailure();
  // EEXIST was tolerated in the loop, so a plain file bearing the folder's name is caught here.
  // stat follows links, so a link to a folder is accepted.
  if (!S_ISDIR(info.st_mode)) return Failure{osError(EEXIST)};
  return Done{};
}

}  // namespace quorvel::host
