/*
 * Gives the exporter default construction, destruction and memberwise copying, with no logic of
 * its own.
 */
#include <tqtools3d/import/TUVIKExporter.h>

namespace TQTIN_3_12_0 {

TUVIKExporter::TUVIKExporter() = default;

TUVIKExporter::TUVIKExporter(const TUVIKExporter &other) = default;

TUVIKExporter &TUVIKExporter::operator=(const TUVIKExporter &other) = default;

TUVIKExporter::~TUVIKExporter() = default;

} // namespace TQTIN_3_12_0
