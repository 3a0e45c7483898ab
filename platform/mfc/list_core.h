// The doubly linked list behind CStringList and CPtrList: nodes come from blocks of the list's
// block size, freed nodes go to a free list, and the blocks are freed when the list empties.
// A node that cannot be made throws the memory exception before the list changes.
#pragma once

#include <new>
#include <utility>

#include "mfc/afxcoll.h"

// Does the node work for both list classes, as static templates on the list's own fields. An
// insertion takes a node through new_node and then ties its neighbours to it; a removal unties
// them in unlink and gives the node back through free_node. The constructor must call init before
// any other operation. A POSITION is the node's address, so it holds until that node is removed or
// the list is emptied. An empty list has a null head and tail.
struct TvxListAccess {
    template <class List> using Node = typename List::CNode;

    // The returned node is counted and has its own links set, but the caller must still make the
    // neighbours, or the head and tail, point to it.
    template <class List, class Value>
    static Node<List> *new_node(List &list, Node<List> *prev, Node<List> *next, Value &&value) {
        if (!list.m_pNodeFree) {
            CPlex *block =
                CPlex::Create(list.m_pBlocks, size_t(list.m_nBlockSize), sizeof(Node<List>));
            // Threading runs from the last node to the first, so nodes are handed out in rising
            // address order: with a block size of 10, node 9 is freed first and node 0 is taken
            // first. Only pNext is set; data is still raw memory.
            auto *node = static_cast<Node<List> *>(block->data()) + (list.m_nBlockSize - 1);
            for (int i = list.m_nBlockSize - 1; i >= 0; --i, --node) {
                node->pNext = list.m_pNodeFree;
                list.m_pNodeFree = node;
            }
        }
        Node<List> *node = list.m_pNodeFree;
        Node<List> *free = node->pNext;
        // The value is built before the node leaves the free list, so a throwing constructor loses
        // no node and leaves the count right.
        new (&node->data) decltype(node->data)(std::forward<Value>(value));
        list.m_pNodeFree = free;
        node->pPrev = prev;
        node->pNext = next;
        ++list.m_nCount;
        return node;
    }

    // The node must be unlinked already: after the last one, remove_all walks from the head and
    // would otherwise destroy its data twice.
    template <class List> static void free_node(List &list, Node<List> *node) {
        using Data = decltype(node->data);
        node->data.~Data();
        node->pNext = list.m_pNodeFree;
        list.m_pNodeFree = node;
        if (--list.m_nCount == 0)
            remove_all(list);
    }

    template <class List> static void init(List &list, int blockSize) {
        list.m_pNodeHead = list.m_pNodeTail = list.m_pNodeFree = nullptr;
        list.m_nCount = 0;
        list.m_pBlocks = nullptr;
        list.m_nBlockSize = blockSize > 0 ? blockSize : 10;
    }

    template <class List> static void remove_all(List &list) {
        using Data = decltype(list.m_pNodeHead->data);
        // Only linked nodes hold data to destroy. The free list points into the same blocks, so it
        // is cleared with them.
        for (Node<List> *node = list.m_pNodeHead; node; node = node->pNext)
            node->data.~Data();
        list.m_nCount = 0;
        list.m_pNodeHead = list.m_pNodeTail = list.m_pNodeFree = nullptr;
        if (list.m_pBlocks)
            list.m_pBlocks->FreeDataChain();
        list.m_pBlocks = nullptr;
    }

    template <class List, class Value> static POSITION add_head(List &list, Value &&value) {
        // The old head is passed as the new node's next. In an empty list the tail is set as well,
        // so both ends name the one node.
        Node<List> *node = new_node(list, nullptr, list.m_pNodeHead, std::forward<Value>(value));
        (list.m_pNodeHead ? list.m_pNodeHead->pPrev : list.m_pNodeTail) = node;
        list.m_pNodeHead = node;
        return reinterpret_cast<POSITION>(node);
    }

    template <class List, class Value> static POSITION add_tail(List &list, Value &&value) {
        Node<List> *node = new_node(list, list.m_pNodeTail, nullptr, std::forward<Value>(value));
        (list.m_pNodeTail ? list.m_pNodeTail->pNext : list.m_pNodeHead) = node;
        list.m_pNodeTail = node;
        return reinterpret_cast<POSITION>(node);
    }

