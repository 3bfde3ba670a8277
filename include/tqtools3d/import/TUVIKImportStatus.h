#pragma once

namespace TQTIN_3_12_0 {

/// Status codes raised by the feature import framework. 0 is success.
namespace TUVIKImportStatus {
/// An attribute mapper lookup found no mapping with the given name; the outputs are unchanged.
constexpr long ATTRIBUTE_NOT_FOUND = 122501;
} // namespace TUVIKImportStatus

} // namespace TQTIN_3_12_0
