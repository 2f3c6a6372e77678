#include "core/wasm/api.h"

#include <exception>

namespace quorvel::api {
namespace {

const HandlerTable& table() {
  static const HandlerTable handlers = [] {
    HandlerTable t;
    registerDocumentApi(t);
    registerSchoolDataApi(t);
    registerTimetableApi(t);
    return t;
  }();
  return handlers;
}

std::string failure(const std::string& message) {
  return nlohmann::json{{"ok", false}, {"error", message}}.dump(-1, ' ', false,
                                                                nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string call(const std::string& name, const std::string& argsJson) {
  const auto& handlers = table();
  auto it = handlers.find(name);
  if (it == handlers.end()) return failure("Operação desconhecida: " + name);
  nlohmann::json args = nlohmann::json::parse(argsJson, nullptr, false);
  if (args.is_discarded()) return failure("Argumentos inválidos para " + name);
  try {
    nlohmann::json value = it->second(args);
    return nlohmann::json{{"ok", true}, {"value", std::move(value)}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const ApiFailure& f) {
    return failure(f.message);
  } catch (const std::exception& e) {
    return failure(std::string("Erro interno: ") + e.what());
  }
}

}  // namespace quorvel::api
