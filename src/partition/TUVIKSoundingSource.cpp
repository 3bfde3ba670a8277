/*
 * Keeps its own heap copy of the given coordinate system, takes over that copy's error status, and
 * answers with one sounding group.
 */
#include <tqtools3d/partition/TUVIKSoundingSource.h>

namespace TQTIN_3_12_0 {

using TUVIKPP_3_12_0::TUVIKCoordSystem;

TUVIKSoundingSource::TUVIKSoundingSource(const TUVIKCoordSystem &coordSystem)
    : m_CoordSystem(new TUVIKCoordSystem(coordSystem))
{
    if (m_CoordSystem->getStatus() != 0)
        setStatus(m_CoordSystem->getStatus());
}

TUVIKSoundingSource::TUVIKSoundingSource(TUVIKSoundingSource &other) = default;

TUVIKSoundingSource &TUVIKSoundingSource::operator=(TUVIKSoundingSource &other) = default;

TUVIKSoundingSource::~TUVIKSoundingSource() = default;

unsigned long TUVIKSoundingSource::getNumSoundingGroups() const { return 1; }

const TUVIKCoordSystem &TUVIKSoundingSource::getCoordSystem() const
{
    if (m_CoordSystem)
        return *m_CoordSystem;
    // Used while no system is held: makeLocal rejects 0.0, so the reference handed out carries a
    // non-zero status.
    static const TUVIKCoordSystem moved = TUVIKCoordSystem::makeLocal(0.0); // in error by construction
    return moved;
}

} // namespace TQTIN_3_12_0
