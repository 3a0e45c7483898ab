// The run time's own COM objects share the platform layer's reference count and query.
#pragma once

#include "com/com_object.h"
