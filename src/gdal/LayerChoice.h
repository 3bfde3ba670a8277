#pragma once

#include <string>

class GDALDataset;
class OGRLayer;

namespace TQTIN_3_12_0 {

/// The layer named `name`, or without a name the SOUNDG layer of an S-57
/// cell or the file's only layer. NO_VECTOR_LAYER when the file has none,
/// LAYER_NOT_FOUND for a name it does not hold, LAYER_NOT_CHOSEN when it has
/// several and none was named.
long chooseLayer(GDALDataset &dataset, const std::string &name, OGRLayer *&layer);

} // namespace TQTIN_3_12_0
