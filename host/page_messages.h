// Reading what the page posts to the host, with JavaScriptCore's values only (no window), so
// that tests build the same values in a context of their own.
//
// Only the application's own page may reach the commands. WebKit gives every frame the
// message handlers and tells the host nothing about the sender, so the host puts a script
// into the top frame of its own scheme that wraps each handler: the wrapper sends the page's
// message inside an envelope with a key drawn at start-up, which no other frame can read.
// A message without the key is refused.
//
// No text is changed on its way: a JavaScript string holding half of a surrogate pair has no
// exact UTF-8 form (WebKit would silently cut it there), so such an argument is reported
// instead of being passed on.
//
//   const std::string key = newChannelKey();
//   webkit_user_content_manager_add_script(manager, topFrameScript(key));   // see message_channel.cpp
//   g_autoptr(JSCValue) message = openEnvelope(posted, key);  // nullptr: not from the page
#pragma once

#include <jsc/jsc.h>

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace quorvel::host {

// 32 random hexadecimal digits.
std::string newChannelKey();

// The script run at document start in the top frame: it wraps the named handlers so that
// every message travels as {key, message}.
std::string topFrameScript(std::string_view key, const std::vector<std::string>& handlers);

// The page's message inside an envelope carrying `key` (a new reference), or nullptr.
JSCValue* openEnvelope(JSCValue* posted, std::string_view key);

// A command's argument record with its strings as UTF-8, copied straight out of the page (a
// school file with its logo is megabytes of text, not worth a trip through JSON), and the
// name of the first string argument that cannot be converted exactly.
struct CommandArguments {
  nlohmann::json record;
  std::optional<std::string> inexact;
};
CommandArguments commandArguments(JSCValue* message);

// A JavaScript value as JSON (null for what JSON cannot hold).
nlohmann::json valueJson(JSCValue* value);

}  // namespace quorvel::host
