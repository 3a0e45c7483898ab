// The narrow interface through which scanlink talks to one data source: one triplet at a time,
// and the condition code of the source's last failure.
#pragma once

#include "twain/twain.h"

class WTwnSourceLink {
public:
    virtual ~WTwnSourceLink() = default;

    // Sends DG / DAT / MSG with its data to the data source and returns the TWRC_ code. A link
    // that cannot send in its present state answers TWRC_FAILURE and then reports
    // TWCC_SEQERROR as the condition code.
    virtual TW_UINT16 SendToSource(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                                   TW_MEMREF pointer) = 0;

    // The source's condition code (DG_CONTROL / DAT_STATUS / MSG_GET) in `code`. Returns 0; 10
    // when the query itself failed; 9 for any other answer.
    virtual int GetSourceStatus(TW_UINT16 &code);
};
