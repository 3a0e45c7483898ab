// tvxutl, the suite's utility library: every family of its operations.
#pragma once

#include "tvxutl/ini.h"
#include "tvxutl/list.h"
#include "tvxutl/matrix.h"
#include "tvxutl/memman.h"
#include "tvxutl/uimisc.h"
#include "tvxutl/utlstr.h"
#if __has_include("tvxutl/cgi.h")
#include "tvxutl/cgi.h"
#endif
#if __has_include("tvxutl/dialogs.h")
#include "tvxutl/dialogs.h"
#endif
