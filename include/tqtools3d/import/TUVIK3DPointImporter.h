#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/import/TUVIKHat.h>
#include <tqtools3d/import/TUVIKImporter.h>

namespace TQTIN_3_12_0 {

/// Ready-made consumer of the feature stream: collects every vertex that
/// arrives with three coordinates, whatever the feature, into one hashed array
/// tree in arrival order. Vertices with only x and y are skipped.
///
/// After setTransformPoint(true, first, second) each vertex is carried from
/// `first` into `second` before it is stored, and a failing transform ends
/// the export with its status. The coordinate systems are the caller's and
/// must outlive the importer's use of them. Successive exports accumulate;
/// getPoints().clear() starts afresh.
class TQTOOLS3D_EXPORT TUVIK3DPointImporter : public TUVIKImporter {
public:
    TUVIK3DPointImporter();
    /// Copies the points, the flag and both coordinate-system references.
    TUVIK3DPointImporter(const TUVIK3DPointImporter &other);
    TUVIK3DPointImporter &operator=(const TUVIK3DPointImporter &other);
    ~TUVIK3DPointImporter() override;

    /// Returns 0; the points already collected stay.
    long startImport() override;
    void endImport() override;

    /// Stores the vertex; returns 0, or the transform's status when it fails.
    long point(TUVIKCompGeom::TUVIKVector3D vertex) override;
    /// Stores (a[0], a[1], a[2]) when `a` holds at least 3 values (further values
    /// are ignored); fewer are skipped with status 0.
    long point(TUVIKPP_3_12_0::TUVIKArray<double> const &a) override;

    /// The collected points; the host may read, clear or resize them.
    TUVIKPP_3_12_0::TUVIKHat<TUVIKCompGeom::TUVIKVector3D> &getPoints();

    /// Sets whether vertices are carried from `first` into `second`; both are
    /// kept by reference.
    void setTransformPoint(bool transform, TUVIKPP_3_12_0::TUVIKCoordSystem const &first,
                           TUVIKPP_3_12_0::TUVIKCoordSystem const &second);
    bool getTransformPoint() const;

private:
    long store(double x, double y, double z);

    TUVIKPP_3_12_0::TUVIKHat<TUVIKCompGeom::TUVIKVector3D> m_Points;
    bool m_TransformPoint = false;
    const TUVIKPP_3_12_0::TUVIKCoordSystem *m_FirstCoordSys = nullptr;
    const TUVIKPP_3_12_0::TUVIKCoordSystem *m_SecondCoordSys = nullptr;
};

} // namespace TQTIN_3_12_0
