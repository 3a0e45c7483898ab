// Listing and renaming the links of drawing files: what the hosts see, every other chunk kept as
// it was, and the original left byte for byte as it was (with no temporary left) whenever an
// update fails, at any write, at the replace or on a full disk.
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "hrefbox/hrefbox.h"
#include "hrefbox_test.h"
#include "mfc/afxwnd.h"
#include "tvxplat/utl_testing.h"
#include "win32/windows.h"

namespace {

using namespace hrefbox_test;
using riff::Links;

const char kPath[] = "C:\\docs\\draw.ovx";

// A drawing host: an application object whose thread has a main window.
class DrawingHost : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        mainWindow_.m_hWnd = CreateWindowExA(0, "Static", "Drawing", 0, 0, 0, 100, 100, nullptr,
                                             nullptr, nullptr, nullptr);
        app_.m_pMainWnd = &mainWindow_;
    }
    void TearDown() override {
        // The application lets go of the window before the window is destroyed, so it is not left
        // pointing at a dead one.
        app_.m_pMainWnd = nullptr;
        DestroyWindow(mainWindow_.m_hWnd);
        PlatformTest::TearDown();
    }

    std::string folder() const { return native("C:\\docs"); }

    CWinApp app_{"drawing host"};
    CWnd mainWindow_;
};

class ViewLinks : public DrawingHost {
protected:
    // Both vectors go in as what the lists hold before the call and come back as what they hold
    // after it, also on failure. That is how the tests see appended strings as well as lists left
    // alone.
    BOOL view(const char *path, std::vector<std::string> &anrs, std::vector<std::string> &links) {
        CStringList anrsOut, linksOut;
        fill(anrsOut, anrs);
        fill(linksOut, links);
        BOOL result = ViewURLChunk(path, &anrsOut, &linksOut);
        anrs = strings_of(anrsOut);
        links = strings_of(linksOut);
        return result;
    }
};

TEST_F(ViewLinks, ListsTheLinksOfTheChunkAfterTheVersion) {
    Links links{{"top", "mid"},
                {"http://a/", "b"},
                {"_self", "b"},
                {"b", "label", "label"},
                {"bg", "http://a/"}};
    struct Case {
        const char *name;
        std::string file;
        std::vector<std::string> anrs, links; // what was there before the call
        std::vector<std::string> expectedAnrs, expectedLinks;
    } cases[] = {
        {"url chunk first",
         riff::drawing({riff::url(links), riff::leaf("body", "xyz")}),
         {},
         {},
         {"top", "mid"},
         {"http://a/", "b", "_self", "b", "label", "bg"}},
        {"appends to what the lists hold",
         riff::drawing({riff::url(links)}),
         {"old"},
         {"label"},
         {"old", "top", "mid"},
         {"label", "http://a/", "b", "_self", "b", "bg"}},
        {"only elbs and tbgs",
         riff::drawing({riff::url({{}, {}, {}, {"e", "e"}, {"e", "t"}})}),
         {},
         {},
         {},
         {"e", "e", "t"}},
        {"url chunk not first",
         riff::drawing({riff::list("info", {}), riff::url(links)}),
         {},
         {},
         {},
         {}},
        {"no chunk after the version", riff::drawing({}), {}, {}, {}, {}},
        {"other form type",
         riff::drawing({riff::url(links)}, "KIRO", 300),
         {},
         {},
         {"top", "mid"},
         {"http://a/", "b", "_self", "b", "label", "bg"}},
    };
    for (const auto &c : cases) {
        write_file(kPath, c.file);
        auto anrs = c.anrs, found = c.links;
        EXPECT_TRUE(view(kPath, anrs, found)) << c.name;
        EXPECT_EQ(anrs, c.expectedAnrs) << c.name;
        EXPECT_EQ(found, c.expectedLinks) << c.name;
    }
    EXPECT_TRUE(tvx::message_boxes().empty());
}

