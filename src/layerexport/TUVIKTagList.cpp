#include <tqtools3d/layerexport/TUVIKTagList.h>

using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKType;
using TUVIKPP_3_12_0::TUVIKUString;

namespace {

// Collects the values from a copy, removing each occurrence from the copy so
// that the next becomes the first; the caller's object is never touched.
template <typename Tagged>
long collectTags(const char *tagName, const Tagged &tagged, TUVIKArray<TUVIKType<TUVIKUString>> &values)
{
    Tagged copy(tagged);
    values.setSize(0);
    const char *text = copy.getTag(tagName);
    for (std::uint32_t i = 0; text; ++i) {
        values.setSize(i + 1);
        values[i] = new TUVIKUString(text);
        if (const long status = copy.removeTag(tagName)) {
            values.setSize(0);
            return status;
        }
        text = copy.getTag(tagName);
    }
    return 0;
}

} // namespace

long getTagList(const char *tagName, const TUVIKPP_3_12_0::TUVIKSpatialAgentFileHeader &header,
                TUVIKArray<TUVIKType<TUVIKUString>> &values)
{
    return collectTags(tagName, header, values);
}

long getTagList(const char *tagName, const TUVIKPP_3_12_0::TUVIKSpatialAgentFileRecord &record,
                TUVIKArray<TUVIKType<TUVIKUString>> &values)
{
    return collectTags(tagName, record, values);
}
