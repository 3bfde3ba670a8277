#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>

#include <cstdint>

namespace TUVIKPP_3_12_0 {

/// Spatial-index entry of one feature, owned by its file layer.
class TQPLATFORM_EXPORT TUVIKFLIndexNode {
public:
    explicit TUVIKFLIndexNode(long featureNumber) : m_FeatureNumber(featureNumber) {}

    long getFeatureNumber() const { return m_FeatureNumber; }

private:
    long m_FeatureNumber;
};

/// Index entry of one line or area.
class TQPLATFORM_EXPORT TUVIKFLBoxNode : public TUVIKFLIndexNode {
public:
    explicit TUVIKFLBoxNode(long featureNumber) : TUVIKFLIndexNode(featureNumber) {}
};

/// Index entry of one point of a point feature (symbol, sounding, spot height).
class TQPLATFORM_EXPORT TUVIKFLPointNode : public TUVIKFLIndexNode {
public:
    TUVIKFLPointNode(long featureNumber, std::uint16_t pointNumber)
        : TUVIKFLIndexNode(featureNumber), m_PointNumber(pointNumber)
    {
    }

    std::uint16_t getPointNumber() const { return m_PointNumber; }

private:
    std::uint16_t m_PointNumber;
};

} // namespace TUVIKPP_3_12_0
