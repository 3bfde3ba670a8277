#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>
#include <tqtools3d/platform/foundation/TUVIKUString.h>
#include <tqtools3d/platform/geometry/TUVIKPolygonPrimitive.h>
#include <tqtools3d/platform/geometry/TUVIKVector2D.h>
#include <tqtools3d/platform/geometry/TUVIKVector3D.h>
#include <tqtools3d/platform/geometry/TUVIKnBox.h>

namespace TQTIN_3_12_0 {

/// Abstract height surface: heights at points, along lines, over rectangles
/// and polygons.
///
/// A host derives from it and supplies getHeight (and getRect for areas, as
/// TUVIKRastHeightSource does for rasters). The source owns a copy of the
/// coordinate system in which every position is given. A missing height is
/// the dummy value. Const queries write a scratch array inside the object, so
/// one source serves one query at a time. Statuses are in TUVIKHeightStatus.
class TQTOOLS3D_EXPORT TUVIKHeightSource : public TUVIKPP_3_12_0::TUVIKObject {
public:
    using Tuple = TUVIKPP_3_12_0::TUVIKArray<double>;
    using TupleList = TUVIKPP_3_12_0::TUVIKArray<Tuple>;
    using Line2D = TUVIKPP_3_12_0::TUVIKArray<TUVIKCompGeom::TUVIKVector2D>;
    using Points3D = TUVIKPP_3_12_0::TUVIKArray<TUVIKCompGeom::TUVIKVector3D>;

    /// Largest number of positions one line profile or rectangle may give;
    /// larger requests are refused with TOO_MANY_SAMPLES.
    static constexpr unsigned long MAX_SAMPLES = 1ul << 31;

    /// Keeps a copy of `coordSys`; a system in error, or a copy in error,
    /// leaves the source in error (122522, 122523).
    TUVIKHeightSource(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSys, double dummyValue);
    ~TUVIKHeightSource() override;

    /// The source's name; empty unless a subclass fills m_Name.
    virtual const TUVIKPP_3_12_0::TUVIKUString &getName() const;

    /// The area in which the source has heights, in its coordinate system.
    /// Returns a status; `extent` is written only on success.
    virtual long getExtent(TUVIKPP_3_12_0::TUVIKnBox<double, 2> &extent) const = 0;

    /// Height at (x, y); `status` 0 on success. An implementation may move x
    /// and y to the position whose height it returns (a cell centre, say);
    /// the library's callers keep the moved position in their output.
    virtual double getHeight(double &x, double &y, long &status) const = 0;

    /// Profile of a line of tuples (x and y first) with one position every
    /// `step` along each segment, plus every vertex; `out` receives tuples
    /// (x, y, height). On failure of getHeight the later points keep the
    /// dummy height. A line of fewer than 2 vertices, or one whose first
    /// tuple does not hold exactly 2 values, leaves `out` as it is; any other
    /// failure empties it. An infinite step gives the vertices alone.
    virtual long getLine(const TupleList &line, const double &step, TupleList &out) const;
    /// The same on vectors.
    virtual long getLine(const Line2D &line, const double &step, Points3D &out) const;

    /// Points of the rectangle (minimum corner, maximum corner) with their
    /// heights. The base delivers nothing: returns 0 and leaves `out` as it is.
    virtual long getRect(const TupleList &rect, Points3D &out) const;

    /// The points of getRect over the polygon's bounding box that lie inside
    /// the polygon (its boundary counts as inside), in getRect's order.
    virtual long getPoly(const TUVIKCompGeom::TUVIKPolygonPrimitive &poly, Points3D &out) const;

    /// Per axis the smallest and largest x, y and height over the points of
    /// getPoly; (dummy, dummy, dummy) for both when there is no point.
    virtual long getMinMax(const TUVIKCompGeom::TUVIKPolygonPrimitive &poly, TUVIKCompGeom::TUVIKVector3D &min,
                           TUVIKCompGeom::TUVIKVector3D &max) const;
    /// The same over the points of getRect.
    virtual long getMinMax(const TupleList &rect, TUVIKCompGeom::TUVIKVector3D &min,
                           TUVIKCompGeom::TUVIKVector3D &max) const;

    /// Name of the vertical datum the heights refer to (for example "MSL" or
    /// "LAT"); empty when the source does not know it.
    virtual TUVIKPP_3_12_0::TUVIKUString getVerticalDatum() const = 0;

    /// Number of points getRect would deliver for `rect`. The base sets
    /// `status` to 0 and returns 0.
    virtual unsigned long queryNumberOfPoints(const TupleList &rect, long &status) const;

    /// The owned copy of the coordinate system. A source in error answers
    /// with a local system in error.
    const TUVIKPP_3_12_0::TUVIKCoordSystem &getCoordSystem() const;
    double getDummyValue() const { return m_DummyValue; }
    void setDummyValue(const double &dummyValue) { m_DummyValue = dummyValue; }

protected:
    /// Copies the dummy value and makes a fresh copy of the coordinate system
    /// with the checks of construction; the status starts at 0, the name and
    /// the scratch array start empty.
    TUVIKHeightSource(const TUVIKHeightSource &other);

    /// Sample positions of a profile, heights left at the dummy value: the
    /// first vertex, then along every segment one position every `step` from
    /// its start vertex, then every following vertex. On failure `out` is
    /// unchanged.
    long calcLineXY(const TupleList &line, const double &step, TupleList &out) const;
    long calcLineXY(const Line2D &line, const double &step, Points3D &out) const;

private:
    TUVIKHeightSource &operator=(const TUVIKHeightSource &) = delete;

    void copyCoordSystem(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSys);
    // Minimum and maximum of the points a query left in m_QueryPoints.
    long minMaxOfQuery(long queryStatus, TUVIKCompGeom::TUVIKVector3D &min, TUVIKCompGeom::TUVIKVector3D &max) const;

    // Data in its fixed layout order: coordinate system, dummy value, name
    // (open to subclasses), scratch array.
    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKCoordSystem> m_CoordSys;
    double m_DummyValue;

protected:
    TUVIKPP_3_12_0::TUVIKUString m_Name;

private:
    mutable Points3D m_QueryPoints;
};

} // namespace TQTIN_3_12_0
