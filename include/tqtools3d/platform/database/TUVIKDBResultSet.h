#pragma once

#include <tqtools3d/platform/TQPlatformExport.h>
#include <tqtools3d/platform/foundation/TUVIKObject.h>

#include <memory>
#include <string>
#include <vector>

namespace TUVIKPP_3_12_0 {

/// The values of one column of a block of rows, rows counted from 0.
class TQPLATFORM_EXPORT TUVIKDBColumn {
public:
    /// The value as narrow UTF-8 text ("" for NULL), as the database writes
    /// it; valid while the block is.
    const char *getText(int row) const;
    /// The value as a double, converted as the database converts it (0 for NULL).
    double getDouble(int row) const { return m_Doubles[static_cast<std::size_t>(row)]; }
    /// True when the row holds no value (SQL NULL).
    bool isNull(int row) const { return m_Nulls[static_cast<std::size_t>(row)] != 0; }

private:
    friend class TUVIKDBResultSet;
    /// Text of each row; a real number's text is written when first asked for.
    mutable std::vector<std::string> m_Texts;
    std::vector<double> m_Doubles;
    std::vector<unsigned char> m_Nulls;
    mutable std::vector<unsigned char> m_RealWithoutText;
};

/// A block of consecutive rows of a result set.
class TQPLATFORM_EXPORT TUVIKDBRowBlock {
public:
    /// Column by 1-based position in the select list; null outside it.
    const TUVIKDBColumn *getColumn(int number) const;
    int getRowCount() const { return m_RowCount; }

private:
    friend class TUVIKDBResultSet;
    std::vector<TUVIKDBColumn> m_Columns;
    int m_RowCount = 0;
};

/// The rows of one query, read block by block: hasData(), then firstBlock()
/// and nextBlock() until one returns null. A block stays valid until the next
/// block is read or the result set is deleted. The caller of executeQuery()
/// owns the result set.
class TQPLATFORM_EXPORT TUVIKDBResultSet : public TUVIKObject {
public:
    /// Rows per block.
    static constexpr int ROWS_PER_BLOCK = 256;

    ~TUVIKDBResultSet() override;
    TUVIKDBResultSet(const TUVIKDBResultSet &) = delete;
    TUVIKDBResultSet &operator=(const TUVIKDBResultSet &) = delete;

    /// True when at least one row can be read.
    bool hasData(long &status);
    /// The first block of rows (reading starts over), or null when there are none.
    const TUVIKDBRowBlock *firstBlock(long &status);
    /// The block after the last one read, or null after the last.
    const TUVIKDBRowBlock *nextBlock(long &status);

private:
    friend class TUVIKDBConnection;
    struct Impl;
    explicit TUVIKDBResultSet(std::unique_ptr<Impl> impl);
    const TUVIKDBRowBlock *readBlock(long &status);
    long stepRow();

    std::unique_ptr<Impl> m_Impl;
};

} // namespace TUVIKPP_3_12_0
