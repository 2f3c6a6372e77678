#include "core/wasm/api.h"

namespace quorvel::api {

void registerSchoolDataApi(HandlerTable& table) { (void)table; }

}  // namespace quorvel::api
