/*
 * Drives the terminal progress bar against a string stream and checks the drawn text, the step
 * count and the cancel signal.
 */
#include <tqtools3d/platform/foundation/TUVIKTerminalProgress.h>

#include <gtest/gtest.h>

#include <sstream>

using TUVIKPP_3_12_0::TUVIKTerminalProgress;

TEST(TUVIKTerminalProgress, CountsStepsDrawsPercentagesAndCancels)
{
    std::ostringstream out;
    TUVIKTerminalProgress progress(out, 10);
    progress.setTitle("suppress");
    progress.setNumSteps(4);
    EXPECT_TRUE(progress.step());
    EXPECT_TRUE(progress.step());
    EXPECT_EQ(progress.getStepsDone(), 2u);
    // Two of 4 steps are 50%, which fills 5 of the 10 columns.
    EXPECT_NE(out.str().find("suppress [#####.....] 50%"), std::string::npos) << out.str();

    progress.requestCancel();
    // Cancelling reaches the working loop through the return value of step.
    EXPECT_FALSE(progress.step());
    progress.finish();
    EXPECT_NE(out.str().find("100%"), std::string::npos);
}

TEST(TUVIKTerminalProgress, ZeroStepsAndOverrunsStayWithinTheBar)
{
    std::ostringstream out;
    TUVIKTerminalProgress progress(out, 4);
    progress.setNumSteps(0);
    EXPECT_TRUE(progress.step());
    // This step goes past the announced total of zero; it is still counted, but the percentage
    // must not pass 100.
    EXPECT_TRUE(progress.step());
    EXPECT_EQ(out.str().find("101%"), std::string::npos);
    EXPECT_EQ(progress.getStepsDone(), 2u);
}
