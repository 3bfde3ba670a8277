#include <tqtools3d/suppression/TUVIKRTreeInternal.h>

#include "BoxOverlapLeaves.h"

#include <locale>
#include <new>
#include <ostream>
#include <sstream>

namespace TUVIKPP_3_12_0 {

namespace {

using Box = TUVIKnBox<double, 2>;

// Closed overlap, written out for the two axes of the hot search loop.
inline bool overlaps(const Box &box, const Box &query)
{
    return !(box.getMax(0) < query.getMin(0) || query.getMax(0) < box.getMin(0) || box.getMax(1) < query.getMin(1) ||
             query.getMax(1) < box.getMin(1));
}

} // namespace

TUVIKRTreeInternal<double, 2>::TUVIKRTreeInternal(unsigned int capacity)
{
    m_Children.reserve(capacity);
    m_ChildBoxes.reserve(capacity);
}

TUVIKRTreeInternal<double, 2>::TUVIKRTreeInternal(const TUVIKRTreeInternal &other) : Node(other)
{
    m_Children.reserve(other.m_Children.capacity());
    m_ChildBoxes.reserve(other.m_Children.capacity());
    try {
        for (std::size_t i = 0; i < other.m_Children.size(); ++i) {
            TUVIKType<Node> copy = other.m_Children[i]->clone();
            if (!copy)
                throw std::bad_alloc();
            Entry entry = other.entryAt(i);
            entry.node = copy.get();
            if (!entry.internal) {
                entry.box = copy->getBox();
                entry.boxOverlap = TQTIN_3_12_0::intersectsByBox(*copy);
            }
            append(entry);
            copy.release();
        }
    } catch (...) {
        clearChildren();
        throw;
    }
    m_Box = other.m_Box;
}

TUVIKRTreeInternal<double, 2>::~TUVIKRTreeInternal() { clearChildren(); }

void TUVIKRTreeInternal<double, 2>::clearChildren()
{
    for (Node *child : m_Children)
        delete child;
    m_Children.clear();
    m_ChildBoxes.clear();
    m_InternalCount = 0;
    m_BoxOverlapCount = 0;
}

TUVIKType<TUVIKRTreeNode<double, 2>> TUVIKRTreeInternal<double, 2>::clone() const
{
    try {
        return TUVIKType<Node>(new TUVIKRTreeInternal(*this));
    } catch (const std::bad_alloc &) {
        return TUVIKType<Node>();
    }
}

void TUVIKRTreeInternal<double, 2>::getDotName(std::string &name) const
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.setf(std::ios::fixed, std::ios::floatfield);
    text.precision(0);
    text << "I_" << m_Box.getMin(0) * 100 << '_' << m_Box.getMin(1) * 100 << '_' << m_Box.getMax(0) * 100 << '_'
         << m_Box.getMax(1) * 100;
    name = text.str();
}

unsigned int TUVIKRTreeInternal<double, 2>::getMemSize() const
{
    unsigned int size = sizeof(TUVIKRTreeInternal);
    for (const Node *child : m_Children)
        size += child->getMemSize();
    return size;
}

void TUVIKRTreeInternal<double, 2>::toDot(std::ostream &out) const
{
    std::string name;
    getDotName(name);
    out << name << "[label = \"{ (" << m_Box.getMin(0) << ", " << m_Box.getMin(1) << "), (" << m_Box.getMax(0) << ", "
        << m_Box.getMax(1) << ") | { <f0> ";
    const unsigned int ports = static_cast<unsigned int>(m_Children.capacity());
    for (unsigned int i = 1; i < ports; ++i)
        out << " |<f" << i << ">";
    out << " } } \"];\n";
    std::string childName;
    for (std::size_t i = 0; i < m_Children.size(); ++i) {
        m_Children[i]->toDot(out);
        m_Children[i]->getDotName(childName);
        out << '"' << name << "\":f" << i << ":s -> " << childName << ":n [headlabel=" << i << "];\n";
    }
}

bool TUVIKRTreeInternal<double, 2>::childIsInternal(std::size_t index) const
{
    if (m_InternalCount == 0)
        return false;
    if (m_InternalCount == m_Children.size())
        return true;
    return dynamic_cast<const TUVIKRTreeInternal *>(m_Children[index]) != nullptr;
}

TUVIKRTreeInternal<double, 2>::Entry TUVIKRTreeInternal<double, 2>::entryAt(std::size_t index) const
{
    Node *child = m_Children[index];
    const bool internal = childIsInternal(index);
    return Entry{child, m_ChildBoxes[index], internal, !internal && TQTIN_3_12_0::intersectsByBox(*child)};
}

