#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/filelayer/FeatureStruct.h>
#include <tqtools3d/platform/filelayer/IOPRawLine.h>
#include <tqtools3d/platform/filelayer/IOPRawPoly.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>

namespace TUVIKPP_3_12_0 {

/// An opened feature source of a file layer: reads one feature at a time.
///
/// Lines and polygons come as owning handles that the caller releases; the
/// record of a point feature stays the source's and is valid until the next
/// read. Every read reports a status, 0 meaning success.
class TQPLATFORM_EXPORT ioprocclass : public TUVIKObject {
public:
    ~ioprocclass() override;

    /// The stored vertices of line `feature`. `withZ` keeps the stored values
    /// after x and y; `generalised`, the two index windows and the tolerance
    /// select platform reading options (sources held in memory read every
    /// vertex as stored and ignore them). `skip` is set for a feature the
    /// reader is to pass over (one marked deleted).
    virtual TUVIKType<IOPRawLine> getLinePoints(long feature, bool withZ, bool generalised,
                                                const TUVIKArray<long> *firstWindow,
                                                const TUVIKArray<long> *secondWindow, const double *tolerance,
                                                bool &skip, long &status) = 0;
    /// The stored rings of polygon `feature`, same arguments and rules.
    virtual TUVIKType<IOPRawPoly> getPolyPoints(long feature, bool withZ, bool generalised,
                                                const TUVIKArray<long> *firstWindow,
                                                const TUVIKArray<long> *secondWindow, const double *tolerance,
                                                bool &skip, long &status) = 0;

    /// Record of point `point` of symbol feature `feature`; null when `status` is non-zero.
    virtual FeatureStruct *SymGet(long feature, long point, long &status) = 0;
    /// Record of a point of a sounding feature.
    virtual FeatureStruct *SndGet(long feature, long point, long &status) = 0;
    /// Record of a point of a spot-height feature.
    virtual FeatureStruct *SphGet(long feature, long point, long &status) = 0;

protected:
    ioprocclass() = default;
    ioprocclass(const ioprocclass &) = default;
    ioprocclass &operator=(const ioprocclass &) = default;
};

} // namespace TUVIKPP_3_12_0
