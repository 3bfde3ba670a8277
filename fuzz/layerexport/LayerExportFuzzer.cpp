// Whole-layer exports (through exportTo(importer), or exportTo(importer, "")
// which refuses a layer without a cover) of a file layer decoded from the
// bytes: lines, polygons with islands (empty rings included, rings of 1 to 5
// values per vertex handed out by the source), symbols, soundings and spot
// heights at stored positions up to the ends of the 32-bit range, in a
// coordinate system with a usable scaler, a scaler in error or none, under a
// cover that takes some features or none. The importer may fail at a chosen
// call with a chosen status; the source may fail to open, to close, to read a
// feature, to move along a ring, or hand out a point record without geometry.
// Every call the importer and the layer receive is recorded and compared with
// the sequence built here from the protocol: kinds in order, brackets paired,
// vertices converted by the scaler, the source closed once, endImport only
// after a whole export, nothing after the first failure. Now and then the
// layer is exported once more into the 3-D point importer.
#include <tqtools3d/import/TUVIK3DPointImporter.h>
#include <tqtools3d/import/TUVIKImporter.h>
#include <tqtools3d/layerexport/TUVIKLayerExportStatus.h>
#include <tqtools3d/layerexport/TUVIKLayerExporter.h>
#include <tqtools3d/platform/coord/TUVIKCoordSystem.h>
#include <tqtools3d/platform/coord/TUVIKScaler.h>
#include <tqtools3d/platform/filelayer/FeatureStruct.h>
#include <tqtools3d/platform/filelayer/TUVIKFileLayer.h>
#include <tqtools3d/platform/foundation/TUVIKUString.h>

#include "support/FuzzInput.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

using tqfuzz::check;
using tqfuzz::Reader;
using tqfuzz::same;

using TQTIN_3_12_0::TUVIKLayerExporter;
using TUVIKPP_3_12_0::FeatureStruct;
using TUVIKPP_3_12_0::IOPRawLine;
using TUVIKPP_3_12_0::IOPRawPoly;
using TUVIKPP_3_12_0::ioprocclass;
using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKCoordSystem;
using TUVIKPP_3_12_0::TUVIKCover;
using TUVIKPP_3_12_0::TUVIKFileLayer;
using TUVIKPP_3_12_0::TUVIKnBox;
using TUVIKPP_3_12_0::TUVIKScaler;
using TUVIKPP_3_12_0::TUVIKType;
namespace ExportStatus = TQTIN_3_12_0::TUVIKLayerExportStatus;

// Budgets shared by the whole decoded layer. The vertex total is tested before each ring vertex
// and before each feature, but not between the points of one point feature, so such a feature may
// carry the total a few past kMaxVertices.
constexpr std::size_t kMaxFeatures = 48;
constexpr std::size_t kMaxVertices = 3000;
constexpr std::uint32_t kMaxRingVertices = 64;
constexpr std::uint32_t kMaxIslands = 4;
constexpr std::uint32_t kMaxPointsPerFeature = 6;

// Stored integers: the ends of the 32-bit range, small values, raw bits.
long readStored(Reader &in)
{
    // Each value returned fits in 32 bits, although the type is long. This is why readModel can
    // narrow it to std::int32_t for point positions without changing it.
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    static const std::int32_t kSpecial[] = {kMin, kMax, kMin + 1, kMax - 1, 0, -1, 1, 1 << 30};
    // The first byte picks the form: 0 to 31 an entry of the table, 32 to 223 one signed byte, 224
    // and up four raw bytes. A kind of 9 gives kSpecial[1], which is kMax.
    const std::uint8_t kind = in.next();
    if (kind < 32)
        return kSpecial[kind % 8];
    if (kind < 224)
        return static_cast<std::int8_t>(in.next());
    return in.raw<std::int32_t>();
}

// Doubles for resolutions, origins and cover edges: specials, small values, raw bits.
double readDouble(Reader &in, bool allowNaN)
{
    static const double kSpecial[] = {0.0,   -0.0,   1.0,     -1.0,     0.5,      0.01,      1e-300, 5e-324, 1e-320,
                                      1e300, -1e300, DBL_MAX, -DBL_MAX, INFINITY, -INFINITY, NAN,    1e9,    3e-7};
    // Below 64 the value comes from the table, below 240 it is a signed byte in quarter steps (a
    // byte of 10 gives 2.5, the range is -32 to 31.75), and from 240 on it is whatever eight raw
    // bytes spell, NaN included.
    const std::uint8_t kind = in.next();
    double value;
    if (kind < 64)
        value = kSpecial[kind % (sizeof(kSpecial) / sizeof(kSpecial[0]))];
    else if (kind < 240)
        value = static_cast<std::int8_t>(in.next()) / 4.0;
    else
        value = in.raw<double>();
    // value != value holds for NaN alone. Cover edges are read with allowNaN false, because every
    // comparison with a NaN edge in Oracle::inCover would be false.
    return (value != value && !allowNaN) ? 0.0 : value;
}

long readStatus(Reader &in)
{
    // No entry is 0. A zero would read as success, and in SourceFault it would select the other
    // kind of failure.
    static const long kStatus[] = {5, -1, 122562, 122563, 910504, std::numeric_limits<std::int32_t>::min(), 1, 77};
    return kStatus[in.next() % 8];
}

using Vertex = std::vector<long>;

