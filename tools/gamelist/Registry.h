// The runtime's names as its own tables hold them, for qv_gamecode: the builtins every
// registrar adds, the built-in variables and the named constants.
#pragma once

#include "tools/gamelist/GameList.h"

namespace gamelist {

// Fills the runtime's tables the way start-up does, copies their names out and empties
// them again.
RuntimeNames Registry_Read();

} // namespace gamelist
