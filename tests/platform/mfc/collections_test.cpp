// The lists, CArray and CMap: their operations, their growth and order, and what they do when the
// framework's memory runs out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mfc/afxtempl.h"
#include "tvxplat/faults.h"
#include "tvxplat/testing.h"

namespace {

std::vector<std::string> strings_of(const CStringList &list) {
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(static_cast<LPCSTR>(list.GetNext(pos)));
    return out;
}

using Strings = std::vector<std::string>;

TEST(StringList, AddsWalksFindsAndRemoves) {
    CStringList list;
    list.AddTail("b");
    list.AddTail("c");
    list.AddHead("a");
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(strings_of(list), (Strings{"a", "b", "c"}));
    EXPECT_STREQ(list.GetHead(), "a");
    EXPECT_STREQ(list.GetTail(), "c");

    POSITION b = list.Find("b");
    ASSERT_NE(b, nullptr);
    list.InsertBefore(b, "a2");
    list.InsertAfter(b, "b2");
    EXPECT_EQ(strings_of(list), (Strings{"a", "a2", "b", "b2", "c"}));
    list.SetAt(list.FindIndex(4), "z");
    EXPECT_STREQ(list.GetAt(list.GetTailPosition()), "z");
    EXPECT_EQ(list.FindIndex(5), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);

    list.AddTail("b");
    POSITION first = list.Find("b");
    EXPECT_EQ(list.Find("b", first), list.GetTailPosition());
    EXPECT_EQ(list.Find("B"), nullptr); // exact, case-sensitive

    list.RemoveAt(first);
    EXPECT_STREQ(list.RemoveHead(), "a");
    EXPECT_STREQ(list.RemoveTail(), "b");
    EXPECT_EQ(strings_of(list), (Strings{"a2", "b2", "z"}));

    std::vector<std::string> backwards;
    for (POSITION pos = list.GetTailPosition(); pos;)
        backwards.push_back(static_cast<LPCSTR>(list.GetPrev(pos)));
    EXPECT_EQ(backwards, (Strings{"z", "b2", "a2"}));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    list.AddTail("again");
    EXPECT_EQ(strings_of(list), (Strings{"again"}));
}

TEST(StringList, AddsListsIncludingItselfAndItsOwnStrings) {
    CStringList list, other;
    other.AddTail("x");
    other.AddTail("y");
    list.AddTail("m");
    list.AddTail(&other);
    list.AddHead(&other);
    EXPECT_EQ(strings_of(list), (Strings{"x", "y", "m", "x", "y"}));
    list.AddTail(&list);
    EXPECT_EQ(list.GetCount(), 10);
    list.AddTail(list.GetHead()); // an element of the list itself
    EXPECT_STREQ(list.GetTail(), "x");
    for (int i = 0; i < 50; ++i) // across several node blocks
        list.AddTail(std::to_string(i).c_str());
    EXPECT_EQ(list.GetCount(), 61);
    EXPECT_STREQ(list.GetTail(), "49");
}

TEST(PtrList, KeepsPointersInOrder) {
    int a = 1, b = 2, c = 3;
    CPtrList list;
    list.AddTail(&b);
    list.AddHead(&a);
    POSITION pb = list.Find(&b);
    list.InsertAfter(pb, &c);
    EXPECT_EQ(list.GetCount(), 3);
    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(list.GetNext(pos), &a);
    EXPECT_EQ(list.GetNext(pos), &b);
    EXPECT_EQ(list.GetNext(pos), &c);
    EXPECT_EQ(pos, nullptr);
    EXPECT_EQ(list.Find(&c, list.Find(&c)), nullptr);
    EXPECT_EQ(list.RemoveHead(), &a);
    list.RemoveAt(list.Find(&c));
    EXPECT_EQ(list.GetHead(), &b);
    EXPECT_EQ(list.GetTail(), &b);
}

class Collections : public tvx::testing::PlatformTest {
protected:
    static int allocations() { return TvxFaultCount(TVX_FAULT_HEAP_ALLOC); }
};

TEST_F(Collections, ListThatCannotGrowThrowsAndKeepsItsStrings) {
    CStringList list(2);
    list.AddTail("one");
    list.AddTail("two"); // fills the first block of two nodes
    // The new string is made first (allocation 1), then the next block of nodes (2).
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 2, FALSE);
    bool caught = false;
    try {
        list.AddTail("three");
    } catch (CMemoryException *e) {
        caught = true;
        e->Delete();
    }
    EXPECT_TRUE(caught);
    EXPECT_EQ(strings_of(list), (Strings{"one", "two"}));
    list.AddTail("three");
    EXPECT_EQ(list.GetCount(), 3);
}

