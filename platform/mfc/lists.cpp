// CStringList and CPtrList over the shared list core.
#include <cstring>

#include "list_core.h"

// Gives string and pointer lists their public operations, by calling TvxListAccess or reading the
// end nodes directly. CStringList holds its own strings and compares by text; CPtrList holds bare
// pointers and compares by address. A walk takes GetHeadPosition or GetTailPosition and passes it
// to GetNext or GetPrev until it becomes null. Access to the ends needs a list that is not empty,
// and GetAt, SetAt and RemoveAt need a position that is not null.
IMPLEMENT_DYNAMIC(CStringList, CObject)
IMPLEMENT_DYNAMIC(CPtrList, CObject)

using L = TvxListAccess;

// ---- CStringList

CStringList::CStringList(int nBlockSize) {
    L::init(*this, nBlockSize);
}
CStringList::~CStringList() {
    L::remove_all(*this);
}

// The reference leads into the node, so assigning to it changes the list, and it ends with the
// node.
CString &CStringList::GetHead() {
    return m_pNodeHead->data;
}
const CString &CStringList::GetHead() const {
    return m_pNodeHead->data;
}
CString &CStringList::GetTail() {
    return m_pNodeTail->data;
}
const CString &CStringList::GetTail() const {
    return m_pNodeTail->data;
}
// The string is moved out and returned by value, so it outlives its node.
CString CStringList::RemoveHead() {
    return L::take_head(*this);
}
CString CStringList::RemoveTail() {
    return L::take_tail(*this);
}

// The element is copied before the list changes: it may be one of the list's own strings.
POSITION CStringList::AddHead(LPCSTR newElement) {
    return L::add_head(*this, CString(newElement));
}
POSITION CStringList::AddTail(LPCSTR newElement) {
    return L::add_tail(*this, CString(newElement));
}
// The copies go before the present elements in their original order; a null pNewList changes
// nothing.
void CStringList::AddHead(CStringList *pNewList) {
    L::add_list<CStringList, CString>(*this, pNewList, true);
}
void CStringList::AddTail(CStringList *pNewList) {
    L::add_list<CStringList, CString>(*this, pNewList, false);
}
// Positions and references taken earlier are invalid after this, because the nodes' blocks are
// freed.
void CStringList::RemoveAll() {
    L::remove_all(*this);
}

POSITION CStringList::GetHeadPosition() const {
    return reinterpret_cast<POSITION>(m_pNodeHead);
}
POSITION CStringList::GetTailPosition() const {
    return reinterpret_cast<POSITION>(m_pNodeTail);
}
// With A, B, C and the position at A, this returns A and leaves the position at B; at C it leaves
// null.
CString &CStringList::GetNext(POSITION &rPosition) {
    return L::next<CStringList>(rPosition);
}
const CString &CStringList::GetNext(POSITION &rPosition) const {
    return L::next<CStringList>(rPosition);
}
CString &CStringList::GetPrev(POSITION &rPosition) {
    return L::prev<CStringList>(rPosition);
}
const CString &CStringList::GetPrev(POSITION &rPosition) const {
    return L::prev<CStringList>(rPosition);
}

CString &CStringList::GetAt(POSITION position) {
    return L::node_at<CStringList>(position)->data;
}
const CString &CStringList::GetAt(POSITION position) const {
    return L::node_at<CStringList>(position)->data;
}
// The text is replaced inside the node, so the position stays valid.
void CStringList::SetAt(POSITION pos, LPCSTR newElement) {
    L::node_at<CStringList>(pos)->data = newElement;
}
// The position is dead afterwards, so a walk that removes elements must first move on with
// GetNext, keeping the old position for this call.
void CStringList::RemoveAt(POSITION position) {
    L::unlink(*this, L::node_at<CStringList>(position));
}

// A null position adds at the head, whereas InsertAfter then adds at the tail.
POSITION CStringList::InsertBefore(POSITION position, LPCSTR newElement) {
    return L::insert_before(*this, position, CString(newElement));
}

POSITION CStringList::InsertAfter(POSITION position, LPCSTR newElement) {
    return L::insert_after(*this, position, CString(newElement));
}

