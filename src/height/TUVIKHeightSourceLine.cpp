#include <tqtools3d/height/TUVIKHeightSource.h>

#include <tqtools3d/height/TUVIKHeightStatus.h>

#include "LineSampling.h"

namespace TQTIN_3_12_0 {

using TUVIKCompGeom::TUVIKVector2D;
using TUVIKCompGeom::TUVIKVector3D;
namespace Status = TUVIKHeightStatus;

namespace {

// Lines of coordinate tuples: x and y are the first two values; points are (x, y, z).
struct TupleAccess {
    static bool usable(const TUVIKHeightSource::Tuple &vertex) { return vertex.size() >= 2; }
    static double x(const TUVIKHeightSource::Tuple &vertex) { return vertex[0]; }
    static double y(const TUVIKHeightSource::Tuple &vertex) { return vertex[1]; }
    static void put(TUVIKHeightSource::Tuple &point, double x, double y, double z)
    {
        point.setSize(3);
        point[0] = x;
        point[1] = y;
        point[2] = z;
    }
};

struct VectorAccess {
    static bool usable(const TUVIKVector2D &) { return true; }
    static double x(const TUVIKVector2D &vertex) { return vertex.x; }
    static double y(const TUVIKVector2D &vertex) { return vertex.y; }
    static void put(TUVIKVector3D &point, double x, double y, double z)
    {
        point.x = x;
        point.y = y;
        point.z = z;
    }
};

} // namespace

long TUVIKHeightSource::calcLineXY(const TupleList &line, const double &step, TupleList &out) const
{
    if (&out == &line) { // sample a copy, since writing the output moves the line's storage
        const TupleList vertices(line);
        return LineSampling::sampleLine<TupleAccess>(vertices, step, m_DummyValue, out);
    }
    return LineSampling::sampleLine<TupleAccess>(line, step, m_DummyValue, out);
}

long TUVIKHeightSource::calcLineXY(const Line2D &line, const double &step, Points3D &out) const
{
    return LineSampling::sampleLine<VectorAccess>(line, step, m_DummyValue, out);
}

// Both getLine flavours empty `out` on a failure of the sampling; on success
// calcLineXY has overwritten every point it keeps, so earlier contents never show.
long TUVIKHeightSource::getLine(const TupleList &line, const double &step, TupleList &out) const
{
    if (line.size() < 2)
        return Status::LINE_TOO_SHORT;
    if (line[0].size() != 2)
        return Status::LINE_FIRST_VERTEX_NOT_2D;
    if (&out == &line)
        out.setSize(0); // the output is emptied before sampling, which leaves this line no vertex
    long status = calcLineXY(line, step, out);
    if (status != 0) {
        out.setSize(0);
        return status;
    }
    for (Tuple &point : out) {
        point[2] = getHeight(point[0], point[1], status);
        if (status != 0)
            return status;
    }
    return 0;
}

long TUVIKHeightSource::getLine(const Line2D &line, const double &step, Points3D &out) const
{
    if (line.size() < 2)
        return Status::LINE_TOO_SHORT;
    long status = calcLineXY(line, step, out);
    if (status != 0) {
        out.setSize(0);
        return status;
    }
    for (TUVIKVector3D &point : out) {
        point.z = getHeight(point.x, point.y, status);
        if (status != 0)
            return status;
    }
    return 0;
}

} // namespace TQTIN_3_12_0
