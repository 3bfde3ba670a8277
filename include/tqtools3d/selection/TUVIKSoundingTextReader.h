#pragma once

#include <tqtools3d/TQToolsExport.h>
#include <tqtools3d/partition/TUVIKSoundingSource.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace TQTIN_3_12_0 {

/// Reads soundings from XYZ or CSV text: one sounding a line, fields
/// separated by spaces, tabs, commas or semicolons.
///
/// A UTF-8 byte-order mark is skipped, and so are blank lines and lines
/// starting with '#'. The first other line is a header when every field is a
/// word (not a number, starting with a letter, '_' or a quote). Without a
/// column choice, a header naming x, y and z (and id) picks those columns;
/// otherwise lines hold x y z and an optional 64-bit identifier. A sounding
/// without an identifier gets its number among the data lines, from 0.
/// Binary input (a NUL byte, a number field that is not UTF-8) and
/// directories are refused. The reader allocates nothing per line or field.
/// Statuses: TUVIKSelectionStatus::TEXT_*, with the line at fault.
class TQTOOLS3D_EXPORT TUVIKSoundingTextReader {
public:
    struct Options {
        /// "x,y,z" or "x,y,z,id": the columns as header names (any case) or
        /// positions from 1, such as "X,Y,DEPTH" or "1,2,4"; empty for the default.
        std::string columns;
        /// Soundings whose z equals this are dropped and counted; NaN for none.
        double noData = NAN;
    };

    struct Result {
        std::vector<TUVIKSoundingSource::SoundingStruct> soundings;
        /// The line (from 1) of each sounding.
        std::vector<std::uint64_t> lines;
        std::uint64_t numLines = 0;
        std::uint64_t numDataLines = 0;   ///< soundings read, no-data ones included
        std::uint64_t numHeaderLines = 0; ///< 0 or 1
        std::uint64_t numNoData = 0;      ///< soundings dropped as no-data
        bool hasIdentifiers = false;      ///< identifiers came from the text
        /// After a refusal, the line at fault (0 when none is) and what was wrong in a few words.
        std::uint64_t problemLine = 0;
        std::string problem;
    };

    /// Reads a whole text held in memory.
    static long readText(const char *data, std::size_t size, const Options &options, Result &result);
    /// Reads an open stream to its end (standard input, a pipe).
    static long readStream(std::FILE *stream, const Options &options, Result &result);
    /// Reads a file; TEXT_UNREADABLE for a folder or a file that cannot be read.
    static long readFile(const std::string &path, const Options &options, Result &result);
};

} // namespace TQTIN_3_12_0
