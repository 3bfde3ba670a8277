/*
 * Supplies the defaulted destructor of the progress type out of line.
 */
#include <tqtools3d/platform/foundation/TUVIKProgress.h>

namespace TUVIKPP_3_12_0 {

TUVIKProgress::~TUVIKProgress() = default;

} // namespace TUVIKPP_3_12_0
