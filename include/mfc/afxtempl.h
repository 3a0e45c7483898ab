// The framework's collection templates: the growable array CArray and the hash map CMap. Their
// memory is the framework's (tvx::mfc::allocate): an array or map that cannot grow throws the
// memory exception and keeps its contents.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "mfc/afxcoll.h"

// ---- CArray: grows by the set step, or without one by an eighth of its size clamped to 4 to
// 1024 elements, and at least to the size asked for.
template <class TYPE, class ARG_TYPE = const TYPE &> class CArray : public CObject {
public:
    CArray() : m_pData(NULL), m_nSize(0), m_nMaxSize(0), m_nGrowBy(0) {}
    ~CArray() { SetSize(0); }

    int GetSize() const { return m_nSize; }
    int GetCount() const { return m_nSize; }
    BOOL IsEmpty() const { return m_nSize == 0; }
    int GetUpperBound() const { return m_nSize - 1; }
    // New elements are value-initialised (zero for plain types); nGrowBy -1 keeps the step.
    void SetSize(int nNewSize, int nGrowBy = -1);
    void FreeExtra();
    void RemoveAll() { SetSize(0); }

    TYPE GetAt(int nIndex) const { return m_pData[nIndex]; }
    void SetAt(int nIndex, ARG_TYPE newElement) { m_pData[nIndex] = newElement; }
    TYPE &ElementAt(int nIndex) { return m_pData[nIndex]; }
    const TYPE *GetData() const { return m_pData; }
    TYPE *GetData() { return m_pData; }
    TYPE operator[](int nIndex) const { return m_pData[nIndex]; }
    TYPE &operator[](int nIndex) { return m_pData[nIndex]; }

    void SetAtGrow(int nIndex, ARG_TYPE newElement);
    int Add(ARG_TYPE newElement);
    int Append(const CArray &src);
    void Copy(const CArray &src);
    void InsertAt(int nIndex, ARG_TYPE newElement, int nCount = 1);
    void InsertAt(int nStartIndex, CArray *pNewArray);
    void RemoveAt(int nIndex, int nCount = 1);

protected:
    TYPE *m_pData;
    int m_nSize;
    int m_nMaxSize;
    int m_nGrowBy;

private:
    void reallocate(int nNewMax);
};

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::reallocate(int nNewMax) {
    if (size_t(nNewMax) > SIZE_MAX / sizeof(TYPE))
        AfxThrowMemoryException();
    TYPE *bigger = static_cast<TYPE *>(tvx::mfc::allocate(size_t(nNewMax) * sizeof(TYPE)));
    for (int i = 0; i < m_nSize; ++i) {
        new (bigger + i) TYPE(std::move(m_pData[i]));
        m_pData[i].~TYPE();
    }
    tvx::mfc::release(m_pData);
    m_pData = bigger;
    m_nMaxSize = nNewMax;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetSize(int nNewSize, int nGrowBy) {
    if (nGrowBy >= 0)
        m_nGrowBy = nGrowBy;
    if (nNewSize < 0)
        return;
    if (nNewSize == 0) {
        for (int i = 0; i < m_nSize; ++i)
            m_pData[i].~TYPE();
        tvx::mfc::release(m_pData);
        m_pData = NULL;
        m_nSize = m_nMaxSize = 0;
        return;
    }
    if (nNewSize > m_nMaxSize) {
        int newMax = nNewSize;
        if (m_pData) {
            int step = m_nGrowBy;
            if (step == 0)
                step = m_nSize / 8 < 4 ? 4 : (m_nSize / 8 > 1024 ? 1024 : m_nSize / 8);
            newMax = m_nMaxSize > INT32_MAX - step ? INT32_MAX : m_nMaxSize + step;
            if (newMax < nNewSize)
                newMax = nNewSize;
        }
        reallocate(newMax);
    }
    for (int i = m_nSize; i < nNewSize; ++i)
        new (m_pData + i) TYPE();
    for (int i = nNewSize; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    m_nSize = nNewSize;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::FreeExtra() {
    if (m_nSize == m_nMaxSize)
        return;
    if (m_nSize == 0) {
        SetSize(0);
        return;
    }
    reallocate(m_nSize);
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::SetAtGrow(int nIndex, ARG_TYPE newElement) {
    if (nIndex < 0)
        return;
    TYPE copy(newElement); // the argument may live in this array
    if (nIndex >= m_nSize) {
        if (nIndex == INT32_MAX)
            AfxThrowMemoryException();
        SetSize(nIndex + 1);
    }
    m_pData[nIndex] = std::move(copy);
}

template <class TYPE, class ARG_TYPE> int CArray<TYPE, ARG_TYPE>::Add(ARG_TYPE newElement) {
    int index = m_nSize;
    SetAtGrow(index, newElement);
    return index;
}

template <class TYPE, class ARG_TYPE> int CArray<TYPE, ARG_TYPE>::Append(const CArray &src) {
    int oldSize = m_nSize;
    int count = src.m_nSize;
    if (&src == this) {
        CArray copy;
        copy.Copy(src);
        return Append(copy);
    }
    SetSize(m_nSize + count);
    for (int i = 0; i < count; ++i)
        m_pData[oldSize + i] = src.m_pData[i];
    return oldSize;
}

template <class TYPE, class ARG_TYPE> void CArray<TYPE, ARG_TYPE>::Copy(const CArray &src) {
    if (&src == this)
        return;
    SetSize(src.m_nSize);
    for (int i = 0; i < m_nSize; ++i)
        m_pData[i] = src.m_pData[i];
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nIndex, ARG_TYPE newElement, int nCount) {
    if (nIndex < 0 || nCount <= 0)
        return;
    TYPE copy(newElement);
    if (nIndex >= m_nSize) {
        SetSize(nIndex + nCount);
    } else {
        int oldSize = m_nSize;
        SetSize(m_nSize + nCount);
        for (int i = oldSize - 1; i >= nIndex; --i)
            m_pData[i + nCount] = std::move(m_pData[i]);
    }
    for (int i = 0; i < nCount; ++i)
        m_pData[nIndex + i] = copy;
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::InsertAt(int nStartIndex, CArray *pNewArray) {
    if (!pNewArray || pNewArray->GetSize() == 0)
        return;
    CArray copy;
    copy.Copy(*pNewArray);
    InsertAt(nStartIndex, copy.GetAt(0), copy.GetSize());
    for (int i = 0; i < copy.GetSize(); ++i)
        SetAt(nStartIndex + i, copy.GetAt(i));
}

template <class TYPE, class ARG_TYPE>
void CArray<TYPE, ARG_TYPE>::RemoveAt(int nIndex, int nCount) {
    if (nIndex < 0 || nCount <= 0 || nIndex >= m_nSize)
        return;
    if (nCount > m_nSize - nIndex)
        nCount = m_nSize - nIndex;
    for (int i = nIndex; i + nCount < m_nSize; ++i)
        m_pData[i] = std::move(m_pData[i + nCount]);
    for (int i = m_nSize - nCount; i < m_nSize; ++i)
        m_pData[i].~TYPE();
    m_nSize -= nCount;
}

// ---- CMap: a hash table of chains. A key goes to bucket HashKey(key) % table size, and a new
// key goes to the head of its bucket's chain; iteration walks the buckets in order, each chain
// from its newest key. The table (17 buckets unless InitHashTable says otherwise) is made on the
// first insertion; associations come in blocks of nBlockSize; the map frees both when it
// becomes empty.
template <class ARG_KEY> inline UINT AFXAPI HashKey(ARG_KEY key) {
    using Key = std::remove_cv_t<std::remove_reference_t<ARG_KEY>>;
    if constexpr (std::is_pointer_v<Key>)
        return UINT(reinterpret_cast<uintptr_t>(key)) >> 4;
    else
        return UINT(key) >> 4;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE> class CMap : public CObject {
protected:
    struct CAssoc {
        CAssoc *pNext;
        UINT nHashValue; // the bucket
        KEY key;
        VALUE value;
    };

public:
    explicit CMap(int nBlockSize = 10)
        : m_pHashTable(NULL), m_nHashTableSize(17), m_nCount(0), m_pFreeList(NULL), m_pBlocks(NULL),
          m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10) {}
    ~CMap() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    BOOL IsEmpty() const { return m_nCount == 0; }

    BOOL Lookup(ARG_KEY key, VALUE &rValue) const;
    // The value of the key, added (value-initialised) when absent.
    VALUE &operator[](ARG_KEY key);
    void SetAt(ARG_KEY key, ARG_VALUE newValue) { (*this)[key] = newValue; }
    BOOL RemoveKey(ARG_KEY key);
    void RemoveAll();

    POSITION GetStartPosition() const { return m_nCount == 0 ? NULL : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION &rNextPosition, KEY &rKey, VALUE &rValue) const;

    UINT GetHashTableSize() const { return m_nHashTableSize; }
    // Sets the number of buckets; only an empty map changes (bAllocNow makes the table at once).
    void InitHashTable(UINT hashSize, BOOL bAllocNow = TRUE);

protected:
    CAssoc **m_pHashTable;
    UINT m_nHashTableSize;
    int m_nCount;
    CAssoc *m_pFreeList;
    CPlex *m_pBlocks;
    int m_nBlockSize;

private:
    UINT bucket_of(ARG_KEY key) const { return HashKey<ARG_KEY>(key) % m_nHashTableSize; }
    CAssoc *find(ARG_KEY key, UINT bucket) const;
    CAssoc *new_assoc(ARG_KEY key);
    void free_assoc(CAssoc *assoc);
};

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::InitHashTable(UINT hashSize, BOOL bAllocNow) {
    if (m_nCount != 0 || hashSize == 0)
        return;
    tvx::mfc::release(m_pHashTable);
    m_pHashTable = NULL;
    if (bAllocNow) {
        if (size_t(hashSize) > SIZE_MAX / sizeof(CAssoc *))
            AfxThrowMemoryException();
        m_pHashTable = static_cast<CAssoc **>(tvx::mfc::allocate(sizeof(CAssoc *) * hashSize));
        for (UINT i = 0; i < hashSize; ++i)
            m_pHashTable[i] = NULL;
    }
    m_nHashTableSize = hashSize;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc *
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::find(ARG_KEY key, UINT bucket) const {
    if (!m_pHashTable)
        return NULL;
    for (CAssoc *assoc = m_pHashTable[bucket]; assoc; assoc = assoc->pNext)
        if (assoc->key == key)
            return assoc;
    return NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::Lookup(ARG_KEY key, VALUE &rValue) const {
    CAssoc *assoc = find(key, bucket_of(key));
    if (!assoc)
        return FALSE;
    rValue = assoc->value;
    return TRUE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
typename CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::CAssoc *
CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::new_assoc(ARG_KEY key) {
    if (!m_pFreeList) {
        CPlex *block = CPlex::Create(m_pBlocks, size_t(m_nBlockSize), sizeof(CAssoc));
        CAssoc *assoc = static_cast<CAssoc *>(block->data()) + (m_nBlockSize - 1);
        for (int i = m_nBlockSize - 1; i >= 0; --i, --assoc) {
            assoc->pNext = m_pFreeList;
            m_pFreeList = assoc;
        }
    }
    CAssoc *assoc = m_pFreeList;
    CAssoc *next = assoc->pNext;
    new (&assoc->key) KEY(key);
    new (&assoc->value) VALUE();
    m_pFreeList = next;
    ++m_nCount;
    return assoc;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
VALUE &CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::operator[](ARG_KEY key) {
    UINT bucket = bucket_of(key);
    if (CAssoc *found = find(key, bucket))
        return found->value;
    if (!m_pHashTable)
        InitHashTable(m_nHashTableSize);
    CAssoc *assoc = new_assoc(key);
    assoc->nHashValue = bucket;
    assoc->pNext = m_pHashTable[bucket];
    m_pHashTable[bucket] = assoc;
    return assoc->value;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::free_assoc(CAssoc *assoc) {
    assoc->key.~KEY();
    assoc->value.~VALUE();
    assoc->pNext = m_pFreeList;
    m_pFreeList = assoc;
    if (--m_nCount == 0)
        RemoveAll();
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
BOOL CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveKey(ARG_KEY key) {
    if (!m_pHashTable)
        return FALSE;
    CAssoc **link = &m_pHashTable[bucket_of(key)];
    for (CAssoc *assoc = *link; assoc; link = &assoc->pNext, assoc = *link) {
        if (assoc->key == key) {
            *link = assoc->pNext;
            free_assoc(assoc);
            return TRUE;
        }
    }
    return FALSE;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::RemoveAll() {
    if (m_pHashTable) {
        for (UINT i = 0; i < m_nHashTableSize; ++i) {
            for (CAssoc *assoc = m_pHashTable[i]; assoc; assoc = assoc->pNext) {
                assoc->key.~KEY();
                assoc->value.~VALUE();
            }
        }
        tvx::mfc::release(m_pHashTable);
        m_pHashTable = NULL;
    }
    m_nCount = 0;
    m_pFreeList = NULL;
    if (m_pBlocks)
        m_pBlocks->FreeDataChain();
    m_pBlocks = NULL;
}

template <class KEY, class ARG_KEY, class VALUE, class ARG_VALUE>
void CMap<KEY, ARG_KEY, VALUE, ARG_VALUE>::GetNextAssoc(POSITION &rNextPosition, KEY &rKey,
                                                        VALUE &rValue) const {
    CAssoc *assoc = reinterpret_cast<CAssoc *>(rNextPosition);
    if (!assoc || !m_pHashTable)
        return;
    if (rNextPosition == BEFORE_START_POSITION) {
        assoc = NULL;
        for (UINT i = 0; i < m_nHashTableSize && !assoc; ++i)
            assoc = m_pHashTable[i];
        if (!assoc) {
            rNextPosition = NULL;
            return;
        }
    }
    CAssoc *next = assoc->pNext;
    for (UINT i = assoc->nHashValue + 1; !next && i < m_nHashTableSize; ++i)
        next = m_pHashTable[i];
    rNextPosition = reinterpret_cast<POSITION>(next);
    rKey = assoc->key;
    rValue = assoc->value;
}
