// Pieces of the document API that the other areas' calls reuse, so that every call that
// changes the open document answers with the same state record.
//
//   table["school.create"] = [](const json& a) { documentStore().open(make(a), std::nullopt);
//                                                return storeStateJson(documentStore()); };
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/edit/findings.h"
#include "core/edit/store.h"

namespace quorvel::api {

// {open, path, dirty, canUndo, canRedo, undoCount, redoCount, revision}
nlohmann::json storeStateJson(const DocumentStore& store);

// The findings of the open school, shared by validation.issues and the snapshot's
// generation number.
FindingsCache& openSchoolFindings();

// Calls whose argument or value is a large JSON text (the whole file, the snapshot): they
// answer exactly as the calls of the same name in registerDocumentApi, without building
// a JSON tree of a 4 MB text. A raw handler gets the arguments as JSON text and returns
// the reply's value as JSON text; it signals a user-facing failure with ApiFailure.
// Served by api::call ahead of the ordinary table once it consults this one.
using RawHandler = std::function<std::string(std::string_view argsJson)>;
using RawHandlerTable = std::map<std::string, RawHandler, std::less<>>;
void registerRawDocumentApi(RawHandlerTable& table);  // store.openText, store.snapshot, store.serialise

// The same as store.openText and store.serialise with the file text itself instead of a JSON
// string holding it, for the web view, which would otherwise escape and unescape 4 MB each way.
// openFileText answers with the state record's JSON text and fails with ApiFailure like the
// call; serialisedFileText gives the exact file text, or nothing when no school is open.
std::string openFileText(std::string_view fileText, std::optional<std::string> path);
std::optional<std::string> serialisedFileText();

}  // namespace quorvel::api
