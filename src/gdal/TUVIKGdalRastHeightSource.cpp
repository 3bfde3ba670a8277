/*
 * Serves heights from one band of a GDAL raster, either at single points or as blocks of cells.
 * open() checks the file, band and coordinate system, then hands the opened dataset to the object,
 * which keeps it for its lifetime. Point queries turn x and y into cell numbers and fetch cells
 * through cellValue(), which keeps up to two raster blocks locked between calls. Block reads and
 * the minimum and maximum go through RasterIO instead. Rows are counted from the south in the
 * queries and in readRaster(), and are turned into file rows just before the band is read.
 */
#include <tqtools3d/gdal/TUVIKGdalRastHeightSource.h>

#include "../height/SampleIndex.h"
#include "BandNoData.h"
#include "BlockValue.h"
#include "OpenDataset.h"
#include "RasterPlacement.h"
#include "SpatialReference.h"

#include <tqtools3d/gdal/TUVIKGdalStatus.h>
#include <tqtools3d/height/TUVIKHeightStatus.h>

#include <gdal_priv.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace TQTIN_3_12_0 {

namespace Status = TUVIKGdalStatus;
namespace HeightStatus = TUVIKHeightStatus;

// The band belongs to the dataset, so its pointer is valid only while the dataset handle is held.
struct TUVIKGdalRastHeightSource::Opened {
    DatasetHandle dataset;
    RasterPlacement placement;
    GDALRasterBand *band = nullptr;
    std::unique_ptr<BandNoData> noData;
    GDALDataType type = GDT_Unknown;
};

// The result is handed over only after the last check, so a failing call leaves `source` empty.
long TUVIKGdalRastHeightSource::open(const char *path, const Options &options,
                                     std::unique_ptr<TUVIKGdalRastHeightSource> &source)
{
    source.reset();
    auto opened = std::make_unique<Opened>();
    long status = openDataset(path, OpenFor::Raster, opened->dataset);
    if (status != 0)
        return status;
    QuietGdalErrors quiet;
    if ((status = rasterPlacement(*opened->dataset, opened->placement)) != 0)
        return status;
    // GDAL numbers bands from 1, so 0 is refused as well.
    if (options.band < 1 || options.band > opened->dataset->GetRasterCount())
        return Status::NO_SUCH_BAND;
    opened->band = opened->dataset->GetRasterBand(options.band);
    opened->type = opened->band->GetRasterDataType();
    if (!isHeightType(opened->type))
        return Status::BAND_TYPE_NOT_SUPPORTED;
    opened->noData = std::make_unique<BandNoData>(*opened->band);
    FileCoordSystem coordSystem;
    if ((status = coordSystemOf(opened->dataset->GetSpatialRef(), options.coordSystem, coordSystem)) != 0)
        return status;
    std::unique_ptr<TUVIKGdalRastHeightSource> made(
        new TUVIKGdalRastHeightSource(*coordSystem.system, std::move(opened), options));
    if (made->getStatus() != 0)
        return made->getStatus();
    source = std::move(made);
    return Status::OK;
}

// m_Band is initialised from m_Opened, so m_Opened has to be declared before m_Band in the class.
TUVIKGdalRastHeightSource::TUVIKGdalRastHeightSource(const TUVIKPP_3_12_0::TUVIKCoordSystem &coordSys,
                                                     std::unique_ptr<Opened> opened, const Options &options)
    : TUVIKRastHeightSource(coordSys, true, true, true, options.dummyValue), m_Opened(std::move(opened)),
      m_Band(m_Opened->band), m_Interpolation(options.interpolation)
{
    const RasterPlacement &placement = m_Opened->placement;
    m_NumCols = static_cast<std::uint32_t>(placement.columns);
    m_NumRows = static_cast<std::uint32_t>(placement.rows);
    m_PixelSizeX = placement.pixelX;
    m_PixelSizeY = std::fabs(placement.rowStepY);
    m_NorthUp = placement.rowStepY < 0.0;
    m_MinX = placement.originX;
    m_MaxX = placement.originX + placement.columns * placement.pixelX;
    // The origin may be the north or the south edge, depending on the sign of the row step. With
    // origin 100, 10 rows and a step of -2, farY is 80, so y runs from 80 to 100 and the raster
    // counts as north up.
    const double farY = placement.originY + placement.rows * placement.rowStepY;
    m_MinY = std::min(placement.originY, farY);
    m_MaxY = std::max(placement.originY, farY);
    m_Band->GetBlockSize(&m_BlockCols, &m_BlockRows);
    m_Name = TUVIKPP_3_12_0::TUVIKUString(m_Opened->dataset->GetDescription());
}

