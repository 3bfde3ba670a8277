#pragma once

#include "TextColumns.h"

#include <tqtools3d/selection/TUVIKSoundingTextReader.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace TQTIN_3_12_0 {

/// Parses sounding text given in pieces of whole lines, adding to a reader's result.
class SoundingTextParser {
public:
    SoundingTextParser(const TUVIKSoundingTextReader::Options &options, TUVIKSoundingTextReader::Result &result);

    /// Status of the column choice, checked at construction.
    long status() const { return m_Status; }
    /// Parses the lines of [begin, end), the last one complete even without
    /// its line break (the caller passes the rest of a piece with the next).
    long parse(const char *begin, const char *end);

private:
    long parseLine(const char *begin, const char *end);
    long firstLine(const char *begin, const char *end, bool &isHeader);
    long fail(long status, const char *problem);

    TUVIKSoundingTextReader::Result &m_Result;
    double m_NoData;
    std::vector<ColumnEntry> m_Choice;
    TextColumns m_Columns;
    bool m_AtStart = true;    // no byte read yet: a byte-order mark may follow
    bool m_SeenFirst = false; // the header line, or the first data line, is behind
    long m_Status = 0;
    std::string_view m_Fields[TextColumns::MAX]; // the fields of the line being parsed
};

} // namespace TQTIN_3_12_0
