#include <tqtools3d/height/TUVIKHeightSource.h>

#include <tqtools3d/height/TUVIKHeightStatus.h>

#include <cfloat>

namespace TQTIN_3_12_0 {

using TUVIKCompGeom::TUVIKPolygonPrimitive;
using TUVIKCompGeom::TUVIKVector3D;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKUString;
namespace Status = TUVIKHeightStatus;

TUVIKHeightSource::TUVIKHeightSource(const TUVIKCoordSystem &coordSys, double dummyValue) : m_DummyValue(dummyValue)
{
    copyCoordSystem(coordSys);
}

TUVIKHeightSource::TUVIKHeightSource(const TUVIKHeightSource &other)
    : TUVIKObject(), m_DummyValue(other.m_DummyValue), m_Name()
{
    if (other.m_CoordSys.isEmpty()) {
        setStatus(Status::COORDSYS_IN_ERROR); // the source itself failed construction
        return;
    }
    copyCoordSystem(*other.m_CoordSys);
}

TUVIKHeightSource::~TUVIKHeightSource() = default;

void TUVIKHeightSource::copyCoordSystem(const TUVIKCoordSystem &coordSys)
{
    if (coordSys.getStatus() != 0) {
        setStatus(Status::COORDSYS_IN_ERROR);
        return;
    }
    m_CoordSys = new TUVIKCoordSystem(coordSys);
    if (m_CoordSys->getStatus() != 0)
        setStatus(Status::COORDSYS_COPY_IN_ERROR);
}

const TUVIKUString &TUVIKHeightSource::getName() const { return m_Name; }

const TUVIKCoordSystem &TUVIKHeightSource::getCoordSystem() const
{
    if (!m_CoordSys.isEmpty())
        return *m_CoordSys;
    static const TUVIKCoordSystem missing = TUVIKCoordSystem::makeLocal(0.0); // in error by construction
    return missing;
}

long TUVIKHeightSource::getRect(const TupleList &, Points3D &) const { return 0; }

unsigned long TUVIKHeightSource::queryNumberOfPoints(const TupleList &, long &status) const
{
    status = 0;
    return 0;
}

long TUVIKHeightSource::getPoly(const TUVIKPolygonPrimitive &poly, Points3D &out) const
{
    const TupleList rect{poly.getMin(0), poly.getMax(0)};
    // Emptied first, so a getRect that delivers nothing leaves no points of an earlier query.
    m_QueryPoints.setSize(0);
    long status = getRect(rect, m_QueryPoints);
    if (status != 0)
        return status;

    // Reads index i and writes index kept <= i, so `out` may be m_QueryPoints.
    const Points3D::size_type count = m_QueryPoints.size();
    out.setSize(count);
    Points3D::size_type kept = 0;
    for (Points3D::size_type i = 0; i < count; ++i) {
        const TUVIKVector3D &point = m_QueryPoints[i];
        const bool inside = poly.isPointInPolygon(point.x, point.y, status, false);
        if (status != 0)
            return status;
        if (inside)
            out[kept++] = point;
    }
    out.setSize(kept);
    return 0;
}

namespace {

// Per axis minimum and maximum of the points; equal values and NaN change nothing.
void accumulate(const TUVIKHeightSource::Points3D &points, TUVIKVector3D &min, TUVIKVector3D &max)
{
    for (const TUVIKVector3D &p : points) {
        if (p.x < min.x)
            min.x = p.x;
        if (p.x > max.x)
            max.x = p.x;
        if (p.y < min.y)
            min.y = p.y;
        if (p.y > max.y)
            max.y = p.y;
        if (p.z < min.z)
            min.z = p.z;
        if (p.z > max.z)
            max.z = p.z;
    }
}

} // namespace

long TUVIKHeightSource::getMinMax(const TUVIKPolygonPrimitive &poly, TUVIKVector3D &min, TUVIKVector3D &max) const
{
    // Emptied first, so a query that delivers nothing leaves no points of an earlier one.
    m_QueryPoints.setSize(0);
    return minMaxOfQuery(getPoly(poly, m_QueryPoints), min, max);
}

long TUVIKHeightSource::getMinMax(const TupleList &rect, TUVIKVector3D &min, TUVIKVector3D &max) const
{
    m_QueryPoints.setSize(0);
    return minMaxOfQuery(getRect(rect, m_QueryPoints), min, max);
}

long TUVIKHeightSource::minMaxOfQuery(long queryStatus, TUVIKVector3D &min, TUVIKVector3D &max) const
{
    min = TUVIKVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    max = TUVIKVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    if (queryStatus != 0)
        return queryStatus;
    accumulate(m_QueryPoints, min, max);
    if (min.x == DBL_MAX) // no points: the dummy value stands for the surface
        min = max = TUVIKVector3D(m_DummyValue, m_DummyValue, m_DummyValue);
    return 0;
}

} // namespace TQTIN_3_12_0
