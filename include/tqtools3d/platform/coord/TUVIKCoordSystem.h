#pragma once

#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>

#include <cstddef>
#include <memory>

namespace TUVIKPP_3_12_0 {

class TUVIKScaler;

/// A coordinate system on PROJ, or a local planar system for hosts whose data
/// has no registered system.
///
/// Coordinates are always given with x as easting or longitude and y as
/// northing or latitude (degrees for geographic systems), whatever axis order
/// the registered definition uses. A host may attach a scaler, which maps the
/// stored integers of its data to coordinates. A definition that is not
/// understood leaves the object in error (status); it never aborts. Copies are
/// independent of the original. No operation writes a message.
class TQPLATFORM_EXPORT TUVIKCoordSystem : public TUVIKObject {
public:
    /// From "EPSG:<code>", any other authority code PROJ knows, a PROJ string
    /// ("+proj=utm +zone=10 +datum=WGS84") or WKT.
    explicit TUVIKCoordSystem(const char *definition);
    /// From an EPSG code.
    explicit TUVIKCoordSystem(int epsgCode);
    /// A local planar system whose unit is `metresPerUnit` metres (a positive,
    /// finite value); it transforms only to other local systems.
    static TUVIKCoordSystem makeLocal(double metresPerUnit = 1.0);

    TUVIKCoordSystem(const TUVIKCoordSystem &other);
    TUVIKCoordSystem &operator=(const TUVIKCoordSystem &other);
    ~TUVIKCoordSystem() override;

    /// Carries one tuple of 2 (x, y) or 3 (x, y, z) values into `to`; `out`
    /// receives as many values as `in` holds. Returns a status.
    long transform(const TUVIKCoordSystem &to, const TUVIKArray<double> &in, TUVIKArray<double> &out) const;

    /// Carries `count` points into `to` in place. The x of point i is at byte
    /// offset i * xStride from `x`, its y at i * yStride from `y` (the layout
    /// of an array of structures as well as of two arrays). Returns a status;
    /// when a point cannot be carried, CS_TRANSFORM_FAILED with its index in
    /// `failedIndex`, and points from there on are left in an unspecified state.
    long transformPoints(const TUVIKCoordSystem &to, double *x, std::size_t xStride, double *y, std::size_t yStride,
                         std::size_t count, std::size_t &failedIndex) const;

    /// The scale of a projected system at (x, y), a point given in its own
    /// coordinates: projected metres per metre on the ground along the
    /// meridian and along the parallel there (the two are equal in a
    /// conformal projection). 1 and 1 for a local system; CS_NOT_PROJECTED
    /// for a geographic one, CS_NO_SCALE_FACTOR where PROJ gives none.
    long getScaleFactors(double x, double y, double &meridional, double &parallel) const;

    /// A conformal projected system on the datum of this geographic one,
    /// centred on (longitude, latitude) in degrees: an oblique stereographic
    /// projection in metres with scale 1 at the centre, so that distances near
    /// the centre are distances on the ground. A system in error
    /// (CS_NOT_GEOGRAPHIC, CS_BAD_DEFINITION) when this one is not geographic
    /// or the centre is not usable.
    TUVIKCoordSystem makeLocalConformal(double longitude, double latitude) const;

    /// The attached scaler, or null.
    const TUVIKScaler *getScaler() const;
    /// Attaches a copy of `scaler`, replacing any earlier one.
    void setScaler(const TUVIKScaler &scaler);
    void removeScaler();

    /// User coordinate units per millimetre on the ground: from the linear unit
    /// of a projected or local system, and for a geographic system the degrees
    /// (or other angular unit) per millimetre along the equator.
    double mmOnGroundToUserFactor() const;

    bool isGeographic() const;
    bool isLocal() const;
    /// The definition as given (empty for local systems).
    const char *getDefinition() const;
    /// The system's name as PROJ reports it ("local" for local systems).
    const char *getName() const;

private:
    struct Impl;
    explicit TUVIKCoordSystem(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> m_Impl;
};

} // namespace TUVIKPP_3_12_0
