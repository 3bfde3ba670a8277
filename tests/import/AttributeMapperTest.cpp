/*
 * Checks a mapper that ties a first name, a second name, a type and a text together and can be
 * searched by either name. Each test fills a mapper through mapAttribute, then reads it through
 * byFirst or bySecond, which return every output in a Found for expectFound or expectNotFound to
 * compare. The last test also drives the program-wide allocation countdown, which must be switched
 * off again before the checks allocate.
 */
#include "FailingAllocation.h"

#include <tqtools3d/import/TUVIKAttributeMapper.h>
#include <tqtools3d/import/TUVIKImportStatus.h>

#include <gtest/gtest.h>

#include <new>
#include <string>

using TQTIN_3_12_0::TUVIKAttributeMapper;
using TQTIN_3_12_0::TUVIKImporter;
using TUVIKPP_3_12_0::TUVIKUString;
namespace ImportStatus = TQTIN_3_12_0::TUVIKImportStatus;

namespace {

// The initial values double as markers: expectNotFound looks for exactly these, so a miss that
// writes to an output shows up. Changing one here means changing it there too.
struct Found {
    TUVIKUString name = "unchanged";
    TUVIKImporter::IMPORT_ATTRIBTYPE type = TUVIKImporter::ATTRIB_UNKNOWN;
    TUVIKUString text = "unchanged";
    long status = -1;
};

// key is const, so it can bind only to an input parameter; its place in the argument list
// therefore picks the search by first name, and found.name receives the second.
Found byFirst(TUVIKAttributeMapper &mapper, const TUVIKUString &key)
{
    Found found;
    found.status = mapper.lookupAttribute(key, found.name, found.type, found.text);
    return found;
}

Found bySecond(TUVIKAttributeMapper &mapper, const TUVIKUString &key)
{
    Found found;
    found.status = mapper.lookupAttribute(found.name, key, found.type, found.text);
    return found;
}

void expectFound(const Found &found, const char *name, TUVIKImporter::IMPORT_ATTRIBTYPE type, const char *text)
{
    EXPECT_EQ(found.status, 0);
    EXPECT_EQ(std::string(found.name.c_str()), name);
    EXPECT_EQ(found.type, type);
    EXPECT_EQ(std::string(found.text.c_str()), text);
}

void expectNotFound(const Found &found)
{
    EXPECT_EQ(found.status, ImportStatus::ATTRIBUTE_NOT_FOUND);
    EXPECT_EQ(std::string(found.name.c_str()), "unchanged");
    EXPECT_EQ(found.type, TUVIKImporter::ATTRIB_UNKNOWN);
    EXPECT_EQ(std::string(found.text.c_str()), "unchanged");
}

std::string numbered(const char *prefix, int i) { return prefix + std::to_string(i); }

} // namespace

TEST(TUVIKAttributeMapper, LooksUpInBothDirections)
{
    TUVIKAttributeMapper mapper;
    EXPECT_EQ(mapper.mapAttribute("A", "a", TUVIKImporter::ATTRIB_TEXT, "x"), 0);
    EXPECT_EQ(mapper.mapAttribute("B", "b", TUVIKImporter::ATTRIB_INTEGER, "y"), 0);
    EXPECT_EQ(mapper.mapAttribute("C", "c", TUVIKImporter::ATTRIB_REAL, "z"), 0);

    expectFound(byFirst(mapper, "C"), "c", TUVIKImporter::ATTRIB_REAL, "z");
    expectFound(bySecond(mapper, "a"), "A", TUVIKImporter::ATTRIB_TEXT, "x");
    expectFound(byFirst(mapper, "B"), "b", TUVIKImporter::ATTRIB_INTEGER, "y");
    // Each direction searches its own column only.
    expectNotFound(byFirst(mapper, "a"));
    expectNotFound(bySecond(mapper, "C"));
    // The two misses above are reported through the return value alone and leave the mapper's own
    // status at 0.
    EXPECT_EQ(mapper.getStatus(), 0);
}

TEST(TUVIKAttributeMapper, FirstMatchWinsAndCaseMatters)
{
    TUVIKAttributeMapper mapper;
    mapper.mapAttribute("A", "first", TUVIKImporter::ATTRIB_DATE, "1");
    mapper.mapAttribute("A", "second", TUVIKImporter::ATTRIB_BOOLEAN, "2");
    mapper.mapAttribute("Tiefe", "depth", TUVIKImporter::ATTRIB_REAL, "m");
    // Two first names share one second name, so the reverse search has two candidates and must
    // return the one added earlier, with text m and not ft.
    mapper.mapAttribute("Tiefe2", "depth", TUVIKImporter::ATTRIB_REAL, "ft");
    expectFound(byFirst(mapper, "A"), "first", TUVIKImporter::ATTRIB_DATE, "1");
    expectFound(bySecond(mapper, "depth"), "Tiefe", TUVIKImporter::ATTRIB_REAL, "m");

    for (const char *key : {"a", "tiefe", "TIEFE", "Tiefe ", ""}) {
        SCOPED_TRACE(key);
        expectNotFound(byFirst(mapper, key));
    }
    expectNotFound(bySecond(mapper, "Depth"));
}

