// The WebAssembly face of the core: JSON text in and out (see api.h).
//
// `call` takes and returns JavaScript strings, which embind converts byte by byte; a school
// file of 4 MB then spends more time crossing the boundary than being read. The buffer calls
// let the page move the UTF-8 bytes itself (TextEncoder into the heap, TextDecoder out of it):
//
//   const at = core.argsBuffer(bytes.length); core.HEAPU8.set(bytes, at);
//   const reply = core.callBuffered(name);  // address of the reply; core.replyLength() bytes
#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include <emscripten/bind.h>

#include "core/wasm/api.h"
#include "core/wasm/api_document.h"

namespace {

std::string arguments;  // written by the page between argsBuffer and callBuffered
std::string reply;      // valid until the next call

unsigned replyAddress() { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(reply.data())); }

unsigned argsBuffer(unsigned length) {
  arguments.resize(length);
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(arguments.data()));
}

unsigned callBuffered(const std::string& name) {
  reply = quorvel::api::call(name, arguments);
  std::string().swap(arguments);  // a 4 MB file's bytes need not stay in the heap
  return replyAddress();
}

unsigned replyLength() { return static_cast<unsigned>(reply.size()); }

// Opening a school: the buffer holds the file text itself rather than a JSON string with the
// text inside, so the page does not escape 4 MB nor the core unescape it. The reply is the
// same as store.openText's.
unsigned openFileBuffered(const std::string& path, bool hasPath) {
  try {
    std::string state = quorvel::api::openFileText(arguments, hasPath ? std::optional<std::string>(path) : std::nullopt);
    reply = "{\"ok\":true,\"value\":" + state + "}";
  } catch (const quorvel::api::ApiFailure& failure) {
    reply = nlohmann::json{{"ok", false}, {"error", failure.message}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception& e) {
    reply = nlohmann::json{{"ok", false}, {"error", std::string("Erro interno: ") + e.what()}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  std::string().swap(arguments);
  return replyAddress();
}

// Saving a school: the reply buffer holds the exact file text; 0 when no school is open.
unsigned serialiseBuffered() {
  std::optional<std::string> text = quorvel::api::serialisedFileText();
  if (!text) {
    reply.clear();
    return 0;
  }
  reply = std::move(*text);
  return replyAddress();
}

}  // namespace

EMSCRIPTEN_BINDINGS(quorvel_core) {
  emscripten::function("call", &quorvel::api::call);
  emscripten::function("argsBuffer", &argsBuffer);
  emscripten::function("callBuffered", &callBuffered);
  emscripten::function("replyLength", &replyLength);
  emscripten::function("openFileBuffered", &openFileBuffered);
  emscripten::function("serialiseBuffered", &serialiseBuffered);
}
