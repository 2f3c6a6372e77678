/*
 * Connects the page's script messages to the host: commands go to the dispatcher, while platform
 * requests show GTK file dialogs or open a web address. Both handlers first wrap WebKit's reply in
 * a sink and then open the envelope with the channel's key, so even a refused message gets an
 * answer. The sink can outlive the handler, and it brings both the answer and the release of the
 * WebKit objects to the main thread. Events travel the other way through emit, which drops them
 * once the view is destroyed.
 */
#include "host/message_channel.h"

#include <memory>
#include <optional>

#include "host/main_thread.h"
#include "host/opener.h"
#include "host/page_messages.h"

namespace quorvel::host {
namespace {

// A reply that may be answered later and from another thread; the WebKit objects are only
// ever touched, and released, on the main thread.
class PendingReply {
 public:
  // Takes its own references, because the handler that received these objects may return long
  // before the answer is ready.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context)
      : reply_(webkit_script_message_reply_ref(reply)), context_(JSC_CONTEXT(g_object_ref(context))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply_);
    g_object_unref(context_);
  }
  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // Gives the page one of three results: a failure rejects its promise with the error text, a
  // value arrives as a string, and a success without a value arrives as null.
  void send(const Reply& reply) {
    if (!reply.ok) {
      webkit_script_message_reply_return_error_message(reply_, reply.error.c_str());
      return;
    }
    // JavaScriptCore copies the text; the bytes only need to live through the call.
    g_autoptr(GBytes) text = reply.value ? g_bytes_new_static(reply.value->data(), reply.value->size()) : nullptr;
    g_autoptr(JSCValue) value =
        reply.value ? jsc_value_new_string_from_bytes(context_, text) : jsc_value_new_null(context_);
    webkit_script_message_reply_return_value(reply_, value);
  }

 private:
  WebKitScriptMessageReply* reply_;  // owned reference
  JSCContext* context_;              // owned reference
};

// True only for the thread that currently owns the default context, normally the one running the
// main loop. Before the loop runs, even the first thread may get false, and its work is then
// queued.
bool onMainThread() { return g_main_context_is_owner(g_main_context_default()); }

// Wraps a pending reply as a sink that can be called once from any thread.
ReplySink sinkFor(WebKitScriptMessageReply* reply, JSCValue* message) {
  // std::function needs a copyable closure and PendingReply cannot be copied, so all copies of the
  // sink share one. Whichever thread drops the last copy runs the deleter, hence the thread test
  // inside it.
  auto pending = std::shared_ptr<PendingReply>(new PendingReply(reply, jsc_value_get_context(message)),
                                               [](PendingReply* p) {
                                                 if (onMainThread()) {
                                                   delete p;
                                                 } else {
                                                   dispatch([p] { delete p; });
                                                 }
                                               });
  return [pending](Reply answer) {
    if (onMainThread()) {
      pending->send(answer);
    } else {
      // The queued closure holds its own share of the pending reply, which keeps it alive until
      // the answer is sent, even if the caller has dropped the sink by then.
      dispatch([pending, answer] { pending->send(answer); });
    }
  };
}

// A missing key, a value of another type and a non-object all give an empty string, so callers
// cannot tell these from a field that is really empty.
std::string stringField(const nlohmann::json& object, const char* key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// "*.[pP][nN][gG]": GTK 3 file-filter patterns are case-sensitive, the extensions are not.
std::string caseInsensitivePattern(const std::string& extension) {
  std::string pattern = "*.";
  for (char c : extension) {
    const char lower = static_cast<char>(g_ascii_tolower(c));
    const char upper = static_cast<char>(g_ascii_toupper(c));
    // Characters without case are copied as they are: "mp3" becomes "*.[mM][pP]3". The ASCII
    // functions ignore the locale and leave the bytes of multi-byte UTF-8 characters unchanged.
    if (lower == upper) {
      pattern.push_back(c);
    } else {
      pattern += std::string("[") + lower + upper + "]";
    }
  }
  return pattern;
}

void addFilters(GtkFileChooser* chooser, const nlohmann::json& filters) {
  if (!filters.is_array()) return;
  for (const nlohmann::json& filter : filters) {
    GtkFileFilter* gtkFilter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtkFilter, stringField(filter, "name").c_str());
    if (filter.is_object() && filter.contains("extensions") && filter["extensions"].is_array()) {
      for (const nlohmann::json& ext : filter["extensions"]) {
        if (ext.is_string()) gtk_file_filter_add_pattern(gtkFilter, caseInsensitivePattern(ext.get<std::string>()).c_str());
      }
    }
    gtk_file_chooser_add_filter(chooser, gtkFilter);  // takes the floating reference
  }
}

// Carries the reply from showFileDialog to onDialogResponse. It is allocated when the dialog is
// shown and freed by the response.
struct DialogRequest {
  GtkFileChooserNative* dialog;  // owned
  ReplySink reply;
};

void onDialogResponse(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Takes back ownership of the request, so it is freed on return and the handler must run only
  // once for each dialog.
  std::unique_ptr<DialogRequest> request(static_cast<DialogRequest*>(data));
  // Stays empty when the user cancels or the choice has no local path; the page then gets a
  // success without a value, not an error.
  std::optional<std::string> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    g_autofree char* path = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (path != nullptr) chosen = path;
  }
  request->reply(Reply::success(chosen));
  // This drops the reference received when the dialog was created. GTK does not keep a native
  // dialog alive by itself, so it has to be held until the response.
  g_object_unref(request->dialog);
}

