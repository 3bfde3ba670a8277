/*
 * Test doubles for layers held in memory, with which a test can make reading, opening, closing or
 * querying report a failure at a chosen moment. A test calls makeFaulty on a TestLayer and sets
 * the fault on the source it gets back. When the layer is opened, the base class opens its own
 * source first, and the wrapper around that source is handed out in its place. Reads then go
 * through the wrapper, which counts them by kind and either reports the fault or forwards the
 * call. Closing unwraps again, so that the base class gets back the source it opened.
 */
#pragma once

#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tqtest {

/// A local coordinate system with a scaler of the given origins and resolutions.
inline TUVIKPP_3_12_0::TUVIKCoordSystem scaledSystem(double originX, double originY, double originZ, double resX,
                                                     double resY, double resZ)
{
    TUVIKPP_3_12_0::TUVIKCoordSystem coSys = TUVIKPP_3_12_0::TUVIKCoordSystem::makeLocal();
    coSys.setScaler(TUVIKPP_3_12_0::TUVIKScaler(originX, originY, originZ, resX, resY, resZ));
    return coSys;
}

/// Wraps a layer's source and makes chosen reads fail: the read named `op`
/// ("line", "poly", "sym", "snd", "sph") fails with `status` on its call
/// number `atCall` (1-based). Polygons may also be replaced.
class FaultySource : public TUVIKPP_3_12_0::ioprocclass {
public:
    struct Fault {
        std::string_view op;
        int atCall = 0;
        long status = 0;
    };

    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::IOPRawLine>
    getLinePoints(long feature, bool withZ, bool generalised, const TUVIKPP_3_12_0::TUVIKArray<long> *a,
                  const TUVIKPP_3_12_0::TUVIKArray<long> *b, const double *t, bool &skip, long &status) override
    {
        // On a fault the inner source is not asked at all, and skip keeps the value the caller
        // gave it.
        if (failsNow("line", status))
            return {};
        return inner->getLinePoints(feature, withZ, generalised, a, b, t, skip, status);
    }
    TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::IOPRawPoly>
    getPolyPoints(long feature, bool withZ, bool generalised, const TUVIKPP_3_12_0::TUVIKArray<long> *a,
                  const TUVIKPP_3_12_0::TUVIKArray<long> *b, const double *t, bool &skip, long &status) override
    {
        if (failsNow("poly", status))
            return {};
        // Checked after the fault, so a failing call wins over a replacement. A replaced polygon
        // leaves skip and status as the caller set them.
        if (polyOverride)
            return polyOverride(feature);
        return inner->getPolyPoints(feature, withZ, generalised, a, b, t, skip, status);
    }
    TUVIKPP_3_12_0::FeatureStruct *SymGet(long feature, long point, long &status) override
    {
        return failsNow("sym", status) ? nullptr : inner->SymGet(feature, point, status);
    }
    TUVIKPP_3_12_0::FeatureStruct *SndGet(long feature, long point, long &status) override
    {
        return failsNow("snd", status) ? nullptr : inner->SndGet(feature, point, status);
    }
    TUVIKPP_3_12_0::FeatureStruct *SphGet(long feature, long point, long &status) override
    {
        return failsNow("sph", status) ? nullptr : inner->SphGet(feature, point, status);
    }

    // Not owned. It stays null until the layer is opened, so a read that is forwarded before then
    // would dereference null.
    TUVIKPP_3_12_0::ioprocclass *inner = nullptr;
    // With the default atCall of 0 no read fails, since call numbers start at 1.
    Fault fault;
    // Calls so far by read name, including those that failed. The numbers run on across features
    // and across repeated openings of the layer.
    std::map<std::string, int> calls;
    std::function<TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::IOPRawPoly>(long)> polyOverride;

private:
    // Counts this call and decides whether it is the one to fail. Each read name has its own
    // count: with op "sym" and atCall 2, the second SymGet fails however many lines were read
    // before it, and the third succeeds again. Status is written only on the failing call.
    bool failsNow(const std::string &op, long &status)
    {
        const int call = ++calls[op];
        if (op != fault.op || call != fault.atCall)
            return false;
        status = fault.status;
        return true;
    }
};

