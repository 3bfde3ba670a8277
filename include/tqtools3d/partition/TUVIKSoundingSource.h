#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>
#include <tqtools3d/platform/geometry/TUVIKVector3D.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

#include <cstdint>

namespace TQTIN_3_12_0 {

/// The host's store of soundings, as the partitioner and the suppression see it.
///
/// A host derives from it and implements the pure operations. The source owns
/// a copy of its coordinate system; copy construction and assignment move that
/// system to the new object, leaving the argument without one. The library
/// keeps only a reference to a source: the host keeps it alive and unchanged
/// while the library uses it. Whether a sounding on a box edge counts as
/// inside is the source's choice; getNumSoundings and getSoundings must agree.
class TQTOOLS3D_EXPORT TUVIKSoundingSource : public TUVIKPP_3_12_0::TUVIKObject {
public:
    /// One sounding as handed back to the host.
    struct SoundingStruct {
        TUVIKCompGeom::TUVIKVector3D position; ///< x, y and the depth value z
        std::int64_t id;                       ///< the source's identifier, unchanged
    };

    /// Takes over the status and the coordinate system of `other`.
    TUVIKSoundingSource(TUVIKSoundingSource &other);
    /// Takes over the status and the coordinate system of `other`; the old system is deleted.
    TUVIKSoundingSource &operator=(TUVIKSoundingSource &other);
    ~TUVIKSoundingSource() override;

    /// Number of soundings inside `box`; a non-zero `status` means the count is not valid.
    virtual unsigned long getNumSoundings(const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box, long &status) const = 0;
    /// Appends the soundings of group `group` inside `box` to `set`, scaled
    /// through the set's scaler (SoundingSet::add does it); returns a status.
    virtual long getSoundings(unsigned long &group, const TUVIKPP_3_12_0::TUVIKnBox<double, 2> &box,
                              TUVIKSuppressedSoundings::SoundingSet &set) const = 0;
    /// Writes all four values of the extent of all soundings.
    virtual void getExtent(TUVIKPP_3_12_0::TUVIKnBox<double, 2> &extent) const = 0;
    /// Number of sounding groups; one unless the source divides its soundings.
    virtual unsigned long getNumSoundingGroups() const;
    /// The owned coordinate system. A source whose system moved to another
    /// source answers with a local planar system in error.
    virtual const TUVIKPP_3_12_0::TUVIKCoordSystem &getCoordSystem() const;

protected:
    /// Keeps a copy of `coordSystem`; a copy in error puts the source in error with its status.
    explicit TUVIKSoundingSource(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSystem);

private:
    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKCoordSystem> m_CoordSystem; ///< moves on copy; empty once moved
};

} // namespace TQTIN_3_12_0
