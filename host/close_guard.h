// Keeps unsaved work from going without a question. The window's close button and a reload of
// the page first ask the page, which knows whether the open school has changes and asks the
// user; the window closes, or the page reloads, only when the page agrees. (The page's own
// before-unload refusal is not enough: under automation WebKit waves every before-unload
// through, and a refused reload would leave the user no way to say "leave anyway".)
//
//   installCloseGuard(window, view);   // once, after the view is in the window
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace quorvel::host {

// The page function asked before a close or a reload: `window.__quorvelCloseRequest()` resolving
// to true when the page may go. A page without it (not loaded, or failed) is not asked.
inline constexpr const char* kCloseRequestFunction = "__quorvelCloseRequest";

// Both pointers are borrowed; the guard lives as long as the window.
void installCloseGuard(GtkWindow* window, WebKitWebView* view);

}  // namespace quorvel::host
