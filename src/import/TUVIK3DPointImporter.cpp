/*
 * Collects incoming points in m_Points, either as given or converted from a first to a second
 * coordinate system. Both point overloads end in store, which makes that choice. Starting or
 * ending an import clears nothing, so points accumulate over successive imports.
 */
#include <tqtools3d/import/TUVIK3DPointImporter.h>

namespace TQTIN_3_12_0 {

using TUVIKCompGeom::TUVIKVector3D;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKHat;

TUVIK3DPointImporter::TUVIK3DPointImporter() = default;

// The copy refers to the same coordinate system objects; only their addresses are copied.
TUVIK3DPointImporter::TUVIK3DPointImporter(const TUVIK3DPointImporter &other)
    : TUVIKImporter(other), m_Points(other.m_Points), m_TransformPoint(other.m_TransformPoint),
      m_FirstCoordSys(other.m_FirstCoordSys), m_SecondCoordSys(other.m_SecondCoordSys)
{
}

TUVIK3DPointImporter &TUVIK3DPointImporter::operator=(const TUVIK3DPointImporter &other)
{
    if (this != &other) {
        m_Points = other.m_Points;
        m_TransformPoint = other.m_TransformPoint;
        m_FirstCoordSys = other.m_FirstCoordSys;
        m_SecondCoordSys = other.m_SecondCoordSys;
        TUVIKImporter::operator=(other);
    }
    return *this;
}

TUVIK3DPointImporter::~TUVIK3DPointImporter() = default;

long TUVIK3DPointImporter::startImport() { return 0; }

void TUVIK3DPointImporter::endImport() {}

long TUVIK3DPointImporter::point(TUVIKVector3D vertex) { return store(vertex.x, vertex.y, vertex.z); }

long TUVIK3DPointImporter::point(TUVIKArray<double> const &a)
{
    // A tuple with fewer than three values is skipped yet reported as success; values after the
    // third are ignored.
    if (a.size() < 3)
        return 0;
    return store(a[0], a[1], a[2]);
}

long TUVIK3DPointImporter::store(double x, double y, double z)
{
    if (!m_TransformPoint) {
        m_Points.append(TUVIKVector3D(x, y, z), true);
        return 0;
    }
    const TUVIKArray<double> in{x, y, z};
    TUVIKArray<double> out;
    // A failed conversion returns its status and appends nothing, so earlier points stay as they
    // were.
    const long status = transformPoint(*m_FirstCoordSys, *m_SecondCoordSys, in, out);
    if (status != 0)
        return status;
    m_Points.append(TUVIKVector3D(out[0], out[1], out[2]), true);
    return 0;
}

TUVIKHat<TUVIKVector3D> &TUVIK3DPointImporter::getPoints() { return m_Points; }

// Keeps the addresses of both systems, so they must outlive every later point call made while
// transforming is on.
void TUVIK3DPointImporter::setTransformPoint(bool transform, TUVIKCoordSystem const &first,
                                             TUVIKCoordSystem const &second)
{
    m_TransformPoint = transform;
    m_FirstCoordSys = &first;
    m_SecondCoordSys = &second;
}

bool TUVIK3DPointImporter::getTransformPoint() const { return m_TransformPoint; }

} // namespace TQTIN_3_12_0