POSITION CStringList::Find(LPCSTR searchValue, POSITION startAfter) const {
    // A null search value is replaced here, so Compare does not receive a null pointer.
    const char *wanted = searchValue ? searchValue : "";
    return L::find(*this, startAfter,
                   [wanted](const CString &s) { return s.Compare(wanted) == 0; });
}

POSITION CStringList::FindIndex(int nIndex) const {
    return L::find_index(*this, nIndex);
}

// ---- CPtrList

CPtrList::CPtrList(int nBlockSize) {
    L::init(*this, nBlockSize);
}
// Only the nodes go; the objects pointed to are left alone and remain the caller's to free.
CPtrList::~CPtrList() {
    L::remove_all(*this);
}

void *&CPtrList::GetHead() {
    return m_pNodeHead->data;
}
// The const form returns the pointer by value, so the slot in a const list cannot be repointed
// through it.
void *CPtrList::GetHead() const {
    return m_pNodeHead->data;
}
void *&CPtrList::GetTail() {
    return m_pNodeTail->data;
}
void *CPtrList::GetTail() const {
    return m_pNodeTail->data;
}
void *CPtrList::RemoveHead() {
    return L::take_head(*this);
}
void *CPtrList::RemoveTail() {
    return L::take_tail(*this);
}

POSITION CPtrList::AddHead(void *newElement) {
    return L::add_head(*this, newElement);
}
POSITION CPtrList::AddTail(void *newElement) {
    return L::add_tail(*this, newElement);
}
// Pointers are copied, not their targets, so both lists then refer to the same objects.
void CPtrList::AddHead(CPtrList *pNewList) {
    L::add_list<CPtrList, void *>(*this, pNewList, true);
}
void CPtrList::AddTail(CPtrList *pNewList) {
    L::add_list<CPtrList, void *>(*this, pNewList, false);
}
void CPtrList::RemoveAll() {
    L::remove_all(*this);
}

POSITION CPtrList::GetHeadPosition() const {
    return reinterpret_cast<POSITION>(m_pNodeHead);
}
POSITION CPtrList::GetTailPosition() const {
    return reinterpret_cast<POSITION>(m_pNodeTail);
}
void *&CPtrList::GetNext(POSITION &rPosition) {
    return L::next<CPtrList>(rPosition);
}
void *CPtrList::GetNext(POSITION &rPosition) const {
    return L::next<CPtrList>(rPosition);
}
void *&CPtrList::GetPrev(POSITION &rPosition) {
    return L::prev<CPtrList>(rPosition);
}
void *CPtrList::GetPrev(POSITION &rPosition) const {
    return L::prev<CPtrList>(rPosition);
}

void *&CPtrList::GetAt(POSITION position) {
    return L::node_at<CPtrList>(position)->data;
}
void *CPtrList::GetAt(POSITION position) const {
    return L::node_at<CPtrList>(position)->data;
}
void CPtrList::SetAt(POSITION pos, void *newElement) {
    L::node_at<CPtrList>(pos)->data = newElement;
}
// Removing the last element also frees the list's blocks, through free_node.
void CPtrList::RemoveAt(POSITION position) {
    L::unlink(*this, L::node_at<CPtrList>(position));
}

// In a list P, Q, inserting X at Q's position gives P, X, Q, and Q's position still names Q.
POSITION CPtrList::InsertBefore(POSITION position, void *newElement) {
    return L::insert_before(*this, position, newElement);
}

POSITION CPtrList::InsertAfter(POSITION position, void *newElement) {
    return L::insert_after(*this, position, newElement);
}

POSITION CPtrList::Find(void *searchValue, POSITION startAfter) const {
    // Two objects with equal contents do not match. To visit duplicates of one pointer, pass each
    // result back as startAfter until NULL comes.
    return L::find(*this, startAfter, [searchValue](void *p) { return p == searchValue; });
}

// Index 0 is the head; a negative index or one not below the count gives NULL. Each call walks
// from the head, so GetNext is cheaper for visiting the whole list.
POSITION CPtrList::FindIndex(int nIndex) const {
    return L::find_index(*this, nIndex);
}
