// The page's way into the host: the handler "quorvel" carries the eight commands, the
// handler "quorvelPlatform" the platform operations (file dialogs, opening a web address);
// events go back through the page function window.__quorvelHostEvent(name, payload).
// Only the top frame of the application's own page is answered (page_messages.h).
//
//   MessageChannel channel(manager, view, window, commands);
//   channel.emit("solver-progress", line);   // main thread only
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "host/commands.h"
#include "host/page_messages.h"

namespace quorvel::host {

inline constexpr const char* kCommandHandler = "quorvel";
inline constexpr const char* kPlatformHandler = "quorvelPlatform";

class MessageChannel {
 public:
  // Registers both handlers on `manager`. All pointers are borrowed; `view` and `window`
  // are forgotten when they are destroyed.
  MessageChannel(WebKitUserContentManager* manager, WebKitWebView* view, GtkWindow* window,
                 CommandDispatcher& commands);
  ~MessageChannel();
  MessageChannel(const MessageChannel&) = delete;
  MessageChannel& operator=(const MessageChannel&) = delete;

  // Calls the page's event function; the arguments travel as a GVariant, unescaped.
  void emit(const std::string& name, const std::string& payload);

 private:
  static gboolean onCommand(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                            gpointer self);
  static gboolean onPlatform(WebKitUserContentManager*, JSCValue* message, WebKitScriptMessageReply* reply,
                             gpointer self);

  WebKitUserContentManager* manager_;  // borrowed
  WebKitWebView* view_;                // borrowed; null once destroyed
  GtkWindow* window_;                  // borrowed; null once destroyed
  CommandDispatcher& commands_;        // borrowed
  std::string key_ = newChannelKey();  // what tells the page's messages from any other frame's
  gulong commandHandler_ = 0;
  gulong platformHandler_ = 0;
};

}  // namespace quorvel::host
