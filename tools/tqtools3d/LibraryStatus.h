#pragma once

#include <string>

namespace tqcli {

/// A library status for a message: "status 122602
/// (TUVIKSuppressionStatus::BAD_RADIUS_TABLE: what it means)".
std::string describeStatus(long status);

} // namespace tqcli
