#include <tqtools3d/partition/TUVIKMemorySoundingSource.h>

#include <tqtools3d/partition/TUVIKPartitionStatus.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace TQTIN_3_12_0 {

using TUVIKPP_3_12_0::TUVIKnBox;

namespace {

// Soundings per bucket: small enough that a bucket on a query's edge costs
// little to scan, large enough that the nodes stay a small part of the memory.
constexpr std::uint32_t BUCKET_SIZE = 32;

bool isFinite(const TUVIKSoundingSource::SoundingStruct &s)
{
    return std::isfinite(s.position.x) && std::isfinite(s.position.y) && std::isfinite(s.position.z);
}

} // namespace

TUVIKMemorySoundingSource::TUVIKMemorySoundingSource(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem,
                                                     std::vector<SoundingStruct> soundings)
    : TUVIKSoundingSource(coordSystem), m_Soundings(std::move(soundings))
{
    if (getStatus() != 0)
        return;
    if (m_Soundings.size() > std::numeric_limits<std::uint32_t>::max()) {
        setStatus(TUVIKPartitionStatus::TOO_MANY_SOUNDINGS);
        return;
    }
    if (!std::all_of(m_Soundings.begin(), m_Soundings.end(), isFinite)) {
        setStatus(TUVIKPartitionStatus::SOUNDING_NOT_FINITE);
        return;
    }
    if (m_Soundings.empty())
        return;
    m_Nodes.reserve(2 * (m_Soundings.size() / BUCKET_SIZE + 1));
    build(0, static_cast<std::uint32_t>(m_Soundings.size()));
}

TUVIKMemorySoundingSource::~TUVIKMemorySoundingSource() = default;

// Builds the node of soundings [begin, end) and its subtree; returns its index.
// A node is split at the median of its longer side.
std::uint32_t TUVIKMemorySoundingSource::build(std::uint32_t begin, std::uint32_t end)
{
    const auto index = static_cast<std::uint32_t>(m_Nodes.size());
    m_Nodes.push_back(Node{TUVIKnBox<double, 2>(), begin, end, 0, 0});
    TUVIKnBox<double, 2> box;
    for (std::uint32_t i = begin; i < end; ++i) {
        const TUVIKCompGeom::TUVIKVector3D &p = m_Soundings[i].position;
        box.expand(TUVIKnBox<double, 2>(p.x, p.y, p.x, p.y));
    }
    m_Nodes[index].box = box;
    if (end - begin <= BUCKET_SIZE)
        return index;

    const bool alongX = box.getMax(0) - box.getMin(0) >= box.getMax(1) - box.getMin(1);
    const std::uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(m_Soundings.begin() + begin, m_Soundings.begin() + middle, m_Soundings.begin() + end,
                     [alongX](const SoundingStruct &a, const SoundingStruct &b) {
                         return alongX ? a.position.x < b.position.x : a.position.y < b.position.y;
                     });
    const std::uint32_t lower = build(begin, middle);
    const std::uint32_t upper = build(middle, end);
    m_Nodes[index].lower = lower;
    m_Nodes[index].upper = upper;
    return index;
}

unsigned long TUVIKMemorySoundingSource::getNumSoundings(const TUVIKnBox<double, 2> &box, long &status) const
{
    status = 0;
    unsigned long count = 0;
    if (m_Nodes.empty())
        return count;
    // Whole subtrees inside the box are counted without visiting their
    // soundings. The tree is at most 27 levels deep (2^32 soundings in
    // buckets of 32), so the pending nodes fit a small fixed stack.
    std::array<std::uint32_t, 64> pending{};
    std::size_t top = 0;
    pending[top++] = 0;
    while (top > 0) {
        const Node &node = m_Nodes[pending[--top]];
        if (!node.box.intersects(box))
            continue;
        if (contains(box, node.box)) {
            count += node.end - node.begin;
        } else if (node.lower == 0) {
            for (std::uint32_t i = node.begin; i < node.end; ++i)
                count += inside(m_Soundings[i], box);
        } else {
            pending[top++] = node.upper;
            pending[top++] = node.lower;
        }
    }
    return count;
}

long TUVIKMemorySoundingSource::getSoundings(unsigned long &group, const TUVIKnBox<double, 2> &box,
                                             TUVIKSuppressedSoundings::SoundingSet &set) const
{
    if (group != 0)
        return 0;
    long status = 0;
    forEachInside(box, [&](const SoundingStruct &s) {
        if (status == 0)
            status = set.add(s.position.x, s.position.y, s.position.z, s.id);
    });
    return status;
}

void TUVIKMemorySoundingSource::getExtent(TUVIKnBox<double, 2> &extent) const
{
    extent = m_Nodes.empty() ? TUVIKnBox<double, 2>() : m_Nodes[0].box;
}

} // namespace TQTIN_3_12_0
