#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tqgdaltest {

/// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    std::string file(const std::string &name) const { return (m_Path / name).string(); }
    const std::filesystem::path &path() const { return m_Path; }
    /// The names of the files in the folder, sorted.
    std::vector<std::string> names() const;

private:
    std::filesystem::path m_Path;
};

/// One vertex of a fixture geometry.
struct XYZ {
    double x, y, z;
};

/// The features of the fixture GeoPackage, in EPSG:32610 (UTM zone 10N).
struct FixtureLayers {
    /// "roads": a line of 3 vertices, then a multi line of 2 parts.
    std::vector<std::vector<std::vector<XYZ>>> roads;
    /// "areas": a polygon with 2 holes, then a multi polygon of a polygon with
    /// one hole and a triangle. Each polygon is its rings, the outer first.
    std::vector<std::vector<std::vector<std::vector<XYZ>>>> areas;
    /// "spots": keyed 3-D points ("name"), each with a "height" field.
    struct Spot {
        std::string name;
        XYZ position;
        double height;
    };
    std::vector<Spot> spots;
};

/// The features written by writeFixtureGeoPackage.
const FixtureLayers &fixtureLayers();

/// A GeoPackage with the layers of fixtureLayers(), an empty layer "nothing"
/// and a layer "broken" holding a 3-D multipoint with a point whose x is not a number.
void writeFixtureGeoPackage(const std::string &path);

/// A GeoTIFF of 4 columns by 3 rows of float heights, in EPSG:32610, with
/// its top-left corner at (1000, 2000), pixels 10 by 5, height
/// 100 * row + column (row 0 at the top), and no-data -9999 at row 1, column 2.
void writeFixtureGeoTiff(const std::string &path);
/// Height of the fixture GeoTIFF's cell (row from the top, column); NaN for the no-data cell.
double fixtureCell(int row, int column);

/// Writes `text` to a file.
void writeText(const std::string &path, const std::string &text);

} // namespace tqgdaltest
