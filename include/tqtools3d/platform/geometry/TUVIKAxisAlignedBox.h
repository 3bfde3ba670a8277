#pragma once

#include <tqtools3d/platform/foundation/TUVIKObject.h>

namespace TUVIKCompGeom {

/// Two-dimensional axis-aligned rectangle that keeps the four values last set.
///
/// A new box holds the empty box (lower corner at the largest finite double,
/// upper corner at its negative). setBox() stores the values as given, even a
/// lower corner above the upper one; it refuses values that are not finite.
class TQPLATFORM_EXPORT TUVIKAxisAlignedBox : public TUVIKPP_3_12_0::TUVIKObject {
public:
    /// Only 2 dimensions are supported; any other count leaves the box in error.
    explicit TUVIKAxisAlignedBox(unsigned int dimensions = 2);
    TUVIKAxisAlignedBox(const TUVIKAxisAlignedBox &other);
    TUVIKAxisAlignedBox &operator=(const TUVIKAxisAlignedBox &other);
    ~TUVIKAxisAlignedBox() override;

    /// Stores the rectangle; a non-finite value is refused with a status and
    /// leaves the box unchanged.
    long setBox(const double &minX, const double &minY, const double &maxX, const double &maxY);
    /// The four values last set, in the order of setBox().
    void getBox(double &minX, double &minY, double &maxX, double &maxY) const;

    unsigned int getDimensions() const { return m_Dimensions; }

private:
    unsigned int m_Dimensions;
    double m_MinX;
    double m_MinY;
    double m_MaxX;
    double m_MaxY;
};

} // namespace TUVIKCompGeom