TUVIKGdalRastHeightSource::~TUVIKGdalRastHeightSource()
{
    // Locked blocks must be released while the dataset is still open. This body runs before the
    // members, and with them the dataset, are destroyed.
    for (HeldBlock &held : m_Held)
        if (held.block)
            held.block->DropLock();
}

double TUVIKGdalRastHeightSource::getNoDataValue(bool &has) const
{
    has = m_Opened->noData->hasNoDataValue();
    return m_Opened->noData->noDataValue();
}

// `row` counts from the south. False with `status` untouched means that the cell has no value;
// false with READ_FAILED means that its block could not be read. The held blocks change although
// the method is const, so calls on one object must not overlap.
bool TUVIKGdalRastHeightSource::cellValue(std::uint32_t row, std::uint32_t col, double &value, long &status) const
{
    // In a north-up file of 10 rows, south row 0 is file row 9.
    const int fileRow = static_cast<int>(m_NorthUp ? m_NumRows - 1 - row : row);
    const int column = static_cast<int>(col);
    const int blockX = column / m_BlockCols, blockY = fileRow / m_BlockRows;
    // Neighbouring block rows differ in parity and so use different slots. A bilinear query across
    // the edge of block rows 3 and 4 keeps both locked instead of reloading them in turn.
    HeldBlock &held = m_Held[blockY & 1];
    // A failed read still records its x and y, so the null test is what makes the next call try
    // that block again.
    if (blockX != held.x || blockY != held.y || !held.block) {
        if (held.block)
            held.block->DropLock();
        held.block = m_Band->GetLockedBlockRef(blockX, blockY);
        held.x = blockX;
        held.y = blockY;
        if (!held.block) {
            status = Status::READ_FAILED;
            return false;
        }
    }
    // Each row of a block takes the full block width in memory, also at the raster's right edge.
    // With 256 x 256 blocks, file row 300 and column 260 lie in block (1, 1) at 44 * 256 + 4 =
    // 11268.
    const std::size_t index = static_cast<std::size_t>(fileRow % m_BlockRows) * static_cast<std::size_t>(m_BlockCols) +
                              static_cast<std::size_t>(column % m_BlockCols);
    value = blockValue(held.block->GetDataRef(), m_Opened->type, index);
    return m_Opened->noData->hasValue(value);
}

double TUVIKGdalRastHeightSource::getHeight(double &x, double &y, long &status) const
{
    status = getStatus();
    // Written as a negated range test so that a NaN coordinate is refused too. A point outside
    // gets the dummy value with status 0.
    if (status != 0 || !(x >= m_MinX && x <= m_MaxX && y >= m_MinY && y <= m_MaxY))
        return getDummyValue();
    if (m_Interpolation == BILINEAR)
        return bilinearHeight(x, y, status);
    double value = 0.0;
    // Values belong to cell centres, so half a cell is taken off: 2.5 cells from the west edge
    // gives exactly 2, the centre of column 2.
    const std::uint32_t col = SampleIndex::nearest((x - m_MinX) / m_PixelSizeX - 0.5, m_NumCols);
    const std::uint32_t row = SampleIndex::nearest((y - m_MinY) / m_PixelSizeY - 0.5, m_NumRows);
    return cellValue(row, col, value, status) ? value : getDummyValue();
}

