// cdlaunch's program entry: the command line is not read.
#include "launcher.h"
#include "win32/windows.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return cdlaunch::launch_first_cdrom(instance);
}

int main() {
    char noArguments[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, noArguments, SW_SHOWDEFAULT);
}
