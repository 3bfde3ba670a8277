/*
 * Describes coordinate systems through PROJ, or as plain local planes with a unit, and converts
 * points between them. Construction parses a definition and describe() derives the kind and ground
 * factor; a failure is kept as the object's status, which the transforming methods test before
 * they touch PROJ. Each system owns its PROJ context, so copies clone the parsed object into their
 * own. The transformation last used stays cached in the source system, which makes repeated calls
 * towards one target cheap.
 */
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>

#include "ProjHandles.h"

#include <proj_experimental.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace TUVIKPP_3_12_0 {

namespace Status = TUVIKPlatformStatus;

namespace {

// Every system gets an identity of its own that is never reused, so a cached
// transformation is never applied to a different target.
std::uint64_t nextIdentity()
{
    // The increment comes first, so identities start at 1 and 0 stays free to mean that no
    // transformation is cached.
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace

struct TUVIKCoordSystem::Impl {
    std::uint64_t identity = nextIdentity();
    std::string definition;
    std::string name;
    // Declared before crs and cachedOperation because members are destroyed in reverse order: the
    // PROJ objects must go before the context they were created in.
    ProjContext context;
    ProjObject crs;
    bool local = false;
    bool geographic = false;
    // Length of one ground millimetre in the system's own units, for example 0.001 for metres; 0.0
    // until describe() or makeLocal sets it.
    double userUnitsPerGroundMm = 0.0;
    std::optional<TUVIKScaler> scaler;

    // Last transformation used, keyed by the identity of its target.
    mutable std::uint64_t cachedTarget = 0;
    // Written by const methods without a lock, so calls that transform from the same source object
    // must not run at the same time.
    mutable ProjObject cachedOperation;

    long describe();
    const ProjObject &operationTo(const Impl &target) const;
};

// Reads the name, kind and ground factor of the parsed system.
long TUVIKCoordSystem::Impl::describe()
{
    PJ_CONTEXT *ctx = context.get();
    name = proj_get_name(crs.get()) ? proj_get_name(crs.get()) : "";
    const ProjObject horizontal = horizontalPart(ctx, crs.get());
    if (!horizontal)
        return Status::CS_BAD_DEFINITION;
    const PJ_TYPE type = proj_get_type(horizontal.get());
    geographic =
        type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS || type == PJ_TYPE_GEOGRAPHIC_CRS;

    const ProjObject cs(proj_crs_get_coordinate_system(ctx, horizontal.get()));
    // Taken from the first axis: radians per unit for a geographic system, metres per unit
    // otherwise. The negated comparison below also turns away NaN.
    double unitFactor = 0.0;
    if (!cs ||
        !proj_cs_get_axis_info(ctx, cs.get(), 0, nullptr, nullptr, nullptr, &unitFactor, nullptr, nullptr, nullptr) ||
        !(unitFactor > 0.0))
        return Status::CS_BAD_DEFINITION;

    if (geographic) {
        // Angular unit: metres per unit along the equator are a * radians per unit.
        const ProjObject ellipsoid(proj_get_ellipsoid(ctx, horizontal.get()));
        double semiMajor = 0.0;
        if (!ellipsoid || !proj_ellipsoid_get_parameters(ctx, ellipsoid.get(), &semiMajor, nullptr, nullptr, nullptr) ||
            !(semiMajor > 0.0))
            return Status::CS_BAD_DEFINITION;
        // With degrees on WGS 84, 6378137 * 0.0174533 gives about 111319 metres per degree, so one
        // millimetre is about 8.98e-9 degrees. This holds along the equator; a degree of longitude
        // is shorter elsewhere.
        userUnitsPerGroundMm = 0.001 / (semiMajor * unitFactor);
    } else {
        // For a system in international feet, 0.001 / 0.3048 gives about 0.00328 feet per
        // millimetre.
        userUnitsPerGroundMm = 0.001 / unitFactor; // unitFactor is metres per unit
    }
    return 0;
}

// The transformation into `target`, set up once per target; empty when there is none.
const ProjObject &TUVIKCoordSystem::Impl::operationTo(const Impl &target) const
{
    // Comparing identities rather than addresses matters because a new system may occupy the
    // memory of a destroyed one, and assignment gives a system a new Impl and with it a new
    // identity.
    if (cachedTarget != target.identity) {
        cachedOperation = makeOperation(context.get(), crs.get(), target.crs.get());
        // A failed setup stores 0, which matches no system, so the next call tries again. The
        // returned reference is to the cache itself and changes when another target is asked for.
        cachedTarget = cachedOperation ? target.identity : 0;
    }
    return cachedOperation;
}

TUVIKCoordSystem::TUVIKCoordSystem(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

TUVIKCoordSystem::TUVIKCoordSystem(const char *definition) : m_Impl(std::make_unique<Impl>())
{
    // A null definition becomes an empty one, which parseCrs refuses. The text is stored before
    // parsing, so getDefinition returns it even when the system is in error.
    m_Impl->definition = definition ? definition : "";
    m_Impl->crs = parseCrs(m_Impl->context.get(), m_Impl->definition);
    const long status = m_Impl->crs ? m_Impl->describe() : Status::CS_BAD_DEFINITION;
    if (status != 0)
        setStatus(status);
}

TUVIKCoordSystem::TUVIKCoordSystem(int epsgCode) : TUVIKCoordSystem(("EPSG:" + std::to_string(epsgCode)).c_str()) {}

TUVIKCoordSystem TUVIKCoordSystem::makeLocal(double metresPerUnit)
{
    auto impl = std::make_unique<Impl>();
    impl->local = true;
    impl->name = "local";
    // The finite test is needed besides the sign test because infinity is greater than zero and
    // would give a factor of 0. A unit of 1000 metres gives 0.000001.
    const bool usable = std::isfinite(metresPerUnit) && metresPerUnit > 0.0;
    impl->userUnitsPerGroundMm = usable ? 0.001 / metresPerUnit : 0.0;
    TUVIKCoordSystem system(std::move(impl));
    if (!usable)
        system.setStatus(Status::CS_BAD_DEFINITION);
    return system;
}

// The identity and the cached transformation are deliberately not copied: the copy counts as a
// target of its own, and the cached object belongs to the other system's context. A failed clone
// leaves the copy in error even if the original was not.
TUVIKCoordSystem::TUVIKCoordSystem(const TUVIKCoordSystem &other) : TUVIKObject(other), m_Impl(std::make_unique<Impl>())
{
    Impl &mine = *m_Impl;
    const Impl &theirs = *other.m_Impl;
    mine.definition = theirs.definition;
    mine.name = theirs.name;
    mine.local = theirs.local;
    mine.geographic = theirs.geographic;
    mine.userUnitsPerGroundMm = theirs.userUnitsPerGroundMm;
    mine.scaler = theirs.scaler;
    if (theirs.crs) {
        mine.crs = ProjObject(proj_clone(mine.context.get(), theirs.crs.get()));
        if (!mine.crs)
            setStatus(Status::CS_BAD_DEFINITION);
    }
}

TUVIKCoordSystem &TUVIKCoordSystem::operator=(const TUVIKCoordSystem &other)
{
    if (this != &other) {
        // The complete copy is made before anything here changes, so an exception leaves this
        // system as it was. After the swap the old Impl is released with the temporary, and the
        // status comes from the copy because its clone may have failed.
        TUVIKCoordSystem copy(other);
        std::swap(m_Impl, copy.m_Impl);
        setStatus(copy.getStatus());
    }
    return *this;
}

TUVIKCoordSystem::~TUVIKCoordSystem() = default;

long TUVIKCoordSystem::transform(const TUVIKCoordSystem &to, const TUVIKArray<double> &in,
                                 TUVIKArray<double> &out) const
{
    if (getStatus() != 0 || to.getStatus() != 0)
        return Status::CS_IN_ERROR;
    const std::uint32_t count = in.size();
    if (count != 2 && count != 3)
        return Status::CS_BAD_TUPLE;
    // The input is read before out is resized or written, so both arguments may be the same array.
    const double x = in[0];
    const double y = in[1];
    const double z = count == 3 ? in[2] : 0.0;

    const Impl &source = *m_Impl;
    const Impl &target = *to.m_Impl;
    // A local system has no datum and can only be paired with another local one. From metres
    // (0.001) to kilometres (0.000001) the factor is 0.001, so x = 2500 becomes 2.5, while z is
    // passed on unscaled.
    if (source.local || target.local) {
        if (!(source.local && target.local))
            return Status::CS_NO_TRANSFORMATION;
        // Both planar in metres up to their units: rescale x and y.
        const double factor = target.userUnitsPerGroundMm / source.userUnitsPerGroundMm;
        out.setSize(count);
        out[0] = x * factor;
        out[1] = y * factor;
        if (count == 3)
            out[2] = z;
        return 0;
    }

    PJ *operation = source.operationTo(target).get();
    if (operation == nullptr)
        return Status::CS_NO_TRANSFORMATION;
    proj_errno_reset(operation);
    // HUGE_VAL as the fourth coordinate tells PROJ that no time is given.
    const PJ_COORD result = proj_trans(operation, PJ_FWD, proj_coord(x, y, z, HUGE_VAL));
    if (proj_errno(operation) != 0 || !std::isfinite(result.xyz.x) || !std::isfinite(result.xyz.y))
        return Status::CS_TRANSFORM_FAILED;
    out.setSize(count);
    out[0] = result.xyz.x;
    out[1] = result.xyz.y;
    if (count == 3)
        out[2] = result.xyz.z;
    return 0;
}

// Works in place, with strides in bytes: for packed records of three doubles both strides are 24.
// When a point fails, its block and the ones before it are already overwritten, so the input can't
// be reused. failedIndex has a meaning only together with CS_TRANSFORM_FAILED; other errors leave
// it at 0.
long TUVIKCoordSystem::transformPoints(const TUVIKCoordSystem &to, double *x, std::size_t xStride, double *y,
                                       std::size_t yStride, std::size_t count, std::size_t &failedIndex) const
{
    failedIndex = 0;
    if (getStatus() != 0 || to.getStatus() != 0)
        return Status::CS_IN_ERROR;
    const Impl &source = *m_Impl;
    const Impl &target = *to.m_Impl;
    const auto xAt = [&](std::size_t i) -> double & {
        return *reinterpret_cast<double *>(reinterpret_cast<char *>(x) + i * xStride);
    };
    const auto yAt = [&](std::size_t i) -> double & {
        return *reinterpret_cast<double *>(reinterpret_cast<char *>(y) + i * yStride);
    };
    if (source.local || target.local) {
        if (!(source.local && target.local))
            return Status::CS_NO_TRANSFORMATION;
        const double factor = target.userUnitsPerGroundMm / source.userUnitsPerGroundMm;
        for (std::size_t i = 0; i < count; ++i) {
            xAt(i) *= factor;
            yAt(i) *= factor;
        }
        return 0;
    }
    PJ *operation = source.operationTo(target).get();
    if (operation == nullptr)
        return Status::CS_NO_TRANSFORMATION;
    // PROJ takes the points in blocks of at most INT_MAX; failed points come back as HUGE_VAL.
    constexpr std::size_t BLOCK = 1u << 20;
    // With 2500000 points the blocks hold 1048576, 1048576 and 402848 points.
    for (std::size_t first = 0; first < count; first += BLOCK) {
        const std::size_t n = std::min(BLOCK, count - first);
        proj_errno_reset(operation);
        proj_trans_generic(operation, PJ_FWD, &xAt(first), xStride, n, &yAt(first), yStride, n, nullptr, 0, 0, nullptr,
                           0, 0);
        // Checking after each block stops the work early and reports the lowest failing index.
        for (std::size_t i = first; i < first + n; ++i)
            if (!std::isfinite(xAt(i)) || !std::isfinite(yAt(i))) {
                failedIndex = i;
                return Status::CS_TRANSFORM_FAILED;
            }
    }
    return 0;
}

long TUVIKCoordSystem::getScaleFactors(double x, double y, double &meridional, double &parallel) const
{
    // Cleared first, so every error return leaves both factors at 0.
    meridional = parallel = 0.0;
    if (getStatus() != 0)
        return Status::CS_IN_ERROR;
    if (m_Impl->local) {
        meridional = parallel = 1.0;
        return 0;
    }
    if (m_Impl->geographic)
        return Status::CS_NOT_PROJECTED;
    // proj_factors takes the point in the base geographic system, in radians, longitude first.
    PJ_CONTEXT *ctx = m_Impl->context.get();
    // The PROJ objects below are built anew on each call, which is costly when done for many
    // points.
    const ProjObject horizontal = horizontalPart(ctx, m_Impl->crs.get());
    const ProjObject base(horizontal ? proj_crs_get_geodetic_crs(ctx, horizontal.get()) : nullptr);
    const ProjObject baseCs(base ? proj_crs_get_coordinate_system(ctx, base.get()) : nullptr);
    double radiansPerUnit = 0.0;
    if (!baseCs || !proj_cs_get_axis_info(ctx, baseCs.get(), 0, nullptr, nullptr, nullptr, &radiansPerUnit, nullptr,
                                          nullptr, nullptr))
        return Status::CS_NO_SCALE_FACTOR;
    // The source here is the projected system, so running this operation forward takes x and y
    // back to longitude and latitude.
    const ProjObject inverse = makeOperation(ctx, horizontal.get(), base.get());
    if (!inverse)
        return Status::CS_NO_TRANSFORMATION;
    proj_errno_reset(inverse.get());
    const PJ_COORD geographic = proj_trans(inverse.get(), PJ_FWD, proj_coord(x, y, 0.0, HUGE_VAL));
    if (proj_errno(inverse.get()) != 0 || !std::isfinite(geographic.xy.x) || !std::isfinite(geographic.xy.y))
        return Status::CS_TRANSFORM_FAILED;
    // PROJ 9.1 computes the factors of a system in feet, or in northing/easting
    // order, wrongly: they are asked of its twin in metres, easting first.
    const ProjObject conversion(proj_crs_get_coordoperation(ctx, horizontal.get()));
    const ProjObject metric(proj_create_cartesian_2D_cs(ctx, PJ_CART2D_EASTING_NORTHING, "metre", 1.0));
    const ProjObject twin(
        conversion && metric ? proj_create_projected_crs(ctx, "metric twin", base.get(), conversion.get(), metric.get())
                             : nullptr);
    if (!twin)
        return Status::CS_NO_SCALE_FACTOR;
    // The base system's own unit is converted to radians: 9 degrees become about 0.157.
    const PJ_FACTORS factors = proj_factors(
        twin.get(), proj_coord(geographic.xy.x * radiansPerUnit, geographic.xy.y * radiansPerUnit, 0.0, 0.0));
    if (!(std::isfinite(factors.meridional_scale) && factors.meridional_scale > 0.0 &&
          std::isfinite(factors.parallel_scale) && factors.parallel_scale > 0.0))
        return Status::CS_NO_SCALE_FACTOR;
    meridional = factors.meridional_scale;
    parallel = factors.parallel_scale;
    return 0;
}

// Builds a stereographic system in metres on this system's datum, with scale 1 at the given point,
// which itself maps to (0, 0). Both angles are taken as degrees. The poles are excluded, and an
// error yields a system that carries the status.
TUVIKCoordSystem TUVIKCoordSystem::makeLocalConformal(double longitude, double latitude) const
{
    auto impl = std::make_unique<Impl>();
    long status = 0;
    if (getStatus() != 0)
        status = Status::CS_IN_ERROR;
    else if (!m_Impl->geographic)
        status = Status::CS_NOT_GEOGRAPHIC;
    else if (!(std::isfinite(longitude) && std::isfinite(latitude) && std::fabs(latitude) < 90.0))
        status = Status::CS_BAD_DEFINITION;
    if (status == 0) {
        PJ_CONTEXT *ctx = impl->context.get();
        const ProjObject horizontal = horizontalPart(ctx, m_Impl->crs.get());
        const ProjObject datum(horizontal ? proj_crs_get_geodetic_crs(ctx, horizontal.get()) : nullptr);
        const ProjObject conversion(proj_create_conversion_oblique_stereographic(
            ctx, latitude, longitude, 1.0, 0.0, 0.0, "degree", 0.0174532925199433, "metre", 1.0));
        const ProjObject axes(proj_create_cartesian_2D_cs(ctx, PJ_CART2D_EASTING_NORTHING, "metre", 1.0));
        if (datum && conversion && axes)
            impl->crs = ProjObject(
                proj_create_projected_crs(ctx, "local conformal", datum.get(), conversion.get(), axes.get()));
        // The text belongs to the PROJ object, so it is copied into the definition.
        const char *wkt = impl->crs ? proj_as_wkt(ctx, impl->crs.get(), PJ_WKT2_2019, nullptr) : nullptr;
        impl->definition = wkt ? wkt : "";
        status = impl->crs ? impl->describe() : Status::CS_BAD_DEFINITION;
    }
    TUVIKCoordSystem system(std::move(impl));
    if (status != 0)
        system.setStatus(status);
    return system;
}

// The pointer refers into this system and is invalid after removeScaler, assignment or
// destruction.
const TUVIKScaler *TUVIKCoordSystem::getScaler() const { return m_Impl->scaler ? &*m_Impl->scaler : nullptr; }

void TUVIKCoordSystem::setScaler(const TUVIKScaler &scaler) { m_Impl->scaler = scaler; }

void TUVIKCoordSystem::removeScaler() { m_Impl->scaler.reset(); }

double TUVIKCoordSystem::mmOnGroundToUserFactor() const { return m_Impl->userUnitsPerGroundMm; }

bool TUVIKCoordSystem::isGeographic() const { return m_Impl->geographic; }

bool TUVIKCoordSystem::isLocal() const { return m_Impl->local; }

const char *TUVIKCoordSystem::getDefinition() const { return m_Impl->definition.c_str(); }

const char *TUVIKCoordSystem::getName() const { return m_Impl->name.c_str(); }

} // namespace TUVIKPP_3_12_0
