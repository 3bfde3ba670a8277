// A host outside the tree: one include, the exported target, a few calls.
#include <tqtools3d/tqtools3d.h>

#include <cmath>
#include <iostream>

namespace {

// Counts the points that reach it through either overload of point. The comma expression raises
// the count and then returns 0, the success status.
class CountingImporter : public TQTIN_3_12_0::TUVIKImporter {
public:
    long startImport() override { return 0; }
    void endImport() override {}
    long point(TUVIKCompGeom::TUVIKVector3D) override { return ++points, 0; }
    long point(const TUVIKPP_3_12_0::TUVIKArray<double> &) override { return ++points, 0; }
    int points = 0;
};

} // namespace

int main()
{
    const TUVIKPP_3_12_0::TUVIKCoordSystem wgs84(4326);
    const TUVIKPP_3_12_0::TUVIKCoordSystem utm10(32610);
    TUVIKPP_3_12_0::TUVIKArray<double> out;
    // Longitude goes in first and the easting comes out first. The result is read only after the
    // transformation has succeeded, because || stops at a nonzero status.
    if (wgs84.transform(utm10, TUVIKPP_3_12_0::TUVIKArray<double>{-122.5, 47.25}, out) != 0 ||
        std::fabs(out[0] - 537835.08) > 0.01)
        return 1;

    CountingImporter importer;
    importer.startSounding();
    importer.point(TUVIKCompGeom::TUVIKVector3D(1, 2, 3));
    importer.endSounding();
    TUVIKPP_3_12_0::TUVIKUString text("consumer ok");
    std::cout << text.c_str() << ' ' << importer.points << '\n';
    // The exit code is the result: 0 only if exactly one point was counted.
    return importer.points == 1 ? 0 : 1;
}