TEST_F(ViewLinks, FailsOnFilesThatAreNotDrawings) {
    riff::Chunk shortVersion = riff::leaf("vrsn", "x");
    riff::Chunk broken = riff::url({{}, {"a"}});
    broken.size = 200;
    struct Case {
        const char *name;
        std::string file;
    } cases[] = {
        {"empty file", ""},
        {"not RIFF", "hello, world"},
        {"other RIFF form", riff::drawing({riff::url({{"a"}})}, "WAVE")},
        {"lower-case form other than ovx8", riff::drawing({}, "ovx9")},
        {"no version chunk first", riff::bytes(riff::form("OVX8", {riff::url({{"a"}})}))},
        {"version chunk too short", riff::bytes(riff::form("OVX8", {shortVersion}))},
        {"url chunk past the form", riff::drawing({broken})},
        {"truncated", riff::drawing({riff::url({{"a"}, {"b"}})}).substr(0, 30)},
    };
    for (const auto &c : cases) {
        write_file(kPath, c.file);
        std::vector<std::string> anrs{"kept"}, links;
        EXPECT_FALSE(view(kPath, anrs, links)) << c.name;
        EXPECT_EQ(anrs, std::vector<std::string>{"kept"}) << c.name;
        EXPECT_TRUE(links.empty()) << c.name;
    }
    EXPECT_TRUE(tvx::message_boxes().empty()) << "only a failed open is reported";
}

// A box needs a main window to own it. Without one the failure is still returned, but nothing is
// shown.
TEST_F(ViewLinks, ReportsAFileItCannotOpenToTheMainWindow) {
    std::vector<std::string> anrs, links;
    EXPECT_FALSE(view("C:\\docs\\none.ovx", anrs, links));
    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File IO Error: Unable to open file C:\\docs\\none.ovx");
    EXPECT_EQ(boxes[0].owner, mainWindow_.m_hWnd);
    EXPECT_EQ(boxes[0].style, MB_OK | MB_SETFOREGROUND);

    TvxMsgBoxReset();
    app_.m_pMainWnd = nullptr;
    EXPECT_FALSE(view("C:\\docs\\none.ovx", anrs, links));
    EXPECT_TRUE(tvx::message_boxes().empty()) << "no main window, no box";
}

TEST_F(ViewLinks, RefusesMissingArgumentsAndLongPaths) {
    CStringList anrs, links;
    EXPECT_FALSE(ViewURLChunk("", &anrs, &links));
    EXPECT_FALSE(ViewURLChunk(nullptr, &anrs, &links));
    // With a valid drawing in place, the missing list is the one reason left for the next two
    // calls to fail.
    write_file(kPath, riff::drawing({}));
    EXPECT_FALSE(ViewURLChunk(kPath, nullptr, &links));
    EXPECT_FALSE(ViewURLChunk(kPath, &anrs, nullptr));
    // 8 + 260 + 4 = 272 characters, more than MAX_PATH. It is refused without a box, unlike a path
    // that is tried and cannot be opened.
    std::string longPath = "C:\\docs\\" + std::string(MAX_PATH, 'a') + ".ovx";
    EXPECT_FALSE(ViewURLChunk(longPath.c_str(), &anrs, &links));
    EXPECT_TRUE(tvx::message_boxes().empty());
}

// Acts as an ordinary user while it lives, so that file permissions apply: a test run as root
// takes nobody's user and group (and no other groups); one run by another user already is one.
class OrdinaryUser {
public:
    static constexpr uid_t kNobody = 65534;

    // Rights are given up in the order groups, group, user, because once the user is no longer
    // root the process may not change the other two. Each flag is set right after its step has
    // succeeded, so an early return leaves acting_ false and tells the destructor exactly what to
    // undo.
    OrdinaryUser() {
        if (::geteuid() != 0) {
            acting_ = true;
            return;
        }
        // A size of 0 asks for the number of groups without storing them. The list has to be saved
        // before setgroups empties it.
        int n = ::getgroups(0, nullptr);
        groups_.resize(size_t(n > 0 ? n : 0));
        if (n < 0 || ::getgroups(n, groups_.data()) != n || ::setgroups(0, nullptr) != 0)
            return;
        droppedGroups_ = true;
        if (::setegid(kNobody) != 0)
            return;
        droppedGroup_ = true;
        if (::seteuid(kNobody) != 0)
            return;
        droppedUser_ = true;
        acting_ = true;
    }
    // Takes the steps back in reverse: the user comes first, since the group and the group list
    // can be set again only as root. Going back is possible because seteuid changed the effective
    // user alone.
    ~OrdinaryUser() {
        if (droppedUser_)
            (void)::seteuid(0);
        if (droppedGroup_)
            (void)::setegid(0);
        if (droppedGroups_)
            (void)::setgroups(groups_.size(), groups_.data());
    }
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

