/*
 * Answers box queries over soundings that the constructor takes over and sorts by x. Both queries
 * first let xRange find the run of soundings within the box's x range by binary search, then test
 * y one by one, so counting and fetching agree on what is inside. The order and the extent are
 * fixed at construction and must stay so, since the searches rely on the sorting.
 */
#include "SortedSoundingSource.h"

#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>

#include <algorithm>

namespace tqsoundings {

using TUVIKPP_3_12_0::TUVIKnBox;

SortedSoundingSource::SortedSoundingSource(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem,
                                           std::vector<Sounding> soundings)
    : TUVIKSoundingSource(coordSystem), m_Soundings(std::move(soundings))
{
    std::sort(m_Soundings.begin(), m_Soundings.end(),
              [](const Sounding &a, const Sounding &b) { return a.position.x < b.position.x; });
    for (const Sounding &s : m_Soundings)
        m_Extent.expand(TUVIKnBox<double, 2>(s.position.x, s.position.y, s.position.x, s.position.y));
}

std::pair<std::size_t, std::size_t> SortedSoundingSource::xRange(const TUVIKnBox<double, 2> &box) const
{
    // The first x not below the minimum and the first x above the maximum bound the run, so both
    // box edges count. For x values 1, 2, 2, 3 and a box from 2 to 2 the result is [1, 3).
    const auto first = std::lower_bound(m_Soundings.begin(), m_Soundings.end(), box.getMin(0),
                                        [](const Sounding &s, double x) { return s.position.x < x; });
    const auto last = std::upper_bound(first, m_Soundings.end(), box.getMax(0),
                                       [](double x, const Sounding &s) { return x < s.position.x; });
    return {static_cast<std::size_t>(first - m_Soundings.begin()),
            static_cast<std::size_t>(last - m_Soundings.begin())};
}

unsigned long SortedSoundingSource::getNumSoundings(const TUVIKnBox<double, 2> &box, long &status) const
{
    status = 0;
    const auto [first, last] = xRange(box);
    unsigned long count = 0;
    for (std::size_t i = first; i < last; ++i)
        count += m_Soundings[i].position.y >= box.getMin(1) && m_Soundings[i].position.y <= box.getMax(1);
    return count;
}

long SortedSoundingSource::getSoundings(unsigned long &group, const TUVIKnBox<double, 2> &box,
                                        TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet &set) const
{
    // Group 0 hands out everything, so another group adds nothing and still succeeds.
    if (group != 0)
        return 0;
    const auto [first, last] = xRange(box);
    for (std::size_t i = first; i < last; ++i) {
        const Sounding &s = m_Soundings[i];
        if (s.position.y < box.getMin(1) || s.position.y > box.getMax(1))
            continue;
        // An error ends the query at once; soundings added before it remain in the set.
        const long status = set.add(s.position.x, s.position.y, s.position.z, s.id);
        if (status != 0)
            return status;
    }
    return 0;
}

void SortedSoundingSource::getExtent(TUVIKnBox<double, 2> &extent) const { extent = m_Extent; }

} // namespace tqsoundings