// Only handed-out rings get a failMove; a ring that the layer serves itself keeps 0 and its cursor
// is expected to succeed.
struct Ring {
    std::vector<Vertex> vertices;
    std::uint32_t failMove = 0; ///< move of the cursor (1-based) that reports failStatus; 0 none
    long failStatus = 0;
};

// rings[0] exists in every decoded shape, though it may hold no vertices. fillLayer, FaultySource
// and Oracle index it without asking, so a new way of building a Shape must keep this.
struct Shape {
    bool isLine = true;
    bool skipped = false;
    bool handedOut = false; ///< rings come from the source wrapper, with any number of values per vertex
    std::uint32_t dimensions = 2;
    std::vector<Ring> rings; ///< the line, or the outer ring and its islands
    // Unknown until fillLayer adds the shape; 0 before that.
    long featureNumber = 0;
};

// The numeric value of kind matters: Oracle compares it with 0, 1 and 2, uses it to pick the
// bracket pair and adds it to SYM_READ to find the read counter.
struct PointFeature {
    TUVIKFileLayer::POINT_KIND kind;
    std::vector<TUVIKFileLayer::RawPosition> points;
    long featureNumber = 0;
};

// The order carries meaning. Operations below SYM_READ are the shape reads, which can only fail
// with a status, and SYM_READ plus a point kind must give that kind's read.
enum Op { LINE_READ, POLY_READ, SYM_READ, SND_READ, SPH_READ, NUM_OPS };

// atCall counts the reads of the one operation op, from 1, starting again at each opening of the
// source. The defaults match no read: op -1 names no operation, and a counter is at least 1 when
// compared.
struct SourceFault {
    int op = -1;
    int atCall = 0;
    long status = 0;       ///< non-zero: the read fails with it
    bool noRecord = false; ///< status 0 on a point read: no record, else a record without geometry
};

// The decoded scenario, read by both sides of the comparison: RecordedLayer and its FaultySource
// act it out, and Oracle predicts the outcome. They keep references to it, so it must outlive
// them. After decoding, only fillLayer changes it, by filling in the feature numbers.
struct Model {
    bool hasScaler = false;
    double origin[3] = {};
    double resolution[3] = {};
    bool hasCover = false;
    double cover[4] = {};
    unsigned long schemaType = 0;
    unsigned int failAt = 0; ///< the importer's status-returning call (1-based) that fails; 0 none
    long failStatus = 0;
    long openStatus = 0;
    long closeStatus = 0;
    SourceFault fault;
    bool alsoPointImporter = false;
    bool emptyAttribute = false; ///< through exportTo(importer, ""), which refuses a layer without a cover
    std::vector<Shape> shapes;
    std::vector<PointFeature> pointFeatures;
};

Vertex readVertex(Reader &in, std::uint32_t values)
{
    Vertex vertex(values);
    for (long &value : vertex)
        value = readStored(in);
    return vertex;
}

// The vertices argument is the running total for the layer, so the ring ends early once the budget
// is used up. For a handed-out ring each vertex draws its own width of 1 to 5 values; otherwise
// all share dimensions.
Ring readRing(Reader &in, std::uint32_t dimensions, bool handedOut, std::size_t &vertices)
{
    Ring ring;
    const std::uint32_t count = in.next() % (kMaxRingVertices + 1);
    for (std::uint32_t i = 0; i < count && vertices < kMaxVertices; ++i, ++vertices)
        ring.vertices.push_back(readVertex(in, handedOut ? in.next() % 5 + 1 : dimensions));
    if (handedOut && (in.next() & 3) == 0) {
        // For a count of 3 this gives 0 to 4. Moves 1 to 3 exist, the third being the one that
        // runs off the end; 4 is never reached and, like 0, leaves the ring without a failure.
        ring.failMove = in.next() % (count + 2);
        ring.failStatus = readStatus(in);
    }
    return ring;
}

