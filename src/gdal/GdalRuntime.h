#pragma once

#include <memory>

class GDALDataset;

namespace TQTIN_3_12_0 {

/// Registers GDAL's drivers once per process; every entry point calls it.
void registerGdalDrivers();

/// Keeps GDAL's messages off the host's streams while alive: the library
/// writes no message, its statuses say what went wrong.
class QuietGdalErrors {
public:
    QuietGdalErrors();
    ~QuietGdalErrors();
    QuietGdalErrors(const QuietGdalErrors &) = delete;
    QuietGdalErrors &operator=(const QuietGdalErrors &) = delete;
};

struct DatasetCloser {
    void operator()(GDALDataset *dataset) const;
};
/// An opened dataset, closed when the handle goes.
using DatasetHandle = std::unique_ptr<GDALDataset, DatasetCloser>;

} // namespace TQTIN_3_12_0