    bool acting() const { return acting_; }
    // True when the test runs as root and has given that up, so that root's files belong to
    // another user.
    bool was_root() const { return droppedUser_; }
    // Gives a native path to the user a root test becomes; as another user, nothing to do.
    static bool take(const std::string &path) {
        // Has to run before an OrdinaryUser is made: afterwards the effective user is not root,
        // and the call returns true without changing the owner.
        return ::geteuid() != 0 || ::chown(path.c_str(), kNobody, kNobody) == 0;
    }

private:
    std::vector<gid_t> groups_;
    bool droppedGroups_ = false, droppedGroup_ = false, droppedUser_ = false, acting_ = false;
};

class UpdateLinks : public DrawingHost {
protected:
    BOOL update(const std::string &path, const std::vector<std::string> &oldNames,
                const std::vector<std::string> &newNames) {
        CStringList oldList, newList;
        fill(oldList, oldNames);
        fill(newList, newNames);
        return UpdateURLChunk(path.c_str(), &oldList, &newList);
    }
    // Writes the file and notes the folder, to compare after a failed update.
    void start_with(const std::string &file) {
        // The file is written before the folder is listed, so it is part of the listing. Other
        // files a test wants kept must be there before this call too.
        write_file(kPath, file);
        original_ = file;
        listing_ = list_folder(folder());
        lists_ = TvxUtlLiveLists();
    }
    // Compares with the last start_with, so a test that has changed the drawing since then must
    // call that again first.
    void expect_untouched(const std::string &what) {
        EXPECT_EQ(read_file(kPath), original_) << what;
        EXPECT_EQ(list_folder(folder()), listing_) << what << ": no temporary left";
        EXPECT_EQ(TvxUtlLiveLists(), lists_) << what << ": the chunk stack is freed";
    }

    std::string original_;
    std::vector<std::string> listing_;
    size_t lists_ = 0;
};

// Anchor names are left out of the renaming: with "a" renamed to "b", the anchor "a" stays and the
// url "a" changes. A new name may be longer, shorter or empty, so the sizes of the url chunk and
// of the form around it change with it, and the whole file is compared byte for byte.
TEST_F(UpdateLinks, RenamesLinksAndKeepsEveryOtherChunk) {
    const std::string longText(300, 'L');
    riff::Chunk before = riff::list("info", {riff::leaf("name", "odd"), riff::leaf("date", "")});
    // The same ids as inside a url chunk, but outside it, where they are plain data to be copied.
    riff::Chunk after = riff::list("anrl", {riff::leaf("anrs", "not in the url chunk")});
    riff::Chunk body = riff::leaf("body", std::string("\x01\x02\x03\x00\x05", 5));
    struct Case {
        const char *name;
        std::vector<riff::Chunk> chunks;
        std::vector<std::string> oldNames, newNames;
        std::vector<riff::Chunk> expected;
    } cases[] = {
        {"lists and chunks around the url chunk",
         {before, riff::url({{"a"}, {"a", "http://old/"}, {"t"}, {"e"}, {"g"}}), after, body},
         {"http://old/", "t", "e", "g"},
         {"http://new/", "_top", "label", "bg"},
         {before, riff::url({{"a"}, {"a", "http://new/"}, {"_top"}, {"label"}, {"bg"}}), after,
          body}},
        {"anchors keep their names",
         {riff::url({{"a"}, {"a"}})},
         {"a"},
         {"b"},
         {riff::url({{"a"}, {"b"}})}},
        {"only the first equal string",
         {riff::url({{}, {"a", "a"}})},
         {"a"},
         {"b"},
         {riff::url({{}, {"b", "a"}})}},
        {"pairs apply in order",
         {riff::url({{}, {"a"}})},
         {"a", "b"},
         {"b", "c"},
         {riff::url({{}, {"c"}})}},
        {"long strings in full",
         {riff::url({{}, {longText, "x"}})},
         {"x"},
         {"y"},
         {riff::url({{}, {longText, "y"}})}},
        {"no url chunk", {before, body}, {"a"}, {"b"}, {before, body}},
        {"empty url chunk",
         {riff::leaf("url ", ""), body},
         {"a"},
         {"b"},
         {riff::leaf("url ", ""), body}},
        {"empty chunk before the url chunk",
         {riff::leaf("zero", ""), riff::url({{}, {"a"}})},
         {"a"},
         {"b"},
         {riff::leaf("zero", ""), riff::url({{}, {"b"}})}},
        {"renamed to an empty string",
         {riff::url({{}, {"a", "b"}})},
         {"a"},
         {""},
         {riff::url({{}, {"", "b"}})}},
    };
    for (const auto &c : cases) {
        start_with(riff::drawing(c.chunks));
        EXPECT_TRUE(update(kPath, c.oldNames, c.newNames)) << c.name;
        std::string result = read_file(kPath);
        EXPECT_EQ(result, riff::drawing(c.expected)) << c.name;
        std::string why;
        EXPECT_TRUE(riff::walk(result, &why)) << c.name << ": " << why;
        EXPECT_EQ(list_folder(folder()), listing_) << c.name;
        EXPECT_EQ(TvxUtlLiveLists(), lists_) << c.name;
    }
}

