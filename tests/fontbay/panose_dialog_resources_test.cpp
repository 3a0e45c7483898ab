// The PANOSE dialogs' resources: each template's controls, its help map (every control but OK,
// Cancel and the unnamed labels, with its context id), and the results dialog's texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "fontbay/panose/dialog_frame.h"
#include "fontbay/panose/engine_resources.h"
#include "tvxplat/resources.h"
#include "tvxplat/ui.h"
#include "win32/bytes.h"
#include "win32/windows.h"

namespace {

// Walks the module's resource tables until the lookup returns null. Only dialogs registered by
// number can match, since an entry with a text name is skipped. The result points into the
// module's own tables, so the caller frees nothing.
const TvxDialogTemplate *find_template(HMODULE module, UINT id) {
    for (size_t i = 0; const TvxModuleResources *tables = TvxModuleResourcesOf(module, i); ++i)
        for (size_t d = 0; d < tables->dialogCount; ++d)
            if (!tables->dialogs[d].name.name && tables->dialogs[d].name.id == id)
                return tables->dialogs[d].dialog;
    return nullptr;
}

// The help map's pairs, checked against the rule for their context ids.
std::set<int> help_map_controls(HMODULE module, UINT id) {
    std::set<int> controls;
    // Each pair is two 32-bit values, the control id and then its context id, so a well-formed map
    // is a multiple of 8 bytes long.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(4096));
    EXPECT_NE(found, nullptr) << id;
    // EXPECT lets the test go on, so this return keeps a null handle from being loaded. The empty
    // set then fails the caller's comparison as well.
    if (!found)
        return controls;
    const auto *bytes = static_cast<const uint8_t *>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    EXPECT_EQ(size % 8, 0u);
    bool ended = false;
    // The bound is on the end of the pair, so a cut-off tail is left unread.
    for (DWORD at = 0; at + 8 <= size; at += 8) {
        const uint32_t control = tvx::bytes::get_u32(bytes + at);
        const uint32_t context = tvx::bytes::get_u32(bytes + at + 4);
        if (control == 0 && context == 0) {
            ended = true;
            EXPECT_EQ(at + 8, size) << "the 0 pair ends the map";
            break;
        }
        // The dialog id plus 0x8000 fills the high word and the control id the low word. For a
        // dialog 100 and control 28110 that is 32868 * 65536 + 28110 = 2154065358.
        EXPECT_EQ(context, (id + 0x8000u) * 65536u + control) << id << ":" << control;
        controls.insert(int(control));
    }
    EXPECT_TRUE(ended) << id;
    return controls;
}

TEST(PanoseDialogResources, EveryHelpMapListsItsDialogsControlsButOkAndCancel) {
    struct Case {
        UINT dialog;
        std::set<int> controls;
    } cases[] = {
        {kPanosePrefsDialog,
         {28110, 28111, 28112, 28113, 28114, 28115, 28116, 28117, 28118, 28119, 28120, 28121}},
        {kPanoseSpellingsDialog, {28101, 28102, 28103, 28104, 28107, 28108}},
        {kPanoseAddSpellingDialog, {28147, 28148}},
        {kPanoseEditSpellingDialog, {28147, 28148}},
        {kPanoseExceptionsDialog, {28101, 28102, 28103, 28104, 28105, 28106}},
        {kPanoseAddExceptionDialog, {28099, 28100}},
        {kPanoseEditExceptionDialog, {28099, 28100}},
        {kPanoseResultsDialog, {28105, 28106, 28123, 28124, 28125, 28127, 28128, 28129, 28144}},
    };
    const HMODULE module = PanoseResourceModule();
    // Map and template are each compared with the same set, so a control added to one but not to
    // the other fails here.
    for (const Case &c : cases) {
        EXPECT_EQ(help_map_controls(module, c.dialog), c.controls) << c.dialog;
        const TvxDialogTemplate *t = find_template(module, c.dialog);
        // ASSERT rather than EXPECT, because the template is dereferenced next.
        ASSERT_NE(t, nullptr) << c.dialog;
        std::set<int> inTemplate;
        bool ok = false, cancel = false;
        for (size_t i = 0; i < t->itemCount; ++i) {
            const int id = t->items[i].id;
            ok = ok || id == IDOK;
            cancel = cancel || id == IDCANCEL;
            // Unnamed labels carry the id -1, and the map has no pair for them.
            if (id != IDOK && id != IDCANCEL && id != -1)
                inTemplate.insert(id);
        }
        EXPECT_EQ(inTemplate, c.controls) << c.dialog;
        EXPECT_TRUE(ok && cancel) << c.dialog;
    }
}

TEST(PanoseDialogResources, TheResultsDialogsTextsAreThere) {
    struct Case {
        UINT id;
        const char *text;
    } cases[] = {
        {6980, "Save changes to your font matching exceptions file?"},
        {6981, "Save changes"},
        {6982, "Install font from Bitstream Font Navigator Font Catalog"},
        {6978, "Temp"},
        {6979, "Perm"},
    };
    for (const Case &c : cases) {
        // The buffer starts empty, so a failed load compares as "" and not as the text of the case
        // before.
        char text[256] = "";
        EXPECT_GT(PanoseLoadString(c.id, text, sizeof text), 0) << c.id;
        EXPECT_STREQ(text, c.text);
    }
}

} // namespace
