#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>
#include <tqtools3d/platform/geometry/TUVIKAxisAlignedBox.h>

namespace TQTIN_3_12_0 {

class TUVIKSoundingPartition;

/// One rectangular piece of a sounding source's area: its cover, the axis
/// along which it is cut when it must be divided, and the counts the
/// partitioner found for it. A plain value type; the status is never copied.
class TQTOOLS3D_EXPORT TUVIKPartition : public TUVIKPP_3_12_0::TUVIKObject {
public:
    /// Default two-dimensional cover, split axis 1 (y), all counts 0.
    TUVIKPartition();
    /// Copies cover, split axis and counts; the new partition has status 0.
    TUVIKPartition(const TUVIKPartition &other);
    /// Copies cover, split axis and counts; the status of this partition stays.
    TUVIKPartition &operator=(const TUVIKPartition &other);
    ~TUVIKPartition() override;

    const TUVIKCompGeom::TUVIKAxisAlignedBox &getCover() const;
    /// Writes the lower corner into lower[0], lower[1] and the upper corner
    /// into upper[0], upper[1]; both arrays must hold at least two elements.
    void getCover(TUVIKPP_3_12_0::TUVIKArray<double> &lower, TUVIKPP_3_12_0::TUVIKArray<double> &upper) const;
    /// Sets the cover from lower[0], lower[1] and upper[0], upper[1]; both
    /// arrays must hold at least two elements. A cover the box refuses
    /// (a value that is not finite) leaves the cover unchanged.
    void setCover(const TUVIKPP_3_12_0::TUVIKArray<double> &lower, const TUVIKPP_3_12_0::TUVIKArray<double> &upper);

    /// 0 = cut along x, 1 = cut along y; any value is stored.
    int getSplitAxis() const;
    void setSplitAxis(int axis);

    unsigned int getNumValidPoints() const;
    void setNumValidPoints(unsigned int count);
    unsigned int getTotalPoints() const;
    void setTotalPoints(unsigned int count);
    unsigned int getPixelRows() const;
    void setPixelRows(unsigned int rows);

private:
    friend class TUVIKSoundingPartition; // sets covers without temporary arrays

    TUVIKCompGeom::TUVIKAxisAlignedBox m_Cover;
    int m_SplitAxis;
    unsigned int m_NumValidPoints;
    unsigned int m_TotalPoints;
    unsigned int m_PixelRows;
};

} // namespace TQTIN_3_12_0