/// A layer held in memory that counts how its source is opened and closed,
/// can make opening, closing and the query report a status, and can hand out
/// a FaultySource around its own source.
class TestLayer : public TUVIKPP_3_12_0::TUVIKFileLayer {
public:
    using TUVIKFileLayer::TUVIKFileLayer;

    TUVIKPP_3_12_0::ioprocclass &getAndOpenSource(long &status, TUVIKPP_3_12_0::TUVIK::OPEN_MODE mode) override
    {
        ++opens;
        lastMode = mode;
        // The base opens its source even when openStatus is set, so a reported failure still
        // leaves a real source behind it.
        TUVIKPP_3_12_0::ioprocclass &source = TUVIKFileLayer::getAndOpenSource(status, mode);
        if (openStatus != 0)
            status = openStatus;
        if (!faulty)
            return source;
        // Set again on each opening, because the wrapper must point at the source that the base
        // has just returned.
        faulty->inner = &source;
        return *faulty;
    }

    long closeSource(TUVIKPP_3_12_0::ioprocclass &source) override
    {
        ++closes;
        // The base class must get its own source, not the wrapper. The address comparison also
        // lets a caller pass the unwrapped source directly.
        const long status = TUVIKFileLayer::closeSource(faulty && &source == faulty.get() ? *faulty->inner : source);
        return closeStatus != 0 ? closeStatus : status;
    }

    long query(const TUVIKPP_3_12_0::TUVIKCover &cover, BoxNodes &areas, BoxNodes &lines, BoxNodes &otherBoxes,
               PointNodes &symbols, PointNodes &soundings, PointNodes &spotHeights, IndexNodes &i1, IndexNodes &i2,
               IndexNodes &i3, IndexNodes &i4, IndexNodes &i5, IndexNodes &i6) const override
    {
        // The base query runs in either case, so the node lists may already be filled when
        // queryStatus is returned in place of its result.
        const long status = TUVIKFileLayer::query(cover, areas, lines, otherBoxes, symbols, soundings, spotHeights, i1,
                                                  i2, i3, i4, i5, i6);
        return queryStatus != 0 ? queryStatus : status;
    }

    /// Sets a cover wide enough for every test feature.
    void coverAll()
    {
        setCover(TUVIKPP_3_12_0::TUVIKCover(TUVIKPP_3_12_0::TUVIKnBox<double, 2>(-1e12, -1e12, 1e12, 1e12)));
    }

    // Installs the wrapper and returns it with its own type, so a test can reach members of a
    // class derived from FaultySource. The layer owns it; a second call destroys the first wrapper
    // and leaves earlier references dangling. Call it before the layer is opened, or the caller
    // goes on reading the plain source.
    template <typename Source = FaultySource> Source &makeFaulty()
    {
        auto source = std::make_unique<Source>();
        Source &made = *source;
        faulty = std::move(source);
        return made;
    }

    int opens = 0;
    int closes = 0;
    // -1 until the first opening, then the mode of the latest one.
    int lastMode = -1;
    long openStatus = 0;
    long closeStatus = 0;
    // Mutable, so that it can be changed through a const layer too, as query itself is const.
    mutable long queryStatus = 0;
    std::unique_ptr<FaultySource> faulty;
};

/// Adds a one-point feature of `kind` at the stored position.
inline long addPoint(TUVIKPP_3_12_0::TUVIKFileLayer &layer, TUVIKPP_3_12_0::TUVIKFileLayer::POINT_KIND kind,
                     const char *key, std::int32_t x, std::int32_t y, std::int32_t z, bool hasZ)
{
    // The braces build a list of one position. The integers are passed on as they are, without
    // applying a scaler.
    return layer.addPointFeature(kind, key, {TUVIKPP_3_12_0::TUVIKFileLayer::RawPosition{x, y, z, hasZ}});
}

} // namespace tqtest
