#pragma once

#include "SpatialReference.h"

#include <tqtools3d/gdal/TUVIKSoundingFileReader.h>

#include <vector>

class GDALDataset;

namespace TQTIN_3_12_0 {

using FileSounding = TUVIKSoundingSource::SoundingStruct;

/// The points of the chosen vector layer as soundings, z as the file gives it.
long readVectorSoundings(GDALDataset &dataset, const TUVIKSoundingFileReader::Options &options,
                         TUVIKSoundingFileReader::Summary &summary, std::vector<FileSounding> &soundings,
                         FileCoordSystem &coordSystem);

/// The cell centres with a value of the chosen raster band as soundings.
long readRasterSoundings(GDALDataset &dataset, const TUVIKSoundingFileReader::Options &options,
                         std::vector<FileSounding> &soundings, FileCoordSystem &coordSystem);

} // namespace TQTIN_3_12_0
