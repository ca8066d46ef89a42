// A headless main window whose window procedure feeds the input state, started fresh
// for each test; Step() pumps what was injected and starts a step.
#pragma once

#include "Files/IO/IO.h"
#include "Files/IO/Gesture.h"
#include "Files/IO/Platform.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Runner/Exit.h"
#include "Host/Window/Headless/HeadlessWindow.h"
#include "Win32/MainWindow.h"

#include <gtest/gtest.h>

class InputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = static_cast<Host::HeadlessWindow*>(Host::Window_Host());
        ASSERT_NE(window, nullptr);
        window->Reset();
        Window_ResetState();
        IO_Init();
        IO_StartStep(); // the first step hands the step side to the window side
        MainWindowSettings settings;
        settings.width = 320;
        settings.height = 240;
        settings.infoFlags = INFO_SHOW_CURSOR;
        settings.title = "Game";
        ASSERT_TRUE(Window_Create(settings));
        window->PumpMessages();
    }
    void TearDown() override
    {
        Window_Destroy();
        window->PumpMessages();
        window->Reset();
        Window_ResetState();
        IO_End();
        Gesture_Shutdown();
        g_GestureSettings = GestureSettings();
        Platform_ResetState();
        g_RecordInput = g_PlaybackInput = false;
        g_InputRecordingFile.clear();
        g_LaunchedByLauncher = false;
    }

    // As the main loop does: the messages after the last frame, the snapshot, the step.
    void Step()
    {
        window->PumpMessages();
        IO_TakeEventSnapshot();
        IO_StartStep();
    }
    void Key(uint8_t vk, bool down, bool repeat = false) { window->InjectKey(vk, down, 0, false, repeat); }

    Host::HeadlessWindow* window = nullptr;
};
