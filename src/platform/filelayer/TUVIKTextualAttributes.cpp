/*
 * Holds an optional set of database attributes through an owning pointer, where null means that
 * none are set. Copying clones the attributes, so changing or removing them on one object leaves
 * the other alone.
 */
#include <tqtools3d/platform/filelayer/TUVIKTextualAttributes.h>

namespace TUVIKPP_3_12_0 {

TUVIKTextualAttributes::TUVIKTextualAttributes() = default;

TUVIKTextualAttributes::TUVIKTextualAttributes(const TUVIKTextualAttributes &other)
    : m_DBAttributes(other.m_DBAttributes ? std::make_unique<TUVIKDBAttributes>(*other.m_DBAttributes) : nullptr)
{
}

TUVIKTextualAttributes &TUVIKTextualAttributes::operator=(const TUVIKTextualAttributes &other)
{
    // The new copy is complete before the old one is released, so an exception while copying
    // leaves this object as it was.
    if (this != &other)
        m_DBAttributes = other.m_DBAttributes ? std::make_unique<TUVIKDBAttributes>(*other.m_DBAttributes) : nullptr;
    return *this;
}

TUVIKTextualAttributes::~TUVIKTextualAttributes() = default;

void TUVIKTextualAttributes::setDBAttributes(const TUVIKDBAttributes &attributes)
{
    m_DBAttributes = std::make_unique<TUVIKDBAttributes>(attributes);
}

void TUVIKTextualAttributes::removeDBAttributes() { m_DBAttributes.reset(); }

TUVIKGeographicFeature::~TUVIKGeographicFeature() = default;

} // namespace TUVIKPP_3_12_0
