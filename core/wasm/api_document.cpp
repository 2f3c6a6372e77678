#include "core/wasm/api.h"

namespace quorvel::api {

void registerDocumentApi(HandlerTable& table) { (void)table; }

}  // namespace quorvel::api
