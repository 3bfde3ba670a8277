#pragma once

// Shared pieces of the fuzz targets: reading the input bytes and failing a
// check so that the finding names its invariant.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tqfuzz {

/// Reads the input front to back; past its end every byte reads as 0.
struct Reader {
    const std::uint8_t *data;
    std::size_t size;
    std::size_t at = 0;
    bool done() const { return at >= size; }
    std::uint8_t next() { return at < size ? data[at++] : 0; }
    /// The bytes of a T taken as they come (zeros past the end).
    template <typename T> T raw()
    {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char &byte : bytes)
            byte = next();
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
};

/// Aborts with the line of the failed check, so a finding names its invariant.
inline void check(bool holds, int line = __builtin_LINE())
{
    if (holds)
        return;
    std::fprintf(stderr, "check failed at line %d\n", line);
    std::abort();
}

/// Equal, or both NaN.
inline bool same(double a, double b) { return a == b || (a != a && b != b); }

} // namespace tqfuzz