// Decoding order is the input format: settings first, then features until the bytes or a budget
// run out. Inserting or moving a read shifts the meaning of every byte after it, and with it that
// of saved inputs.
Model readModel(Reader &in)
{
    Model model;
    const std::uint8_t scaler = in.next();
    // The low three bits decide whether there is a scaler, bit 8 widens the origins and bit 16 the
    // resolutions to readDouble's range. Origins and resolutions are read even when no scaler will
    // be set. The plain resolutions run from 0.25 to 2.
    model.hasScaler = scaler % 8 != 0;
    for (double &origin : model.origin)
        origin = (scaler & 8) ? readDouble(in, true) : static_cast<std::int8_t>(in.next());
    for (double &resolution : model.resolution)
        resolution = (scaler & 16) ? readDouble(in, true) : (in.next() % 8 + 1) / 4.0;
    const std::uint8_t cover = in.next();
    model.hasCover = cover % 8 != 0;
    // Edges are kept as minimum x, minimum y, maximum x, maximum y. Decoded ones are not sorted,
    // so a cover may be inverted. The infinite one takes every extent whose converted coordinates
    // are not NaN.
    if (cover & 8) {
        for (double &edge : model.cover)
            edge = readDouble(in, false);
    } else {
        model.cover[0] = model.cover[1] = -INFINITY;
        model.cover[2] = model.cover[3] = INFINITY;
    }
    static const unsigned long kTypes[] = {1, 2, 4, 8, 16, 32, 0, 64};
    // Oracle does not look at this value, so the same calls are expected from a layer of each of
    // the types.
    model.schemaType = kTypes[in.next() % 8];

    // One bit per independent setting, so several failures can be armed in the same run; Oracle
    // then has to predict which of them comes first.
    const std::uint8_t faults = in.next();
    if (faults & 1) {
        model.failAt = in.next() % 64 + 1;
        model.failStatus = readStatus(in);
    }
    if (faults & 2)
        model.openStatus = readStatus(in);
    if (faults & 4)
        model.closeStatus = readStatus(in);
    if (faults & 8) {
        model.fault.op = in.next() % NUM_OPS;
        model.fault.atCall = in.next() % 8 + 1;
        const std::uint8_t how = in.next();
        // Line and polygon reads always get a status. A point read gets one for a third of the
        // values of how, no record for another third, and for the rest a record stripped of its
        // geometry.
        if (how % 3 == 0 || model.fault.op < SYM_READ)
            model.fault.status = readStatus(in);
        else
            model.fault.noRecord = how % 3 == 1;
    }
    model.alsoPointImporter = faults & 16;
    model.emptyAttribute = faults & 32;

    std::size_t vertices = 0;
    while (!in.done() && model.shapes.size() + model.pointFeatures.size() < kMaxFeatures && vertices < kMaxVertices) {
        const std::uint8_t kind = in.next();
        // The one byte holds the kind and its options. For example 53 (binary 00110101) has
        // remainder 1, a polygon; bit 4 without bit 8 leaves it unskipped, bit 16 makes it handed
        // out, and 53 >> 5 = 1 gives 3 dimensions, which fillLayer then ignores for a handed-out
        // shape.
        if (kind % 4 < 2) {
            Shape shape;
            shape.isLine = kind % 4 == 0;
            shape.skipped = (kind & 4) && (kind & 8);
            // Lines are never handed out, since FaultySource replaces rings only in getPolyPoints.
            shape.handedOut = !shape.isLine && (kind & 16);
            shape.dimensions = (kind >> 5) % 3 + 2;
            shape.rings.push_back(readRing(in, shape.dimensions, shape.handedOut, vertices));
            const std::uint32_t islands = shape.isLine ? 0 : in.next() % (kMaxIslands + 1);
            for (std::uint32_t i = 0; i < islands; ++i)
                shape.rings.push_back(readRing(in, shape.dimensions, shape.handedOut, vertices));
            model.shapes.push_back(std::move(shape));
        } else {
            PointFeature feature;
            // For 42 (binary 00101010) the remainder 2 means a point feature, 42 >> 2 = 10 gives
            // kind 1, and 42 >> 4 = 2 gives 3 points.
            feature.kind = static_cast<TUVIKFileLayer::POINT_KIND>((kind >> 2) % 3);
            const std::uint32_t count = (kind >> 4) % kMaxPointsPerFeature + 1;
            for (std::uint32_t i = 0; i < count; ++i, ++vertices) {
                const std::uint8_t flags = in.next();
                // Braces evaluate their elements from left to right, so x, y and z take their
                // bytes in that order. As arguments of an ordinary function call they would have
                // no fixed order, and one input could decode differently from build to build.
                feature.points.push_back({static_cast<std::int32_t>(readStored(in)),
                                          static_cast<std::int32_t>(readStored(in)),
                                          static_cast<std::int32_t>(readStored(in)), (flags & 1) != 0});
            }
            model.pointFeatures.push_back(std::move(feature));
        }
    }
    return model;
}

// One call received by the importer or the layer.
enum class Call {
    // callName indexes its table with these values, so a new call needs a name at the same place
    // there.
    StartImport,
    EndImport,
    StartLine,
    EndLine,
    StartPoly,
    EndPoly,
    StartPolyIsland,
    EndPolyIsland,
    StartSymbol,
    EndSymbol,
    StartSounding,
    EndSounding,
    StartSpotHeight,
    EndSpotHeight,
    Point,
    // Oracle never expects this one: an export that delivers a point through the vector overload
    // shows up as a difference.
    VectorPoint,
    OpenSource,
    CloseSource
};

struct Event {
    Call call;
    std::vector<double> values;
    // The number of values is compared first, so a point without z differs from one whose z is 0.
    bool operator==(const Event &other) const
    {
        if (call != other.call || values.size() != other.values.size())
            return false;
        for (std::size_t i = 0; i < values.size(); ++i)
            if (!same(values[i], other.values[i]))
                return false;
        return true;
    }
};

using Log = std::vector<Event>;

