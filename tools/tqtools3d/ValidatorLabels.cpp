/*
 * Builds the overplot labels from the font size and the decimal limit in the options, hands them
 * to the validator and returns its status unchanged.
 */
#include "ValidatorLabels.h"

#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>

namespace tqcli {

long setOverplotLabels(TQTIN_3_12_0::TUVIKSelectionValidator &validator, const LabelOptions &labels)
{
    const TUVIKPP_3_12_0::TUVIKDefaultSymbolSet symbols;
    // One pair is enough: a limit of 30 gives {30, 1}.
    const TUVIKPP_3_12_0::TUVIKSoundingRounding rounding({{labels.decimalsBelow, 1}});
    const TUVIKPP_3_12_0::TUVIKSoundingAttributes attributes;
    const TUVIKPP_3_12_0::TUVIKFont2 font(labels.fontHeight, labels.fontWidth);
    return validator.setOverplotMode(symbols, rounding, attributes, font);
}

} // namespace tqcli
