/*
 * Keeps name and value strings on an object in insertion order, with edits refused while a
 * read-only flag is set. Lookup and removal both scan from the front, so a repeated name resolves
 * to its earliest entry. Edits report a status code, while lookup answers with a pointer. The file
 * header and file record types get just their defaulted special members here.
 */
#include <tqtools3d/platform/filelayer/TUVIKTaggedObject.h>

#include <tqtools3d/platform/filelayer/TUVIKFileLayerStatus.h>

#include <algorithm>
#include <cstring>

namespace TUVIKPP_3_12_0 {

namespace Status = TUVIKFileLayerStatus;

TUVIKTaggedObject::~TUVIKTaggedObject() = default;

// The pointer refers to the stored string itself, so it must not be used after that tag is
// removed.
const char *TUVIKTaggedObject::getTag(const char *name) const
{
    if (!name)
        return nullptr;
    for (const auto &tag : m_Tags)
        if (tag.first == name)
            return tag.second.c_str();
    return nullptr;
}

long TUVIKTaggedObject::removeTag(const char *name)
{
    if (m_ReadOnly)
        return Status::TAGS_READ_ONLY;
    if (!name)
        return Status::NO_SUCH_TAG;
    const auto found =
        std::find_if(m_Tags.begin(), m_Tags.end(), [name](const auto &tag) { return tag.first == name; });
    if (found == m_Tags.end())
        return Status::NO_SUCH_TAG;
    m_Tags.erase(found);
    return Status::OK;
}

long TUVIKTaggedObject::addTag(const char *name, const char *value)
{
    if (m_ReadOnly)
        return Status::TAGS_READ_ONLY;
    if (!name)
        return Status::NO_SUCH_TAG;
    // A name already present gets a second entry, which getTag reaches once removeTag has taken
    // the first. A null value is stored as empty text, so getTag can still tell it from a missing
    // tag.
    m_Tags.emplace_back(name, value ? value : "");
    return Status::OK;
}

TUVIKSpatialAgentFileHeader::TUVIKSpatialAgentFileHeader() = default;
TUVIKSpatialAgentFileHeader::TUVIKSpatialAgentFileHeader(const TUVIKSpatialAgentFileHeader &other) = default;
TUVIKSpatialAgentFileHeader &TUVIKSpatialAgentFileHeader::operator=(const TUVIKSpatialAgentFileHeader &other) = default;
TUVIKSpatialAgentFileHeader::~TUVIKSpatialAgentFileHeader() = default;

TUVIKSpatialAgentFileRecord::TUVIKSpatialAgentFileRecord() = default;
TUVIKSpatialAgentFileRecord::TUVIKSpatialAgentFileRecord(const TUVIKSpatialAgentFileRecord &other) = default;
TUVIKSpatialAgentFileRecord &TUVIKSpatialAgentFileRecord::operator=(const TUVIKSpatialAgentFileRecord &other) = default;
TUVIKSpatialAgentFileRecord::~TUVIKSpatialAgentFileRecord() = default;

} // namespace TUVIKPP_3_12_0