TEST(TUVIKAttributeMapper, NotFoundLeavesTheOutputsAlone)
{
    TUVIKAttributeMapper empty;
    expectNotFound(byFirst(empty, "A"));
    expectNotFound(bySecond(empty, ""));

    TUVIKAttributeMapper many;
    for (int i = 0; i < 500; ++i)
        many.mapAttribute(("name" + std::to_string(i)).c_str(), ("other" + std::to_string(i)).c_str(),
                          TUVIKImporter::ATTRIB_TEXT, std::to_string(i).c_str());
    expectFound(byFirst(many, "name499"), "other499", TUVIKImporter::ATTRIB_TEXT, "499");
    expectFound(bySecond(many, "other0"), "name0", TUVIKImporter::ATTRIB_TEXT, "0");
    expectNotFound(byFirst(many, "name500"));
}

TEST(TUVIKAttributeMapper, CopiesCarryNoMappings)
{
    TUVIKAttributeMapper mapper;
    mapper.mapAttribute("A", "a", TUVIKImporter::ATTRIB_TEXT, "x");

    TUVIKAttributeMapper copy(mapper);
    expectNotFound(byFirst(copy, "A"));

    TUVIKAttributeMapper target;
    target.mapAttribute("T", "t", TUVIKImporter::ATTRIB_INTEGER, "own");
    // Assignment neither brings in A nor drops T: the target keeps what it had.
    target = mapper;
    expectNotFound(byFirst(target, "A"));
    expectFound(byFirst(target, "T"), "t", TUVIKImporter::ATTRIB_INTEGER, "own");
    const TUVIKAttributeMapper &same = target;
    target = same;
    expectFound(byFirst(target, "T"), "t", TUVIKImporter::ATTRIB_INTEGER, "own");
}

// Fails each allocation of one mapAttribute in turn; the ninth mapping moves
// every column to a larger block size. Afterwards a lookup either reads a
// mapping back whole or finds nothing: it never pairs a name with values lost
// to the failure, and the failed mapping itself is not found.
TEST(TUVIKAttributeMapper, AFailedAddLeavesNoPartialMapping)
{
    // Eight is the largest count before the columns are rebuilt, so this must stay in step with
    // the block growth rule or the failures no longer reach the rebuild.
    const int kept = 8;
    // There is no upper bound because the number of allocations is not known here. If the call
    // made three, rounds 0 to 2 would fail, and round 3 would succeed and end the loop.
    for (long failAt = 0;; ++failAt) {
        SCOPED_TRACE("failing allocation " + std::to_string(failAt));
        TUVIKAttributeMapper mapper;
        for (int i = 0; i < kept; ++i)
            mapper.mapAttribute(numbered("first", i).c_str(), numbered("second", i).c_str(),
                                TUVIKImporter::ATTRIB_INTEGER, numbered("text", i).c_str());
        // Built before the countdown is armed, so that their own allocations are not counted.
        const TUVIKUString first("first8"), second("second8"), text("text8");
        bool failed = false;
        tqtest::failAllocationAfter(failAt);
        try {
            mapper.mapAttribute(first, second, TUVIKImporter::ATTRIB_REAL, text);
        } catch (const std::bad_alloc &) {
            failed = true;
        }
        // After a success the countdown may still be pending and would hit the strings built by
        // the checks below; after a failure it has already reset itself.
        tqtest::failAllocationAfter(-1);

        for (int i = 0; i <= kept; ++i) {
            SCOPED_TRACE("mapping " + std::to_string(i));
            const auto type = i < kept ? TUVIKImporter::ATTRIB_INTEGER : TUVIKImporter::ATTRIB_REAL;
            const Found forward = byFirst(mapper, numbered("first", i).c_str());
            const Found backward = bySecond(mapper, numbered("second", i).c_str());
            // After a failure the ninth mapping must be gone, while an older one may be lost or
            // whole. The forward result decides which, and the backward search has to agree: a
            // miss one way and a hit the other fails the test.
            if (failed && (i == kept || forward.status != 0)) {
                expectNotFound(forward);
                expectNotFound(backward);
            } else {
                expectFound(forward, numbered("second", i).c_str(), type, numbered("text", i).c_str());
                expectFound(backward, numbered("first", i).c_str(), type, numbered("text", i).c_str());
            }
        }
        if (!failed)
            break;
    }
}