    // Copies of the other list's elements; counted first, so a list may add itself.
    template <class List, class Element>
    static void add_list(List &list, const List *other, bool atHead) {
        if (!other)
            return;
        // The walk over other ends before list grows, and only these duplicates are moved from, so
        // other keeps its values.
        List copy;
        for (Node<List> *node = other->m_pNodeHead; node; node = node->pNext)
            add_tail(copy, Element(node->data));
        if (atHead) {
            // Each insertion goes to the front, so the walk is backwards: for A, B it adds B, then
            // A, and the list begins A, B.
            for (Node<List> *node = copy.m_pNodeTail; node; node = node->pPrev)
                add_head(list, std::move(node->data));
        } else {
            for (Node<List> *node = copy.m_pNodeHead; node; node = node->pNext)
                add_tail(list, std::move(node->data));
        }
    }

    template <class List> static Node<List> *node_at(POSITION position) {
        return reinterpret_cast<Node<List> *>(position);
    }

    // Where a neighbour is missing, the head or tail is changed instead; removing the only node
    // leaves both null before free_node runs.
    template <class List> static void unlink(List &list, Node<List> *node) {
        (node->pPrev ? node->pPrev->pNext : list.m_pNodeHead) = node->pNext;
        (node->pNext ? node->pNext->pPrev : list.m_pNodeTail) = node->pPrev;
        free_node(list, node);
    }

    template <class List, class Value>
    static POSITION insert_before(List &list, POSITION position, Value &&value) {
        Node<List> *at = node_at<List>(position);
        if (!at)
            return add_head(list, std::forward<Value>(value));
        Node<List> *node = new_node(list, at->pPrev, at, std::forward<Value>(value));
        (at->pPrev ? at->pPrev->pNext : list.m_pNodeHead) = node;
        at->pPrev = node;
        return reinterpret_cast<POSITION>(node);
    }

    template <class List, class Value>
    static POSITION insert_after(List &list, POSITION position, Value &&value) {
        Node<List> *at = node_at<List>(position);
        if (!at)
            return add_tail(list, std::forward<Value>(value));
        Node<List> *node = new_node(list, at, at->pNext, std::forward<Value>(value));
        (at->pNext ? at->pNext->pPrev : list.m_pNodeTail) = node;
        at->pNext = node;
        return reinterpret_cast<POSITION>(node);
    }

    template <class List, class Equal>
    static POSITION find(const List &list, POSITION startAfter, Equal equal) {
        // The search starts behind startAfter, so passing in the last match finds the next one.
        Node<List> *node = startAfter ? node_at<List>(startAfter)->pNext : list.m_pNodeHead;
        for (; node; node = node->pNext)
            if (equal(node->data))
                return reinterpret_cast<POSITION>(node);
        return nullptr;
    }

    template <class List> static POSITION find_index(const List &list, int index) {
        if (index < 0 || index >= list.m_nCount)
            return nullptr;
        Node<List> *node = list.m_pNodeHead;
        while (index--)
            node = node->pNext;
        return reinterpret_cast<POSITION>(node);
    }

    template <class List> static auto &next(POSITION &position) {
        Node<List> *node = node_at<List>(position);
        position = reinterpret_cast<POSITION>(node->pNext);
        return node->data;
    }

    template <class List> static auto &prev(POSITION &position) {
        Node<List> *node = node_at<List>(position);
        position = reinterpret_cast<POSITION>(node->pPrev);
        return node->data;
    }

    template <class List> static auto take_head(List &list) {
        Node<List> *node = list.m_pNodeHead;
        // The value is moved out first, since unlink destroys the node's data and may free its
        // block. The list must not be empty.
        auto value = std::move(node->data);
        unlink(list, node);
        return value;
    }

    template <class List> static auto take_tail(List &list) {
        Node<List> *node = list.m_pNodeTail;
        auto value = std::move(node->data);
        unlink(list, node);
        return value;
    }
};
