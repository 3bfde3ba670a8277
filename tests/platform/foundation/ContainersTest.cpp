/*
 * Pins down when the array, the two linked lists and the owning handle reallocate, destroy
 * elements or take over an object. Lifetimes are observed through Tracked, whose static counters
 * outlive a test, so the tests that count set alive to 0 first. They then put the containers in an
 * inner scope, so that the destructors have run before the last count. Failed copies are provoked
 * by setting copiesBeforeFailure just before the operation under test.
 */
#include <tqtools3d/platform/foundation/TUVIKArray.h>
#include <tqtools3d/platform/foundation/TUVIKDList.h>
#include <tqtools3d/platform/foundation/TUVIKSList.h>
#include <tqtools3d/platform/foundation/TUVIKType.h>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using TUVIKPP_3_12_0::TUVIKArray;
using TUVIKPP_3_12_0::TUVIKDList;
using TUVIKPP_3_12_0::TUVIKSList;
using TUVIKPP_3_12_0::TUVIKType;

namespace {

// Counts live instances, to show what a container destroys; a copy throws
// once `copiesBeforeFailure` copies have succeeded (never while it is negative).
struct Tracked {
    static int alive;
    static int copiesBeforeFailure;
    int value;
    // The default argument makes the type default-constructible, which TUVIKArray<Tracked> a(4)
    // depends on.
    explicit Tracked(int v = 0) : value(v) { ++alive; }
    Tracked(const Tracked &other) : value(other.value)
    {
        if (copiesBeforeFailure == 0) {
            // Disarmed before the throw, so one setting causes one failure. With 2, two copies
            // succeed while the counter goes 2, 1, 0, and the third throws.
            copiesBeforeFailure = -1;
            throw std::runtime_error("copy failed");
        }
        if (copiesBeforeFailure > 0)
            --copiesBeforeFailure;
        // Counted after the possible throw: no destructor runs for an object whose constructor
        // threw, so counting earlier would leave alive one too high.
        ++alive;
    }
    ~Tracked() { --alive; }
};
int Tracked::alive = 0;
int Tracked::copiesBeforeFailure = -1;

} // namespace

TEST(TUVIKArray, GrowsToExactlyTheRequestedSizeAndNeverShrinks)
{
    TUVIKArray<double> a;
    EXPECT_EQ(a.size(), 0u);
    EXPECT_EQ(a.capacity(), 0u);

    struct Step {
        std::uint32_t newSize;
        std::uint32_t size;
        std::uint32_t capacity;
    };
    // The steps run on one array, so capacity carries over. Shrinking to 4 keeps 10, growing back
    // to 10 reuses it, and 11 gives exactly 11 rather than a doubled capacity.
    const Step steps[] = {{3, 3, 3}, {10, 10, 10}, {4, 4, 10}, {10, 10, 10}, {11, 11, 11}, {0, 0, 11}, {200, 200, 200}};
    for (const Step &step : steps) {
        a.setSize(step.newSize);
        EXPECT_EQ(a.size(), step.size) << "setSize(" << step.newSize << ")";
        EXPECT_EQ(a.capacity(), step.capacity) << "setSize(" << step.newSize << ")";
    }
}

TEST(TUVIKArray, GrowingKeepsTheFirstElements)
{
    TUVIKArray<std::string> a(3);
    a[0] = "a";
    a[1] = "b";
    a[2] = "c";
    // Dropping to 2 discards "c". After growing to 5, slot 2 must be a new empty string and not
    // the old value.
    a.setSize(2);
    a.setSize(5);
    EXPECT_EQ(a[0], "a");
    EXPECT_EQ(a[1], "b");
    EXPECT_EQ(a[2], ""); // re-grown elements are freshly constructed
    EXPECT_EQ(a.capacity(), 5u);
}

TEST(TUVIKArray, AssignmentIsDeepAndReallocatesOnlyWhenTooSmall)
{
    TUVIKArray<double> source{1.0, 2.0, 3.0};
    TUVIKArray<double> roomy(10);
    // Comparing this address after the assignment shows that the block for 10 elements was reused
    // for the 3 copied ones.
    const double *storage = roomy.data();
    roomy = source;
    EXPECT_EQ(roomy.size(), 3u);
    EXPECT_EQ(roomy.capacity(), 10u);
    EXPECT_EQ(roomy.data(), storage);

    TUVIKArray<double> tight(1);
    tight = source;
    EXPECT_EQ(tight.capacity(), 3u);

    // Writing to the target and then reading the source would expose storage shared between the
    // two.
    tight[0] = 99.0;
    EXPECT_EQ(source[0], 1.0);
    TUVIKArray<double> copy(source);
    copy[1] = -1.0;
    EXPECT_EQ(source[1], 2.0);

    const TUVIKArray<double> &alias = copy; // self-assignment keeps the contents
    copy = alias;
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy[1], -1.0);
}