// Records every call; its failAt-th call that returns a status returns failStatus.
class Recorder : public TQTIN_3_12_0::TUVIKImporter {
public:
    // The log is borrowed and shared with RecordedLayer, which puts the opening and closing of the
    // source in sequence with the importer's calls.
    Recorder(Log &log, unsigned int failAt, long failStatus) : m_Log(log), m_FailAt(failAt), m_FailStatus(failStatus) {}
    long startImport() override { return withStatus({Call::StartImport, {}}); }
    void endImport() override { m_Log.push_back({Call::EndImport, {}}); }
// Brackets return nothing, so they do not count towards failAt. The base class's own handling
// still runs, and runs before the call is recorded.
#define TQFUZZ_BRACKET(name, call)                                                                                     \
    void name() override                                                                                               \
    {                                                                                                                  \
        TUVIKImporter::name();                                                                                         \
        m_Log.push_back({call, {}});                                                                                   \
    }
    TQFUZZ_BRACKET(startLine, Call::StartLine)
    TQFUZZ_BRACKET(endLine, Call::EndLine)
    TQFUZZ_BRACKET(startPoly, Call::StartPoly)
    TQFUZZ_BRACKET(endPoly, Call::EndPoly)
    TQFUZZ_BRACKET(startPolyIsland, Call::StartPolyIsland)
    TQFUZZ_BRACKET(endPolyIsland, Call::EndPolyIsland)
    TQFUZZ_BRACKET(startSymbol, Call::StartSymbol)
    TQFUZZ_BRACKET(endSymbol, Call::EndSymbol)
    TQFUZZ_BRACKET(startSounding, Call::StartSounding)
    TQFUZZ_BRACKET(endSounding, Call::EndSounding)
    TQFUZZ_BRACKET(startSpotHeight, Call::StartSpotHeight)
    TQFUZZ_BRACKET(endSpotHeight, Call::EndSpotHeight)
#undef TQFUZZ_BRACKET
    long point(TUVIKCompGeom::TUVIKVector3D v) override { return withStatus({Call::VectorPoint, {v.x, v.y, v.z}}); }
    long point(const TUVIKArray<double> &vertex) override
    {
        // The values are copied, because the log is compared only after the export has returned.
        return withStatus({Call::Point, std::vector<double>(vertex.data(), vertex.data() + vertex.size())});
    }

private:
    long withStatus(Event event)
    {
        // The call is recorded before its result is decided, so the failing call is itself the
        // last importer call in the log. Oracle::emitWithStatus does the same, and the two must
        // stay in step. With failAt 0 the test never holds, since the counter is already 1 at the
        // first call.
        m_Log.push_back(std::move(event));
        return ++m_Calls == m_FailAt ? m_FailStatus : 0;
    }

    Log &m_Log;
    unsigned int m_FailAt;
    long m_FailStatus;
    unsigned int m_Calls = 0;
};

// A ring handed out by the source with any number of values per vertex,
// whose cursor may report a status on a chosen move.
class HandedOutRing : public IOPRawPoly {
public:
    // The base gets an empty coordinate array; the vertices come from the model's ring through the
    // two overridden cursor methods. Only a reference to that ring is kept.
    explicit HandedOutRing(const Ring &ring) : IOPRawPoly(TUVIKArray<long>(), 2), m_Ring(ring) {}
    bool firstPoint() override
    {
        // Starting again at the first vertex also restarts the count of moves, so a second pass
        // meets the failure at the same place. The result is false for an empty ring.
        m_At = 0;
        m_Moves = 0;
        return load();
    }
    bool nextPoint(long &status) override
    {
        status = 0;
        if (m_At >= m_Ring.vertices.size())
            return false;
        // The move past the last vertex counts too. With 3 vertices and failMove 3, the third move
        // returns false and a non-zero status together, so a caller that looks at status only
        // while there are more points would miss it. Further calls return before the count and
        // report status 0.
        ++m_At;
        const bool more = load();
        if (++m_Moves == m_Ring.failMove)
            status = m_Ring.failStatus;
        return more;
    }

private:
    bool load()
    {
        if (m_At >= m_Ring.vertices.size())
            return false;
        const Vertex &vertex = m_Ring.vertices[m_At];
        // Resized for every vertex, because neighbours in one ring may differ in width.
        m_Current.setSize(static_cast<std::uint32_t>(vertex.size()));
        for (std::size_t i = 0; i < vertex.size(); ++i)
            m_Current[static_cast<std::uint32_t>(i)] = vertex[i];
        return true;
    }

    const Ring &m_Ring;
    std::size_t m_At = 0;
    std::uint32_t m_Moves = 0;
};

// Wraps the layer's own source: hands out the rings of handed-out polygons
// and makes the chosen read fail.
class FaultySource : public ioprocclass {
public:
    explicit FaultySource(const Model &model) : m_Model(model) {}

    // Called at each opening. Clearing the counters makes a second export of the same layer meet
    // the failure at the same read as the first, which a fresh Oracle also assumes.
    void reset(ioprocclass &inner)
    {
        m_Inner = &inner;
        for (int &calls : m_Calls)
            calls = 0;
    }

    TUVIKType<IOPRawLine> getLinePoints(long feature, bool withZ, bool generalised, const TUVIKArray<long> *a,
                                        const TUVIKArray<long> *b, const double *t, bool &skip, long &status) override
    {
        // The failure is decided before the inner source is asked, and the call is counted either
        // way, including reads of features that turn out to be skipped.
        if (fails(LINE_READ, status))
            return {};
        return m_Inner->getLinePoints(feature, withZ, generalised, a, b, t, skip, status);
    }
    TUVIKType<IOPRawPoly> getPolyPoints(long feature, bool withZ, bool generalised, const TUVIKArray<long> *a,
                                        const TUVIKArray<long> *b, const double *t, bool &skip, long &status) override
    {
        if (fails(POLY_READ, status))
            return {};
        // The stored polygon is read first even if it will be replaced, so that skip and status
        // are the layer's own answer. Only a successful, unskipped read of a handed-out shape gets
        // substitute rings.
        TUVIKType<IOPRawPoly> stored = m_Inner->getPolyPoints(feature, withZ, generalised, a, b, t, skip, status);
        if (status != 0 || skip || !shapeOf(feature).handedOut)
            return stored;
        const Shape &shape = shapeOf(feature);
        TUVIKType<IOPRawPoly> polygon(new HandedOutRing(shape.rings[0]));
        // Empty islands are passed on as well; the export is expected to leave them out without
        // brackets.
        for (std::size_t i = 1; i < shape.rings.size(); ++i)
            polygon->addIsland(TUVIKType<IOPRawPoly>(new HandedOutRing(shape.rings[i])));
        return polygon;
    }
    FeatureStruct *SymGet(long feature, long point, long &status) override
    {
        return readPoint(SYM_READ, &ioprocclass::SymGet, feature, point, status);
    }
    FeatureStruct *SndGet(long feature, long point, long &status) override
    {
        return readPoint(SND_READ, &ioprocclass::SndGet, feature, point, status);
    }
    FeatureStruct *SphGet(long feature, long point, long &status) override
    {
        return readPoint(SPH_READ, &ioprocclass::SphGet, feature, point, status);
    }

