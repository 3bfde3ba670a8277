/*
 * Reads soundings from text into a vector and serves them through the sounding source interface.
 * Counting, fetching and the extent each scan the whole vector, so their cost grows with the set
 * and not with the box. Counting and fetching share one inside test, so both select the same
 * soundings for a box.
 */
#include "RealSoundingSets.h"

#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace tqbench {

using TUVIKPP_3_12_0::TUVIKnBox;

namespace {

TUVIKPP_3_12_0::TUVIKCoordSystem centimetreSystem()
{
    TUVIKPP_3_12_0::TUVIKCoordSystem system = TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal(1.0);
    system.setScaler(TUVIKPP_3_12_0::TUVIKScaler(0.0, 0.0, 0.0, 0.01, 0.01, 0.01));
    return system;
}

bool inside(const TUVIKnBox<double, 2> &box, const TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct &s)
{
    // With both edges included, a sounding on the common edge of two boxes is reported for both.
    return s.position.x >= box.getMin(0) && s.position.x <= box.getMax(0) && s.position.y >= box.getMin(1) &&
           s.position.y <= box.getMax(1);
}

} // namespace

VectorSoundingSource::VectorSoundingSource(std::vector<SoundingStruct> soundings)
    : TUVIKSoundingSource(centimetreSystem()), m_Soundings(std::move(soundings))
{
}

unsigned long VectorSoundingSource::getNumSoundings(const TUVIKnBox<double, 2> &box, long &status) const
{
    status = 0;
    return static_cast<unsigned long>(std::count_if(m_Soundings.begin(), m_Soundings.end(),
                                                    [&box](const SoundingStruct &s) { return inside(box, s); }));
}

long VectorSoundingSource::getSoundings(unsigned long &group, const TUVIKnBox<double, 2> &box,
                                        TQTIN_3_12_0::TUVIKSuppressedSoundings::SoundingSet &set) const
{
    // All soundings of the box are delivered in group 0, so a call for a later group adds nothing
    // and still reports success.
    if (group != 0)
        return 0;
    for (const SoundingStruct &s : m_Soundings) {
        if (!inside(box, s))
            continue;
        // The first failure ends the scan and is passed on; soundings added before it are not
        // taken back.
        const long status = set.add(s.position.x, s.position.y, s.position.z, s.id);
        if (status != 0)
            return status;
    }
    return 0;
}

void VectorSoundingSource::getExtent(TUVIKnBox<double, 2> &extent) const
{
    // Drops whatever the caller's box held. Without soundings it stays as default constructed.
    extent = TUVIKnBox<double, 2>();
    for (const SoundingStruct &s : m_Soundings)
        extent.expand(TUVIKnBox<double, 2>(s.position.x, s.position.y, s.position.x, s.position.y));
}

std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> readSoundings(const std::string &path, bool semicolons,
                                                                             bool elevation)
{
    std::vector<TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct> soundings;
    std::ifstream in(path);
    std::string line;
    if (semicolons)
        std::getline(in, line); // header
    while (std::getline(in, line)) {
        if (semicolons)
            std::replace(line.begin(), line.end(), ';', ' ');
        std::istringstream fields(line);
        TQTIN_3_12_0::TUVIKSoundingSource::SoundingStruct s;
        // A line without three leading numbers is skipped; further fields are ignored.
        if (!(fields >> s.position.x >> s.position.y >> s.position.z))
            continue;
        if (elevation)
            s.position.z = -s.position.z;
        // Taken before the push, so the id is the index in the result, without gaps for skipped
        // lines.
        s.id = static_cast<std::int64_t>(soundings.size());
        soundings.push_back(s);
    }
    return soundings;
}

} // namespace tqbench
