#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>

#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/foundation/TUVIKPlatformStatus.h>

#include "ProjHandles.h"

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
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

} // namespace

struct TUVIKCoordSystem::Impl {
    std::uint64_t identity = nextIdentity();
    std::string definition;
    std::string name;
    ProjContext context;
    ProjObject crs;
    bool local = false;
    bool geographic = false;
    double userUnitsPerGroundMm = 0.0;
    std::optional<TUVIKScaler> scaler;

    // Last transformation used, keyed by the identity of its target.
    mutable std::uint64_t cachedTarget = 0;
    mutable ProjObject cachedOperation;

    long describe();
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
        userUnitsPerGroundMm = 0.001 / (semiMajor * unitFactor);
    } else {
        userUnitsPerGroundMm = 0.001 / unitFactor; // unitFactor is metres per unit
    }
    return 0;
}

TUVIKCoordSystem::TUVIKCoordSystem(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl)) {}

TUVIKCoordSystem::TUVIKCoordSystem(const char *definition) : m_Impl(std::make_unique<Impl>())
{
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
    const bool usable = std::isfinite(metresPerUnit) && metresPerUnit > 0.0;
    impl->userUnitsPerGroundMm = usable ? 0.001 / metresPerUnit : 0.0;
    TUVIKCoordSystem system(std::move(impl));
    if (!usable)
        system.setStatus(Status::CS_BAD_DEFINITION);
    return system;
}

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
    const double x = in[0];
    const double y = in[1];
    const double z = count == 3 ? in[2] : 0.0;

    const Impl &source = *m_Impl;
    const Impl &target = *to.m_Impl;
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

    if (source.cachedTarget != target.identity) {
        source.cachedOperation = makeOperation(source.context.get(), source.crs.get(), target.crs.get());
        source.cachedTarget = source.cachedOperation ? target.identity : 0;
        if (!source.cachedOperation)
            return Status::CS_NO_TRANSFORMATION;
    }

    PJ *operation = source.cachedOperation.get();
    proj_errno_reset(operation);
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

const TUVIKScaler *TUVIKCoordSystem::getScaler() const { return m_Impl->scaler ? &*m_Impl->scaler : nullptr; }

void TUVIKCoordSystem::setScaler(const TUVIKScaler &scaler) { m_Impl->scaler = scaler; }

void TUVIKCoordSystem::removeScaler() { m_Impl->scaler.reset(); }

double TUVIKCoordSystem::mmOnGroundToUserFactor() const { return m_Impl->userUnitsPerGroundMm; }

bool TUVIKCoordSystem::isGeographic() const { return m_Impl->geographic; }

bool TUVIKCoordSystem::isLocal() const { return m_Impl->local; }

const char *TUVIKCoordSystem::getDefinition() const { return m_Impl->definition.c_str(); }

const char *TUVIKCoordSystem::getName() const { return m_Impl->name.c_str(); }

} // namespace TUVIKPP_3_12_0
