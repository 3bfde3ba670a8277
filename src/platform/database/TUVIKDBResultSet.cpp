/*
 * Steps a prepared SQLite statement and hands its rows out in blocks, held column by column. The
 * statement is kept one step ahead of the reader: after each step the pending flag tells whether
 * an unread row waits in it, so hasData can look for rows without losing one. Reads refill a
 * single block, so what a returned block holds lasts until the next read.
 */
#include <tqtools3d/platform/database/TUVIKDBResultSet.h>

#include "ResultSetImpl.h"

#include <tqtools3d/platform/database/TUVIKDatabaseStatus.h>

namespace TUVIKPP_3_12_0 {

namespace Status = TUVIKDatabaseStatus;

// Reals are formatted on the first request and then cached, so a caller that wants only doubles
// does not pay for the text. The row is not range checked; a null value gives an empty text.
const char *TUVIKDBColumn::getText(int row) const
{
    const auto at = static_cast<std::size_t>(row);
    if (m_RealWithoutText[at]) {
        // The database's own text of a real number.
        char text[64];
        // The ! flag makes SQLite keep a digit after the decimal point, so 2.0 reads "2.0" and not
        // "2".
        sqlite3_snprintf(sizeof text, text, "%!.15g", m_Doubles[at]);
        m_Texts[at] = text;
        m_RealWithoutText[at] = 0;
    }
    return m_Texts[at].c_str();
}

const TUVIKDBColumn *TUVIKDBRowBlock::getColumn(int number) const
{
    // Columns count from 1: with three columns, 1 to 3 are valid, and 0 or 4 gives null.
    if (number < 1 || static_cast<std::size_t>(number) > m_Columns.size())
        return nullptr;
    return &m_Columns[static_cast<std::size_t>(number) - 1];
}

TUVIKDBResultSet::TUVIKDBResultSet(std::unique_ptr<Impl> impl) : m_Impl(std::move(impl))
{
    m_Impl->block.m_Columns.resize(static_cast<std::size_t>(m_Impl->columns));
}

TUVIKDBResultSet::~TUVIKDBResultSet() = default;

long TUVIKDBResultSet::stepRow()
{
    m_Impl->stepped = true;
    const int rc = sqlite3_step(m_Impl->statement);
    m_Impl->pending = rc == SQLITE_ROW;
    // Once set this stays set, so hasData still answers true after the last row was read.
    m_Impl->anyRow = m_Impl->anyRow || m_Impl->pending;
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? Status::OK : Status::STEP_FAILED;
}

bool TUVIKDBResultSet::hasData(long &status)
{
    status = m_Impl->stepped ? Status::OK : stepRow();
    return status == Status::OK && m_Impl->anyRow;
}

const TUVIKDBRowBlock *TUVIKDBResultSet::firstBlock(long &status)
{
    // Rewinds only when rows were read. After hasData alone the pending row is still the first
    // one.
    if (m_Impl->consumed) {
        sqlite3_reset(m_Impl->statement);
        m_Impl->stepped = m_Impl->pending = m_Impl->consumed = false;
    }
    return nextBlock(status);
}

const TUVIKDBRowBlock *TUVIKDBResultSet::nextBlock(long &status)
{
    status = m_Impl->stepped ? Status::OK : stepRow();
    if (status != Status::OK)
        return nullptr;
    return readBlock(status);
}

// Moves up to ROWS_PER_BLOCK stepped rows into the block, each value kept as
// text and as a double, converted the way the database converts it.
const TUVIKDBRowBlock *TUVIKDBResultSet::readBlock(long &status)
{
    status = Status::OK;
    // The end of the rows gives null with status OK; a failed step gives null with an error
    // status.
    if (!m_Impl->pending)
        return nullptr;
    TUVIKDBRowBlock &block = m_Impl->block;
    for (TUVIKDBColumn &column : block.m_Columns) {
        column.m_Texts.clear();
        column.m_Doubles.clear();
        column.m_Nulls.clear();
        column.m_RealWithoutText.clear();
    }
    block.m_RowCount = 0;
    m_Impl->consumed = true;
    while (m_Impl->pending && block.m_RowCount < ROWS_PER_BLOCK) {
        for (int c = 0; c < m_Impl->columns; ++c) {
            TUVIKDBColumn &column = block.m_Columns[static_cast<std::size_t>(c)];
            const int type = sqlite3_column_type(m_Impl->statement, c);
            const bool isNull = type == SQLITE_NULL;
            column.m_Nulls.push_back(isNull ? 1 : 0);
            column.m_RealWithoutText.push_back(type == SQLITE_FLOAT ? 1 : 0);
            column.m_Doubles.push_back(isNull ? 0.0 : sqlite3_column_double(m_Impl->statement, c));
            const bool textNow = !isNull && type != SQLITE_FLOAT;
            const unsigned char *text = textNow ? sqlite3_column_text(m_Impl->statement, c) : nullptr;
            // The byte count must be asked for after the text, since fetching the text may convert
            // the value.
            const int bytes = text ? sqlite3_column_bytes(m_Impl->statement, c) : 0;
            column.m_Texts.emplace_back(
                reinterpret_cast<const char *>(text ? text : reinterpret_cast<const unsigned char *>("")),
                static_cast<std::size_t>(bytes));
        }
        ++block.m_RowCount;
        // Steps only after the row's values were copied, because stepping invalidates SQLite's
        // text pointers.
        status = stepRow();
        if (status != Status::OK)
            return nullptr;
    }
    return &block;
}

} // namespace TUVIKPP_3_12_0
