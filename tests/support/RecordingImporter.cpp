/*
 * Logs importer calls as text so that a test can compare a whole stream with a list of strings.
 * Start and end calls of features run the base class first and are then logged. Both point
 * overloads format their values and meet in recordPoint, which also notes the current feature type
 * and decides whether the call fails.
 */
#include "support/RecordingImporter.h"

#include <sstream>

namespace tqtest {

long RecordingImporter::startImport()
{
    calls.push_back("startImport");
    return startStatus;
}

void RecordingImporter::endImport() { calls.push_back("endImport"); }

// #name turns the method's name into the logged text. The base call matters because this class
// does not set m_FeatureType itself, yet recordPoint copies it for every point.
#define TQTEST_RECORD(name)                                                                                            \
    void RecordingImporter::name()                                                                                     \
    {                                                                                                                  \
        TUVIKImporter::name();                                                                                         \
        calls.push_back(#name);                                                                                        \
    }
TQTEST_RECORD(startLine)
TQTEST_RECORD(endLine)
TQTEST_RECORD(startPoly)
TQTEST_RECORD(endPoly)
TQTEST_RECORD(startPolyIsland)
TQTEST_RECORD(endPolyIsland)
TQTEST_RECORD(startSymbol)
TQTEST_RECORD(endSymbol)
TQTEST_RECORD(startSounding)
TQTEST_RECORD(endSounding)
TQTEST_RECORD(startSpotHeight)
TQTEST_RECORD(endSpotHeight)
#undef TQTEST_RECORD

long RecordingImporter::point(TUVIKCompGeom::TUVIKVector3D vertex)
{
    // Default stream formatting keeps six significant digits, so 1234567.5 is logged as
    // 1.23457e+06. The leading word tells this overload from the array one.
    std::ostringstream text;
    text << "vector " << vertex.x << ' ' << vertex.y << ' ' << vertex.z;
    return recordPoint(text.str());
}

long RecordingImporter::point(TUVIKPP_3_12_0::TUVIKArray<double> const &vertex)
{
    std::ostringstream text;
    text << "point";
    for (double value : vertex)
        text << ' ' << value;
    return recordPoint(text.str());
}

long RecordingImporter::recordPoint(std::string text)
{
    calls.push_back(std::move(text));
    kindAtPoint.push_back(m_FeatureType);
    ++pointsSeen;
    // The count is raised before the comparison, so the first point is number 1 and a failAtPoint
    // of 0 matches none. The refused point has been logged already.
    return pointsSeen == failAtPoint ? failingPointStatus : 0;
}

} // namespace tqtest