    // Filled by fillLayer, with -1 at numbers that belong to no shape. shapeOf stops the run on
    // such a number, so a polygon read for a point feature cannot pass unnoticed.
    std::vector<long> shapeOfFeature; ///< index into model.shapes by feature number

private:
    /// The decoded shape of a feature the layer holds.
    const Shape &shapeOf(long feature) const
    {
        check(feature >= 0 && static_cast<std::size_t>(feature) < shapeOfFeature.size());
        const long shape = shapeOfFeature[static_cast<std::size_t>(feature)];
        check(shape >= 0 && static_cast<std::size_t>(shape) < m_Model.shapes.size());
        return m_Model.shapes[static_cast<std::size_t>(shape)];
    }
    bool fails(int op, long &status)
    {
        // The increment stands first in the condition so that it happens on every read, whatever
        // the other tests say. readPoint relies on the count being up to date, also when the armed
        // failure has status 0.
        if (++m_Calls[op] != m_Model.fault.atCall || op != m_Model.fault.op || m_Model.fault.status == 0)
            return false;
        status = m_Model.fault.status;
        return true;
    }

    // Serves the three point reads; read names the inner source's matching method. With a status-0
    // failure armed for the second sounding, the first gets its stored record and the second gets
    // null or the stripped copy, both with status 0.
    FeatureStruct *readPoint(int op, FeatureStruct *(ioprocclass::*read)(long, long, long &), long feature, long point,
                             long &status)
    {
        if (fails(op, status))
            return nullptr;
        FeatureStruct *record = (m_Inner->*read)(feature, point, status);
        if (op != m_Model.fault.op || m_Calls[op] != m_Model.fault.atCall)
            return record;
        status = 0;
        if (m_Model.fault.noRecord)
            return nullptr;
        // The geometry is removed from a copy, which leaves the inner source's record as it was.
        // The copy is a member because its address is returned.
        m_Broken = *record;
        m_Broken.setGeometry(nullptr);
        return &m_Broken;
    }

    const Model &m_Model;
    ioprocclass *m_Inner = nullptr;
    int m_Calls[NUM_OPS] = {};
    FeatureStruct m_Broken{};
};

// The layer, recording the opening and closing of its source into the log.
class RecordedLayer : public TUVIKFileLayer {
public:
    // The model is kept by reference here and in the source, so both see what fillLayer writes
    // into it after construction.
    RecordedLayer(const TUVIKCoordSystem &coSys, const Model &model)
        : TUVIKFileLayer(coSys, model.schemaType), m_Model(model), m_Source(model)
    {
    }
    ioprocclass &getAndOpenSource(long &status, TUVIKPP_3_12_0::TUVIK::OPEN_MODE mode) override
    {
        check(mode == TUVIKPP_3_12_0::TUVIK::OPEN_READ);
        // log must point to a Log before any export starts; the main function sets it and later
        // redirects it for the second export.
        log->push_back({Call::OpenSource, {}});
        // The real source is opened and must succeed even when the model asks for a failure; only
        // the reported status is replaced afterwards. closeSource therefore has an inner source to
        // close after a reported open failure too, which is when the export is still expected to
        // close.
        m_Inner = &TUVIKFileLayer::getAndOpenSource(status, mode);
        check(status == 0);
        m_Source.reset(*m_Inner);
        status = m_Model.openStatus;
        return m_Source;
    }
    long closeSource(ioprocclass &source) override
    {
        // The export must give back the very object it was handed. The base class then gets its
        // own source, not the wrapper, and the model's status replaces the result.
        check(&source == &m_Source);
        log->push_back({Call::CloseSource, {}});
        check(TUVIKFileLayer::closeSource(*m_Inner) == 0);
        return m_Model.closeStatus;
    }
    FaultySource &source() { return m_Source; }

    Log *log = nullptr;

private:
    const Model &m_Model;
    FaultySource m_Source;
    ioprocclass *m_Inner = nullptr;
};

// Stored x and y of a vertex as the layer keeps it (a handed-out vertex of
// one value is kept with y = 0).
double storedX(const Vertex &vertex) { return static_cast<double>(vertex[0]); }
double storedY(const Vertex &vertex) { return vertex.size() > 1 ? static_cast<double>(vertex[1]) : 0.0; }

// Flattens a ring into the layer's coordinate array. A handed-out ring becomes pairs: a vertex of
// 7 alone is stored as 7, 0 and one of 7, 8, 9 as 7, 8. The layer thus works with the same x and y
// that Oracle::selected compares with the cover.
TUVIKArray<long> storedRing(const Shape &shape, const Ring &ring)
{
    TUVIKArray<long> coordinates;
    for (const Vertex &vertex : ring.vertices) {
        if (shape.handedOut) {
            coordinates.append(vertex[0]);
            coordinates.append(vertex.size() > 1 ? vertex[1] : 0);
        } else {
            for (long value : vertex)
                coordinates.append(value);
        }
    }
    return coordinates;
}

