#include <tqtools3d/import/TUVIKAttributeMapper.h>
#include <tqtools3d/import/TUVIKImportStatus.h>

namespace TQTIN_3_12_0 {

using TUVIKPP_3_12_0::TUVIKUString;

TUVIKAttributeMapper::TUVIKAttributeMapper() = default;

TUVIKAttributeMapper::TUVIKAttributeMapper(const TUVIKAttributeMapper &other) : TUVIKObject(other) {}

TUVIKAttributeMapper &TUVIKAttributeMapper::operator=(const TUVIKAttributeMapper &other)
{
    if (this != &other)
        TUVIKObject::operator=(other);
    return *this;
}

TUVIKAttributeMapper::~TUVIKAttributeMapper() = default;

long TUVIKAttributeMapper::mapAttribute(TUVIKUString firstName, TUVIKUString secondName, IMPORT_ATTRIBTYPE type,
                                        TUVIKUString text)
{
    // All four columns grow or none does: an allocation failure part way
    // through must not leave columns of different lengths for a later lookup.
    // A column whose block size was changing when the failure struck is left
    // empty, its earlier entries gone; the mappings cannot be put back whole
    // then, so all of them go rather than pair names with lost values.
    const StringColumn::size_type count = m_FirstNames.size();
    try {
        m_FirstNames.append(firstName, true);
        m_SecondNames.append(secondName, true);
        m_Types.append(type, true);
        m_Texts.append(text, true);
    } catch (...) {
        const bool entriesKept = m_FirstNames.size() >= count && m_SecondNames.size() >= count &&
                                 m_Types.size() >= count && m_Texts.size() >= count;
        const StringColumn::size_type keep = entriesKept ? count : 0;
        m_FirstNames.resize(keep);
        m_SecondNames.resize(keep);
        m_Types.resize(keep);
        m_Texts.resize(keep);
        throw;
    }
    return 0;
}

long TUVIKAttributeMapper::lookupAttribute(TUVIKUString &firstName, TUVIKUString const &secondName,
                                           IMPORT_ATTRIBTYPE &type, TUVIKUString &text)
{
    return lookup(m_SecondNames, secondName, m_FirstNames, firstName, type, text);
}

long TUVIKAttributeMapper::lookupAttribute(TUVIKUString const &firstName, TUVIKUString &secondName,
                                           IMPORT_ATTRIBTYPE &type, TUVIKUString &text)
{
    return lookup(m_FirstNames, firstName, m_SecondNames, secondName, type, text);
}

long TUVIKAttributeMapper::lookup(const StringColumn &keys, const TUVIKUString &key, const StringColumn &others,
                                  TUVIKUString &other, IMPORT_ATTRIBTYPE &type, TUVIKUString &text) const
{
    StringColumn::size_type i = 0;
    if (!find(keys, key, i))
        return TUVIKImportStatus::ATTRIBUTE_NOT_FOUND;
    other = others[i];
    type = m_Types[i];
    text = m_Texts[i];
    return 0;
}

bool TUVIKAttributeMapper::find(const StringColumn &column, const TUVIKUString &key, StringColumn::size_type &index)
{
    for (StringColumn::size_type i = 0; i < column.size(); ++i) {
        if (column[i] == key) {
            index = i;
            return true;
        }
    }
    return false;
}

} // namespace TQTIN_3_12_0
