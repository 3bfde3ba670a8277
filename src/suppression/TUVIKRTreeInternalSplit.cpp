// The linear split of a full internal node.
#include <tqtools3d/suppression/TUVIKRTreeInternal.h>

#include <cmath>

namespace TUVIKPP_3_12_0 {

// Adds an entry of either kind and divides the node, returning the new sibling. Null comes back
// when the entry is null, is refused, or lands in an empty node; a refused entry stays with its
// smart pointer.
TUVIKType<TUVIKRTreeInternal<double, 2>> TUVIKRTreeInternal<double, 2>::split(TUVIKType<Node> entry,
                                                                              unsigned int capacity)
{
    if (!entry)
        return TUVIKType<TUVIKRTreeInternal>();
    const bool internal = dynamic_cast<const TUVIKRTreeInternal *>(entry.get()) != nullptr;
    // Only internal nodes and leaves can be children: anything else is refused.
    if (!internal && dynamic_cast<const Leaf *>(entry.get()) == nullptr)
        return TUVIKType<TUVIKRTreeInternal>();
    // Nothing here tells whether the leaf's box decides its overlap exactly, so it is stored as
    // one that searches must ask.
    const Slot added =
        Slot::make(entry->getBox(), entry.get(), internal ? ChildKind::INTERNAL : ChildKind::OWN_TEST_LEAF);
    entry.release();
    if (m_Slots.empty()) {
        // Nothing to divide: the entry simply becomes the first child.
        append(added);
        return TUVIKType<TUVIKRTreeInternal>();
    }
    return splitWith(added, capacity);
}

// Needs at least one existing child, because two seeds are taken. This node keeps one group and
// the returned node gets the other; the children themselves are not copied, just their slots.
TUVIKType<TUVIKRTreeInternal<double, 2>> TUVIKRTreeInternal<double, 2>::splitWith(const Slot &entry,
                                                                                  unsigned int capacity)
{
    const std::size_t minimum = capacity / 2;
    // Computed before the first seed overwrites m_Box, since pickSeeds measures separation against
    // the extent of the whole set.
    const Box cover = Box::unite(m_Box, entry.box);
    TUVIKType<TUVIKRTreeInternal> other(new TUVIKRTreeInternal(capacity));

    // All children and the new entry go to the work list; this node keeps its
    // reservation, and its box until the first seed replaces it.
    std::vector<Slot> work(m_Slots);
    work.push_back(entry);
    m_Slots.clear();
    m_InternalCount = 0;
    m_BoxLeafCount = 0;

    pickSeeds(work, cover, *other);
    while (!work.empty()) {
        // Stops once one group needs all the remaining entries to reach the minimum. With capacity
        // 50 there are 51 entries and the minimum is 25: if this node still has 1 when the other
        // reaches 26, the 24 left bring it to 25.
        if (m_Slots.size() + work.size() <= minimum || other->m_Slots.size() + work.size() <= minimum)
            break;
        pickNext(work, *other);
    }
    TUVIKRTreeInternal &rest = m_Slots.size() < minimum ? *this : *other;
    for (const Slot &left : work)
        rest.append(left);
    return other;
}

// On each axis it pairs the entry with the highest lower edge and the one with the lowest upper
// edge, then keeps the pair of the axis with the larger relative distance. For x ranges 0 to 1, 4
// to 5 and 9 to 10, these are the third and the first, at 8 / 10 = 0.8. On equal values x wins.
void TUVIKRTreeInternal<double, 2>::pickSeeds(std::vector<Slot> &work, const Box &cover, TUVIKRTreeInternal &b)
{
    const std::size_t count = work.size();
    double best = -1.0;
    bool found = false;
    std::size_t seedHigh = 0;
    std::size_t seedLow = 1;
    std::size_t firstHigh = 0;
    std::size_t firstLow = 1;
    for (std::size_t axis = 0; axis < 2; ++axis) {
        std::size_t high = 0;
        for (std::size_t i = 1; i < count; ++i)
            if (work[i].box.getMin(axis) > work[high].box.getMin(axis))
                high = i;
        // Starting beside high and skipping it below keeps the two seeds distinct, even when all
        // boxes are equal.
        std::size_t low = high == 0 ? 1 : 0;
        for (std::size_t i = low + 1; i < count; ++i)
            if (i != high && work[i].box.getMax(axis) < work[low].box.getMax(axis))
                low = i;
        const double width = cover.getMax(axis) - cover.getMin(axis);
        // A zero width would divide by zero. The 0.0 used instead still beats the initial -1.0, so
        // such an axis can supply seeds.
        const double separation =
            width == 0.0 ? 0.0 : std::fabs(work[low].box.getMax(axis) - work[high].box.getMin(axis)) / width;
        if (axis == 0) {
            firstHigh = high;
            firstLow = low;
        }
        if (separation > best) {
            best = separation;
            seedHigh = high;
            seedLow = low;
            found = true;
        }
    }
    // A separation that is not a number on both axes still needs seeds: those of x.
    if (!found) {
        seedHigh = firstHigh;
        seedLow = firstLow;
    }
    append(work[seedHigh]);
    b.append(work[seedLow]);
    // The higher index goes first, because erasing the lower one would shift it: seeds 2 and 5 are
    // removed as 5, then 2.
    work.erase(work.begin() + static_cast<std::ptrdiff_t>(seedHigh > seedLow ? seedHigh : seedLow));
    work.erase(work.begin() + static_cast<std::ptrdiff_t>(seedHigh > seedLow ? seedLow : seedHigh));
}

// Takes the last waiting entry and gives it to the group whose box grows less, then to the smaller
// box, then to the one with fewer slots. A complete tie goes to b.
void TUVIKRTreeInternal<double, 2>::pickNext(std::vector<Slot> &work, TUVIKRTreeInternal &b)
{
    const Slot &next = work.back();
    const double areaA = m_Box.area();
    const double areaB = b.m_Box.area();
    const double growthA = Box::unite(m_Box, next.box).area() - areaA;
    const double growthB = Box::unite(b.m_Box, next.box).area() - areaB;
    bool toA;
    if (growthA != growthB)
        toA = growthA < growthB;
    else if (areaA != areaB)
        toA = areaA < areaB;
    else
        toA = m_Slots.size() < b.m_Slots.size();
    (toA ? *this : b).append(next);
    // next refers to this element, so it can be removed only after append has copied it.
    work.pop_back();
}

} // namespace TUVIKPP_3_12_0