TEST_F(Collections, ArrayGrowsByItsStep) {
    CArray<void *, void *> faces;
    faces.SetSize(0, 10);
    int before = allocations();
    faces.Add(nullptr); // exactly one element at first
    EXPECT_EQ(allocations() - before, 1);
    faces.Add(nullptr); // then room for 1 + 10
    EXPECT_EQ(allocations() - before, 2);
    for (int i = 0; i < 9; ++i)
        faces.Add(nullptr);
    EXPECT_EQ(allocations() - before, 2);
    faces.Add(nullptr);
    EXPECT_EQ(allocations() - before, 3);
    EXPECT_EQ(faces.GetSize(), 12);
    EXPECT_EQ(faces.GetUpperBound(), 11);
}

struct GrowthCase {
    int size;
    int roomAdded; // elements added without a new allocation after the growth
};

TEST_F(Collections, ArrayWithoutAStepGrowsByAnEighthWithinFourTo1024) {
    const GrowthCase cases[] = {{1, 4}, {16, 4}, {40, 5}, {1000, 125}, {9000, 1024}};
    for (const auto &c : cases) {
        CArray<int, int> values;
        values.SetSize(c.size);
        int before = allocations();
        values.Add(1);
        EXPECT_EQ(allocations() - before, 1) << c.size;
        for (int i = 1; i < c.roomAdded; ++i)
            values.Add(i);
        EXPECT_EQ(allocations() - before, 1) << c.size;
        values.Add(0);
        EXPECT_EQ(allocations() - before, 2) << c.size;
    }
}

