/*
 * Answers count, fetch and extent queries by scanning two parallel vectors, where groups[i]
 * belongs to soundings[i]; add keeps them in step, and code that fills them directly must do the
 * same. The query methods are const, so they log their arguments in mutable members before doing
 * any work, and failed calls are logged too. Tests set the failure and override members beforehand
 * and read the logs afterwards.
 */
#include "support/MemorySoundingSource.h"

#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>

namespace tqtest {

using TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKnBox;

namespace {

// Edges are closed on both sides, so a sounding at x = 10 is counted in a box from 0 to 10 and
// again in its neighbour from 10 to 20.
bool inside(const TUVIKnBox<double, 2> &box, double x, double y)
{
    return x >= box.getMin(0) && x <= box.getMax(0) && y >= box.getMin(1) && y <= box.getMax(1);
}

} // namespace

MemorySoundingSource::MemorySoundingSource() : TUVIKSoundingSource(TUVIKCoordSystem::makeLocal(1.0)) {}

MemorySoundingSource::MemorySoundingSource(const TUVIKCoordSystem &coordSystem) : TUVIKSoundingSource(coordSystem) {}

void MemorySoundingSource::add(double x, double y, double z, std::int64_t id, unsigned long group)
{
    SoundingStruct sounding;
    sounding.position = TUVIKCompGeom::TUVIKVector3D(x, y, z);
    sounding.id = id;
    soundings.push_back(sounding);
    groups.push_back(group);
}

unsigned long MemorySoundingSource::countInside(const TUVIKnBox<double, 2> &box) const
{
    unsigned long count = 0;
    for (const SoundingStruct &sounding : soundings)
        if (inside(box, sounding.position.x, sounding.position.y))
            ++count;
    return count;
}

unsigned long MemorySoundingSource::getNumSoundings(const TUVIKnBox<double, 2> &box, long &status) const
{
    countBoxes.push_back(box);
    // The box is already logged, so the size is the number of this call counted from 1. With
    // failAtCount = 2 the second call fails and the third succeeds again. On success status is
    // left untouched, so the caller must set it beforehand.
    if (failAtCount != 0 && countBoxes.size() == failAtCount) {
        status = countFailure;
        return 0;
    }
    return countInside(box);
}

long MemorySoundingSource::getSoundings(unsigned long &group, const TUVIKnBox<double, 2> &box, SoundingSet &set) const
{
    groupsFetched.push_back(group);
    fetchBoxes.push_back(box);
    for (std::size_t i = 0; i < soundings.size(); ++i) {
        const SoundingStruct &sounding = soundings[i];
        if (groups[i] != group || !inside(box, sounding.position.x, sounding.position.y))
            continue;
        const long status = set.add(sounding.position.x, sounding.position.y, sounding.position.z, sounding.id);
        // An error from the set ends the scan at once and takes precedence over fetchFailure.
        if (status != 0)
            return status;
    }
    return fetchFailure;
}

void MemorySoundingSource::getExtent(TUVIKnBox<double, 2> &extent) const
{
    if (useExtentOverride) {
        extent = extentOverride;
        return;
    }
    extent = TUVIKnBox<double, 2>();
    for (const SoundingStruct &sounding : soundings) {
        const double x = sounding.position.x, y = sounding.position.y;
        // Each sounding is added as a box of zero size, so a single sounding gives an extent with
        // equal corners.
        extent.expand(TUVIKnBox<double, 2>(x, y, x, y));
    }
}

unsigned long MemorySoundingSource::getNumSoundingGroups() const
{
    // The number set here need not match the groups in use; fetching a group without soundings
    // appends nothing.
    return numGroups != 0 ? numGroups : TUVIKSoundingSource::getNumSoundingGroups();
}

} // namespace tqtest
