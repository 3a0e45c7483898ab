// The test program's ATL module: the settings and automation objects that tests make in-process
// count in its lock count.
#include "atl/atlbase.h"

CComModule _Module;
