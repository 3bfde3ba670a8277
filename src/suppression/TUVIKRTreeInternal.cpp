/*
 * Implements the inner node of a two-dimensional R-tree, which owns its children through slots
 * pairing a child's address and kind with a box. Insertion descends into the child that grows
 * least, and a node that overflows divides itself and hands a new sibling up for its caller to
 * link. The searches skip children by the boxes stored in the slots, except for leaves that run
 * their own test. Two counters of child kinds let a search pick a tight loop when a node holds one
 * kind, so slots, counters and the node's box must change together.
 */
#include <tqtools3d/suppression/TUVIKRTreeInternal.h>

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
    // Boxes that merely touch do overlap: one ending at x = 3 meets a query starting at 3. A
    // coordinate that is not a number makes its comparisons false, so it cannot rule the box out.
    return !(box.getMax(0) < query.getMin(0) || query.getMax(0) < box.getMin(0) || box.getMax(1) < query.getMin(1) ||
             query.getMax(1) < box.getMin(1));
}

// Area of the box from its edges: 0 as soon as an extent is not positive.
inline double areaOf(double minX, double minY, double maxX, double maxY)
{
    // Without this test an inverted box with extents -2 and -3 would get an area of 6.
    if (maxX <= minX || maxY <= minY)
        return 0.0;
    return (maxX - minX) * (maxY - minY);
}

inline double area(const Box &box) { return areaOf(box.getMin(0), box.getMin(1), box.getMax(0), box.getMax(1)); }

// Area of the union of `a` with `b`, without building it.
inline double unitedArea(const Box &a, const Box &b)
{
    // For a = (0, 0, 2, 2) and b = (1, 1, 4, 3) the corners become (0, 0, 4, 3) and the result is
    // 12; less the 4 of a, that is a growth of 8.
    return areaOf(
        b.getMin(0) < a.getMin(0) ? b.getMin(0) : a.getMin(0), b.getMin(1) < a.getMin(1) ? b.getMin(1) : a.getMin(1),
        b.getMax(0) > a.getMax(0) ? b.getMax(0) : a.getMax(0), b.getMax(1) > a.getMax(1) ? b.getMax(1) : a.getMax(1));
}

// Asks for the cache line at `address` ahead of its use; a hint only.
inline void prefetch(const void *address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

// Asks for a node's child slots, up to their first 4 KiB.
template <typename Slot> inline void prefetchSlots(const Slot *slots, std::size_t count)
{
    const char *begin = reinterpret_cast<const char *>(slots);
    const std::size_t bytes = count * sizeof(Slot);
    // One request per 64 bytes gives at most 64 requests for a node, and none for an empty one.
    for (std::size_t offset = 0; offset < bytes && offset < 4096; offset += 64)
        prefetch(begin + offset);
}

} // namespace

TUVIKRTreeInternal<double, 2>::TUVIKRTreeInternal(unsigned int capacity) { m_Slots.reserve(capacity); }

// A slot keeps its child's kind in the low bits of the child's address.
static_assert(alignof(TUVIKRTreeNode<double, 2>) > 3, "node addresses leave two low bits free");

