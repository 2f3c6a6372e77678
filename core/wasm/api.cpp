/*
 * Runs an operation by name and wraps its outcome in a JSON reply, either ok with a value or not
 * ok with an error text. The raw table is searched first and its handlers exchange plain JSON
 * text; other names go through a parsed tree. Exceptions derived from std::exception become error
 * replies.
 */
#include "core/wasm/api.h"

#include "core/wasm/api_document.h"
#include "core/wasm/api_reports.h"

#include <exception>

namespace quorvel::api {
namespace {

const HandlerTable& table() {
  // Filled once, on the first call, and reused afterwards.
  static const HandlerTable handlers = [] {
    HandlerTable t;
    registerDocumentApi(t);
    registerSchoolDataApi(t);
    registerTimetableApi(t);
    registerTimetablePageApi(t);
    registerReportsApi(t);
    registerDataScreensApi(t);
    return t;
  }();
  return handlers;
}

// Calls whose argument or value is a whole file or snapshot skip the JSON tree altogether.
const RawHandlerTable& rawTable() {
  static const RawHandlerTable handlers = [] {
    RawHandlerTable t;
    registerRawDocumentApi(t);
    registerRawReportsApi(t);
    return t;
  }();
  return handlers;
}

std::string failure(const std::string& message) {
  // Replaces invalid UTF-8, which would otherwise make dump throw while an error is being
  // reported.
  return nlohmann::json{{"ok", false}, {"error", message}}.dump(-1, ' ', false,
                                                                nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string call(const std::string& name, const std::string& argsJson) {
  if (auto raw = rawTable().find(name); raw != rawTable().end()) {
    try {
      std::string value = raw->second(argsJson);
      std::string reply;
      // The wrapper adds exactly 20 characters, 19 before the value and 1 after. The value is
      // inserted unchecked, so the handler must return valid JSON.
      reply.reserve(value.size() + 20);
      reply.append("{\"ok\":true,\"value\":").append(value).append("}");
      return reply;
    } catch (const ApiFailure& f) {
      return failure(f.message);
    } catch (const std::exception& e) {
      return failure(std::string("Erro interno: ") + e.what());
    }
  }
  const auto& handlers = table();
  auto it = handlers.find(name);
  if (it == handlers.end()) return failure("Operação desconhecida: " + name);
  // With false, bad input gives a discarded value instead of an exception.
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
