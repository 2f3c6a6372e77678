/*
 * Runs a GTK application whose one window shows the interface in a WebKit view, and passes the
 * host's events on to the page. runApplication keeps the shared App on its stack and hands its
 * address to the signal handlers, so it has to outlast the main loop. Activation builds the
 * context, view, window and channel in that order, then attaches the channel to the EventSink;
 * destroying the window detaches it again. An event whose turn comes while nothing is attached is
 * dropped.
 */
#include "host/window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/close_guard.h"
#include "host/main_thread.h"
#include "host/message_channel.h"
#include "host/opener.h"
#include "host/paths.h"
#include "host/scheme.h"
#include "host/ui_assets.h"
#include "quorvel/product.h"

namespace quorvel::host {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
constexpr int kMinWidth = 1024;
constexpr int kMinHeight = 680;

// A non-null window means activation has already built everything. The view, window and channel go
// when the window is destroyed, while the context stays until the main loop has ended.
struct App {
  CommandDispatcher* commands = nullptr;  // borrowed
  EventSink* events = nullptr;            // borrowed
  WebKitWebContext* context = nullptr;  // owned
  WebKitWebView* view = nullptr;        // owned by the window
  GtkWidget* window = nullptr;          // owned by the application
  std::unique_ptr<MessageChannel> channel;
};

// WebKit keeps localStorage per user; put it beside the application's own data.
WebKitWebContext* makeContext() {
  Result<std::string> data = dataFolder();
  Result<std::string> cache = cacheFolder();
  // If either folder fails, both are left to WebKit's default locations. The joinPath temporaries
  // live until the end of the whole expression, by which time the manager has copied the strings.
  g_autoptr(WebKitWebsiteDataManager) manager =
      data && cache ? webkit_website_data_manager_new("base-data-directory", joinPath(*data, "webkit").c_str(),
                                                      "base-cache-directory", joinPath(*cache, "webkit").c_str(),
                                                      nullptr)
                    : webkit_website_data_manager_new(nullptr);
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
  // The page's Intl (collation, dates) and its spell checker follow the interface's language.
  const gchar* const languages[] = {"pt-PT", nullptr};
  webkit_web_context_set_preferred_languages(context, languages);
  return context;
}

void setWindowIcon(GtkWindow* window) {
  std::optional<Asset> icon = findAsset("/quorvel.png");
  if (!icon) return;
  g_autoptr(GdkPixbufLoader) loader = gdk_pixbuf_loader_new_with_type("png", nullptr);
  if (loader == nullptr) return;
  const bool written = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(icon->bytes.data()),
                                               icon->bytes.size(), nullptr);
  // The close stands first so that it also runs after a failed write: a loader must be closed
  // before its last reference goes. The pixbuf belongs to the loader, and the window takes its own
  // reference.
  if (gdk_pixbuf_loader_close(loader, nullptr) && written) {
    gtk_window_set_icon(window, gdk_pixbuf_loader_get_pixbuf(loader));
  }
}

// The interface lives on the private scheme; a link to anywhere else belongs in the
// desktop's browser, never in the application window.
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  // Only these two types carry a navigation action, so the cast below relies on this check. FALSE
  // leaves the decision to WebKit.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string scheme = uri != nullptr ? std::string(uri).substr(0, std::string(uri).find(':')) : "";
  const bool inside = scheme == kAppScheme || scheme == "about" || scheme == "blob" || scheme == "data";
  // An inside address that asks for a new window is refused and opened nowhere. Outside, only the
  // three schemes below reach the desktop; an ftp link, for example, is just ignored.
  if (inside && type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  webkit_policy_decision_ignore(decision);
  if (!inside && (scheme == "http" || scheme == "https" || scheme == "mailto")) (void)openUrlWithDesktop(uri);
  return TRUE;
}

// The page's menu (reload, back, inspect) makes no sense in an application window; text
// fields keep theirs for copy and paste.
gboolean onContextMenu(WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult* hit, gpointer) {
  // TRUE suppresses the menu, FALSE lets WebKit show it.
  return webkit_hit_test_result_context_is_editable(hit) ? FALSE : TRUE;
}

// "0.1.0" as the three numbers WebKitWebDriver compares with the session's browserVersion.
void setVersion(WebKitApplicationInfo* info) {
  unsigned major = 0, minor = 0, micro = 0;
  // Parts that are absent stay 0, so "2.5" becomes 2, 5, 0; text that does not start with a number
  // leaves the version unset.
  if (std::sscanf(product::kVersion, "%u.%u.%u", &major, &minor, &micro) >= 1) {
    webkit_application_info_set_version(info, static_cast<guint64>(major), static_cast<guint64>(minor),
                                        static_cast<guint64>(micro));
  }
}

// Hands the session the view already in the window instead of a new one. WebKit accepts it only
// because onActivate created it as controlled by automation.
WebKitWebView* onCreateWebView(WebKitAutomationSession*, gpointer data) {
  return static_cast<App*>(data)->view;
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, "quorvel");
  setVersion(info);
  webkit_automation_session_set_application_info(session, info);
  // The session holds its own reference by now, so this drops only the local one.
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(onCreateWebView), data);
}

