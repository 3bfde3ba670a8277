/*
 * Stores the two-dimensional extent given at construction; copying, assignment and destruction are
 * the defaults.
 */
#include <tqtools3d/platform/coord/TUVIKCover.h>

namespace TUVIKPP_3_12_0 {

TUVIKCover::TUVIKCover(const TUVIKnBox<double, 2> &extent) : m_Extent(extent) {}

TUVIKCover::TUVIKCover(const TUVIKCover &other) = default;

TUVIKCover &TUVIKCover::operator=(const TUVIKCover &other) = default;

TUVIKCover::~TUVIKCover() = default;

} // namespace TUVIKPP_3_12_0
