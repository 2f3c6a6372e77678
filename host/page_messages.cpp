/*
 * Marks and decodes what the page posts to the host. The script from topFrameScript makes a
 * message leave the page as {key, message}, openEnvelope gives back the inner message if the key
 * matches, and commandArguments turns its args into JSON for the dispatcher. The key from
 * newChannelKey therefore has to be the same in the script and in openEnvelope. Values obtained
 * from JavaScriptCore along the way are released by g_autoptr, while the message openEnvelope
 * returns belongs to the caller.
 */
#include "host/page_messages.h"

#include <sys/random.h>

#include <cstdio>

namespace quorvel::host {
namespace {

// Whether a string has an exact UTF-8 form: every surrogate has its partner. JavaScriptCore's
// own check is several times faster on a school file of megabytes; the loop stands in for it
// where it is missing.
constexpr const char* kWellFormed =
    "(function (s) {"
    "  if (typeof s.isWellFormed === 'function') return s.isWellFormed();"
    "  for (let i = 0; i < s.length; i++) {"
    "    const c = s.charCodeAt(i);"
    "    if (c < 0xD800 || c > 0xDFFF) continue;"
    "    if (c > 0xDBFF || i + 1 >= s.length) return false;"
    "    const d = s.charCodeAt(i + 1);"
    "    if (d < 0xDC00 || d > 0xDFFF) return false;"
    "    i++;"
    "  }"
    "  return true;"
    "})";

// Evaluates the check in the text's own context and calls it there. A failure to obtain the
// function or its answer counts as not well formed, so the argument is reported and not passed on
// unchecked.
bool isWellFormed(JSCValue* text) {
  JSCContext* context = jsc_value_get_context(text);
  g_autoptr(JSCValue) check = jsc_context_evaluate(context, kWellFormed, -1);
  if (check == nullptr || !jsc_value_is_function(check)) return false;
  // The arguments are pairs of type and value, and G_TYPE_NONE ends the list.
  g_autoptr(JSCValue) answer = jsc_value_function_call(check, JSC_TYPE_VALUE, text, G_TYPE_NONE);
  return answer != nullptr && jsc_value_to_boolean(answer);
}

// A JSON string literal is also a JavaScript one, so text quoted this way can be pasted into a
// script without its quotes or backslashes ending the literal.
std::string jsonString(std::string_view text) { return nlohmann::json(std::string(text)).dump(); }

}  // namespace

std::string newChannelKey() {
  unsigned char bytes[16] = {};
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    // Without entropy the key is still unknown to other frames, only less hard to guess.
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(g_random_int());
  }
  std::string key;
  // Two digits and the terminating NUL; the zero padding turns byte 10 into "0a", which keeps the
  // key at 32 characters.
  char hex[3];
  for (unsigned char b : bytes) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    key += hex;
  }
  return key;
}

// The names go in as a JSON array, and a name without a handler is skipped. The original
// postMessage is bound before the wrapper takes its place, otherwise the wrapper would call
// itself. Object messages must have exactly this page's Object.prototype, so arrays are refused
// too, while null and primitives pass on to the host. The properties are defined without writable
// or configurable, so later page code cannot replace them. The refusal text repeats
// messages::kForeignPage and has to be changed together with it.
std::string topFrameScript(std::string_view key, const std::vector<std::string>& handlers) {
  nlohmann::json names = handlers;
  return "(() => {\n"
         "  if (window.top !== window || location.protocol !== 'quorvel:') return;\n"
         "  const handlers = window.webkit && window.webkit.messageHandlers;\n"
         "  if (!handlers) return;\n"
         "  const key = " + jsonString(key) + ";\n"
         "  const pagePrototype = Object.prototype;\n"
         "  for (const name of " + names.dump() + ") {\n"
         "    const channel = handlers[name];\n"
         "    if (!channel) continue;\n"
         "    const post = channel.postMessage.bind(channel);\n"
         "    const wrapped = Object.freeze({\n"
         "      postMessage(message) {\n"
         "        // A message built in another frame's realm did not come from this page.\n"
         "        if (message !== null && typeof message === 'object' && Object.getPrototypeOf(message) !== pagePrototype) {\n"
         "          return Promise.reject(new Error('Pedido recusado: só a página da aplicação pode usar o programa.'));\n"
         "        }\n"
         "        return post({ key, message });\n"
         "      },\n"
         "    });\n"
         "    Object.defineProperty(handlers, name, { value: wrapped, enumerable: true });\n"
         "  }\n"
         "  // WebKit may drop and remake the handlers' object while nothing holds it, and with it\n"
         "  // the wrappers: the window holds it from now on.\n"
         "  Object.defineProperty(window, Symbol('quorvel'), { value: handlers });\n"
         "})();\n";
}

JSCValue* openEnvelope(JSCValue* posted, std::string_view key) {
  if (posted == nullptr || !jsc_value_is_object(posted)) return nullptr;
  g_autoptr(JSCValue) given = jsc_value_object_get_property(posted, "key");
  // The type is tested before the conversion, because jsc_value_to_string would turn a number into
  // text: the key 1 would otherwise be compared as "1".
  if (given == nullptr || !jsc_value_is_string(given)) return nullptr;
  g_autofree char* text = jsc_value_to_string(given);
  if (text == nullptr || std::string_view(text) != key) return nullptr;
  return jsc_value_object_get_property(posted, "message");
}

nlohmann::json valueJson(JSCValue* value) {
  if (value == nullptr) return nlohmann::json();
  g_autofree char* text = jsc_value_to_json(value, 0);
  if (text == nullptr) return nlohmann::json();
  // With exceptions switched off, text that does not parse gives a discarded JSON value instead of
  // a throw.
  return nlohmann::json::parse(text, nullptr, false);
}

CommandArguments commandArguments(JSCValue* message) {
  CommandArguments out;
  g_autoptr(JSCValue) args = jsc_value_object_get_property(message, "args");
  // JavaScriptCore counts arrays and functions as objects, so they are excluded by name. The
  // record is then whatever valueJson makes of args, null when args is missing, and callers cannot
  // assume an object.
  if (!jsc_value_is_object(args) || jsc_value_is_array(args) || jsc_value_is_function(args)) {
    out.record = valueJson(args);
    return out;
  }
  out.record = nlohmann::json::object();
  g_auto(GStrv) names = jsc_value_object_enumerate_properties(args);
  // The list itself is null when the object has no enumerable properties, hence the test on name
  // before it is read.
  for (char** name = names; name != nullptr && *name != nullptr; ++name) {
    g_autoptr(JSCValue) value = jsc_value_object_get_property(args, *name);
    if (jsc_value_is_string(value)) {
      // Only the first inexact name is kept, and once there is one the later strings skip the
      // check. The string is still stored below, so a caller must look at inexact before using the
      // record.
      if (!out.inexact && !isWellFormed(value)) out.inexact = *name;
      g_autoptr(GBytes) bytes = jsc_value_to_string_as_bytes(value);
      gsize size = 0;
      const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
      out.record[*name] = std::string(data != nullptr ? data : "", size);
    } else if (!jsc_value_is_undefined(value)) {
      out.record[*name] = valueJson(value);
    }
  }
  return out;
}

}  // namespace quorvel::host
