/*
 * Picks one layer of a dataset, by name if one is given and otherwise by driver and layer count;
 * `layer` is null whenever the status is a failure.
 */
#include "LayerChoice.h"

#include "OpenDataset.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <gdal_priv.h>

#include <cstring>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;

long chooseLayer(GDALDataset &dataset, const std::string &name, OGRLayer *&layer)
{
    layer = nullptr;
    const int count = dataset.GetLayerCount();
    if (count == 0)
        return Status::NO_VECTOR_LAYER;
    if (!name.empty()) {
        layer = dataset.GetLayerByName(name.c_str());
        return layer ? Status::OK : Status::LAYER_NOT_FOUND;
    }
    // An S-57 dataset without SOUNDG ends here with LAYER_NOT_CHOSEN, even if it has just one
    // layer.
    if (std::strcmp(driverName(dataset), "S57") == 0) {
        layer = dataset.GetLayerByName("SOUNDG");
        return layer ? Status::OK : Status::LAYER_NOT_CHOSEN;
    }
    if (count > 1)
        return Status::LAYER_NOT_CHOSEN;
    layer = dataset.GetLayer(0);
    return layer ? Status::OK : Status::NO_VECTOR_LAYER;
}

} // namespace TQTIN_3_12_0
