// The status query that every data-source operation uses after a TWRC_FAILURE.
#include "source_link.h"

#include "result_codes.h"

int WTwnSourceLink::GetSourceStatus(TW_UINT16 &code) {
    TW_STATUS status{};
    TW_UINT16 rc = SendToSource(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    if (rc == TWRC_FAILURE)
        return twn::kStatusFailed;
    if (rc != TWRC_SUCCESS)
        return twn::kUnexpected;
    code = status.ConditionCode;
    return twn::kSuccess;
}
