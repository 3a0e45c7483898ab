// The framework's lists of strings and of pointers, and the block chain that its collections
// take their nodes from. A collection that cannot grow throws the memory exception and keeps its
// contents.
#pragma once

#include "mfc/afx.h"

// A chain of blocks of fixed-size elements; each block's elements follow its header.
struct TVX_EXPORT_CLASS CPlex {
    alignas(std::max_align_t) CPlex *pNext; // the data after the header is aligned for any type

    void *data() { return this + 1; }
    // Adds a block of nMax elements of cbElement bytes at the head of the chain.
    static CPlex *PASCAL Create(CPlex *&head, size_t nMax, size_t cbElement);
    // Frees this block and every block after it.
    void FreeDataChain() noexcept;
};

class TVX_EXPORT_CLASS CStringList : public CObject {
    DECLARE_DYNAMIC(CStringList)
public:
    explicit CStringList(int nBlockSize = 10);
    ~CStringList();

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    // The ends; the list must not be empty.
    CString &GetHead();
    const CString &GetHead() const;
    CString &GetTail();
    const CString &GetTail() const;
    CString RemoveHead();
    CString RemoveTail();

    POSITION AddHead(LPCSTR newElement);
    POSITION AddTail(LPCSTR newElement);
    // Copies of every string of the other list (which may be this one).
    void AddHead(CStringList *pNewList);
    void AddTail(CStringList *pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    // The element at the position; the position moves on (to null after the last).
    CString &GetNext(POSITION &rPosition);
    const CString &GetNext(POSITION &rPosition) const;
    CString &GetPrev(POSITION &rPosition);
    const CString &GetPrev(POSITION &rPosition) const;

    CString &GetAt(POSITION position);
    const CString &GetAt(POSITION position) const;
    void SetAt(POSITION pos, LPCSTR newElement);
    void RemoveAt(POSITION position);
    POSITION InsertBefore(POSITION position, LPCSTR newElement);
    POSITION InsertAfter(POSITION position, LPCSTR newElement);

    // The first equal string after startAfter (from the head when null); null when none.
    POSITION Find(LPCSTR searchValue, POSITION startAfter = NULL) const;
    // The position of element nIndex (0-based); null when out of range.
    POSITION FindIndex(int nIndex) const;

protected:
    struct CNode {
        CNode *pNext;
        CNode *pPrev;
        CString data;
    };

    CNode *m_pNodeHead;
    CNode *m_pNodeTail;
    int m_nCount;
    CNode *m_pNodeFree;
    CPlex *m_pBlocks;
    int m_nBlockSize;

    friend struct TvxListAccess;
};

class TVX_EXPORT_CLASS CPtrList : public CObject {
    DECLARE_DYNAMIC(CPtrList)
public:
    explicit CPtrList(int nBlockSize = 10);
    ~CPtrList();

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    void *&GetHead();
    void *GetHead() const;
    void *&GetTail();
    void *GetTail() const;
    void *RemoveHead();
    void *RemoveTail();

    POSITION AddHead(void *newElement);
    POSITION AddTail(void *newElement);
    void AddHead(CPtrList *pNewList);
    void AddTail(CPtrList *pNewList);
    void RemoveAll();

    POSITION GetHeadPosition() const;
    POSITION GetTailPosition() const;
    void *&GetNext(POSITION &rPosition);
    void *GetNext(POSITION &rPosition) const;
    void *&GetPrev(POSITION &rPosition);
    void *GetPrev(POSITION &rPosition) const;

    void *&GetAt(POSITION position);
    void *GetAt(POSITION position) const;
    void SetAt(POSITION pos, void *newElement);
    void RemoveAt(POSITION position);
    POSITION InsertBefore(POSITION position, void *newElement);
    POSITION InsertAfter(POSITION position, void *newElement);

    POSITION Find(void *searchValue, POSITION startAfter = NULL) const;
    POSITION FindIndex(int nIndex) const;

protected:
    struct CNode {
        CNode *pNext;
        CNode *pPrev;
        void *data;
    };

    CNode *m_pNodeHead;
    CNode *m_pNodeTail;
    int m_nCount;
    CNode *m_pNodeFree;
    CPlex *m_pBlocks;
    int m_nBlockSize;

    friend struct TvxListAccess;
};