void onActivate(GtkApplication* application, gpointer data) {
  auto* app = static_cast<App*>(data);
  if (app->window != nullptr) {
    gtk_window_present(GTK_WINDOW(app->window));
    return;
  }
  // WebKitWebDriver announces itself this way; the host still reads no arguments.
  const bool automated = std::getenv("WEBKIT_INSPECTOR_SERVER") != nullptr;
  app->context = makeContext();
  // The context must know the scheme before the entry page is loaded at the end.
  registerAppScheme(app->context);
  if (automated) {
    webkit_web_context_set_automation_allowed(app->context, TRUE);
    g_signal_connect(app->context, "automation-started", G_CALLBACK(onAutomationStarted), app);
  }

  g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
  // These properties can be set only at construction, hence g_object_new. The view starts with a
  // floating reference, which the window takes over when the view is added to it.
  app->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", app->context,
                                           "user-content-manager", content, "is-controlled-by-automation",
                                           automated ? TRUE : FALSE, nullptr));
  WebKitSettings* settings = webkit_web_view_get_settings(app->view);
  webkit_settings_set_enable_developer_extras(settings, FALSE);

  // Tied to the application, the window keeps the main loop running; once it is destroyed,
  // g_application_run can return.
  app->window = gtk_application_window_new(application);
  GtkWindow* window = GTK_WINDOW(app->window);
  gtk_window_set_title(window, product::kWindowTitle);
  gtk_window_set_default_size(window, kWidth, kHeight);
  GdkGeometry hints{};
  hints.min_width = kMinWidth;
  hints.min_height = kMinHeight;
  gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(window, TRUE);
  setWindowIcon(window);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(app->view));

  app->channel = std::make_unique<MessageChannel>(content, app->view, window, *app->commands);
  MessageChannel* channel = app->channel.get();
  // The lambda holds a bare pointer, valid only while app->channel lives, so the destroy handler
  // has to detach it before the reset.
  app->events->attach([channel](const std::string& name, const std::string& payload) { channel->emit(name, payload); });

  // A page that calls window.close(), as a WebDriver session does on quitting, ends the app.
  g_signal_connect_swapped(app->view, "close", G_CALLBACK(gtk_widget_destroy), app->window);
  // The close button and a reload ask first while the school has unsaved changes.
  installCloseGuard(window, app->view);
  g_signal_connect(app->view, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  g_signal_connect(app->view, "context-menu", G_CALLBACK(onContextMenu), nullptr);
  // The plus sign turns the lambda into a plain function pointer, which G_CALLBACK can cast.
  g_signal_connect(app->window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto* a = static_cast<App*>(data);
                     a->events->attach(nullptr);
                     a->channel.reset();
                     a->view = nullptr;
                     a->window = nullptr;
                   }),
                   app);

  // Loaded last, so the page's first request and first message already find the scheme, the
  // channel and the handlers in place.
  webkit_web_view_load_uri(app->view, kAppEntryUri);
  gtk_widget_show_all(app->window);
  gtk_widget_grab_focus(GTK_WIDGET(app->view));
}

}  // namespace

void EventSink::emit(std::string name, std::string payload) {
  // The closure owns both strings and looks at target_ only when it runs, so the target in force
  // then gets the event. It captures this, so the sink must outlive it.
  dispatch([this, name = std::move(name), payload = std::move(payload)] {
    if (target_) target_(name, payload);
  });
}

// Takes no lock, so call it on the thread that runs the dispatched closures. nullptr detaches.
void EventSink::attach(std::function<void(const std::string&, const std::string&)> target) {
  target_ = std::move(target);
}

Result<int> runApplication(CommandDispatcher& commands, EventSink& events) {
  // Unlike gtk_init, this returns on failure instead of ending the process, so the caller gets a
  // Failure.
  if (!gtk_init_check(nullptr, nullptr)) {
    const char* display = std::getenv("DISPLAY");
    return Failure{std::string("cannot open display: ") + (display != nullptr ? display : "")};
  }
  App app;
  app.commands = &commands;
  app.events = &events;
  // Every start is its own instance: a second window would share nothing with the first.
  g_autoptr(GtkApplication) application = gtk_application_new(product::kAppId, G_APPLICATION_NON_UNIQUE);
  g_autoptr(GError) error = nullptr;
  // Running would register the application by itself; doing it beforehand yields the error text
  // for the caller.
  if (!g_application_register(G_APPLICATION(application), nullptr, &error)) {
    return Failure{error->message};
  }
  g_signal_connect(application, "activate", G_CALLBACK(onActivate), &app);
  const int status = g_application_run(G_APPLICATION(application), 0, nullptr);
  // Still null if activation never came; otherwise this releases the reference from makeContext.
  if (app.context != nullptr) g_object_unref(app.context);
  return status;
}

}  // namespace quorvel::host
