// Pieces of the document API that the other areas' calls reuse, so that every call that
// changes the open document answers with the same state record.
//
//   table["school.create"] = [](const json& a) { documentStore().open(make(a), std::nullopt);
//                                                return storeStateJson(documentStore()); };
#pragma once

#include <nlohmann/json.hpp>

#include "core/edit/store.h"

namespace quorvel::api {

// {open, path, dirty, canUndo, canRedo, undoCount, redoCount, revision}
nlohmann::json storeStateJson(const DocumentStore& store);

}  // namespace quorvel::api
