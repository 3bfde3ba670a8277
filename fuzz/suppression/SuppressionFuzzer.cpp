// Runs the sounding suppression on soundings, radius tables, scales and modes
// decoded from the input, values that are not finite or far out of range
// included, and checks that it never reports a sounding twice or one it was
// not given, nor a position or depth further from the input than half a step
// of the coarsest grid a fragment of the run can use.
#include <tqtools3d/partition/TUVIKSoundingSource.h>
#include <tqtools3d/partition/TUVIKSuppressedSoundings.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/display/TUVIKFont2.h>
#include <tqtools3d/platform/display/TUVIKSoundingAttributes.h>
#include <tqtools3d/platform/display/TUVIKSoundingRounding.h>
#include <tqtools3d/platform/display/TUVIKSymbolSet.h>
#include <tqtools3d/suppression/TUVIKSoundingSuppression.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

using namespace TQTIN_3_12_0;
using namespace TUVIKPP_3_12_0;

// Takes values from the front of the input; zeros once it is used up.
class Reader {
public:
    Reader(const std::uint8_t *data, std::size_t size) : m_Data(data), m_Size(size) {}

    template <typename T> T take()
    {
        T value{};
        if (m_Size >= sizeof value) {
            std::memcpy(&value, m_Data, sizeof value);
            m_Data += sizeof value;
            m_Size -= sizeof value;
        }
        return value;
    }

private:
    const std::uint8_t *m_Data;
    std::size_t m_Size;
};

bool inside(const TUVIKnBox<double, 2> &box, const TUVIKSoundingSource::SoundingStruct &s)
{
    return s.position.x >= box.getMin(0) && s.position.x <= box.getMax(0) && s.position.y >= box.getMin(1) &&
           s.position.y <= box.getMax(1);
}

class FuzzSource : public TUVIKSoundingSource {
public:
    FuzzSource(const TUVIKCoordSystem &system, unsigned long groups) : TUVIKSoundingSource(system), m_Groups(groups) {}

    unsigned long getNumSoundings(const TUVIKnBox<double, 2> &box, long &status) const override
    {
        status = 0;
        unsigned long count = 0;
        for (const SoundingStruct &s : soundings)
            if (inside(box, s))
                ++count;
        return count;
    }
    long getSoundings(unsigned long &group, const TUVIKnBox<double, 2> &box,
                      TUVIKSuppressedSoundings::SoundingSet &set) const override
    {
        for (std::size_t i = 0; i < soundings.size(); ++i) {
            if (i % m_Groups != group || !inside(box, soundings[i]))
                continue;
            const SoundingStruct &s = soundings[i];
            const long status = set.add(s.position.x, s.position.y, s.position.z, s.id);
            if (status != 0)
                return status;
        }
        return 0;
    }
    void getExtent(TUVIKnBox<double, 2> &extent) const override
    {
        extent = TUVIKnBox<double, 2>();
        for (const SoundingStruct &s : soundings)
            extent.expand(TUVIKnBox<double, 2>(s.position.x, s.position.y, s.position.x, s.position.y));
    }
    unsigned long getNumSoundingGroups() const override { return m_Groups; }

    std::vector<SoundingStruct> soundings;

private:
    unsigned long m_Groups;
};

// The coarsest step a fragment of `span` can store positions at: the power
// of ten that fits the span into 32-bit steps, or `fallback` when there is none.
double coarsestStep(double span, double fallback)
{
    const double step = std::pow(10.0, std::ceil(std::log10(span / 2147483647.0)));
    return span > 0.0 && std::isnormal(step) ? std::max(step, fallback) : fallback;
}

bool near(double reported, double given, double step, double span)
{
    return std::fabs(reported - given) <= 0.5 * step * (1.0 + 1e-9) + 1e-12 * std::max(std::fabs(given), span);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Reader in(data, size);
    const unsigned mode = in.take<std::uint8_t>() % 3;
    const std::uint8_t biasByte = in.take<std::uint8_t>() % 3;
    const auto bias = static_cast<TUVIKSoundingSuppression::Bias_Type>(biasByte == 2 ? 5 : biasByte);
    // At least 1 MiB: with no room for a sounding, a tiny buffer halves the
    // extent into more partitions than any run could process.
    const unsigned int budget = 1u + in.take<std::uint8_t>() % 4u;
    const unsigned long groups = 1u + in.take<std::uint8_t>() % 3u;

    TUVIKArray<TUVIKArray<double>> table;
    const unsigned rows = in.take<std::uint8_t>() % 5;
    for (unsigned r = 0; r < rows; ++r) {
        TUVIKArray<double> row;
        const unsigned values = in.take<std::uint8_t>() % 5;
        for (unsigned v = 0; v < values; ++v)
            row.append(in.take<double>());
        table.append(row);
    }
    const double scale = in.take<double>();
    const bool groundRadii = (in.take<std::uint8_t>() & 1) != 0;
    const double resolution = (in.take<std::uint8_t>() & 1) != 0 ? in.take<double>() : 0.01;

    TUVIKCoordSystem system = TUVIKCoordSystem::makeLocal(1.0);
    system.setScaler(TUVIKScaler(0.0, 0.0, 0.0, resolution, resolution, resolution));
    FuzzSource source(system, groups);
    const unsigned count = in.take<std::uint8_t>() % 64;
    for (unsigned i = 0; i < count; ++i) {
        TUVIKSoundingSource::SoundingStruct s;
        const bool wide = (in.take<std::uint8_t>() & 1) != 0;
        s.position.x = wide ? in.take<double>() : in.take<std::int8_t>();
        s.position.y = wide ? in.take<double>() : in.take<std::int8_t>();
        s.position.z = wide ? in.take<double>() : in.take<std::int8_t>() * 0.25;
        s.id = static_cast<std::int64_t>(i);
        source.soundings.push_back(s);
    }

    TUVIKSoundingSuppression suppression(source, bias, budget, nullptr);
    if (mode == 1)
        (void)suppression.setRadiusMode(table, scale, groundRadii);
    if (mode == 2)
        (void)suppression.setOverplotMode(scale, TUVIKDefaultSymbolSet(), TUVIKSoundingRounding(),
                                          TUVIKSoundingAttributes(), TUVIKFont2(2.0, 1.5));
    (void)suppression.process();

    std::vector<TUVIKSoundingSource::SoundingStruct> kept;
    suppression.getAllSoundings(kept);
    std::set<std::int64_t> seen;
    for (const auto &s : kept)
        if (s.id < 0 || s.id >= static_cast<std::int64_t>(count) || !seen.insert(s.id).second)
            __builtin_trap();
    if (kept.empty())
        return 0;

    // Every fragment lies within the extent widened by the buffer on each side.
    TUVIKnBox<double, 2> extent;
    source.getExtent(extent);
    const double widen = 2.0 * suppression.getBufferSize();
    const double spanX = extent.getMax(0) - extent.getMin(0) + widen;
    const double spanY = extent.getMax(1) - extent.getMin(1) + widen;
    const double step = std::max(coarsestStep(spanX, resolution), coarsestStep(spanY, resolution));
    const double span = std::max({spanX, spanY, std::fabs(extent.getMin(0)), std::fabs(extent.getMin(1))});
    for (const auto &s : kept) {
        const auto &given = source.soundings[static_cast<std::size_t>(s.id)].position;
        if (!near(s.position.x, given.x, step, span) || !near(s.position.y, given.y, step, span) ||
            !near(s.position.z, given.z, 0.0001, 0.0))
            __builtin_trap();
    }
    return 0;
}
