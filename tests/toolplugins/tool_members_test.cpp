// The inline members of the host's tool class as nodix carries them, the path tool's own start,
// and the run-time library's random generator that the seed members use.
#include <climits>
#include <cstdint>
#include <memory>

#include "hosts/tool.h"
#include "mfc/atltypes.h"
#include "plugin_fixture.h"
#include "win32/msvcrt.h"
#include "win32/windows.h"

namespace toolplugins_test {
namespace {

// The run-time library's generator, written out independently: state x 214013 + 2531011.
struct ReferenceGenerator {
    // Unsigned, so the multiplication wraps modulo 2^32 as the generator requires; a signed
    // overflow would be undefined.
    uint32_t state;
    // Advances first and then returns bits 16 to 30 of the new state. From seed 1 the state
    // becomes 214013 + 2531011 = 2745024, and shifted right by 16 that gives 41.
    int next() {
        state = state * 214013u + 2531011u;
        return int((state >> 16) & 0x7FFF);
    }
};

// Just the low 32 bits of the time count, and the product wraps in unsigned arithmetic before it
// is read as signed. The most negative value is returned as it is, because its negation does not
// fit in an int32_t.
int32_t expected_seed(int64_t seconds, int random) {
    int32_t product = int32_t(uint32_t(seconds) * uint32_t(random));
    return product == INT32_MIN || product >= 0 ? product : -product;
}

typedef CTool *(*CreateToolEntry)();

// Gives each test a fresh path tool from nodix's CreateTool export, with no component involved in
// making it.
class ToolMembers : public EditorTest {
protected:
    void SetUp() override {
        // The base fixture comes up first and goes down last, so the module and the tool live
        // entirely within its lifetime.
        EditorTest::SetUp();
        module = LoadLibraryA(nodix_module());
        ASSERT_NE(module, nullptr);
        auto create = reinterpret_cast<CreateToolEntry>(
            reinterpret_cast<void *>(GetProcAddress(module, "CreateTool")));
        ASSERT_NE(create, nullptr);
        tool.reset(create());
        ASSERT_NE(tool, nullptr);
    }
    void TearDown() override {
        // The tool must go before the module does: its destructor and virtual table are in nodix,
        // and deleting it after FreeLibrary could run unmapped code.
        tool.reset();
        FreeLibrary(module);
        EditorTest::TearDown();
    }