// Must run before any export. Besides filling the layer it writes each feature's number back into
// the model and builds the table that FaultySource uses to find the shape behind a number.
void fillLayer(RecordedLayer &layer, Model &model)
{
    if (model.hasCover)
        layer.setCover(
            TUVIKCover(TUVIKnBox<double, 2>(model.cover[0], model.cover[1], model.cover[2], model.cover[3])));
    std::vector<long> &shapeOf = layer.source().shapeOfFeature;
    // Features are added in an order mixed from the decoded kinds, so that
    // the export must sort them into its own order.
    std::size_t nextShape = 0, nextPoint = 0;
    while (nextShape < model.shapes.size() || nextPoint < model.pointFeatures.size()) {
        // While both lists last, the sum of the indexes gives two shapes, then one point feature,
        // and so on; when one list is used up the other supplies the rest. Within each list the
        // order is kept, and Oracle walks the lists in that order.
        const bool takeShape = nextPoint >= model.pointFeatures.size() ||
                               (nextShape < model.shapes.size() && (nextShape + nextPoint) % 3 != 2);
        // A new feature's number is the layer's count after adding it. With 4 features held the
        // next is number 5, which needs 6 slots. A slot stays -1 if a point feature takes the
        // number.
        shapeOf.resize(static_cast<std::size_t>(layer.getNumFeatures()) + 2, -1);
        if (takeShape) {
            Shape &shape = model.shapes[nextShape];
            // Must agree with storedRing, which writes two values per vertex for a handed-out
            // shape whatever its decoded dimensions.
            const std::uint32_t dimensions = shape.handedOut ? 2 : shape.dimensions;
            if (shape.isLine) {
                check(layer.addLine(storedRing(shape, shape.rings[0]), dimensions) == 0);
            } else {
                TUVIKArray<TUVIKArray<long>> islands;
                for (std::size_t i = 1; i < shape.rings.size(); ++i)
                    islands.append(storedRing(shape, shape.rings[i]));
                check(layer.addPolygon(storedRing(shape, shape.rings[0]), islands, dimensions) == 0);
            }
            shape.featureNumber = layer.getNumFeatures();
            if (shape.skipped)
                check(layer.markSkipped(shape.featureNumber) == 0);
            shapeOf[static_cast<std::size_t>(shape.featureNumber)] = static_cast<long>(nextShape++);
        } else {
            PointFeature &feature = model.pointFeatures[nextPoint++];
            TUVIKArray<TUVIKFileLayer::RawPosition> points;
            for (const TUVIKFileLayer::RawPosition &point : feature.points)
                points.append(point);
            check(layer.addPointFeature(feature.kind, "k", points) == 0);
            feature.featureNumber = layer.getNumFeatures();
        }
    }
}

// The calls an export of the model must produce, and its status, written
// from the protocol of the whole-layer export.
class Oracle {
public:
    // The scaler may be null; one that reports an error counts as unusable in the same way. failAt
    // is passed apart from the model so that the same scenario can be predicted for an importer
    // that does not fail.
    Oracle(const Model &model, const TUVIKScaler *scaler, unsigned int failAt)
        : m_Model(model), m_Scaler(scaler), m_Usable(scaler && scaler->getStatus() == 0), m_FailAt(failAt)
    {
    }

    long run()
    {
        // A refusal here ends the export before the source is opened, so no closing is expected
        // either.
        if (emitWithStatus({Call::StartImport, {}}))
            return m_Model.failStatus;
        calls.push_back({Call::OpenSource, {}});
        long status = m_Model.openStatus;
        // Without a cover the two entry points differ: the one with an attribute reports NO_COVER,
        // the other succeeds with no features. An open failure takes precedence over both.
        if (status == 0 && m_Model.emptyAttribute && !m_Model.hasCover)
            status = ExportStatus::NO_COVER;
        if (status == 0)
            status = features();
        // Closing is expected after success and failure alike. An earlier failure hides the
        // closing status; if all else went well, endImport still comes and the closing status
        // becomes the result.
        calls.push_back({Call::CloseSource, {}});
        if (status != 0)
            return status;
        calls.push_back({Call::EndImport, {}});
        return m_Model.closeStatus;
    }

    Log calls;

private:
    double resolution(int axis) const
    {
        // Taken from the scaler the layer holds and not from the model, so the prediction follows
        // whatever values the scaler has kept.
        return axis == 0 ? m_Scaler->m_ResolutionX : axis == 1 ? m_Scaler->m_ResolutionY : m_Scaler->m_ResolutionZ;
    }
    double origin(int axis) const
    {
        return axis == 0 ? m_Scaler->m_OriginX : axis == 1 ? m_Scaler->m_OriginY : m_Scaler->m_OriginZ;
    }
    double convert(long stored, int axis) const
    {
        // Multiplied first, then shifted: a stored 10 with resolution 0.25 and origin 3 becomes
        // 5.5. Called only where the scaler is known to be usable.
        return static_cast<double>(stored) * resolution(axis) + origin(axis);
    }
    double toCover(double stored, int axis) const
    {
        // Without a usable scaler the cover is compared with the raw stored numbers, so features
        // can still be selected although their vertices cannot be converted.
        return m_Usable ? stored * resolution(axis) + origin(axis) : stored;
    }
    // Closed overlap of a stored extent with the cover.
    bool inCover(double minX, double minY, double maxX, double maxY) const
    {
        // Touching an edge is enough to be selected. A coordinate that converts to NaN fails its
        // comparison, and the feature is left out.
        const double *cover = m_Model.cover;
        return toCover(minX, 0) <= cover[2] && toCover(maxX, 0) >= cover[0] && toCover(minY, 1) <= cover[3] &&
               toCover(maxY, 1) >= cover[1];
    }
    bool selected(const Shape &shape) const
    {
        // The outer ring alone decides; islands do not widen the extent.
        const Ring &outer = shape.rings[0];
        if (outer.vertices.empty())
            return true; // no extent to compare: listed, and passed over by the reader
        double minX = storedX(outer.vertices[0]), maxX = minX;
        double minY = storedY(outer.vertices[0]), maxY = minY;
        for (const Vertex &vertex : outer.vertices) {
            minX = std::fmin(minX, storedX(vertex));
            maxX = std::fmax(maxX, storedX(vertex));
            minY = std::fmin(minY, storedY(vertex));
            maxY = std::fmax(maxY, storedY(vertex));
        }
        return inCover(minX, minY, maxX, maxY);
    }

