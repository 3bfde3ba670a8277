#include <tqtools3d/platform/foundation/TUVIKSList.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using TUVIKPP_3_12_0::TUVIKSList;

// Nodes come from blocks and removed nodes are reused: long lists, removals
// in between and copies keep every value in order, and owned values are
// destroyed exactly once.
TEST(TUVIKSList, LongListsWithRemovalsKeepTheirOrder)
{
    TUVIKSList<std::string> list;
    std::vector<std::string> expected;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5000; ++i) {
            list.append(std::to_string(round) + ":" + std::to_string(i));
            expected.push_back(std::to_string(round) + ":" + std::to_string(i));
        }
        for (int i = 0; i < 1500; ++i) {
            list.removeFirst();
            expected.erase(expected.begin());
        }
    }
    list.prepend("head");
    expected.insert(expected.begin(), "head");
    const TUVIKSList<std::string> copy(list);
    EXPECT_EQ(std::vector<std::string>(copy.begin(), copy.end()), expected);
    EXPECT_EQ(std::vector<std::string>(list.begin(), list.end()), expected);
    EXPECT_EQ(list.size(), expected.size());

    auto tracked = std::make_shared<int>(7);
    {
        TUVIKSList<std::shared_ptr<int>> holders;
        for (int i = 0; i < 100; ++i)
            holders.append(tracked);
        holders.removeFirst();
        EXPECT_EQ(tracked.use_count(), 100);
        holders.clear();
        EXPECT_EQ(tracked.use_count(), 1);
        holders.append(tracked); // usable again after clear
        EXPECT_EQ(holders.first(), tracked);
    }
    EXPECT_EQ(tracked.use_count(), 1);
}