    HMODULE module = nullptr;
    std::unique_ptr<CTool> tool;
};

TEST_F(ToolMembers, ThePathToolStartsAsTheHostExpects) {
    EXPECT_EQ(tool->GetToolID(), 34508);
    EXPECT_EQ(tool->useXORCursor, 0);
    EXPECT_EQ(tool->buttonDown, 0);
    EXPECT_EQ(tool->useBlockUndo, 0);
    EXPECT_EQ(tool->contextMenuID, 7);
    EXPECT_EQ(tool->DrawToolUI(1), 0); // it takes no event yet
}

// One row per member without arguments that returns an int. The name is there just to label a
// failure.
struct FixedResult {
    const char *name;
    int (CTool::*member)();
    int expected;
};

TEST_F(ToolMembers, DefaultsGiveTheirFixedResults) {
    const FixedResult cases[] = {
        {"DoOLEDragDrop", &CTool::DoOLEDragDrop, 1},
        {"WorksOnLenses", &CTool::WorksOnLenses, 1},
        {"GetNumStrokes", &CTool::GetNumStrokes, -1},
        {"TransformCoupDeGrace", &CTool::TransformCoupDeGrace, 0},
        {"AreChangesApplied", &CTool::AreChangesApplied, 0},
        {"CropToCurrentSelection", &CTool::CropToCurrentSelection, 0},
        {"DoesSelectionExist", &CTool::DoesSelectionExist, 0},
        {"GetActualSize", &CTool::GetActualSize, 0},
        {"GetDistance", &CTool::GetDistance, 0},
        {"GetFeather", &CTool::GetFeather, 0},
        {"GetOpacity", &CTool::GetOpacity, 0},
        {"HasRendered", &CTool::HasRendered, 0},
        {"IsEditing", &CTool::IsEditing, 0},
        {"IsMaskTool", &CTool::IsMaskTool, 0},
        {"IsShapeTool", &CTool::IsShapeTool, 0},
        {"NeedsActiveImage", &CTool::NeedsActiveImage, 0},
        {"SettingOrigin", &CTool::SettingOrigin, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A call through a member pointer still dispatches virtually, so where the path tool
        // overrides a member, its override is what gets tested.
        EXPECT_EQ(((*tool).*c.member)(), c.expected);
    }
    // The cursor id comes back unchanged, so any number will do as the argument.
    EXPECT_EQ(tool->GetLanguagesCursorId(4711u), 4711u);
    EXPECT_EQ(tool->GetStretchValue(), 0.0);
    EXPECT_EQ(tool->GetDocFileName(), nullptr);
    EXPECT_EQ(tool->GetViewSrc(), nullptr);
    EXPECT_EQ(tool->GetunErrorMessage(), 0u);
    int apply = 5;
    EXPECT_EQ(tool->IsApplyTool(apply), 0);
    EXPECT_EQ(tool->OnDragColourOver(CPoint(3, 4), 0), 0);
    EXPECT_EQ(tool->OnIMEComposition(1, 2), 0);
}

TEST_F(ToolMembers, PointsAndTheTextBoxAreEmpty) {
    // Non-zero on purpose: if the origin were stored, the zeros expected below would not come
    // back.
    tool->SetOrigin(POINT{5, 6}); // does nothing
    for (POINT p : {tool->GetOrigin(), tool->GetSrcPoint(), tool->GetStartDrawStrokeSrcPoint()}) {
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
    }
    tool->SetTextBBox(CRect(1, 2, 3, 4)); // does nothing
    EXPECT_EQ(tool->GetTextBBox(), CRect(0, 0, 0, 0));
}

// Pairs a setter with the getter that must read the same field.
struct IntMember {
    const char *name;
    void (CTool::*set)(int);
    int (CTool::*get)();
};

TEST_F(ToolMembers, SettersStoreWhatGettersReturn) {
    const IntMember cases[] = {
        {"RandomSeed", &CTool::SetRandomSeed, &CTool::GetRandomSeed},
        {"UndoStringID", &CTool::SetUndoStringID, &CTool::GetUndoStringID},
        {"UseXORCursor", &CTool::SetUseXORCursor, &CTool::ShouldUseXORCursor},
        {"SymmetryXORCursor", &CTool::SetSymmetryXORCursor, &CTool::IsSymmetryXORCursor},
        {"UseBlockUndo", &CTool::SetUseBlockUndo, &CTool::ShouldUseBlockUndo},
        {"FrequentUpdate", &CTool::SetFrequentUpdate, &CTool::GetFrequentUpdate},
    };
    // Each case stores a new number, 102 for the first and 107 for the last, so a getter that read
    // a field set by an earlier case would return the wrong one.
    int value = 101;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ((*tool).*c.set)(++value);
        EXPECT_EQ(((*tool).*c.get)(), value);
    }
    // The top bit is set to show that the mode keeps all 32 bits.
    tool->SetToolMode(0x80000001u);
    EXPECT_EQ(tool->GetToolMode(), 0x80000001u);
    tool->EnableUndo(1);
    EXPECT_EQ(tool->undoEnabled, 1);
    // Invented addresses, each different so that mixed-up fields show. The tool is destroyed with
    // them still set, so neither the setters nor the destructor may follow them.
    auto *rs = reinterpret_cast<_tag_RS *>(0x10);
    auto *settings = reinterpret_cast<IToolSettings *>(0x20);
    auto *stroke = reinterpret_cast<CToolStrokeCmd *>(0x30);
    auto *undo = reinterpret_cast<CUndo *>(0x40);
    auto *view = reinterpret_cast<IBzlView *>(0x50);
    tool->SetToolRS(rs);
    tool->SetToolSettings(settings);
    tool->SetCmdStroke(stroke);
    tool->SetUndo(undo);
    tool->SetView(view);
    EXPECT_EQ(tool->GetToolRS(), rs);
    EXPECT_EQ(tool->GetToolSettings(), settings);
    EXPECT_EQ(tool->GetCmdStroke(), stroke);
    EXPECT_EQ(tool->GetUndo(), undo);
    EXPECT_EQ(tool->view, view);
    EXPECT_EQ(tool->GetTimerScroll(), 0);
}

// The members that also implement ITool slots answer the same through the interface.
TEST_F(ToolMembers, ToolInterfaceSlotsReachTheMembers) {
    tool->SetToolRS(reinterpret_cast<_tag_RS *>(0x10));
    tool->SetUseBlockUndo(3);
    tool->SetUndoStringID(2104);
    tool->SetUseXORCursor(1);
    tool->SetSymmetryXORCursor(2);
    tool->drawingInfo = reinterpret_cast<CRV_DRAWINGINFO *>(0x60);
    // The values were set through CTool; reading them through the interface pointer checks that
    // each slot leads to the matching member and not to a neighbour.
    ITool *slots = tool.get();
    EXPECT_EQ(slots->GetToolRS(), reinterpret_cast<_tag_RS *>(0x10));
    EXPECT_EQ(slots->ShouldUseBlockUndo(), 3);
    EXPECT_EQ(slots->GetUndoStringID(), 2104);
    EXPECT_EQ(slots->ShouldUseXORCursor(), 1);
    EXPECT_EQ(slots->IsSymmetryXORCursor(), 2);
    EXPECT_EQ(slots->GetDrawingInfo(), reinterpret_cast<CRV_DRAWINGINFO *>(0x60));
    int apply = 0;
    EXPECT_EQ(slots->IsApplyTool(apply), 0);
    EXPECT_EQ(slots->TransformCoupDeGrace(), 0);
    EXPECT_EQ(slots->OnInputLangChange(1, 2), 0);
    EXPECT_EQ(slots->GetToolID(), 34508);
}

TEST_F(ToolMembers, CAAPrecisePointsRoundTrip) {
    CToolAA aa;
    // The flag starts at 0, so the 1 read after the setter must come from it.
    EXPECT_EQ(aa.IsGetPrecisePoints(), 0);
    aa.SetGetPrecisePoints(1);
    EXPECT_EQ(aa.IsGetPrecisePoints(), 1);
}

// ---- the random generator and the seed members

TEST(RuntimeRandom, FollowsTheLinearCongruentialSequence) {
    crt_srand(1);
    // The start of the sequence for seed 1 is written out as numbers, so this part does not depend
    // on ReferenceGenerator.
    EXPECT_EQ(crt_rand(), 41);
    EXPECT_EQ(crt_rand(), 18467);
    EXPECT_EQ(crt_rand(), 6334);
    crt_srand(0xDEADBEEF);
    // A seed with the top bit set also covers the unsigned wrap. The limits in the loop hold
    // because 15 bits are returned, which gives 0 to 32767.
    ReferenceGenerator reference{0xDEADBEEF};
    for (int i = 0; i < 1000; ++i) {
        int value = crt_rand();
        ASSERT_EQ(value, reference.next());
        ASSERT_GE(value, 0);
        ASSERT_LE(value, CRT_RAND_MAX);
    }
}

TEST(RuntimeRandom, TheClockCanBeFixedAndReleased) {
    TvxCrtSetTime(1234);
    int64_t out = 0;
    // The time is returned and also stored through the pointer; the last call shows that a null
    // pointer is accepted.
    EXPECT_EQ(crt_time(&out), 1234);
    EXPECT_EQ(out, 1234);
    // -1 releases the fixed clock. The next reading then only has to exceed a bound that a real
    // clock has long passed.
    TvxCrtSetTime(-1);
    EXPECT_GT(crt_time(nullptr), int64_t(1600000000));
}

// seconds is 64 bits wide so that a case can hold a time whose upper half must be dropped.
struct SeedCase {
    const char *what;
    int64_t seconds;
    UINT generatorSeed;
};

TEST_F(ToolMembers, GenerateRandomSeedIsTheAbsoluteProductOfTimeAndRandom) {
    // With seed 1 the first random number is 41, so the first case gives 41000, and in the third
    // 0xFFFFFFFF acts as -1 and gives -41, hence 41. In the last case the low half of the time is
    // 16 and the random number 361, which gives 5776.
    const SeedCase cases[] = {
        {"small product", 1000, 1},
        {"product wraps past 32 bits", 1700000000, 7},
        {"negative product", 0xFFFFFFFFll, 1}, // -random: its absolute value
        {"time beyond 32 bits", 0x1'0000'0010ll, 99},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TvxCrtSetTime(c.seconds);
        // Both generators start from the same seed. The member takes one number from the run-time
        // library, and the reference predicts it without disturbing that state.
        crt_srand(c.generatorSeed);
        ReferenceGenerator reference{c.generatorSeed};
        int32_t expected = expected_seed(c.seconds, reference.next());
        int seed = tool->GenerateRandomSeed();
        EXPECT_EQ(seed, expected);
        // Holds for these four cases, but not for every product, as the next test shows.
        EXPECT_GE(seed, 0);
    }
}

TEST_F(ToolMembers, TheMostNegativeProductStaysNegative) {
    // 2^31 times an odd number is 2^31 modulo 2^32.
    UINT seed = 1;
    // Looks for a seed whose first random number is odd, since an even one would make the product
    // 0. Seed 1 already qualifies: it gives 41, and 2^31 times 41 leaves 2^31.
    while ((ReferenceGenerator{seed}.next() & 1) == 0)
        ++seed;
    TvxCrtSetTime(0x80000000ll);
    crt_srand(seed);
    EXPECT_EQ(tool->GenerateRandomSeed(), INT32_MIN);
}

TEST_F(ToolMembers, ActivateSeedsTheGeneratorWithTheToolsSeed) {
    tool->SetRandomSeed(-12345);
    // Puts the generator in a known other state, so the numbers below can only match if
    // ActivateRandomSeed seeded it again.
    crt_srand(999);
    tool->ActivateRandomSeed();
    // The generator takes an unsigned seed, so the negative one is converted modulo 2^32 here as
    // well.
    ReferenceGenerator reference{uint32_t(-12345)};
    EXPECT_EQ(crt_rand(), reference.next());
    EXPECT_EQ(crt_rand(), reference.next());
}

TEST_F(ToolMembers, DeactivateReseedsFromTimeAndRandomAndKeepsTheToolsSeed) {
    TvxCrtSetTime(1700000000);
    tool->SetRandomSeed(424242);
    tool->ActivateRandomSeed();
    tool->DeactivateRandomSeed();
    // The new seed goes to the generator alone; the tool's own seed survives, so a later
    // activation can repeat the same sequence.
    EXPECT_EQ(tool->GetRandomSeed(), 424242);

    // Follows the same steps: the first number after seed 424242 is multiplied by the fixed time,
    // and the absolute value of that product seeds the generator again. The next number drawn must
    // therefore be the first one of that new sequence.
    ReferenceGenerator afterActivate{424242};
    int32_t reseed = expected_seed(1700000000, afterActivate.next());
    ReferenceGenerator afterDeactivate{uint32_t(reseed)};
    EXPECT_EQ(crt_rand(), afterDeactivate.next());
}

} // namespace
} // namespace toolplugins_test