    // True when this status-returning call is the one that fails.
    bool emitWithStatus(Event event)
    {
        calls.push_back(std::move(event));
        return ++m_StatusCalls == m_FailAt;
    }

    long read(int op)
    {
        // Mirrors the counting in FaultySource. Both status-0 forms, no record and no geometry,
        // are expected to end in the same status.
        if (++m_Reads[op] != m_Model.fault.atCall || op != m_Model.fault.op)
            return 0;
        return m_Model.fault.status != 0 ? m_Model.fault.status : ExportStatus::NO_POINT_GEOMETRY;
    }

    // A converted vertex, or none without a usable scaler or with fewer than 2 values.
    bool vertexFails(const Vertex &vertex)
    {
        // A vertex passed over here is no call at all, so it does not bring failAt any nearer.
        if (!m_Usable || vertex.size() < 2)
            return false;
        // At most three values are delivered: a vertex of 5 values yields x, y and z from the
        // first three.
        Event point{Call::Point, {convert(vertex[0], 0), convert(vertex[1], 1)}};
        if (vertex.size() > 2)
            point.values.push_back(convert(vertex[2], 2));
        return emitWithStatus(std::move(point));
    }

    long ring(const Ring &ring)
    {
        for (std::uint32_t i = 0; i < ring.vertices.size(); ++i) {
            // The vertex is delivered before the cursor moves on, so the importer's failure wins
            // over the ring's. With failMove 2 the first two vertices arrive and the third does
            // not; failMove equal to the vertex count fails after the last one.
            if (vertexFails(ring.vertices[i]))
                return m_Model.failStatus;
            if (ring.failMove == i + 1)
                return ring.failStatus;
        }
        return 0;
    }

    long features()
    {
        // No cover selects nothing, which is a success without a single read.
        if (!m_Model.hasCover)
            return 0;
        for (const Shape &shape : m_Model.shapes) {
            // Features outside the cover are dropped before the read and so do not count for the
            // source's failure.
            if (!shape.isLine || !selected(shape))
                continue;
            if (const long status = read(LINE_READ))
                return status;
            // This test comes after the read: a skipped or empty line has no brackets but has used
            // up one read.
            if (shape.skipped || shape.rings[0].vertices.empty())
                continue;
            // The brackets appear even if no vertex between them can be converted, as happens
            // without a usable scaler.
            calls.push_back({Call::StartLine, {}});
            for (const Vertex &vertex : shape.rings[0].vertices)
                if (vertexFails(vertex))
                    return m_Model.failStatus;
            calls.push_back({Call::EndLine, {}});
        }
        for (const Shape &shape : m_Model.shapes) {
            if (shape.isLine || !selected(shape))
                continue;
            if (const long status = read(POLY_READ))
                return status;
            if (shape.skipped || shape.rings[0].vertices.empty())
                continue;
            calls.push_back({Call::StartPoly, {}});
            // A failure inside a ring leaves its brackets open: neither the island nor the polygon
            // gets its end call.
            if (const long status = ring(shape.rings[0]))
                return status;
            for (std::size_t i = 1; i < shape.rings.size(); ++i) {
                if (shape.rings[i].vertices.empty())
                    continue;
                calls.push_back({Call::StartPolyIsland, {}});
                if (const long status = ring(shape.rings[i]))
                    return status;
                calls.push_back({Call::EndPolyIsland, {}});
            }
            calls.push_back({Call::EndPoly, {}});
        }
        static const Call kBrackets[3][2] = {{Call::StartSymbol, Call::EndSymbol},
                                             {Call::StartSounding, Call::EndSounding},
                                             {Call::StartSpotHeight, Call::EndSpotHeight}};
        // Each point is selected and read by itself, so one feature may deliver some of its points
        // and not others.
        for (int kind = 0; kind < 3; ++kind) {
            std::vector<const TUVIKFileLayer::RawPosition *> nodes;
            for (const PointFeature &feature : m_Model.pointFeatures)
                if (feature.kind == kind)
                    for (const TUVIKFileLayer::RawPosition &point : feature.points)
                        if (inCover(point.x, point.y, point.x, point.y))
                            nodes.push_back(&point);
            if (nodes.empty())
                continue;
            // Reached only if a point of this kind was selected, and before any of them is read.
            // Lines and polygons have been delivered by then; unlike them, points may not silently
            // lose their coordinates.
            if (!m_Usable)
                return ExportStatus::NO_SCALER;
            for (const TUVIKFileLayer::RawPosition *point : nodes) {
                // The read precedes the opening bracket, so a failed read leaves none behind,
                // whereas an importer failure on the point leaves the bracket without its end.
                if (const long status = read(SYM_READ + kind))
                    return status;
                Event event{Call::Point, {convert(point->x, 0), convert(point->y, 1)}};
                if (point->hasZ)
                    event.values.push_back(convert(point->z, 2));
                calls.push_back({kBrackets[kind][0], {}});
                if (emitWithStatus(std::move(event)))
                    return m_Model.failStatus;
                calls.push_back({kBrackets[kind][1], {}});
            }
        }
        return 0;
    }

