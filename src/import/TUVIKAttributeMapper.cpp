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
    m_FirstNames.append(firstName, true);
    m_SecondNames.append(secondName, true);
    m_Types.append(type, true);
    m_Texts.append(text, true);
    return 0;
}

long TUVIKAttributeMapper::lookupAttribute(TUVIKUString &firstName, TUVIKUString const &secondName,
                                           IMPORT_ATTRIBTYPE &type, TUVIKUString &text)
{
    StringColumn::size_type i = 0;
    if (!find(m_SecondNames, secondName, i))
        return TUVIKImportStatus::ATTRIBUTE_NOT_FOUND;
    firstName = m_FirstNames[i];
    type = m_Types[i];
    text = m_Texts[i];
    return 0;
}

long TUVIKAttributeMapper::lookupAttribute(TUVIKUString const &firstName, TUVIKUString &secondName,
                                           IMPORT_ATTRIBTYPE &type, TUVIKUString &text)
{
    StringColumn::size_type i = 0;
    if (!find(m_FirstNames, firstName, i))
        return TUVIKImportStatus::ATTRIBUTE_NOT_FOUND;
    secondName = m_SecondNames[i];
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
