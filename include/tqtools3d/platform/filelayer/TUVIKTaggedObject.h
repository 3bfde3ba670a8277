#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>

#include <string>
#include <utility>
#include <vector>

namespace TUVIKPP_3_12_0 {

/// Ordered name/value tags of a layer-file header or record. A name may
/// occur several times; lookups find the first occurrence. Names compare
/// exactly (case-sensitive).
class TQPLATFORM_EXPORT TUVIKTaggedObject : public TUVIKObject {
public:
    ~TUVIKTaggedObject() override;

    /// Narrow text of the first tag named `name`, or null; valid until the tags change.
    const char *getTag(const char *name) const;
    /// Removes the first tag named `name`, so that the next one becomes first.
    long removeTag(const char *name);
    /// Adds a tag after all others.
    long addTag(const char *name, const char *value);
    std::size_t getNumTags() const { return m_Tags.size(); }

    /// Read-only tags refuse addTag() and removeTag(); copies keep the setting.
    void setReadOnly(bool readOnly) { m_ReadOnly = readOnly; }

protected:
    TUVIKTaggedObject() = default;
    TUVIKTaggedObject(const TUVIKTaggedObject &) = default;
    TUVIKTaggedObject &operator=(const TUVIKTaggedObject &) = default;

private:
    std::vector<std::pair<std::string, std::string>> m_Tags;
    bool m_ReadOnly = false;
};

/// The tagged header of a layer file.
class TQPLATFORM_EXPORT TUVIKSpatialAgentFileHeader : public TUVIKTaggedObject {
public:
    TUVIKSpatialAgentFileHeader();
    TUVIKSpatialAgentFileHeader(const TUVIKSpatialAgentFileHeader &other);
    TUVIKSpatialAgentFileHeader &operator=(const TUVIKSpatialAgentFileHeader &other);
    ~TUVIKSpatialAgentFileHeader() override;
};

/// One tagged record of a layer file.
class TQPLATFORM_EXPORT TUVIKSpatialAgentFileRecord : public TUVIKTaggedObject {
public:
    TUVIKSpatialAgentFileRecord();
    TUVIKSpatialAgentFileRecord(const TUVIKSpatialAgentFileRecord &other);
    TUVIKSpatialAgentFileRecord &operator=(const TUVIKSpatialAgentFileRecord &other);
    ~TUVIKSpatialAgentFileRecord() override;
};

} // namespace TUVIKPP_3_12_0
