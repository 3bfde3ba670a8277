#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/import/TUVIKHat.h>
#include <tqtools3d/import/TUVIKImporter.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>
#include <tqtools3d/platform/foundation/TUVIKUString.h>

namespace TQTIN_3_12_0 {

/// Lookup table of attribute mappings for hosts: each mapping ties a first
/// name to a second name and carries an attribute type and a further string.
/// A lookup by either name hands back the other three values of the first
/// mapping (in the order added) whose name equals the key exactly; names are
/// case-sensitive and may repeat. Mappings are never removed, and copies do
/// not carry them.
class TQTOOLS3D_EXPORT TUVIKAttributeMapper : public TUVIKPP_3_12_0::TUVIKObject {
public:
    using IMPORT_ATTRIBTYPE = TUVIKImporter::IMPORT_ATTRIBTYPE;

    TUVIKAttributeMapper();
    /// Copies the status only: the copy starts without mappings.
    TUVIKAttributeMapper(const TUVIKAttributeMapper &other);
    /// Copies the status only: the target keeps its own mappings.
    TUVIKAttributeMapper &operator=(const TUVIKAttributeMapper &other);
    ~TUVIKAttributeMapper() override;

    /// Adds one mapping; returns 0. When memory runs out the failure
    /// propagates and the mapping is not added; the earlier mappings stay, or
    /// all go when the failure struck while a column was being rebuilt.
    virtual long mapAttribute(TUVIKPP_3_12_0::TUVIKUString firstName, TUVIKPP_3_12_0::TUVIKUString secondName,
                              IMPORT_ATTRIBTYPE type, TUVIKPP_3_12_0::TUVIKUString text);

    /// Finds the mapping by its second name and writes its first name, type and
    /// text. Returns 0, or TUVIKImportStatus::ATTRIBUTE_NOT_FOUND leaving the
    /// outputs unchanged.
    virtual long lookupAttribute(TUVIKPP_3_12_0::TUVIKUString &firstName,
                                 TUVIKPP_3_12_0::TUVIKUString const &secondName, IMPORT_ATTRIBTYPE &type,
                                 TUVIKPP_3_12_0::TUVIKUString &text);

    /// Finds the mapping by its first name and writes its second name, type and
    /// text. Returns 0, or TUVIKImportStatus::ATTRIBUTE_NOT_FOUND leaving the
    /// outputs unchanged.
    virtual long lookupAttribute(TUVIKPP_3_12_0::TUVIKUString const &firstName,
                                 TUVIKPP_3_12_0::TUVIKUString &secondName, IMPORT_ATTRIBTYPE &type,
                                 TUVIKPP_3_12_0::TUVIKUString &text);

private:
    using StringColumn = TUVIKPP_3_12_0::TUVIKHat<TUVIKPP_3_12_0::TUVIKUString>;

    // The entry whose `keys` column first equals `key`: its `others` value, type
    // and text; outputs unchanged when there is none.
    long lookup(const StringColumn &keys, const TUVIKPP_3_12_0::TUVIKUString &key, const StringColumn &others,
                TUVIKPP_3_12_0::TUVIKUString &other, IMPORT_ATTRIBTYPE &type, TUVIKPP_3_12_0::TUVIKUString &text) const;

    // Index of the first entry of `column` equal to `key`, or false.
    static bool find(const StringColumn &column, const TUVIKPP_3_12_0::TUVIKUString &key,
                     StringColumn::size_type &index);

    StringColumn m_FirstNames;
    StringColumn m_SecondNames;
    TUVIKPP_3_12_0::TUVIKHat<IMPORT_ATTRIBTYPE> m_Types;
    StringColumn m_Texts;
};

} // namespace TQTIN_3_12_0
