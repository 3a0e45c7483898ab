// pickwell's exported entries. The module has no component object: the host makes the pick
// tools through factories exported here.
#include "pick_tool.h"
