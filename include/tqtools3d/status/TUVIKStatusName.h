#pragma once

#include <tqtools3d/TQToolsExport.h>

namespace TQTIN_3_12_0 {

/// The qualified name of a status of any subsystem of the library or its
/// platform ("TUVIKSuppressionStatus::NO_SCALER"), "OK" for 0, and "UNKNOWN"
/// for a code that no subsystem names (a host's own, say). Never null.
TQTOOLS3D_EXPORT const char *statusName(long status);

/// One line saying what a status means, for messages to people ("the source's
/// coordinate system has no usable scaler"); never null.
TQTOOLS3D_EXPORT const char *statusMessage(long status);

} // namespace TQTIN_3_12_0
