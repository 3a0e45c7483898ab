// CNodix, nodix's path tool. It takes the host's events for the path; for now it sets itself up
// as the host expects and takes no event.
#pragma once

#include "hosts/tool.h"

class CBzlCom;

class CNodix final : public CTool {
public:
    CNodix();
    ~CNodix() override;

    // The tool's id, which the host and the component's items ask for: the tool command.
    int GetToolID() override;
    // The host's event entry; 1 when the event was taken.
    int DrawToolUI(int code) override;

private:
    CBzlCom *com_ = nullptr; // the tool's own service lookup; null when it could not be made
};