// Returns as soon as the dialog is shown; the reply is sent later from the response handler.
void showFileDialog(GtkWindow* parent, const nlohmann::json& options, bool save, ReplySink reply) {
  const std::string title = stringField(options, "title");
  // The order of the tests matters: `options` is const, and reading a missing key of a const JSON
  // object with [] is undefined. The "directory" option has no effect when saving.
  const bool folder = !save && options.is_object() && options.contains("directory") &&
                      options["directory"].is_boolean() && options["directory"].get<bool>();
  const GtkFileChooserAction action =
      save ? GTK_FILE_CHOOSER_ACTION_SAVE : (folder ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER : GTK_FILE_CHOOSER_ACTION_OPEN);
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title.c_str(), parent, action, save ? "_Gravar" : "_Abrir", "_Cancelar");
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  addFilters(chooser, options.is_object() && options.contains("filters") ? options["filters"] : nlohmann::json());
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    const std::string defaultPath = stringField(options, "defaultPath");
    if (!defaultPath.empty()) {
      g_autofree char* folder = g_path_get_dirname(defaultPath.c_str());
      g_autofree char* name = g_path_get_basename(defaultPath.c_str());
      // "/h/escola.horario" opens in "/h" with "escola.horario" as the name. For a bare name the
      // folder part would be ".", so the dialog's own choice of folder is kept.
      if (defaultPath.find('/') != std::string::npos) gtk_file_chooser_set_current_folder(chooser, folder);
      gtk_file_chooser_set_current_name(chooser, name);
    }
  }
  auto* request = new DialogRequest{dialog, std::move(reply)};
  g_signal_connect(dialog, "response", G_CALLBACK(onDialogResponse), request);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

MessageChannel::MessageChannel(WebKitUserContentManager* manager, WebKitWebView* view, GtkWindow* window,
                               CommandDispatcher& commands)
    : manager_(manager), view_(view), window_(window), commands_(commands) {
  // The plus turns the lambda into a plain function pointer, which G_CALLBACK can cast. Clearing
  // the member tells emit and the destructor that the widget is gone.
  g_signal_connect(view_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     static_cast<MessageChannel*>(self)->view_ = nullptr;
                   }),
                   this);
  g_signal_connect(window_, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                     static_cast<MessageChannel*>(self)->window_ = nullptr;
                   }),
                   this);
  // Every message of the page travels in an envelope with this key (page_messages.h).
  g_autoptr(WebKitUserScript) wrapper =
      webkit_user_script_new(topFrameScript(key_, {kCommandHandler, kPlatformHandler}).c_str(),
                             WEBKIT_USER_CONTENT_INJECT_TOP_FRAME, WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START,
                             nullptr, nullptr);
  webkit_user_content_manager_add_script(manager_, wrapper);
  // The signals are connected before the handler names are registered, so no message can arrive
  // with nobody listening. The part after "::" must equal the registered name, or the callback is
  // never called.
  commandHandler_ = g_signal_connect(manager_, "script-message-with-reply-received::quorvel",
                                     G_CALLBACK(onCommand), this);
  platformHandler_ = g_signal_connect(manager_, "script-message-with-reply-received::quorvelPlatform",
                                      G_CALLBACK(onPlatform), this);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager_, kCommandHandler, nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager_, kPlatformHandler, nullptr);
}

