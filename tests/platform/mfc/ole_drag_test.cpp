// Scripted drag and drop: the effect a drag ends with is the scripted one, cut to what the
// source offered, and the drop source learns whether the drag is still going.
#include <gtest/gtest.h>

#include "mfc/afxole.h"
#include "tvxplat/mfc_testing.h"

namespace {

TEST(OleDrag, TheEffectIsWhatTheUserChoseAmongWhatTheSourceOffered) {
    struct Case {
        DWORD scripted;
        DWORD offered;
        DROPEFFECT expected;
    } cases[] = {
        {DROPEFFECT_MOVE, DROPEFFECT_MOVE | DROPEFFECT_COPY, DROPEFFECT_MOVE},
        {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_NONE},
        {DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {DROPEFFECT_NONE, DROPEFFECT_COPY, DROPEFFECT_NONE},
    };
    for (const Case &c : cases) {
        TvxMfcScriptDrop(c.scripted, 0);
        int before = TvxMfcDragCount();
        COleDataSource source;
        COleDropSource dropSource;
        EXPECT_EQ(source.DoDragDrop(c.offered, nullptr, &dropSource), c.expected)
            << c.scripted << " offered " << c.offered;
        EXPECT_EQ(TvxMfcDragCount(), before + 1);
    }
    TvxMfcScriptDrop(DROPEFFECT_NONE, 0);
}

} // namespace
