#pragma once

namespace tqcli {

/// Ground metres per coordinate unit along x and y near the data.
struct GroundUnits {
    double metresPerUnitX = 1.0;
    double metresPerUnitY = 1.0;
};

/// Ground metres per degree of longitude and of latitude at `latitude` on the
/// WGS 84 ellipsoid: pictures of geographic data are drawn in this local
/// plate carrée, good to a fraction of a per cent over a chart's extent.
GroundUnits groundUnitsOfDegrees(double latitude);

/// An axis-aligned box of data coordinates.
struct DataBox {
    double minX = 0.0;
    double minY = 0.0;
    double maxX = 0.0;
    double maxY = 0.0;
};

/// Maps data positions to page millimetres at 1 : `scale`: the data box's
/// top-left corner (minX, maxY) goes to the page position (left, top), and
/// data y grows up while page y grows down.
class PageFrame {
public:
    PageFrame(const DataBox &box, const GroundUnits &ground, double scale, double left, double top)
        : m_MinX(box.minX), m_MaxY(box.maxY), m_MmPerUnitX(ground.metresPerUnitX * 1000.0 / scale),
          m_MmPerUnitY(ground.metresPerUnitY * 1000.0 / scale), m_Left(left), m_Top(top), m_Scale(scale)
    {
    }

    double pageX(double x) const { return m_Left + (x - m_MinX) * m_MmPerUnitX; }
    double pageY(double y) const { return m_Top + (m_MaxY - y) * m_MmPerUnitY; }
    /// Page millimetres of one coordinate unit along x and along y.
    double mmPerUnitX() const { return m_MmPerUnitX; }
    double mmPerUnitY() const { return m_MmPerUnitY; }
    /// Page millimetres of one metre on the ground.
    double mmPerGroundMetre() const { return 1000.0 / m_Scale; }
    double scale() const { return m_Scale; }

private:
    double m_MinX;
    double m_MaxY;
    double m_MmPerUnitX;
    double m_MmPerUnitY;
    double m_Left;
    double m_Top;
    double m_Scale;
};

} // namespace tqcli
