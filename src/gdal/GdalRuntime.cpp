/*
 * Ties GDAL's driver registration, error output and dataset closing to C++ helpers.
 */
#include "GdalRuntime.h"

#include <gdal_priv.h>

#include <mutex>

namespace TQTIN_3_12_0 {

void registerGdalDrivers()
{
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
}

// GDAL keeps a stack of handlers per thread, so the object must be destroyed on the thread that
// made it.
QuietGdalErrors::QuietGdalErrors() { CPLPushErrorHandler(CPLQuietErrorHandler); }

QuietGdalErrors::~QuietGdalErrors() { CPLPopErrorHandler(); }

void DatasetCloser::operator()(GDALDataset *dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }

} // namespace TQTIN_3_12_0
