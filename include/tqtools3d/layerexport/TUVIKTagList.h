#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/platform/filelayer/TUVIKTaggedObject.h>
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>
#include <tqtools3d/platform/foundation/TUVIKUString.h>

/// Every value of tag `tagName` in `header`, in order, one whole value per
/// entry. The header is left as it was. Returns 0, or the status of a failed
/// tag removal, in which case `values` is left empty.
TQTOOLS3D_EXPORT long
getTagList(const char *tagName, const TUVIKPP_3_12_0::TUVIKSpatialAgentFileHeader &header,
           TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKUString>> &values);

/// The same for a tagged record.
TQTOOLS3D_EXPORT long
getTagList(const char *tagName, const TUVIKPP_3_12_0::TUVIKSpatialAgentFileRecord &record,
           TUVIKPP_3_12_0::TUVIKArray<TUVIKPP_3_12_0::TUVIKType<TUVIKPP_3_12_0::TUVIKUString>> &values);
