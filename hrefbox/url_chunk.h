// The "url " chunk: its five LIST types and string ids, and the string list operations that
// reading, listing and renaming share.
#pragma once

#include "hrefbox/riff_stream.h"
#include "mfc/afxcoll.h"

inline constexpr FOURCC kUrlId = mmioFOURCC('u', 'r', 'l', ' ');

// One of the five string lists: the type of its LIST chunk and the id of its string chunks.
struct LinkListKind {
    FOURCC listType;
    FOURCC stringId;
};
inline constexpr LinkListKind kLinkListKinds[5] = {
    {mmioFOURCC('a', 'n', 'r', 'l'), mmioFOURCC('a', 'n', 'r', 's')},
    {mmioFOURCC('u', 'r', 'l', 'l'), mmioFOURCC('u', 'r', 'l', 's')},
    {mmioFOURCC('t', 'a', 'r', 'l'), mmioFOURCC('t', 'a', 'r', 's')},
    {mmioFOURCC('e', 'l', 'b', 'l'), mmioFOURCC('e', 'l', 'b', 's')},
    {mmioFOURCC('t', 'b', 'g', 'l'), mmioFOURCC('t', 'b', 'g', 's')},
};

// The five lists of one chunk, in chunk order.
struct LinkLists {
    CStringList anrs, urls, tars, elbs, tbgs;
};

// One string chunk with the id per string of the list; 0 at the first failure.
BOOL WriteStringList(RiffStream *record, FOURCC id, const CStringList &list);
// Appends the source's strings that the destination does not hold yet (all of them when it is
// empty); equality is exact.
void MergeUniqueStrings(CStringList &destination, const CStringList &source);
// For each pair of names, the first string of the list equal to the old name becomes the new.
void ApplyRenameMap(const CStringList &oldNames, const CStringList &newNames, CStringList &list);