TUVIKRTreeInternal<double, 2>::TUVIKRTreeInternal(const TUVIKRTreeInternal &other) : Node(other)
{
    m_Slots.reserve(other.m_Slots.capacity());
    try {
        for (const Slot &original : other.m_Slots) {
            // An internal child's clone reports exhausted memory as null. Turning that back into
            // an exception lets this level undo its own partial copy as well.
            TUVIKType<Node> copy = original.node()->clone();
            if (!copy)
                throw std::bad_alloc();
            // A copy keeps its original's kind; a leaf is kept with its own box.
            const ChildKind kind = original.kind();
            const Box box = kind == ChildKind::INTERNAL ? original.box : copy->getBox();
            append(Slot::make(box, copy.get(), kind));
            // The slot holds the child from here on. Letting go before append had succeeded would
            // lose the child if append threw.
            copy.release();
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the children
        // cloned so far have to be deleted here.
        clearChildren();
        throw;
    }
    // append has built a box from the copied slots; the original's box replaces it, which also
    // gives a childless copy the right box.
    m_Box = other.m_Box;
}

TUVIKRTreeInternal<double, 2>::~TUVIKRTreeInternal() { clearChildren(); }

// Deleting an internal child runs its destructor and so frees its whole subtree. m_Box keeps its
// old value, which the next append replaces.
void TUVIKRTreeInternal<double, 2>::clearChildren()
{
    for (const Slot &slot : m_Slots)
        delete slot.node();
    m_Slots.clear();
    m_InternalCount = 0;
    m_BoxLeafCount = 0;
}

TUVIKType<TUVIKRTreeNode<double, 2>> TUVIKRTreeInternal<double, 2>::clone() const
{
    try {
        return TUVIKType<Node>(new TUVIKRTreeInternal(*this));
    } catch (const std::bad_alloc &) {
        return TUVIKType<Node>();
    }
}

// Builds the name from the corners in hundredths, rounded to whole numbers: the box (1.25, 0, 2,
// 3.5) gives I_125_0_200_350. The classic locale keeps digit grouping out of the name.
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

// Recurses through the children, so the result covers the whole subtree.
unsigned int TUVIKRTreeInternal<double, 2>::getMemSize() const
{
    unsigned int size = sizeof(TUVIKRTreeInternal);
    for (const Slot &slot : m_Slots)
        size += slot.node()->getMemSize();
    return size;
}

// Writes this node as a record, then for each child its own output followed by the edge that leads
// to it.
void TUVIKRTreeInternal<double, 2>::toDot(std::ostream &out) const
{
    std::string name;
    getDotName(name);
    out << name << "[label = \"{ (" << m_Box.getMin(0) << ", " << m_Box.getMin(1) << "), (" << m_Box.getMax(0) << ", "
        << m_Box.getMax(1) << ") | { <f0> ";
    // Ports follow the reserved capacity, not the current number of children, so a reservation of
    // 4 yields f0 to f3 even when half full. Child i leaves from port f<i>; f0 is already in the
    // text above.
    const std::size_t ports = m_Slots.capacity();
    for (std::size_t i = 1; i < ports; ++i)
        out << " |<f" << i << ">";
    out << " } } \"];\n";
    std::string childName;
    for (std::size_t i = 0; i < m_Slots.size(); ++i) {
        m_Slots[i].node()->toDot(out);
        m_Slots[i].node()->getDotName(childName);
        out << '"' << name << "\":f" << i << ":s -> " << childName << ":n [headlabel=" << i << "];\n";
    }
}

// Keeps the box and the kind counters in step with the slots. The first slot replaces m_Box rather
// than expanding it, which discards the stale box of a node that has just been emptied. There is
// no capacity check: callers decide beforehand whether to split.
void TUVIKRTreeInternal<double, 2>::append(const Slot &slot)
{
    if (m_Slots.empty())
        m_Box = slot.box;
    else
        m_Box.expand(slot.box);
    m_Slots.push_back(slot);
    m_InternalCount += slot.kind() == ChildKind::INTERNAL ? 1u : 0u;
    m_BoxLeafCount += slot.kind() == ChildKind::BOX_LEAF ? 1u : 0u;
}

// Adds the leaf directly under this node, with neither a descent nor a split. A null child is
// ignored.
void TUVIKRTreeInternal<double, 2>::addChild(TUVIKType<Leaf> child, LeafOverlap overlap)
{
    if (!child)
        return;
    append(Slot::make(child->getBox(), child.get(), leafKind(overlap)));
    child.release();
}

void TUVIKRTreeInternal<double, 2>::addChild(TUVIKType<TUVIKRTreeInternal> child)
{
    if (!child)
        return;
    append(Slot::make(child->m_Box, child.get(), ChildKind::INTERNAL));
    child.release();
}

// Requires at least one slot, with an internal child in the first; insert checks both. For a new
// box (2, 0, 3, 1), a child (0, 0, 2, 2) would grow from 4 to 6 and a child (5, 0, 6, 1) from 1 to
// 4, so the first wins with a growth of 2 against 3.
std::size_t TUVIKRTreeInternal<double, 2>::chooseSubtree(const Box &box) const
{
    // Least enlargement, then least area, then the first in order. The first
    // child is internal; in a node that also holds leaves only internal
    // children are candidates.
    const bool onlyInternal = holdsOnlyInternal();
    const Slot *slots = m_Slots.data();
    std::size_t best = 0;
    double bestArea = area(slots[0].box);
    double bestGrowth = unitedArea(slots[0].box, box) - bestArea;
    for (std::size_t i = 1; i < m_Slots.size(); ++i) {
        if (!onlyInternal && slots[i].kind() != ChildKind::INTERNAL)
            continue;
        const double childArea = area(slots[i].box);
        const double growth = unitedArea(slots[i].box, box) - childArea;
        if (growth < bestGrowth || (growth == bestGrowth && childArea < bestArea)) {
            best = i;
            bestArea = childArea;
            bestGrowth = growth;
        }
    }
    return best;
}

// Returns null when the subtree absorbed the leaf, otherwise a new sibling of this node that the
// caller must link in. With a capacity of 50, the fifty-first entry is the one that causes a
// split.
TUVIKType<TUVIKRTreeInternal<double, 2>>
TUVIKRTreeInternal<double, 2>::insert(TUVIKType<Leaf> leaf, const Box &box, unsigned int capacity, LeafOverlap overlap)
{
    if (!leaf)
        return TUVIKType<TUVIKRTreeInternal>();
    const std::size_t count = m_Slots.size();
    // The first slot alone decides the level: a node that starts with a leaf takes the new leaf
    // itself, and one that starts with an internal child passes it down.
    if (count == 0 || m_Slots[0].kind() != ChildKind::INTERNAL) {
        const Slot entry = Slot::make(box, leaf.get(), leafKind(overlap));
        leaf.release();
        // An empty node takes the leaf whatever the capacity: a split needs two entries.
        if (count < capacity || count == 0) {
            append(entry);
            return TUVIKType<TUVIKRTreeInternal>();
        }
        return splitWith(entry, capacity);
    }

    const std::size_t chosen = chooseSubtree(box);
    // The cast holds because chooseSubtree picks either the first slot, known to be internal here,
    // or another internal one.
    auto *child = static_cast<TUVIKRTreeInternal *>(m_Slots[chosen].node());
    TUVIKType<TUVIKRTreeInternal> sibling = child->insert(leaf, box, capacity, overlap);
    // The slot's box is a copy of the child's and has to be refreshed. It may have grown with the
    // leaf, or shrunk because a split moved part of the child's content to the sibling.
    m_Slots[chosen].box = child->m_Box;
    if (!sibling) {
        m_Box.expand(box);
        return sibling;
    }
    // This covers the child's half of the split; the sibling's box is added by append or by the
    // cover that splitWith computes.
    m_Box.expand(child->m_Box);
    const Slot entry = Slot::make(sibling->m_Box, sibling.get(), ChildKind::INTERNAL);
    sibling.release();
    if (count < capacity) {
        append(entry);
        return TUVIKType<TUVIKRTreeInternal>();
    }
    return splitWith(entry, capacity);
}

// Adds matches to the list without clearing it. The leaves stay owned by the tree.
void TUVIKRTreeInternal<double, 2>::search(const Box &query, LeafList &list) const
{
    const std::size_t count = m_Slots.size();
    const Slot *slots = m_Slots.data();
    // An empty node also takes this branch, since both numbers are 0, and its loop does nothing.
    if (m_InternalCount == count) {
        // The overlapping children are gathered first and their memory is
        // requested ahead, so that the descents do not wait on one miss after
        // another; they then run in insertion order.
        constexpr std::size_t batch = 64;
        // More overlapping children than fit are handled in rounds, with i carrying on where the
        // last round stopped: 150 of them are visited as 64, 64 and 22.
        const TUVIKRTreeInternal *pending[batch];
        std::size_t i = 0;
        while (i < count) {
            std::size_t found = 0;
            for (; i < count && found < batch; ++i) {
                if (overlaps(slots[i].box, query)) {
                    pending[found] = slots[i].internal();
                    prefetch(pending[found]);
                    ++found;
                }
            }
            // A single descent reads its slots at once anyway.
            if (found > 1) {
                // Finding a child's slot array means reading the child itself, which is why the
                // nodes were requested in the loop before this one.
                for (std::size_t k = 0; k < found; ++k)
                    prefetchSlots(pending[k]->m_Slots.data(), pending[k]->m_Slots.size());
            }
            for (std::size_t k = 0; k < found; ++k)
                pending[k]->search(query, list);
        }
    } else if (m_BoxLeafCount == count) {
        // The stored box settles the match, so a leaf's memory is not read here.
        for (std::size_t i = 0; i < count; ++i)
            if (overlaps(slots[i].box, query))
                list.push_back(slots[i].leaf());
    } else {
        // Mixed children are decided one by one. A leaf with its own test is asked directly and
        // its stored box is not consulted.
        for (std::size_t i = 0; i < count; ++i) {
            switch (slots[i].kind()) {
            case ChildKind::INTERNAL:
                if (overlaps(slots[i].box, query))
                    slots[i].internal()->search(query, list);
                break;
            case ChildKind::BOX_LEAF:
                if (overlaps(slots[i].box, query))
                    list.push_back(slots[i].leaf());
                break;
            case ChildKind::OWN_TEST_LEAF:
                if (slots[i].leaf()->intersects(query))
                    list.push_back(slots[i].leaf());
                break;
            }
        }
    }
}

// Walks depth first and stops at the first leaf that meets the query and passes the test; null
// means there is none. The overlap conditions are those of search, so the result is a leaf search
// would also list. The context is handed to the test unchanged.
const TUVIKRTreeInternal<double, 2>::Leaf *TUVIKRTreeInternal<double, 2>::searchAny(const Box &query, LeafTest test,
                                                                                    void *context) const
{
    const std::size_t count = m_Slots.size();
    const Slot *slots = m_Slots.data();
    if (m_InternalCount == count) {
        // Each overlapping child is descended at once: the search usually
        // ends in the first, so asking ahead for the others would be wasted.
        for (std::size_t i = 0; i < count; ++i) {
            if (overlaps(slots[i].box, query)) {
                // A null result just means this subtree had no match, so the loop goes on with the
                // next child.
                if (const Leaf *leaf = slots[i].internal()->searchAny(query, test, context))
                    return leaf;
            }
        }
    } else if (m_BoxLeafCount == count) {
        for (std::size_t i = 0; i < count; ++i) {
            // The box comes first, so the test is called just for leaves that meet the query.
            if (overlaps(slots[i].box, query) && test(*slots[i].leaf(), context))
                return slots[i].leaf();
        }
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            switch (slots[i].kind()) {
            case ChildKind::INTERNAL:
                if (overlaps(slots[i].box, query)) {
                    if (const Leaf *leaf = slots[i].internal()->searchAny(query, test, context))
                        return leaf;
                }
                break;
            case ChildKind::BOX_LEAF:
                if (overlaps(slots[i].box, query) && test(*slots[i].leaf(), context))
                    return slots[i].leaf();
                break;
            case ChildKind::OWN_TEST_LEAF:
                if (slots[i].leaf()->intersects(query) && test(*slots[i].leaf(), context))
                    return slots[i].leaf();
                break;
            }
        }
    }
    return nullptr;
}

} // namespace TUVIKPP_3_12_0
