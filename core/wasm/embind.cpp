// The WebAssembly face of the core: one function, JSON text in and out (see api.h).
#include <emscripten/bind.h>

#include "core/wasm/api.h"

EMSCRIPTEN_BINDINGS(quorvel_core) {
  emscripten::function("call", &quorvel::api::call);
}
