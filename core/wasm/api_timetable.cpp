#include "core/wasm/api.h"

namespace quorvel::api {

void registerTimetableApi(HandlerTable& table) { (void)table; }

}  // namespace quorvel::api
