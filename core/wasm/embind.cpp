// The WebAssembly face of the core: JSON text in and out (see api.h).
//
// `call` takes and returns JavaScript strings, which embind converts byte by byte; a school
// file of 4 MB then spends more time crossing the boundary than being read. The buffer calls
// let the page move the UTF-8 bytes itself (TextEncoder into the heap, TextDecoder out of it):
//
//   const at = core.argsBuffer(bytes.length); core.HEAPU8.set(bytes, at);
//   const reply = core.callBuffered(name);  // address of the reply; core.replyLength() bytes
#include <cstdint>
#include <string>

#include <emscripten/bind.h>

#include "core/wasm/api.h"

namespace {

std::string arguments;  // written by the page between argsBuffer and callBuffered
std::string reply;      // valid until the next call

unsigned argsBuffer(unsigned length) {
  arguments.resize(length);
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(arguments.data()));
}

unsigned callBuffered(const std::string& name) {
  reply = quorvel::api::call(name, arguments);
  std::string().swap(arguments);  // a 4 MB file's bytes need not stay in the heap
  return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(reply.data()));
}

unsigned replyLength() { return static_cast<unsigned>(reply.size()); }

}  // namespace

EMSCRIPTEN_BINDINGS(quorvel_core) {
  emscripten::function("call", &quorvel::api::call);
  emscripten::function("argsBuffer", &argsBuffer);
  emscripten::function("callBuffered", &callBuffered);
  emscripten::function("replyLength", &replyLength);
}