TEST_F(UpdateLinks, KeepsTheFormTypeAndVersionAndNormalisesTheVersionChunk) {
    // The first two bytes are the version in little-endian order, 0x012C = 300. The "xy" after
    // them is extra: the expected file is the usual drawing of version 300, without it.
    riff::Chunk longVersion = riff::leaf("vrsn", std::string("\x2c\x01xy", 4));
    start_with(riff::bytes(
        riff::form("KIRO", {longVersion, riff::url({{}, {"a"}}), riff::leaf("odd ", "abc")})));
    ASSERT_TRUE(update(kPath, {"a"}, {"b"}));
    EXPECT_EQ(read_file(kPath),
              riff::drawing({riff::url({{}, {"b"}}), riff::leaf("odd ", "abc")}, "KIRO", 300));
}

TEST_F(UpdateLinks, WorksOnBareNamesAndForwardSlashes) {
    auto cwd = std::filesystem::current_path();
    start_with(riff::drawing({riff::url({{}, {"a"}})}));
    ASSERT_TRUE(SetCurrentDirectoryA("C:\\docs"));
    // A bare name has no folder part, so the update must find a place for its temporary without
    // one.
    EXPECT_TRUE(update("draw.ovx", {"a"}, {"b"}));
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(update("C:/docs/draw.ovx", {"b"}, {"c"}));
    EXPECT_EQ(read_file(kPath), riff::drawing({riff::url({{}, {"c"}})}));
    EXPECT_EQ(list_folder(folder()), listing_);
}