double TUVIKGdalRastHeightSource::bilinearHeight(double x, double y, long &status) const
{
    double fx = 0.0, fy = 0.0;
    const std::uint32_t col = SampleIndex::lower((x - m_MinX) / m_PixelSizeX - 0.5, m_NumCols, fx);
    const std::uint32_t row = SampleIndex::lower((y - m_MinY) / m_PixelSizeY - 0.5, m_NumRows, fy);
    // In the last column or row the neighbour is the cell itself, which keeps the index inside the
    // raster.
    const std::uint32_t nextCol = std::min(col + 1, m_NumCols - 1);
    const std::uint32_t nextRow = std::min(row + 1, m_NumRows - 1);
    // The weights add up to 1. For fx = 0.25 and fy = 0.5 they are 0.375, 0.125, 0.375 and 0.125.
    const struct {
        std::uint32_t row, col;
        double weight;
    } corners[4] = {{row, col, (1.0 - fx) * (1.0 - fy)},
                    {row, nextCol, fx * (1.0 - fy)},
                    {nextRow, col, (1.0 - fx) * fy},
                    {nextRow, nextCol, fx * fy}};
    double height = 0.0;
    for (const auto &corner : corners) {
        // A corner without weight is not read, so a missing value there does not spoil a point
        // lying exactly on a row or column of centres.
        if (corner.weight == 0.0)
            continue;
        double value = 0.0;
        // One missing corner voids the whole height, since the other weights no longer add up to
        // 1.
        if (!cellValue(corner.row, corner.col, value, status))
            return getDummyValue();
        height += corner.weight * value;
    }
    return height;
}

long TUVIKGdalRastHeightSource::getExtent(TUVIKPP_3_12_0::TUVIKnBox<double, 2> &extent) const
{
    if (getStatus() != 0)
        return getStatus();
    extent = TUVIKPP_3_12_0::TUVIKnBox<double, 2>(m_MinX, m_MinY, m_MaxX, m_MaxY);
    return 0;
}

long TUVIKGdalRastHeightSource::readRaster(unsigned int row, unsigned int col, unsigned int numRows,
                                           unsigned int numCols, float *buffer, unsigned int bufferSize,
                                           unsigned int rowStride, unsigned int band) const
{
    if (band != 0)
        return HeightStatus::READ_NO_SUCH_BAND;
    // Subtracting after the first test avoids the wraparound that row + numRows could have. With
    // 10 rows, row 8 leaves room for 2, so 3 are refused.
    if (row > m_NumRows || numRows > m_NumRows - row || col > m_NumCols || numCols > m_NumCols - col)
        return HeightStatus::READ_OUTSIDE_RASTER;
    if (numRows == 0 || numCols == 0)
        return 0;
    // The last row needs only its cells, not a full stride: 3 rows of 4 cells at stride 10 need 24
    // floats. The product is taken in 64 bits so that it cannot wrap.
    if (!buffer || rowStride < numCols ||
        static_cast<unsigned long long>(numRows - 1) * rowStride + numCols > bufferSize)
        return HeightStatus::READ_BAD_BUFFER;
    QuietGdalErrors quiet;
    // Read one row at a time, because the buffer runs from south to north while a north-up file
    // runs the other way.
    for (unsigned int r = 0; r < numRows; ++r) {
        const unsigned int southRow = row + r;
        const int fileRow = static_cast<int>(m_NorthUp ? m_NumRows - 1 - southRow : southRow);
        if (m_Band->RasterIO(GF_Read, static_cast<int>(col), fileRow, static_cast<int>(numCols), 1,
                             buffer + static_cast<std::size_t>(r) * rowStride, static_cast<int>(numCols), 1,
                             GDT_Float32, 0, 0, nullptr) != CE_None)
            return Status::READ_FAILED;
    }
    return 0;
}

// Reads the whole band on every call. File order will do here, as the extremes don't depend on the
// row direction.
long TUVIKGdalRastHeightSource::getMinMaxHeight(double &min, double &max) const
{
    if (getStatus() != 0)
        return getStatus();
    QuietGdalErrors quiet;
    double low = std::numeric_limits<double>::infinity(), high = -low;
    std::vector<double> cells(m_NumCols);
    for (std::uint32_t r = 0; r < m_NumRows; ++r) {
        if (m_Band->RasterIO(GF_Read, 0, static_cast<int>(r), static_cast<int>(m_NumCols), 1, cells.data(),
                             static_cast<int>(m_NumCols), 1, GDT_Float64, 0, 0, nullptr) != CE_None)
            return Status::READ_FAILED;
        for (const double value : cells) {
            if (m_Opened->noData->hasValue(value)) {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
    }
    // With no valued cell, low stays at infinity and high at minus infinity, and both results
    // become the dummy value.
    min = low <= high ? low : getDummyValue();
    max = low <= high ? high : getDummyValue();
    return 0;
}

} // namespace TQTIN_3_12_0