TEST(TUVIKArray, DestroysElementsItDropsAndHolds)
{
    Tracked::alive = 0;
    {
        TUVIKArray<Tracked> a(4);
        EXPECT_EQ(Tracked::alive, 4);
        // Shrinking destroys the three dropped elements at once, although their memory stays
        // reserved.
        a.setSize(1);
        EXPECT_EQ(Tracked::alive, 1);
        // The temporary is gone by the end of the statement, so the count rises by one, for the
        // array's own copy.
        a.append(Tracked(7));
        EXPECT_EQ(Tracked::alive, 2);
        EXPECT_EQ(a[1].value, 7);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(TUVIKArray, AFailingElementCopyLeaksNothingAndLeavesAValidArray)
{
    Tracked::alive = 0;
    {
        TUVIKArray<Tracked> source{Tracked(1), Tracked(2), Tracked(3), Tracked(4)};
        // The temporaries of the initializer list have been destroyed by now, so this counts just
        // what source holds.
        const int sourceAlive = Tracked::alive;

        // The third of four copies throws inside the constructor, which must destroy the two
        // finished copies itself because the array's destructor will not run.
        Tracked::copiesBeforeFailure = 2;
        EXPECT_THROW(TUVIKArray<Tracked> copy(source), std::runtime_error);
        EXPECT_EQ(Tracked::alive, sourceAlive);

        TUVIKArray<Tracked> target;
        // Assignment gives a weaker promise than append below: the target keeps the two elements
        // copied before the failure, hence size 2 and two more live objects.
        Tracked::copiesBeforeFailure = 2;
        EXPECT_THROW(target = source, std::runtime_error);
        ASSERT_EQ(target.size(), 2u);
        EXPECT_EQ(target[1].value, 2);
        EXPECT_EQ(Tracked::alive, sourceAlive + 2);

        // Growing a full array copies every element into fresh storage (after
        // the appended value); a failure there leaves the elements as they were.
        TUVIKArray<Tracked> full{Tracked(5), Tracked(6)};
        const int before = Tracked::alive;
        // The copies of 9 and of element 5 succeed, and the copy of element 6 throws.
        Tracked::copiesBeforeFailure = 2;
        EXPECT_THROW(full.append(Tracked(9)), std::runtime_error);
        ASSERT_EQ(full.size(), 2u);
        EXPECT_EQ(full[0].value, 5);
        EXPECT_EQ(full[1].value, 6);
        EXPECT_EQ(Tracked::alive, before);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(TUVIKArray, AppendOfOwnElementSurvivesReallocation)
{
    TUVIKArray<std::string> a{"first"};
    // The argument refers into the array's own storage. If append released the old block before
    // copying the value, it would read a destroyed string.
    a.append(a[0]);
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1], "first");
}

TEST(TUVIKType, CopyAndAssignmentMoveTheObject)
{
    Tracked::alive = 0;
    {
        TUVIKType<Tracked> a(new Tracked(1));
        // Copying empties the source handle, so a must not be dereferenced afterwards.
        TUVIKType<Tracked> b(a);
        EXPECT_TRUE(a.isEmpty());
        ASSERT_FALSE(b.isEmpty());
        EXPECT_EQ(b->value, 1);

        TUVIKType<Tracked> c(new Tracked(2));
        c = b; // deletes 2, takes 1
        EXPECT_TRUE(b.isEmpty());
        EXPECT_EQ(c->value, 1);
        EXPECT_EQ(Tracked::alive, 1);

        Tracked *same = c.get();
        // Deleting the held object without first comparing the pointers would leave c pointing at
        // freed memory.
        c = same; // giving it its own object keeps it
        EXPECT_EQ(Tracked::alive, 1);
        // The old object is deleted as the new one is taken, so the count stays at 1.
        c = new Tracked(3);
        EXPECT_EQ(Tracked::alive, 1);
        EXPECT_EQ(c->value, 3);
    }
    EXPECT_EQ(Tracked::alive, 0);
}

TEST(TUVIKLists, WalkInOrderAndNeverFreeWhatValuesPointTo)
{
    Tracked::alive = 0;
    // These live on the stack outside the lists' scope. A list that deleted its pointers would
    // bring the final count below 3.
    Tracked one(1), two(2), three(3);
    {
        TUVIKSList<const Tracked *> single;
        TUVIKDList<const Tracked *> twice;
        for (const Tracked *t : {&one, &two, &three}) {
            single.append(t);
            twice.append(t);
        }
        // The same pointer is now in the list twice, giving 3, 1, 2, 3. Removing the first leaves
        // 1, 2, 3.
        single.prepend(&three);
        std::string order;
        for (const Tracked *t : single)
            order += std::to_string(t->value);
        EXPECT_EQ(order, "3123");
        order.clear();
        for (const Tracked *t : twice)
            order += std::to_string(t->value);
        EXPECT_EQ(order, "123");
        EXPECT_EQ(twice.last()->value, 3);
        single.removeFirst();
        EXPECT_EQ(single.first()->value, 1);
        EXPECT_EQ(single.size(), 3u);
    }
    EXPECT_EQ(Tracked::alive, 3);
}

TEST(TUVIKLists, DoublyLinkedListOwnsMoveOnlyHandles)
{
    Tracked::alive = 0;
    {
        TUVIKDList<TUVIKType<Tracked>> islands;
        islands.append(TUVIKType<Tracked>(new Tracked(5)));
        TUVIKType<Tracked> handle(new Tracked(6));
        // Appending a named handle moves the object into the list's node and leaves the handle
        // empty, so the object has one owner.
        islands.append(handle);
        EXPECT_TRUE(handle.isEmpty());
        EXPECT_EQ(islands.size(), 2u);
        EXPECT_EQ(islands.last()->value, 6);
    }
    EXPECT_EQ(Tracked::alive, 0);
}
