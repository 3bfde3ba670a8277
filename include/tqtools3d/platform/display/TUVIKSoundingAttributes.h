#pragma once

#include <tqtools3d/platform/foundation/TUVIKObject.h>

namespace TUVIKPP_3_12_0 {

/// How a sounding label is laid out around its glyphs.
///
/// The margin is a clear space in chart millimetres kept around every
/// footprint. The decimal digits are printed as a subscript whose characters
/// are `subscriptScale` times the font's size, hanging `subscriptDrop` of their
/// own height below the integer part's baseline. Negative or non-finite values
/// put the object in error (status).
class TQPLATFORM_EXPORT TUVIKSoundingAttributes : public TUVIKObject {
public:
    /// No margin; subscript three quarters of the font size, dropped by half its height.
    TUVIKSoundingAttributes();
    TUVIKSoundingAttributes(double marginMm, double subscriptScale, double subscriptDrop);
    TUVIKSoundingAttributes(const TUVIKSoundingAttributes &other);
    TUVIKSoundingAttributes &operator=(const TUVIKSoundingAttributes &other);
    ~TUVIKSoundingAttributes() override;

    double getMargin() const { return m_Margin; }
    double getSubscriptScale() const { return m_SubscriptScale; }
    double getSubscriptDrop() const { return m_SubscriptDrop; }

private:
    double m_Margin;
    double m_SubscriptScale;
    double m_SubscriptDrop;
};

} // namespace TUVIKPP_3_12_0