TEST_F(Collections, ArrayOperationsKeepElementsInOrder) {
    CArray<CString, const CString &> names;
    names.Add("b");
    names.Add("d");
    names.InsertAt(0, "a");
    names.InsertAt(2, "c", 2);
    ASSERT_EQ(names.GetSize(), 5);
    const char *expected[] = {"a", "b", "c", "c", "d"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(names[i], expected[i]);
    names.RemoveAt(2, 2);
    EXPECT_STREQ(names[2], "d");
    names.SetAtGrow(5, "f");
    EXPECT_EQ(names.GetSize(), 6);
    EXPECT_TRUE(names[4].IsEmpty());
    names.Add(names[0]); // an element of the array itself, across a reallocation
    EXPECT_STREQ(names[6], "a");
    CArray<CString, const CString &> copy;
    copy.Copy(names);
    copy.Append(copy);
    EXPECT_EQ(copy.GetSize(), 14);
    EXPECT_STREQ(copy[13], "a");
    copy.RemoveAll();
    EXPECT_EQ(copy.GetSize(), 0);
    EXPECT_EQ(copy.GetData(), nullptr);

    CArray<int, int> numbers;
    numbers.SetSize(3);
    EXPECT_EQ(numbers[0] | numbers[1] | numbers[2], 0); // new elements start at zero
}

TEST_F(Collections, ArrayThatCannotGrowThrowsAndKeepsItsElements) {
    CArray<int, int> values;
    for (int i = 0; i < 5; ++i) // room for 1, then 5
        values.Add(i);
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    bool caught = false;
    try {
        values.Add(5);
    } catch (CMemoryException *e) {
        caught = true;
        e->Delete();
    }
    EXPECT_TRUE(caught);
    ASSERT_EQ(values.GetSize(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(values[i], i);
    values.Add(5);
    EXPECT_EQ(values[5], 5);
}

struct Face {
    int charset;
};

using FaceMap = CMap<unsigned char, unsigned char, Face *, Face *>;

std::vector<int> keys_in_order(const FaceMap &map) {
    std::vector<int> keys;
    POSITION pos = map.GetStartPosition();
    while (pos) {
        unsigned char key = 0;
        Face *face = nullptr;
        map.GetNextAssoc(pos, key, face);
        keys.push_back(key);
        EXPECT_EQ(face->charset, key);
    }
    return keys;
}

TEST_F(Collections, MapIteratesBucketsInOrderNewestFirstWithinABucket) {
    // Buckets are (charset >> 4) mod 17: 0 and 2 share bucket 0, 161 and 162 bucket 10,
    // 177 and 186 bucket 11, 204 is in 12, 238 in 14.
    const int inserted[] = {0, 161, 2, 204, 177, 162, 238, 186};
    Face faces[256];
    FaceMap map;
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    for (int charset : inserted) {
        faces[charset].charset = charset;
        map.SetAt((unsigned char)charset, &faces[charset]);
    }
    EXPECT_EQ(map.GetCount(), 8);
    EXPECT_EQ(map.GetHashTableSize(), 17u);
    EXPECT_EQ(keys_in_order(map), (std::vector<int>{2, 0, 162, 161, 186, 177, 204, 238}));

    Face *found = nullptr;
    EXPECT_TRUE(map.Lookup(177, found));
    EXPECT_EQ(found, &faces[177]);
    EXPECT_FALSE(map.Lookup(1, found));
    map.SetAt(177, &faces[0]); // replaces, keeps the place
    EXPECT_EQ(map.GetCount(), 8);
    EXPECT_TRUE(map.RemoveKey(0));
    EXPECT_FALSE(map.RemoveKey(0));
    map.SetAt(177, &faces[177]);
    EXPECT_EQ(keys_in_order(map), (std::vector<int>{2, 162, 161, 186, 177, 204, 238}));
    EXPECT_EQ(map[99], nullptr); // a new key starts with a zero value
    EXPECT_EQ(map.GetCount(), 8);
}

TEST_F(Collections, MapFreesItsMemoryWhenItEmpties) {
    Face face{3};
    FaceMap map;
    int before = allocations();
    map.SetAt(3, &face); // the table, then a block of associations
    EXPECT_EQ(allocations() - before, 2);
    map.RemoveKey(3);
    EXPECT_TRUE(map.IsEmpty());
    map.SetAt(3, &face); // both again
    EXPECT_EQ(allocations() - before, 4);
    map.InitHashTable(31);
    EXPECT_EQ(map.GetHashTableSize(), 17u); // only an empty map changes its table
    map.RemoveAll();
    map.InitHashTable(31);
    EXPECT_EQ(map.GetHashTableSize(), 31u);
}

TEST_F(Collections, MapThatCannotGrowThrowsAndStaysUsable) {
    Face faces[3] = {{0}, {1}, {2}};
    for (int nth : {1, 2}) { // the table, then the block of associations
        FaceMap map(1);
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, nth, FALSE);
        bool caught = false;
        try {
            map.SetAt(0, &faces[0]);
        } catch (CMemoryException *e) {
            caught = true;
            e->Delete();
        }
        EXPECT_TRUE(caught) << nth;
        EXPECT_EQ(map.GetCount(), 0);
        map.SetAt(1, &faces[1]);
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
        EXPECT_THROW(map.SetAt(2, &faces[2]), CMemoryException *);
        EXPECT_EQ(keys_in_order(map), (std::vector<int>{1}));
    }
}

} // namespace
