#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/database/TUVIKDBAttributes.h>

#include <memory>

namespace TUVIKPP_3_12_0 {

/// The textual attributes of a geographic feature; among them the link to
/// the attribute database that holds the rows of the feature's keys.
class TQPLATFORM_EXPORT TUVIKTextualAttributes {
public:
    TUVIKTextualAttributes();
    TUVIKTextualAttributes(const TUVIKTextualAttributes &other);
    TUVIKTextualAttributes &operator=(const TUVIKTextualAttributes &other);
    ~TUVIKTextualAttributes();

    /// The database attributes, or null when there are none.
    const TUVIKDBAttributes *getDBAttributes() const { return m_DBAttributes.get(); }
    /// Keeps a copy of `attributes` (which shares their connection).
    void setDBAttributes(const TUVIKDBAttributes &attributes);
    void removeDBAttributes();

private:
    std::unique_ptr<TUVIKDBAttributes> m_DBAttributes;
};

/// A feature (or a layer of features) described by attributes.
class TQPLATFORM_EXPORT TUVIKGeographicFeature {
public:
    virtual ~TUVIKGeographicFeature();

    const TUVIKTextualAttributes &getTextualAttributes() const { return m_TextualAttributes; }
    TUVIKTextualAttributes &getTextualAttributes() { return m_TextualAttributes; }

protected:
    TUVIKGeographicFeature() = default;
    TUVIKGeographicFeature(const TUVIKGeographicFeature &) = default;
    TUVIKGeographicFeature &operator=(const TUVIKGeographicFeature &) = default;

private:
    TUVIKTextualAttributes m_TextualAttributes;
};

} // namespace TUVIKPP_3_12_0
