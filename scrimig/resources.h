// Resource ids of the converter program.
#pragma once

enum : unsigned {
    IDS_INTRODUCTION = 1, // the log's opening text
    IDD_CSCRIMIG_DIALOG = 102,
    IDR_MAINFRAME = 133, // the program icon
    IDC_CONVERT_FILES = 1005,
    IDC_LOG = 1006,
};
