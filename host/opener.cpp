/*
 * Hands an address to the desktop's default program through GIO; a file path is first turned into
 * a file URI and then takes the same route.
 */
#include "host/opener.h"

#include <gio/gio.h>

namespace quorvel::host {

Result<Done> openUrlWithDesktop(const std::string& url) {
  g_autoptr(GError) error = nullptr;
  if (!g_app_info_launch_default_for_uri(url.c_str(), nullptr, &error)) {
    return Failure{error != nullptr ? error->message : "unknown error"};
  }
  return Done{};
}

Result<Done> openFileWithDesktop(const std::string& path) {
  g_autoptr(GError) error = nullptr;
  // GLib converts absolute paths only, so a relative one ends in a failure here and nothing is
  // launched.
  g_autofree char* uri = g_filename_to_uri(path.c_str(), nullptr, &error);
  if (uri == nullptr) return Failure{error->message};
  return openUrlWithDesktop(uri);
}

}  // namespace quorvel::host
