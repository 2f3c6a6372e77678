// The private scheme "quorvel://app/…" that serves the embedded interface files.
//
//   registerAppScheme(context);
//   webkit_web_view_load_uri(view, kAppEntryUri);
#pragma once

#include <webkit2/webkit2.h>

namespace quorvel::host {

inline constexpr const char* kAppScheme = "quorvel";
inline constexpr const char* kAppEntryUri = "quorvel://app/index.html";

// Registers the scheme on `context` as secure and CORS-enabled, so that module scripts,
// workers and localStorage behave as on any https origin.
void registerAppScheme(WebKitWebContext* context);

}  // namespace quorvel::host
