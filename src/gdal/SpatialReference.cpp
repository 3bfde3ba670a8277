/*
 * Translates between GDAL spatial references and the library's coordinate systems, in both
 * directions. For reading, a system is built from the caller's text, the file's reference or a
 * local default, and the file's axis order is noted beside it. For writing, the system's
 * definition is parsed into a new reference whose data order is fixed to easting first.
 */
#include "SpatialReference.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <cpl_conv.h>
#include <ogr_spatialref.h>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;
using TUVIKPP_3_12_0::TUVIKCoordSystem;

namespace {

// Whether the data's first coordinate is a northing or latitude: the axis of
// the system that the data's x stands for points north or south.
bool dataGivesNorthingFirst(const OGRSpatialReference &srs)
{
    const std::vector<int> &mapping = srs.GetDataAxisToSRSAxisMapping();
    if (mapping.empty())
        return false;
    // Mapping entries count from 1 and may be negative for a reversed axis. For latitude-first
    // EPSG:4326, a mapping of {2, 1} looks at axis 1, longitude, and gives false; {1, 2} looks at
    // axis 0, latitude, and gives true.
    const int axis = (mapping[0] < 0 ? -mapping[0] : mapping[0]) - 1;
    OGRAxisOrientation orientation = OAO_Other;
    if (!srs.GetAxis(nullptr, axis, &orientation))
        return false;
    return orientation == OAO_North || orientation == OAO_South;
}

} // namespace

long coordSystemOf(const OGRSpatialReference *srs, const std::string &definition, FileCoordSystem &out)
{
    out = FileCoordSystem();
    out.swapXY = srs && dataGivesNorthingFirst(*srs);
    if (!definition.empty()) {
        out.system.emplace(definition.c_str());
    } else if (srs) {
        char *wkt = nullptr;
        const char *const options[] = {"FORMAT=WKT2_2019", nullptr};
        if (srs->exportToWkt(&wkt, options) != OGRERR_NONE || !wkt) {
            CPLFree(wkt);
            return Status::COORDSYS_NOT_UNDERSTOOD;
        }
        out.system.emplace(wkt);
        CPLFree(wkt);
        out.fromFile = true;
    } else {
        out.system.emplace(TUVIKCoordSystem::makeLocal(1.0));
    }
    return out.system->getStatus() == 0 ? Status::OK : Status::COORDSYS_NOT_UNDERSTOOD;
}

void SpatialReferenceDeleter::operator()(OGRSpatialReference *srs) const
{
    // GDAL counts references to this object, so it is given back with Release rather than deleted.
    if (srs)
        srs->Release();
}

long spatialReferenceOf(const TUVIKCoordSystem &system, SpatialReferenceHandle &srs)
{
    srs.reset();
    if (system.getStatus() != 0)
        return Status::COORDSYS_NOT_UNDERSTOOD;
    // A local system succeeds with an empty handle, so callers must test the handle as well as the
    // status.
    if (system.isLocal())
        return Status::OK;
    SpatialReferenceHandle made(new OGRSpatialReference());
    // Definitions are taken as text only: no file or network is read for them.
    if (made->SetFromUserInput(system.getDefinition(), OGRSpatialReference::SET_FROM_USER_INPUT_LIMITATIONS) !=
        OGRERR_NONE)
        return Status::COORDSYS_NOT_UNDERSTOOD;
    made->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    srs = std::move(made);
    return Status::OK;
}

} // namespace TQTIN_3_12_0