void TUVIKRTreeInternal<double, 2>::append(const Entry &entry)
{
    if (m_Children.empty())
        m_Box = entry.box;
    else
        m_Box.expand(entry.box);
    m_ChildBoxes.push_back(entry.box);
    m_Children.push_back(entry.node);
    m_InternalCount += entry.internal ? 1 : 0;
    m_BoxOverlapCount += entry.boxOverlap ? 1 : 0;
}

void TUVIKRTreeInternal<double, 2>::addChild(TUVIKType<Leaf> child)
{
    if (!child)
        return;
    const Box box = child->getBox();
    const bool boxOverlap = TQTIN_3_12_0::intersectsByBox(*child);
    append(Entry{child.get(), box, false, boxOverlap});
    child.release();
}

void TUVIKRTreeInternal<double, 2>::addChild(TUVIKType<TUVIKRTreeInternal> child)
{
    if (!child)
        return;
    append(Entry{child.get(), child->m_Box, true, false});
    child.release();
}

std::size_t TUVIKRTreeInternal<double, 2>::chooseSubtree(const Box &box) const
{
    // Least enlargement, then least area, then the first in order. The first
    // child is internal; in a node that also holds leaves only internal
    // children are candidates.
    const bool onlyInternal = holdsOnlyInternal();
    std::size_t best = 0;
    double bestArea = m_ChildBoxes[0].area();
    double bestGrowth = Box::unite(m_ChildBoxes[0], box).area() - bestArea;
    for (std::size_t i = 1; i < m_ChildBoxes.size(); ++i) {
        if (!onlyInternal && !childIsInternal(i))
            continue;
        const double area = m_ChildBoxes[i].area();
        const double growth = Box::unite(m_ChildBoxes[i], box).area() - area;
        if (growth < bestGrowth || (growth == bestGrowth && area < bestArea)) {
            best = i;
            bestArea = area;
            bestGrowth = growth;
        }
    }
    return best;
}

TUVIKType<TUVIKRTreeInternal<double, 2>> TUVIKRTreeInternal<double, 2>::insert(TUVIKType<Leaf> leaf, const Box &box,
                                                                               unsigned int capacity)
{
    if (!leaf)
        return TUVIKType<TUVIKRTreeInternal>();
    if (m_Children.empty() || !childIsInternal(0)) {
        const Entry entry{leaf.get(), box, false, TQTIN_3_12_0::intersectsByBox(*leaf)};
        if (m_Children.size() < capacity) {
            append(entry);
            leaf.release();
            return TUVIKType<TUVIKRTreeInternal>();
        }
        leaf.release();
        return splitWith(entry, capacity);
    }

    const std::size_t chosen = chooseSubtree(box);
    auto *child = static_cast<TUVIKRTreeInternal *>(m_Children[chosen]);
    TUVIKType<TUVIKRTreeInternal> sibling = child->insert(leaf, box, capacity);
    m_ChildBoxes[chosen] = child->m_Box;
    if (!sibling) {
        m_Box.expand(box);
        return sibling;
    }
    m_Box.expand(child->m_Box);
    const Entry entry{sibling.get(), sibling->m_Box, true, false};
    sibling.release();
    if (m_Children.size() < capacity) {
        append(entry);
        return TUVIKType<TUVIKRTreeInternal>();
    }
    return splitWith(entry, capacity);
}

void TUVIKRTreeInternal<double, 2>::search(const Box &query, LeafList &list) const
{
    const std::size_t count = m_Children.size();
    Node *const *children = m_Children.data();
    const Box *boxes = m_ChildBoxes.data();
    if (m_InternalCount == count) {
        for (std::size_t i = 0; i < count; ++i)
            if (overlaps(boxes[i], query))
                static_cast<const TUVIKRTreeInternal *>(children[i])->search(query, list);
    } else if (m_BoxOverlapCount == count) {
        for (std::size_t i = 0; i < count; ++i)
            if (overlaps(boxes[i], query))
                list.push_back(static_cast<const Leaf *>(children[i]));
    } else {
        // Leaves of other classes answer through their own intersects.
        for (std::size_t i = 0; i < count; ++i) {
            if (childIsInternal(i)) {
                if (overlaps(boxes[i], query))
                    static_cast<const TUVIKRTreeInternal *>(children[i])->search(query, list);
            } else if (children[i]->intersects(query)) {
                list.push_back(static_cast<const Leaf *>(children[i]));
            }
        }
    }
}

} // namespace TUVIKPP_3_12_0
