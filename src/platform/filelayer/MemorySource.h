#pragma once

#include <tqtools3d/platform/filelayer/FeatureStruct.h>
#include <tqtools3d/platform/filelayer/ioprocclass.h>

namespace TUVIKPP_3_12_0 {

struct TUVIKFileLayerStore;

/// The feature source of a layer held in memory. It may be opened again
/// before it is closed (nested readers); each open needs its close. Point
/// records are built in buffers of the source, one per kind, and stay valid
/// until the next read of that kind.
class MemorySource final : public ioprocclass {
public:
    explicit MemorySource(const TUVIKFileLayerStore &store);

    long open(int mode);
    long close();

    TUVIKType<IOPRawLine> getLinePoints(long feature, bool withZ, bool generalised, const TUVIKArray<long> *firstWindow,
                                        const TUVIKArray<long> *secondWindow, const double *tolerance, bool &skip,
                                        long &status) override;
    TUVIKType<IOPRawPoly> getPolyPoints(long feature, bool withZ, bool generalised, const TUVIKArray<long> *firstWindow,
                                        const TUVIKArray<long> *secondWindow, const double *tolerance, bool &skip,
                                        long &status) override;
    FeatureStruct *SymGet(long feature, long point, long &status) override;
    FeatureStruct *SndGet(long feature, long point, long &status) override;
    FeatureStruct *SphGet(long feature, long point, long &status) override;

private:
    template <typename Geometry>
    FeatureStruct *readPoint(int kind, long feature, long point, Geometry &geometry, FeatureStruct &record,
                             long &status);

    const TUVIKFileLayerStore &m_Store;
    unsigned int m_Opens = 0; ///< opens not yet closed; readers may nest
    FeatureStruct m_SymRecord{};
    FeatureStruct m_SndRecord{};
    FeatureStruct m_SphRecord{};
    SymGeometry m_SymGeometry{};
    SndGeometry m_SndGeometry{};
    SphGeometry m_SphGeometry{};
};

} // namespace TUVIKPP_3_12_0