// The update puts a new file in the place of the old one, so the mode survives only if it is
// carried over.
TEST_F(UpdateLinks, KeepsThePermissionsOfTheOriginal) {
    start_with(riff::drawing({riff::url({{}, {"a"}})}));
    ASSERT_EQ(::chmod(native(kPath).c_str(), 0640), 0);
    ASSERT_TRUE(update(kPath, {"a"}, {"b"}));
    struct stat st;
    ASSERT_EQ(::stat(native(kPath).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Gives -1 when stat fails, a value no masked mode can equal, so a comparison then fails instead
// of passing by chance.
mode_t mode_of(const std::string &nativePath) {
    struct stat st;
    return ::stat(nativePath.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(-1);
}

// Links in a read-only document can still be renamed, because the update replaces the file, and
// that takes write permission on the folder and not on the document.
TEST_F(UpdateLinks, RenamesLinksInDocumentsOfAnyModeAndKeepsTheMode) {
    struct Case {
        const char *name;
        mode_t mode;
        bool ordinaryUser; // run as an ordinary user (a root test gives up root for it)
    } cases[] = {
        {"read-only", 0444, false},
        {"read-only, by its owner", 0444, true},
        {"read-only for the owner alone, by its owner", 0400, true},
        {"read and search only, by its owner", 0555, true},
        {"owner and group, by its owner", 0640, true},
        {"private, by its owner", 0600, true},
    };
    ASSERT_TRUE(OrdinaryUser::take(root()) && ::chmod(root().c_str(), 0755) == 0);
    int skipped = 0;
    for (const auto &c : cases) {
        start_with(riff::drawing({riff::url({{}, {"a", "x"}})}));
        ASSERT_TRUE(OrdinaryUser::take(folder()) && OrdinaryUser::take(native(kPath))) << c.name;
        ASSERT_EQ(::chmod(native(kPath).c_str(), c.mode), 0) << c.name;
        BOOL renamed = FALSE;
        {
            // The rights come back at the end of this block, also on continue, so the checks below
            // and the next case's set-up run as the original user. A case that does not ask for
            // the user leaves this empty.
            std::optional<OrdinaryUser> user;
            if (c.ordinaryUser && !user.emplace().acting()) {
                ++skipped;
                continue;
            }
            renamed = update(kPath, {"a"}, {"b"});
        }
        EXPECT_TRUE(renamed) << c.name;
        EXPECT_EQ(read_file(kPath), riff::drawing({riff::url({{}, {"b", "x"}})})) << c.name;
        EXPECT_EQ(mode_of(native(kPath)), c.mode) << c.name;
        EXPECT_EQ(list_folder(folder()), listing_) << c.name << ": no temporary left";
    }
    EXPECT_TRUE(tvx::message_boxes().empty());
    // Skipping waits until here because GTEST_SKIP returns from the test, and inside the loop it
    // would cut off the cases that can run.
    if (skipped)
        GTEST_SKIP() << skipped << " cases need an ordinary user, which this test cannot become";
}

TEST_F(UpdateLinks, AFailedReplaceOfAReadOnlyDocumentLeavesItAndNoTemporary) {
    start_with(riff::drawing({riff::url({{}, {"a"}})}));
    ASSERT_EQ(::chmod(native(kPath).c_str(), 0444), 0);
    // The replace comes after the temporary has been written, so a finished copy is there and has
    // to be removed.
    TvxFaultFailNth(TVX_FAULT_FILE_MOVE, 1, FALSE);
    EXPECT_FALSE(update(kPath, {"a"}, {"b"}));
    expect_untouched("failed replace");
    EXPECT_EQ(mode_of(native(kPath)), 0444u);
}

// A success, a refusal and a failed replace run one after the other, and none may overwrite or
// remove the files already there. The last call renames "b" because the first one turned "a" into
// it.
TEST_F(UpdateLinks, LeavesOtherFilesOfTheFolderAlone) {
    write_file("C:\\docs\\@@@ORVW.TMP", "a user's file");
    write_file("C:\\docs\\@@@1.TMP", "another");
    start_with(riff::drawing({riff::url({{}, {"a"}})}));
    EXPECT_TRUE(update(kPath, {"a"}, {"b"}));
    EXPECT_FALSE(update(kPath, {"a", "b"}, {"c"}));
    TvxFaultFailNth(TVX_FAULT_FILE_MOVE, 1, FALSE);
    EXPECT_FALSE(update(kPath, {"b"}, {"c"}));
    EXPECT_EQ(read_file("C:\\docs\\@@@ORVW.TMP"), "a user's file");
    EXPECT_EQ(read_file("C:\\docs\\@@@1.TMP"), "another");
    EXPECT_EQ(list_folder(folder()), listing_);
}

TEST_F(UpdateLinks, RefusedOrBadInputLeavesTheFileUntouched) {
    riff::Chunk runsPast = riff::leaf("body", "abcd");
    runsPast.size = 100;
    riff::Chunk badUrl = riff::url({{}, {"a"}});
    // Indexes 0 to 3 hold "LIST" and index 4 is the low byte of its little-endian size, which goes
    // from 14 to 120.
    badUrl.data[4] = 'x'; // the LIST's size now runs past the url chunk
    std::string good = riff::drawing({riff::url({{}, {"a"}})});
    riff::Chunk bigForm = riff::form("OVX8", {riff::version(), riff::url({{}, {"a"}})});
    bigForm.size = 500;
    // The body's size still promises 3 MiB, but the case below cuts off 300000 bytes. With blocks
    // of a megabyte the first two are whole and the third runs out, so the update fails in the
    // middle of copying.
    std::string bigBody =
        riff::drawing({riff::url({{}, {"a"}}), riff::leaf("body", std::string(3 << 20, 'B'))});
    struct Case {
        const char *name;
        std::string file;
        std::vector<std::string> oldNames, newNames;
    } cases[] = {
        {"two old names, one new", good, {"a", "b"}, {"c"}},
        {"no names", good, {}, {}},
        {"not a RIFF file", "plain text, not a drawing", {"a"}, {"b"}},
        {"another RIFF form", riff::drawing({riff::url({{}, {"a"}})}, "WAVE"), {"a"}, {"b"}},
        {"a chunk runs past the form", riff::drawing({runsPast}), {"a"}, {"b"}},
        {"a malformed url chunk", riff::drawing({badUrl}), {"a"}, {"b"}},
        {"the form is longer than the file", riff::bytes(bigForm), {"a"}, {"b"}},
        {"partial header at the end", good.substr(0, good.size() - 3) + "abc", {"a"}, {"b"}},
        {"a large body cut short", bigBody.substr(0, bigBody.size() - 300000), {"a"}, {"b"}},
    };
    for (const auto &c : cases) {
        start_with(c.file);
        EXPECT_FALSE(update(kPath, c.oldNames, c.newNames)) << c.name;
        expect_untouched(c.name);
    }
    start_with(good);
    EXPECT_FALSE(update("", {"a"}, {"b"}));
    EXPECT_FALSE(update("C:\\docs\\" + std::string(MAX_PATH, 'd'), {"a"}, {"b"}));
    EXPECT_FALSE(UpdateURLChunk(kPath, nullptr, nullptr));
    EXPECT_FALSE(update("C:\\docs\\missing.ovx", {"a"}, {"b"}));
    expect_untouched("guards");
    EXPECT_TRUE(tvx::message_boxes().empty());
}

TEST_F(UpdateLinks, AnyFailedWriteLeavesTheOriginalIntact) {
    // A body of more than 20 of the megabyte blocks the copy moves at a time, the last one short,
    // so that the sweep fails writes inside the body as well as around it.
    const size_t bodySize = 20 * (size_t(1) << 20) + 10000;
    std::string file =
        riff::drawing({riff::list("info", {riff::leaf("name", "odd")}),
                       riff::url({{"top"}, {"http://old/", "b"}, {"_self"}, {"e"}, {"g"}}),
                       riff::leaf("body", std::string(bodySize, 'B')), riff::leaf("tail", "xyz")});
    start_with(file);
    int before = TvxFaultCount(TVX_FAULT_FILE_WRITE);
    ASSERT_TRUE(update(kPath, {"http://old/"}, {"http://new/"}));
    const int writes = TvxFaultCount(TVX_FAULT_FILE_WRITE) - before;
    // Guards the sweep itself: the body is 20 full blocks and one of 10000 bytes, so fewer writes
    // would mean that it was not copied block by block.
    ASSERT_GT(writes, 20);
    for (int n = 1; n <= writes; ++n) {
        start_with(file);
        // Armed after start_with, so that setting the file up cannot use up the count. The call
        // with 0 below turns it off again.
        TvxFaultFailNth(TVX_FAULT_FILE_WRITE, n, FALSE);
        EXPECT_FALSE(update(kPath, {"http://old/"}, {"http://new/"})) << "write " << n;
        expect_untouched("write " + std::to_string(n));
        TvxFaultFailNth(TVX_FAULT_FILE_WRITE, 0, FALSE);
    }
}

TEST_F(UpdateLinks, OutOfMemoryAnywhereFailsCleanly) {
    std::string file =
        riff::drawing({riff::url({{"top"}, {"http://old/", "b"}, {"_self"}, {"e"}, {"g"}}),
                       riff::leaf("body", "xyz")});
    start_with(file);
    // Built once outside the counted span, so the allocations counted and failed below are those
    // of the call and not of filling the lists. That is why update() is not used here.
    CStringList oldList, newList;
    oldList.AddTail("http://old/");
    newList.AddTail("http://new/");
    int before = TvxFaultCount(TVX_FAULT_HEAP_ALLOC);
    ASSERT_TRUE(UpdateURLChunk(kPath, &oldList, &newList));
    const int allocations = TvxFaultCount(TVX_FAULT_HEAP_ALLOC) - before;
    ASSERT_GT(allocations, 5);
    for (int n = 1; n <= allocations; ++n) {
        start_with(file);
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, n, FALSE);
        EXPECT_FALSE(UpdateURLChunk(kPath, &oldList, &newList)) << "allocation " << n;
        // Switched off before the checks, which may allocate too.
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
        expect_untouched("allocation " + std::to_string(n));
    }
    // The count comes from an update, and viewing may need fewer allocations, in which case the
    // fault is not reached and the call succeeds. So neither outcome is required here.
    for (int n = 1; n <= allocations; ++n) {
        CStringList anrs, links;
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, n, FALSE);
        ViewURLChunk(kPath, &anrs, &links); // fails or succeeds, but returns
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
    }
}

TEST_F(UpdateLinks, AFailedReplaceOrAFullDiskLeavesTheOriginalIntact) {
    std::string file = riff::drawing({riff::url({{}, {"a"}}), riff::leaf("body", "xyz")});
    start_with(file);
    TvxFaultFailNth(TVX_FAULT_FILE_MOVE, 1, FALSE);
    EXPECT_FALSE(update(kPath, {"a"}, {"b"}));
    expect_untouched("failed replace");

    // No room at all, room for the 12 bytes of the RIFF header with its form type, and one byte
    // less than needed: "b" is as long as "a", so the new file has the size of the old.
    for (uint64_t space : {uint64_t(0), uint64_t(12), uint64_t(file.size() - 1)}) {
        start_with(file);
        TvxFaultSetFreeSpace(folder().c_str(), space);
        EXPECT_FALSE(update(kPath, {"a"}, {"b"})) << space;
        TvxFaultSetFreeSpace(folder().c_str(), UINT64_MAX);
        expect_untouched("free space " + std::to_string(space));
    }
    start_with(file);
    // The limit counts what is free beside the original, so room for one more file is enough.
    TvxFaultSetFreeSpace(folder().c_str(), file.size() + 64);
    EXPECT_TRUE(update(kPath, {"a"}, {"b"})) << "enough room for the new file";
}

TEST_F(UpdateLinks, ReportsFilesItCannotOpenOrCreate) {
    start_with(riff::drawing({riff::url({{}, {"a"}})}));
    // Opened with no sharing, so another open fails until the handle is closed.
    HANDLE writer = CreateFileA(kPath, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(update(kPath, {"a"}, {"b"}));
    CloseHandle(writer);
    expect_untouched("file held open");

    // Now the drawing can be opened but the temporary cannot be made. The box still names the
    // drawing and not the temporary.
    TvxFaultFailWritesTo(folder().c_str());
    EXPECT_FALSE(update(kPath, {"a"}, {"b"}));
    TvxFaultFailWritesTo(nullptr);
    expect_untouched("folder refuses new files");

    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto &box : boxes) {
        EXPECT_EQ(box.text, "File IO Error: Unable to open file C:\\docs\\draw.ovx");
        EXPECT_EQ(box.owner, mainWindow_.m_hWnd);
    }
}

TEST_F(UpdateLinks, ReportsTheDocumentWhenItsCopyCannotBeWritten) {
    // Another user's document that others may only read, in a folder of ours: the copy made
    // with its permissions cannot be opened again to be written.
    start_with(riff::drawing({riff::url({{}, {"a"}})}));
    ASSERT_TRUE(OrdinaryUser::take(root()) && ::chmod(root().c_str(), 0755) == 0);
    ASSERT_TRUE(OrdinaryUser::take(folder()));
    // The owner has no rights and others may read. The drawing stays root's, and the acting user
    // has dropped root's groups, so it can read the drawing, but a copy with this mode gives its
    // new owner nothing.
    ASSERT_EQ(::chmod(native(kPath).c_str(), 0044), 0);
    BOOL renamed = TRUE;
    {
        OrdinaryUser user;
        // acting() would not do: someone who was never root owns the drawing, and mode 0044 would
        // already stop the first open.
        if (!user.was_root())
            GTEST_SKIP() << "needs a document of another user: run as root";
        renamed = update(kPath, {"a"}, {"b"});
    }
    EXPECT_FALSE(renamed);
    expect_untouched("copy cannot be written");
    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File IO Error: Unable to open file C:\\docs\\draw.ovx");
}

} // namespace
