/*
 * Supplies the height tests with fake sources, a scripted height function, a progress counter and
 * small builders. The sources override a few virtual functions and leave the query algorithms to
 * the library, so the tests run the real base-class code on known data. ScriptedSource and
 * ScriptedRaster forward getHeight to a HeightScript, whose public fields a test sets before it
 * queries. The script's call counter runs on from one query to the next, so failAt counts from the
 * creation of the source.
 */
#pragma once

#include <tqtools3d/height/TUVIKHeightSource.h>
#include <tqtools3d/height/TUVIKRastHeightSource.h>
#include <tqtools3d/platform/foundation/TUVIKProgress.h>

#include <cmath>
#include <cstdint>

namespace heighttest {

using TUVIKCompGeom::TUVIKVector2D;
using TUVIKCompGeom::TUVIKVector3D;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKnBox;
using TUVIKPP_3_12_0::TUVIKUString;
using Tuple = TQTIN_3_12_0::TUVIKHeightSource::Tuple;
using TupleList = TQTIN_3_12_0::TUVIKHeightSource::TupleList;
using Line2D = TQTIN_3_12_0::TUVIKHeightSource::Line2D;
using Points3D = TQTIN_3_12_0::TUVIKHeightSource::Points3D;

inline TUVIKCoordSystem localSystem() { return TUVIKCoordSystem::makeLocal(1.0); }

/// Scripted getHeight shared by the test sources: height x + 10 y; fails with
/// `failStatus` at call number `failAt` (0-based); optionally snaps x to a
/// whole number, as a source that reads cell centres would.
struct HeightScript {
    // The counter starts at 0, so -1 matches no call and a fresh script does not fail.
    long failAt = -1;
    // Has to be set together with failAt: while it is 0 the chosen call still reports success.
    long failStatus = 0;
    bool snapX = false;
    // Mutable because height() is const, like the getHeight overrides that call it.
    mutable long calls = 0;

    double height(double &x, double &y, long &status) const
    {
        // The number before this call is compared: with failAt = 2 the third call fails and leaves
        // calls at 3. A failing call still returns a height.
        status = calls++ == failAt ? failStatus : 0;
        // Snapping writes through the reference before the height is computed, so the caller gets
        // the moved x and the height that belongs to it: (2.75, 1) becomes (2, 1) with height 12.
        if (snapX)
            x = std::floor(x);
        return x + 10.0 * y;
    }
};

/// A height source whose getRect delivers a fixed list of points.
class ScriptedSource : public TQTIN_3_12_0::TUVIKHeightSource {
public:
    explicit ScriptedSource(const TUVIKCoordSystem &system = localSystem(), double dummy = -999.0)
        : TUVIKHeightSource(system, dummy)
    {
    }
    // Copies the base part alone; script, rectPoints and rectStatus start from their defaults, so
    // a copy has to be scripted anew.
    ScriptedSource(const ScriptedSource &other) : TUVIKHeightSource(other) {}

    using TUVIKHeightSource::calcLineXY;
    using TUVIKHeightSource::getHeight;

    double getHeight(double &x, double &y, long &status) const override { return script.height(x, y, status); }
    long getExtent(TUVIKnBox<double, 2> &) const override { return 0; }
    TUVIKUString getVerticalDatum() const override { return TUVIKUString(); }
    long getRect(const TupleList &, Points3D &out) const override
    {
        // Returning before the assignment leaves out untouched, so a test can tell whether the
        // calling query changed it.
        if (rectStatus != 0)
            return rectStatus;
        out = rectPoints;
        return 0;
    }

    void setName(const char *name) { m_Name = name; }

    HeightScript script;
    Points3D rectPoints;
    long rectStatus = 0;
};

/// A height source that keeps the base getRect (which delivers nothing).
class PointOnlySource : public TQTIN_3_12_0::TUVIKHeightSource {
public:
    explicit PointOnlySource(double dummy) : TUVIKHeightSource(localSystem(), dummy) {}
    double getHeight(double &, double &, long &status) const override
    {
        status = 0;
        // Differs from the dummy used in the test, so a base query that fell back on getHeight
        // would show.
        return 1.0;
    }
    long getExtent(TUVIKnBox<double, 2> &) const override { return 0; }
    TUVIKUString getVerticalDatum() const override { return TUVIKUString(); }
};

/// A raster whose shape and flags the test sets directly.
class ScriptedRaster : public TQTIN_3_12_0::TUVIKRastHeightSource {
public:
    ScriptedRaster(bool pixelCentered, double pixelSizeX, double pixelSizeY, double dummy = -999.0)
        : TUVIKRastHeightSource(localSystem(), false, pixelCentered, false, dummy)
    {
        // Stored without a check, which lets tests try zero, negative, NaN and infinite sizes.
        m_PixelSizeX = pixelSizeX;
        m_PixelSizeY = pixelSizeY;
    }
    struct Flags {
        bool tiled, pixelCentered, fixedPixelSize;
    };
    explicit ScriptedRaster(Flags flags)
        : TUVIKRastHeightSource(localSystem(), flags.tiled, flags.pixelCentered, flags.fixedPixelSize, 0.0)
    {
    }
    ScriptedRaster(const ScriptedRaster &other) : TUVIKRastHeightSource(other) {}

    using TUVIKRastHeightSource::calcRectXY;
    using TUVIKRastHeightSource::getHeight;
    using TUVIKRastHeightSource::setTruePositioned;

    double getHeight(double &x, double &y, long &status) const override { return script.height(x, y, status); }
    long getExtent(TUVIKnBox<double, 2> &) const override { return 0; }
    TUVIKUString getVerticalDatum() const override { return TUVIKUString(); }
    bool isOpen() const override { return true; }

    // Stores the counts only; a query still sizes its grid from the rectangle and the pixel size.
    void setShape(std::uint32_t rows, std::uint32_t cols)
    {
        m_NumRows = rows;
        m_NumCols = cols;
    }

    HeightScript script;
};

/// Counts the steps it is given; never cancels.
class CountingProgress : public TUVIKPP_3_12_0::TUVIKProgress {
public:
    void setTitle(const char *) override {}
    void setNumSteps(unsigned long total) override { announced = total; }
    unsigned long getStepsDone() const override { return steps; }
    bool step() override
    {
        ++steps;
        return false; // an answer the raster query must ignore
    }
    void finish() override {}

    unsigned long steps = 0;
    unsigned long announced = 0;
};

// The minimum corner comes first. Nothing is sorted or checked, so tests can build reversed or
// non-finite rectangles on purpose.
inline TupleList rectangle(double minX, double minY, double maxX, double maxY)
{
    return TupleList{Tuple{minX, minY}, Tuple{maxX, maxY}};
}

} // namespace heighttest
