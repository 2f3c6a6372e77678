// The print page's calls whose reply is written as text (see api_document.h for raw calls).
#pragma once

#include "core/wasm/api_document.h"

namespace quorvel::api {

void registerRawReportsApi(RawHandlerTable& table);  // reports.sheets

}  // namespace quorvel::api
