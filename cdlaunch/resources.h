// String ids of cdlaunch's string table.
#pragma once

#define IDS_NO_CDROM 1
