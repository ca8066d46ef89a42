// The runner's run values: what every run starts from.
#include "Files/Runner/Runner.h"

#include "Files/Room/Room.h"
#include "Files/IO/Platform.h"
#include "Files/Run/Run.h"

#include <gtest/gtest.h>

// Fills the run globals with values a finished run could leave behind, calls Runner_InitRunValues
// once and reads every one of them back, so a reset dropped from that function shows up as a
// leftover.
TEST(Runner, InitRunValuesResetsWhatTheLastRunLeft)
{
    CRoom room;
    // The room lives on this test's stack, so the null check on Run_Room further down also shows
    // that no pointer to it outlives the test.
    Run_SetCurrentRoom(&room);
    g_CurrentRoomIndex = 3;
    g_CaptionScore = "Score: ";
    g_CaptionHealth = "HP";
    g_Score = 120;
    g_ShowScore = false;
    g_Lives = 2;
    g_ShowLives = true;
    g_Health = 5;
    g_ShowHealth = true;
    g_ViewCurrent = 4;
    g_CursorSprite = 7;
    g_StepCounter = 99;
    g_TransitionKind = 2;
    g_DrawEventsEnabled = false;
    g_ApplicationSurface = 1;
    g_ApplicationSurfaceWidth = 640;
    g_PlatformDisplay.appSurfaceDrawn = false;
    g_GameId = 12;
    g_StoppedByDebugger = true;
    g_QuitRequested = true;

    Runner_InitRunValues();
    EXPECT_EQ(g_CaptionScore, "Score: '");
    EXPECT_EQ(g_CaptionLives, "Lives: ");
    EXPECT_EQ(g_CaptionHealth, "Health: ");
    EXPECT_EQ(g_Score, 0);
    EXPECT_TRUE(g_ShowScore);
    // The three counters start differently: score at 0 and shown, lives at -1 and health at 100,
    // both hidden. Each was set to the opposite visibility above.
    EXPECT_EQ(g_Lives, -1);
    EXPECT_FALSE(g_ShowLives);
    EXPECT_EQ(g_Health, 100.0);
    EXPECT_FALSE(g_ShowHealth);
    EXPECT_EQ(g_ViewCurrent, 0);
    EXPECT_EQ(g_CursorSprite, -1);
    EXPECT_EQ(g_StepCounter, 0);
    EXPECT_EQ(g_TransitionKind, 0);
    EXPECT_TRUE(g_DrawEventsEnabled);
    EXPECT_EQ(g_ApplicationSurface, APPLICATION_SURFACE_NONE);
    EXPECT_EQ(g_ApplicationSurfaceWidth, -1);
    EXPECT_EQ(g_ApplicationSurfaceHeight, -1);
    EXPECT_TRUE(g_PlatformDisplay.appSurfaceDrawn);
    EXPECT_EQ(g_GameId, 0);
    EXPECT_FALSE(g_RunFlag);
    EXPECT_FALSE(g_StoppedByDebugger);
    EXPECT_FALSE(g_QuitRequested);
    EXPECT_EQ(Run_Room, nullptr);
    EXPECT_EQ(g_CurrentRoomIndex, -1);
}
