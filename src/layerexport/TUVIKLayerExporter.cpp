/*
 * Drives one export of a layer: starts the import, opens the layer's source, sends the features,
 * then closes the source and ends the import. Both public entries meet in runExport, which picks
 * the plain or the attribute path. The plain path queries the layer with its own cover and sends
 * lines, polygons, symbols, soundings and spot heights in that order, up to the first nonzero
 * status.
 */
#include <tqtools3d/layerexport/TUVIKLayerExporter.h>

#include "GeometryExport.h"
#include "PointFeatureExport.h"
#include "QueryLists.h"

#include <tqtools3d/layerexport/TUVIKLayerExportStatus.h>

namespace TQTIN_3_12_0 {

using TUVIKPP_3_12_0::ioprocclass;
using TUVIKPP_3_12_0::TUVIK;
using TUVIKPP_3_12_0::TUVIKCover;
using TUVIKPP_3_12_0::TUVIKUString;

TUVIKLayerExporter::TUVIKLayerExporter(TUVIKPP_3_12_0::TUVIKFileLayer &layer) : m_Layer(&layer) {}

TUVIKLayerExporter::TUVIKLayerExporter(const TUVIKLayerExporter &other) = default;

TUVIKLayerExporter &TUVIKLayerExporter::operator=(const TUVIKLayerExporter &other) = default;

TUVIKLayerExporter::~TUVIKLayerExporter() = default;

long TUVIKLayerExporter::exportTo(TUVIKImporter &importer) { return runExport(importer, nullptr); }

long TUVIKLayerExporter::exportTo(TUVIKImporter &importer, const TUVIKUString &attribute)
{
    return runExport(importer, &attribute);
}

long TUVIKLayerExporter::runExport(TUVIKImporter &importer, const TUVIKUString *attribute)
{
    // The source is not open yet, so a refusal here has nothing to close.
    if (const long status = importer.startImport())
        return status;
    long status = 0;
    ioprocclass &source = m_Layer->getAndOpenSource(status, TUVIK::OPEN_READ);
    if (status == 0) {
        // The entry with an attribute refuses a layer without a cover, even for an empty name.
        if (attribute && !m_Layer->getCover())
            status = TUVIKLayerExportStatus::NO_COVER;
        else if (!attribute || attribute->isEmpty())
            status = layerSplitter(importer, source);
        else
            status = layerAttribSplit(importer, source, *attribute);
    }
    // Also reached when opening failed, so the source is closed then too. The importer gets no
    // endImport after a failure up to this point.
    if (status != 0) {
        m_Layer->closeSource(source); // the first failure is what the caller hears of
        return status;
    }
    // A failed close still lets endImport run, so a nonzero result can follow a completed import.
    const long closeStatus = m_Layer->closeSource(source);
    importer.endImport();
    return closeStatus;
}

long TUVIKLayerExporter::layerSplitter(TUVIKImporter &importer, ioprocclass &source)
{
    const TUVIKCover *cover = m_Layer->getCover();
    // Without a cover the plain export succeeds with no features sent.
    if (!cover)
        return 0;
    // The query fills twelve lists, of which five are sent below.
    QueryLists lists;
    lists.fill(*m_Layer, *cover); // a failed query leaves the lists as it filled them
    const TUVIKPP_3_12_0::TUVIKCoordSystem &coSys = m_Layer->getCoSys();
    if (const long status = exportLines(importer, source, lists.lines, coSys))
        return status;
    if (const long status = exportPolys(importer, source, lists.areas, coSys))
        return status;
    if (const long status = exportSymbols(importer, source, lists.symbols, coSys))
        return status;
    if (const long status = exportSoundings(importer, source, lists.soundings, coSys))
        return status;
    return exportSpots(importer, source, lists.spotHeights, coSys);
}

} // namespace TQTIN_3_12_0
