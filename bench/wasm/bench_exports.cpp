// Extra functions of the Node twin of the core, for the WebAssembly benchmarks only:
// the large school as file text, the heap in use (to weigh the undo history), and the
// document calls answered through the raw-text handlers.
#include <malloc.h>

#include <string>

#include <emscripten/bind.h>
#include <emscripten/emscripten.h>

#include "bench/support/large_school.h"
#include "core/model/document_format.h"
#include "core/wasm/api.h"
#include "core/wasm/api_document.h"

namespace {

std::string largeSchoolText() { return quorvel::serialiseDocument(quorvel::bench::makeLargeSchool()); }

double heapInUse() { return static_cast<double>(mallinfo().uordblks); }

// The reply api::call gives once it serves the raw table ahead of the ordinary one.
std::string rawCall(std::string name, std::string args) {
  static const quorvel::api::RawHandlerTable table = [] {
    quorvel::api::RawHandlerTable t;
    quorvel::api::registerRawDocumentApi(t);
    return t;
  }();
  auto it = table.find(name);
  if (it == table.end()) return quorvel::api::call(name, args);
  try {
    return "{\"ok\":true,\"value\":" + it->second(args) + "}";
  } catch (const quorvel::api::ApiFailure& failure) {
    return nlohmann::json{{"ok", false}, {"error", failure.message}}.dump();
  }
}

// Milliseconds spent inside the core by one raw call, without the strings' trip across
// the JavaScript boundary.
double rawCallInsideMs(std::string name, std::string args) {
  double start = emscripten_get_now();
  std::string reply = rawCall(name, args);
  return emscripten_get_now() - start;
}

}  // namespace

EMSCRIPTEN_BINDINGS(quorvel_bench) {
  emscripten::function("largeSchoolText", &largeSchoolText);
  emscripten::function("heapInUse", &heapInUse);
  emscripten::function("rawCall", &rawCall);
  emscripten::function("rawCallInsideMs", &rawCallInsideMs);
}
