// The converter program's entry: the files named on the command line are converted as one
// drop; without any, the dialog runs.
#include "scrimig/cscrimig_dlg.h"

int main(int argc, char **argv) {
    for (int i = 1; i < argc; ++i)
        theApp.m_commandFiles.emplace_back(argv[i]);
    return AfxWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWDEFAULT);
}
