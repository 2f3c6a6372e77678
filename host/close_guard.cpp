#include "host/close_guard.h"

#include <memory>
#include <string>

namespace quorvel::host {
namespace {

struct Guard {
  GtkWindow* window = nullptr;    // borrowed; the guard is freed with it
  WebKitWebView* view = nullptr;  // borrowed
  bool asking = false;     // the page is answering a close or reload request
  bool closing = false;    // the page agreed to a close; the next one goes through
  bool reloading = false;  // the page agreed to a reload; the next one goes through
};

enum class Request { Close, Reload };

// Held by the window; the page's late answer holds only a weak reference, so an answer that
// arrives after the window went (a WebDriver session ending) finds nothing to close.
using GuardRef = std::shared_ptr<Guard>;

GuardRef* guardOf(GtkWindow* window) {
  return static_cast<GuardRef*>(g_object_get_data(G_OBJECT(window), "quorvel-close-guard"));
}

struct PendingAnswer {
  std::weak_ptr<Guard> guard;
  Request request;
};

void onPageAnswer(GObject* source, GAsyncResult* result, gpointer data) {
  std::unique_ptr<PendingAnswer> pending(static_cast<PendingAnswer*>(data));
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  GuardRef guard = pending->guard.lock();
  if (!guard) return;
  guard->asking = false;
  // A page that cannot answer (it failed, or is being replaced) has nothing to keep.
  const bool agreed = value == nullptr || !jsc_value_is_boolean(value) || jsc_value_to_boolean(value);
  if (!agreed) return;
  if (pending->request == Request::Close) {
    guard->closing = true;
    gtk_window_close(guard->window);
  } else {
    guard->reloading = true;
    webkit_web_view_reload(guard->view);
  }
}

void ask(Guard& guard, const GuardRef& ref, WebKitWebView* view, Request request) {
  if (guard.asking) return;  // the question is already on the screen
  guard.asking = true;
  const std::string body = std::string("const ask = window.") + kCloseRequestFunction +
                           ";\nreturn typeof ask === 'function' ? (await ask()) === true : true;";
  webkit_web_view_call_async_javascript_function(view, body.c_str(), static_cast<gssize>(body.size()), nullptr,
                                                 nullptr, nullptr, nullptr, onPageAnswer,
                                                 new PendingAnswer{ref, request});
}

gboolean onDeleteEvent(GtkWidget* widget, GdkEvent*, gpointer) {
  GuardRef* ref = guardOf(GTK_WINDOW(widget));
  if (ref == nullptr) return FALSE;
  Guard& guard = **ref;
  if (guard.closing) return FALSE;
  ask(guard, *ref, guard.view, Request::Close);
  return TRUE;
}

// A reload would drop the page and everything in it. It waits for the page's answer, as a
// close does; when the page agrees, the host reloads for it and lets that one through.
gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                        gpointer data) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  if (webkit_navigation_action_get_navigation_type(action) != WEBKIT_NAVIGATION_TYPE_RELOAD) return FALSE;
  GuardRef* ref = guardOf(static_cast<GtkWindow*>(data));
  if (ref == nullptr) return FALSE;
  Guard& guard = **ref;
  if (guard.reloading) {
    guard.reloading = false;
    return FALSE;
  }
  webkit_policy_decision_ignore(decision);
  ask(guard, *ref, view, Request::Reload);
  return TRUE;
}

}  // namespace

void installCloseGuard(GtkWindow* window, WebKitWebView* view) {
  auto* ref = new GuardRef(std::make_shared<Guard>(Guard{window, view}));
  g_object_set_data_full(G_OBJECT(window), "quorvel-close-guard", ref,
                         +[](gpointer data) { delete static_cast<GuardRef*>(data); });
  g_signal_connect(window, "delete-event", G_CALLBACK(onDeleteEvent), nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(onDecidePolicy), window);
}

}  // namespace quorvel::host
