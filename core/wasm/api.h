// The core's one entry point for the interface: named calls taking and returning JSON text.
//
// The web view reaches it through embind (embind.cpp); native tests and tools call it
// directly, so a test drives the core exactly as the interface does.
//
//   std::string reply = quorvel::api::call("store.open", R"({"text":"...","path":null})");
//   // reply: {"ok":true,"value":...} or {"ok":false,"error":"Portuguese text"}
#pragma once

#include <functional>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace quorvel::api {

// A handler gets the parsed arguments and returns the value of a successful reply.
// It signals a user-facing failure by throwing ApiFailure; nothing else escapes call().
using Handler = std::function<nlohmann::json(const nlohmann::json& args)>;
using HandlerTable = std::map<std::string, Handler>;

struct ApiFailure {
  std::string message;
};

// Every area of the core adds its calls here; see api.cpp for the list.
void registerDocumentApi(HandlerTable& table);    // file format, store, snapshots
void registerSchoolDataApi(HandlerTable& table);  // calendar, plan, template, validation
void registerTimetableApi(HandlerTable& table);   // problem, import, verification, edits, queries
void registerDataScreensApi(HandlerTable& table); // per-version figures of the data screens
void registerTimetablePageApi(HandlerTable& table);  // what the timetable page and its tabs draw
void registerReportsApi(HandlerTable& table);     // printed sheets, export file names

std::string call(const std::string& name, const std::string& argsJson);

}  // namespace quorvel::api
