// Streams a few features from a small producer of our own through an importer
// that prints every call, the way a host consumes the library's feature stream.
#include <tqtools3d/tqtools3d.h>

#include <iomanip>
#include <iostream>
#include <vector>

using TQTIN_3_12_0::TUVIKExporter;
using TQTIN_3_12_0::TUVIKImporter;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;

namespace {

// Prints each feature as it arrives, with its vertices carried into UTM zone 10.
class PrintingImporter : public TUVIKImporter {
public:
    // Keeps references rather than copies, so both coordinate systems must outlive the importer;
    // main() declares them before it.
    PrintingImporter(const TUVIKCoordSystem &from, const TUVIKCoordSystem &to) : m_From(from), m_To(to) {}

    long startImport() override
    {
        std::cout << "start of import\n";
        return 0;
    }
    void endImport() override { std::cout << "end of import\n"; }
    void startLine() override
    {
        TUVIKImporter::startLine();
        std::cout << "line\n";
    }
    void startPoly() override
    {
        TUVIKImporter::startPoly();
        std::cout << "polygon\n";
    }
    void startPolyIsland() override
    {
        TUVIKImporter::startPolyIsland();
        std::cout << "  island\n";
    }
    void startSounding() override
    {
        TUVIKImporter::startSounding();
        std::cout << "sounding\n";
    }
    long point(TUVIKCompGeom::TUVIKVector3D v) override
    {
        std::cout << "  " << v.x << ' ' << v.y << ' ' << v.z << '\n';
        return 0;
    }
    // HarbourExporter sends arrays and therefore lands in this overload. A non-zero return passes
    // unchanged through send() and exportTo() and becomes the status that main() prints.
    long point(const TUVIKArray<double> &lonLat) override
    {
        TUVIKArray<double> projected;
        if (const long status = transformPoint(m_From, m_To, lonLat, projected))
            return status; // ends the export with the transform's status
        // Precision sticks to the stream, so it is raised to 4 for the degrees and put back to 2
        // before the projected values.
        std::cout << std::setprecision(4) << "  lon " << lonLat[0] << " lat " << lonLat[1] << std::setprecision(2)
                  << " -> E " << projected[0] << " N " << projected[1];
        if (projected.size() == 3)
            std::cout << " depth " << projected[2];
        std::cout << '\n';
        return 0;
    }

private:
    const TUVIKCoordSystem &m_From;
    const TUVIKCoordSystem &m_To;
};

// A producer over a fixed harbour sketch: a pier, a basin with an island, two soundings.
class HarbourExporter : public TUVIKExporter {
public:
    // Brackets every feature between its start and end call. An early return leaves that bracket
    // open: after a failure neither the pending end call nor endImport() arrives, so an importer
    // must not depend on them for cleaning up.
    long exportTo(TUVIKImporter &importer) override
    {
        if (const long status = importer.startImport())
            return status;
        const std::vector<TUVIKArray<double>> pier = {{-122.432, 47.268}, {-122.428, 47.271}};
        // The ring lists its four corners once; the first is not repeated, so no closing vertex is
        // sent.
        const std::vector<TUVIKArray<double>> basin = {
            {-122.44, 47.26}, {-122.42, 47.26}, {-122.42, 47.28}, {-122.44, 47.28}};
        const std::vector<TUVIKArray<double>> island = {{-122.435, 47.265}, {-122.43, 47.265}, {-122.43, 47.27}};

        importer.startLine();
        if (const long status = send(importer, pier))
            return status;
        importer.endLine();

        importer.startPoly();
        if (const long status = send(importer, basin))
            return status;
        // The island is opened while the polygon is still open and ended before endPoly(), which
        // is what ties it to the basin.
        importer.startPolyIsland();
        if (const long status = send(importer, island))
            return status;
        importer.endPolyIsland();
        importer.endPoly();

        for (const TUVIKArray<double> &sounding :
             {TUVIKArray<double>{-122.425, 47.275, 12.4}, TUVIKArray<double>{-122.437, 47.262, 3.1}}) {
            importer.startSounding();
            if (const long status = importer.point(sounding))
                return status;
            importer.endSounding();
        }
        importer.endImport();
        return 0;
    }

private:
    // Stops at the first vertex the importer refuses and hands its status back. An empty list
    // sends nothing and returns 0.
    static long send(TUVIKImporter &importer, const std::vector<TUVIKArray<double>> &vertices)
    {
        for (const TUVIKArray<double> &vertex : vertices)
            if (const long status = importer.point(vertex))
                return status;
        return 0;
    }
};

} // namespace

int main()
{
    const TUVIKCoordSystem wgs84(4326);
    const TUVIKCoordSystem utm10(32610);
    // Construction reports failure only through getStatus(), so both systems are tested before the
    // importer transforms anything with them.
    if (wgs84.getStatus() != 0 || utm10.getStatus() != 0) {
        std::cerr << "coordinate systems unavailable (status " << wgs84.getStatus() << ", " << utm10.getStatus()
                  << ")\n";
        return 1;
    }
    // Fixed notation makes the precision count decimals. Without it the precision of 4 used in
    // point() would count significant digits and print -122.432 as -122.4.
    std::cout << std::fixed << std::setprecision(2);
    PrintingImporter importer(wgs84, utm10);
    HarbourExporter exporter;
    const long status = exporter.exportTo(importer);
    std::cout << "export status " << status << '\n';
    return status == 0 ? 0 : 1;
}
