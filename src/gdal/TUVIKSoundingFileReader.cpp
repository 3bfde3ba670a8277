/*
 * Loads the soundings of one file into a memory sounding source. The ending of the name sends a
 * path to the text reader; other paths are opened through GDAL and go to the vector or the raster
 * reader. Each branch fills the same list of soundings and the same coordinate system, so the
 * later steps do not depend on the format. Those steps run in a fixed order: settle the sign of z,
 * derive the scaler from the final positions, then build the source from the scaled system.
 */
#include <tqtools3d/gdal/TUVIKSoundingFileReader.h>

#include "OpenDataset.h"
#include "ScalerChoice.h"
#include "SoundingReading.h"
#include "TextSoundings.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>

#include <tqtools3d/platform/coord/TUVIKScaler.h>

#include <gdal_priv.h>

#include <algorithm>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;

namespace {

// The scaler of the soundings' extent: x and y about its middle at one
// resolution, depths about 0.
long setScaler(const std::vector<FileSounding> &soundings, const TUVIKSoundingFileReader::Options &options,
               TUVIKPP_3_12_0::TUVIKCoordSystem &system, TUVIKSoundingFileReader::Summary &summary)
{
    AxisRange x, y, z;
    for (const FileSounding &sounding : soundings) {
        x.add(sounding.position.x);
        y.add(sounding.position.y);
        z.add(sounding.position.z);
    }
    AxisScale scales[3];
    long status = 0;
    // The chain stops at the first axis that fails, and the system and the summary are then still
    // untouched.
    if ((status = chooseAxisScale(x, options.resolution, true, scales[0])) != 0 ||
        (status = chooseAxisScale(y, options.resolution, true, scales[1])) != 0 ||
        (status = chooseAxisScale(z, options.zResolution, false, scales[2])) != 0)
        return status;
    // The larger value serves both axes: 0.001 in x and 0.01 in y give 0.01 for both, while each
    // axis keeps its own origin.
    scales[0].resolution = scales[1].resolution = std::max(scales[0].resolution, scales[1].resolution);
    system.setScaler(TUVIKPP_3_12_0::TUVIKScaler(scales[0].origin, scales[1].origin, scales[2].origin,
                                                 scales[0].resolution, scales[1].resolution, scales[2].resolution));
    summary.resolution = scales[0].resolution;
    summary.zResolution = scales[2].resolution;
    return Status::OK;
}

} // namespace

TUVIKSoundingFileReader::TUVIKSoundingFileReader() = default;

TUVIKSoundingFileReader::TUVIKSoundingFileReader(const Options &options) : m_Options(options) {}

TUVIKSoundingFileReader::~TUVIKSoundingFileReader() = default;

long TUVIKSoundingFileReader::read(const char *path, std::unique_ptr<TUVIKMemorySoundingSource> &source)
{
    // Cleared before any work, so a failed read leaves the caller without a source or figures from
    // an earlier call.
    source.reset();
    m_Summary = Summary();
    std::vector<FileSounding> soundings;
    FileCoordSystem coordSystem;
    bool elevations = false;
    long status = 0;
    if (path && isXyzTextName(path)) {
        m_Summary.driver = "XYZ text";
        elevations = true;
        // The columns are passed on as a set: E, N and D become "E,N,D", but with one of them
        // empty the reader gets no names and takes its default order.
        const bool named = !m_Options.xField.empty() && !m_Options.yField.empty() && !m_Options.depthField.empty();
        const std::string columns = named ? m_Options.xField + "," + m_Options.yField + "," + m_Options.depthField : "";
        status = readTextSoundings(path, columns, soundings, m_Summary.failedLine);
        // Text carries no spatial reference, hence the null pointer beside the caller's option.
        if (status == 0)
            status = coordSystemOf(nullptr, m_Options.coordSystem, coordSystem);
    } else {
        DatasetHandle dataset;
        OpenOptions open;
        open.csvX = m_Options.xField;
        open.csvY = m_Options.yField;
        open.csvZ = m_Options.depthField;
        if ((status = openDataset(path, OpenFor::Either, dataset, open)) != 0)
            return status;
        QuietGdalErrors quiet;
        m_Summary.driver = driverName(*dataset);
        // A file of both (a BAG's grid and its tracking list) is read as a raster unless a layer is named.
        if (dataset->GetLayerCount() > 0 && (dataset->GetRasterCount() == 0 || !m_Options.layer.empty())) {
            status = readVectorSoundings(*dataset, m_Options, m_Summary, soundings, coordSystem);
        } else {
            elevations = true;
            status = readRasterSoundings(*dataset, m_Options, soundings, coordSystem);
        }
    }
    if (status != 0)
        return status;
    // Checked before the scaler, which needs at least one position to have a range.
    if (soundings.empty())
        return Status::LAYER_EMPTY;

    // With Z_BY_FORMAT, z from text and rasters is taken as elevation and negated, so -12.5
    // becomes a depth of 12.5; z from vector layers stays as read.
    m_Summary.negated = m_Options.convention == Z_NEGATIVE_DOWN || (m_Options.convention == Z_BY_FORMAT && elevations);
    if (m_Summary.negated)
        for (FileSounding &sounding : soundings)
            sounding.position.z = -sounding.position.z;
    if ((status = setScaler(soundings, m_Options, *coordSystem.system, m_Summary)) != 0)
        return status;
    // Counted here because the vector is moved from two lines below.
    m_Summary.soundings = soundings.size();
    m_Summary.coordSystemFromFile = coordSystem.fromFile;
    auto made = std::make_unique<TUVIKMemorySoundingSource>(*coordSystem.system, std::move(soundings));
    if (made->getStatus() != 0)
        return made->getStatus();
    source = std::move(made);
    return Status::OK;
}

} // namespace TQTIN_3_12_0
