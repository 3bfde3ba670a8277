// The DOT dump of internal nodes and the leaf names it points to.
#include "TestLeaves.h"

#include <tqtools3d/suppression/TUVIKRTree.h>

#include <gtest/gtest.h>

#include <iomanip>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace tqtest;
using Internal = TUVIKPP_3_12_0::TUVIKRTreeInternal<double, 2>;

std::string dotName(const Node &node)
{
    // Starts with text in it so that a getDotName that appends instead of replacing would show up
    // in the comparisons.
    std::string name = "previous";
    node.getDotName(name);
    return name;
}

// With a single child the node's box is the child's box. The values cover rounding both ways
// (123.4 to 123, 567.8 to 568), negatives (-2000.4 to -2000) and a large number, 3e6, which must
// appear as 300000000 and not with an exponent.
TEST(TUVIKRTreeDot, InternalNamesAreTheBoxTimesOneHundredRounded)
{
    struct Case {
        Box box;
        const char *name;
    };
    const Case cases[] = {
        {Box(1.234, 5.678, 9.1, 10.0), "I_123_568_910_1000"},
        {Box(0, 0, 10, 5), "I_0_0_1000_500"},
        {Box(-1.5, -20.004, 2, 3e6), "I_-150_-2000_200_300000000"},
    };
    for (const Case &c : cases) {
        Internal node(3);
        node.addChild(coverLeaf(c.box, 0));
        EXPECT_EQ(dotName(node), c.name);
    }
}

// The second child lies inside the first, so the node's box stays (0, 0), (10, 5). Capacity 3
// gives the ports f0 to f2 although two children are present.
TEST(TUVIKRTreeDot, NodeStatementHasOnePortPerReservedSlotAndAnEdgePerChild)
{
    Internal node(3);
    node.addChild(coverLeaf(Box(0, 0, 10, 5), 0));
    node.addChild(coverLeaf(Box(1, 1, 2, 2), 1));
    std::ostringstream out;
    node.toDot(out);
    // Leaf names are asked from the leaves, so this test does not depend on how they are formed.
    const std::string first = dotName(*node.getChild(0));
    const std::string second = dotName(*node.getChild(1));
    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::string> all;
    while (std::getline(lines, line))
        all.push_back(line);
    // One line for the node, then for each child its own statement followed by the edge to it.
    ASSERT_EQ(all.size(), 5u);
    EXPECT_EQ(all[0], "I_0_0_1000_500[label = \"{ (0, 0), (10, 5) | { <f0>  |<f1> |<f2> } } \"];");
    // rfind with position 0 can match only at the start, which makes this a prefix test; the rest
    // of the leaf's label is left open.
    EXPECT_EQ(all[1].rfind(first + "[", 0), 0u) << all[1];
    EXPECT_EQ(all[2], "\"I_0_0_1000_500\":f0:s -> " + first + ":n [headlabel=0];");
    EXPECT_EQ(all[3].rfind(second + "[", 0), 0u) << all[3];
    EXPECT_EQ(all[4], "\"I_0_0_1000_500\":f1:s -> " + second + ":n [headlabel=1];");
}

TEST(TUVIKRTreeDot, BoxValuesFollowTheStreamsFormattingWhichStaysUnchanged)
{
    Internal node(2);
    node.addChild(coverLeaf(Box(0.5, 0, 10, 5), 0));
    std::ostringstream out;
    out << std::fixed << std::setprecision(2);
    node.toDot(out);
    // Two fixed decimals show in the label, while the name keeps its whole numbers, I_50 for 0.5.
    EXPECT_EQ(out.str().substr(0, out.str().find('\n')),
              "I_50_0_1000_500[label = \"{ (0.50, 0.00), (10.00, 5.00) | { <f0>  |<f1> } } \"];");
    EXPECT_EQ(out.precision(), 2);
    EXPECT_TRUE(out.flags() & std::ios::fixed);
}

TEST(TUVIKRTreeDot, EveryLeafOfATreeHasADistinctNameUsableAsAnEdgeHead)
{
    TUVIKPP_3_12_0::TUVIKRTree<double, 2> tree(3);
    // The 40 leaves share four point boxes, ten to each, so names built from the box alone would
    // leave four distinct ones.
    for (int id = 0; id < 40; ++id)
        tree.insert(coverLeaf(Box(id % 4, 0, id % 4, 0), id));
    TUVIKPP_3_12_0::TUVIKRTree<double, 2>::LeafList leaves;
    tree.search(tree.getRoot().getBox(), leaves);
    ASSERT_EQ(leaves.size(), 40u);
    // The form DOT accepts as an identifier without quotes: letters, digits and underscores, not
    // starting with a digit.
    const std::regex identifier("[A-Za-z_][A-Za-z_0-9]*");
    std::set<std::string> names;
    for (const Leaf *leaf : leaves) {
        const std::string name = dotName(*leaf);
        EXPECT_TRUE(std::regex_match(name, identifier)) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 40u);

    std::ostringstream out;
    tree.getRoot().toDot(out);
    const std::string dump = out.str();
    // The arrow before and the port after the name delimit it, so a name that is part of a longer
    // one cannot match by accident.
    for (const std::string &name : names)
        EXPECT_NE(dump.find(" -> " + name + ":n "), std::string::npos) << name;
}

} // namespace
