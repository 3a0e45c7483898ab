// The converter program's one application object.
#include "scrimig/cscrimig_dlg.h"

CScrimigApp theApp;
