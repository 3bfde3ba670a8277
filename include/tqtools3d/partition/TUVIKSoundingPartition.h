#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/partition/TUVIKPartition.h>
#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>

#include <cstdint>
#include <vector>

namespace TQTIN_3_12_0 {

/// Divides the area of a sounding source into rectangular partitions, each of
/// which, grown by the buffer size on every side, holds fewer soundings than
/// the memory budget allows.
///
/// Abstract: a derived class gives the bytes one sounding costs
/// (getElementSize) and the buffer distance (getBufferSize). The partitioner
/// keeps a reference to the source and never owns or copies it; the host keeps
/// the source alive and unchanged while the partitioner or a derived class
/// uses it. Nothing is computed before init(); every init() appends its
/// partitions to those of earlier runs.
class TQTOOLS3D_EXPORT TUVIKSoundingPartition : public TUVIKPP_3_12_0::TUVIKObject {
public:
    using const_iterator = std::vector<TUVIKPartition>::const_iterator;

    /// Keeps a reference to `source` (nothing is asked of it yet) and the
    /// memory budget in megabytes of 1 048 576 bytes.
    TUVIKSoundingPartition(const TUVIKSoundingSource &source, unsigned int memoryBudgetMB);
    TUVIKSoundingPartition(const TUVIKSoundingPartition &) = delete;
    TUVIKSoundingPartition &operator=(const TUVIKSoundingPartition &) = delete;
    ~TUVIKSoundingPartition() override;

    /// Sets the maximum number of points from the budget and getElementSize(),
    /// at most 100 000 000. Fails only for an element size that is not a
    /// positive finite number.
    virtual long calcMaxPartitionSize();
    /// calcMaxPartitionSize(), then the partitioning of the source's extent.
    /// A buffer size that is negative or not a number is refused before the
    /// source is asked anything. A non-zero status from the source ends the
    /// run; the partitions accepted until then are kept.
    virtual long init();
    /// Bytes that one sounding occupies while it is processed.
    virtual double getElementSize() const = 0;
    /// Distance by which every partition is grown on each side when its soundings are counted.
    virtual double getBufferSize() const = 0;

    unsigned long getNumPartitions() const;
    /// Sum of the valid points of all partitions; soundings in overlapping
    /// buffer zones are counted once per partition.
    unsigned long getTotalNumPoints() const;
    unsigned long getMaxNumPoints() const;
    const TUVIKSoundingSource &getSoundingSource() const;

    /// The accepted partitions, in the order in which they were accepted.
    const_iterator begin() const;
    const_iterator end() const;

private:
    void setMaxNumPoints(unsigned long maxNumPoints);
    long calcPartitions();
    long partitionCoverage(const TUVIKPartition &partition, TUVIKPartition &lower, TUVIKPartition &upper) const;
    bool isTooMuchData(TUVIKPartition &partition, long &status);

    const TUVIKSoundingSource &m_Source;
    std::uint32_t m_MaxNumPoints;
    std::vector<TUVIKPartition> m_Partitions;
    std::uint32_t m_MemoryBudget;
};

} // namespace TQTIN_3_12_0