MessageChannel::~MessageChannel() {
  // The callbacks carry `this`, so they must be gone before the object is. The manager is used
  // without a test and has to outlive the channel; the view and window may already have been
  // destroyed.
  g_signal_handler_disconnect(manager_, commandHandler_);
  g_signal_handler_disconnect(manager_, platformHandler_);
  if (view_ != nullptr) g_signal_handlers_disconnect_by_data(view_, this);
  if (window_ != nullptr) g_signal_handlers_disconnect_by_data(window_, this);
}

// Returns TRUE on every path, which tells WebKit that the reply is taken care of, now or later.
// Each refusal answers and returns at once, so the dispatcher sees only a message from an accepted
// envelope, with a string as its command.
gboolean MessageChannel::onCommand(WebKitUserContentManager*, JSCValue* posted, WebKitScriptMessageReply* reply,
                                   gpointer self) {
  auto* channel = static_cast<MessageChannel*>(self);
  ReplySink sink = sinkFor(reply, posted);
  g_autoptr(JSCValue) message = openEnvelope(posted, channel->key_);
  if (message == nullptr) {
    sink(Reply::failure(messages::kForeignPage));
    return TRUE;
  }
  // Properties are read only from an object; for any other value the command stays null and is
  // refused just below.
  g_autoptr(JSCValue) command =
      jsc_value_is_object(message) ? jsc_value_object_get_property(message, "command") : nullptr;
  if (command == nullptr || !jsc_value_is_string(command)) {
    sink(Reply::failure(messages::unknownCommand(command != nullptr ? valueJson(command).dump() : "")));
    return TRUE;
  }
  g_autofree char* name = jsc_value_to_string(command);
  CommandArguments arguments = commandArguments(message);
  // Refused before the dispatcher is called, so no command runs on arguments marked as inexact.
  if (arguments.inexact) {
    sink(Reply::failure(messages::inexactText(name, *arguments.inexact)));
    return TRUE;
  }
  // The sink is handed over here, and with it the duty to answer.
  channel->commands_.handle(name, arguments.record, std::move(sink));
  return TRUE;
}

gboolean MessageChannel::onPlatform(WebKitUserContentManager*, JSCValue* posted, WebKitScriptMessageReply* reply,
                                    gpointer self) {
  auto* channel = static_cast<MessageChannel*>(self);
  ReplySink sink = sinkFor(reply, posted);
  g_autoptr(JSCValue) message = openEnvelope(posted, channel->key_);
  if (message == nullptr) {
    sink(Reply::failure(messages::kForeignPage));
    return TRUE;
  }
  const nlohmann::json request = valueJson(message);
  const std::string op = stringField(request, "op");
  // Missing options become an empty object, so a dialog can be requested without them and then has
  // no title or filters of its own.
  const nlohmann::json options = request.is_object() && request.contains("options") ? request["options"] : nlohmann::json::object();
  if (op == "openFile" || op == "saveFile") {
    // The window is null once destroyed, which GTK accepts as a dialog without a parent.
    showFileDialog(channel->window_, options, op == "saveFile", std::move(sink));
  } else if (op == "openUrl") {
    const std::string url = stringField(request, "url");
    // The opener would read the address only up to a NUL.
    if (url.find('\0') != std::string::npos) {
      sink(Reply::failure(messages::badArgument(op, "url")));
      return TRUE;
    }
    Result<Done> opened = openUrlWithDesktop(url);
    // The page learns only whether the opener accepted the address: null on success, otherwise the
    // opener's error text.
    sink(opened ? Reply::success(std::nullopt) : Reply::failure(opened.error()));
  } else {
    sink(Reply::failure(messages::unknownCommand(op)));
  }
  return TRUE;
}

void MessageChannel::emit(const std::string& name, const std::string& payload) {
  if (view_ == nullptr) return;
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  // The "s" format copies the text, so the arguments need not outlive this call, but they must be
  // valid UTF-8. The two keys become the variables `name` and `payload` in the script below.
  g_variant_dict_insert(&arguments, "name", "s", name.c_str());
  g_variant_dict_insert(&arguments, "payload", "s", payload.c_str());
  // The script runs in the page's own world, where the event function is defined; until the page
  // has defined it, events are silently skipped. With no callback given, an exception thrown by
  // the page is not reported here.
  webkit_web_view_call_async_javascript_function(
      view_, "if (typeof window.__quorvelHostEvent === 'function') window.__quorvelHostEvent(name, payload);", -1,
      g_variant_dict_end(&arguments), nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace quorvel::host