    const Model &m_Model;
    const TUVIKScaler *m_Scaler;
    bool m_Usable;
    unsigned int m_FailAt;
    unsigned int m_StatusCalls = 0;
    int m_Reads[NUM_OPS] = {};
};

const char *callName(Call call)
{
    // In the order of Call, one name for each.
    static const char *kNames[] = {"startImport",   "endImport",        "startLine",       "endLine",       "startPoly",
                                   "endPoly",       "startPolyIsland",  "endPolyIsland",   "startSymbol",   "endSymbol",
                                   "startSounding", "endSounding",      "startSpotHeight", "endSpotHeight", "point",
                                   "point(vector)", "getAndOpenSource", "closeSource"};
    return kNames[static_cast<int>(call)];
}

void printEvent(const char *side, const Log &log, std::size_t i)
{
    if (i >= log.size()) {
        std::fprintf(stderr, "  %s: (end, %zu calls)\n", side, log.size());
        return;
    }
    // The 17 digits used for the values are enough to tell any two different doubles apart.
    std::fprintf(stderr, "  %s: %s", side, callName(log[i].call));
    for (double value : log[i].values)
        std::fprintf(stderr, " %.17g", value);
    std::fprintf(stderr, "\n");
}

// Same calls in the same order; prints the first difference.
void checkCalls(const Log &received, const Log &expected, int line = __builtin_LINE())
{
    std::size_t i = 0;
    while (i < received.size() && i < expected.size() && received[i] == expected[i])
        ++i;
    // Both logs must end together. If one is merely the beginning of the other, the difference is
    // at its end and printEvent shows that end instead of a call.
    if (i == received.size() && i == expected.size())
        return;
    std::fprintf(stderr, "calls differ at call %zu:\n", i);
    printEvent("received", received, i);
    printEvent("expected", expected, i);
    // The default argument holds the line of the caller, so the failure points to the comparison
    // that was made and not to this helper.
    check(false, line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    Reader in{data, size};
    Model model = readModel(in);
    TUVIKCoordSystem coSys = TUVIKCoordSystem::makeLocal();
    if (model.hasScaler)
        coSys.setScaler(TUVIKScaler(model.origin[0], model.origin[1], model.origin[2], model.resolution[0],
                                    model.resolution[1], model.resolution[2]));
    RecordedLayer layer(coSys, model);
    fillLayer(layer, model);
    // Borrowed from the layer's own coordinate system and null if none was set, so Oracle judges
    // by the scaler the layer really has.
    const TUVIKScaler *scaler = layer.getCoSys().getScaler();

    Log received;
    // The same log goes to the layer and the recorder; with two logs the order between source and
    // importer calls would be lost.
    layer.log = &received;
    Recorder recorder(received, model.failAt, model.failStatus);
    TUVIKLayerExporter exporter(layer);
    const auto exportInto = [&](TQTIN_3_12_0::TUVIKImporter &importer) {
        return model.emptyAttribute ? exporter.exportTo(importer, TUVIKPP_3_12_0::TUVIKUString(""))
                                    : exporter.exportTo(importer);
    };
    const long status = exportInto(recorder);
    Oracle oracle(model, scaler, model.failAt);
    const long expectedStatus = oracle.run();
    checkCalls(received, oracle.calls);
    check(status == expectedStatus);

    if (!model.alsoPointImporter)
        return 0;
    // The 3-D point importer never fails: it keeps every point of 3 values in arrival order.
    Log opens;
    layer.log = &opens;
    TQTIN_3_12_0::TUVIK3DPointImporter points;
    const long pointStatus = exportInto(points);
    // failAt is 0 because this importer accepts everything, but the failures of the source, the
    // opening and the closing still apply, so the status need not be 0.
    Oracle whole(model, scaler, 0);
    check(pointStatus == whole.run());
    Log expectedOpens, expectedPoints;
    // run() has filled calls just above. Of the importer's calls only points with z can be checked
    // here, through what the importer has kept, including those that arrived before a failure.
    for (const Event &event : whole.calls) {
        if (event.call == Call::OpenSource || event.call == Call::CloseSource)
            expectedOpens.push_back(event);
        else if (event.call == Call::Point && event.values.size() == 3)
            expectedPoints.push_back(event);
    }
    checkCalls(opens, expectedOpens);
    // Must precede the loop, which indexes both lists by the same i.
    check(points.getPoints().size() == expectedPoints.size());
    for (std::uint32_t i = 0; i < points.getPoints().size(); ++i) {
        const TUVIKCompGeom::TUVIKVector3D &v = points.getPoints()[i];
        check(same(v.x, expectedPoints[i].values[0]) && same(v.y, expectedPoints[i].values[1]) &&
              same(v.z, expectedPoints[i].values[2]));
    }
    return 0;
}
