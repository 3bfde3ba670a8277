/*
 * Holds the margin and subscript layout used when label covers are computed.
 */
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>

#include <tqtools3d/platform/display/TUVIKDisplayStatus.h>

#include <cmath>
#include <initializer_list>

namespace TUVIKPP_3_12_0 {

// By default the subscript has three quarters of the character size and hangs down by half its own
// height.
TUVIKSoundingAttributes::TUVIKSoundingAttributes() : m_Margin(0.0), m_SubscriptScale(0.75), m_SubscriptDrop(0.5) {}

TUVIKSoundingAttributes::TUVIKSoundingAttributes(double marginMm, double subscriptScale, double subscriptDrop)
    : m_Margin(marginMm), m_SubscriptScale(subscriptScale), m_SubscriptDrop(subscriptDrop)
{
    // Zero is allowed for each value. A bad value stays stored, and the status alone reports it.
    for (double value : {marginMm, subscriptScale, subscriptDrop})
        if (!(std::isfinite(value) && value >= 0.0))
            setStatus(TUVIKDisplayStatus::ATTRIBUTES_BAD_VALUE);
}

TUVIKSoundingAttributes::TUVIKSoundingAttributes(const TUVIKSoundingAttributes &other) = default;

TUVIKSoundingAttributes &TUVIKSoundingAttributes::operator=(const TUVIKSoundingAttributes &other) = default;

TUVIKSoundingAttributes::~TUVIKSoundingAttributes() = default;

} // namespace TUVIKPP_3_12_0
