#pragma once

#include "SelectOptions.h"

#include <tqtools3d/validation/TUVIKSelectionValidator.h>

namespace tqcli {

/// Gives `validator` the labels select measures in the overplot mode: digits
/// one character wide in a font of the given height and width, one decimal
/// below `decimalsBelow`, no margin. Returns a library status.
long setOverplotLabels(TQTIN_3_12_0::TUVIKSelectionValidator &validator, const LabelOptions &labels);

} // namespace tqcli
