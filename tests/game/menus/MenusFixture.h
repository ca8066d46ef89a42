// The menus' tests: the game on the stand-in with gamepad 0 as the player's hand, whose
// buttons the controller reads in the step they change, and the menu sounds watched.
#pragma once

#include "Files/Debug/Error.h"
#include "Files/IO/Win32/SaveArea.h"
#include "game/GameFixture.h"
#include "support/FakeGamepadHost.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// The watched scripts' calls (tests/game/player/PlayerFixture.cpp).
extern std::vector<std::vector<double>> g_soundPlayOLCalls, g_scrNextLevelCalls, g_styleUpdateCalls;

constexpr uint16_t kConfirm = Host::XINPUT_GAMEPAD_A;
constexpr uint16_t kCancel = Host::XINPUT_GAMEPAD_B;
constexpr uint16_t kLeft = Host::XINPUT_GAMEPAD_DPAD_LEFT;
constexpr uint16_t kRight = Host::XINPUT_GAMEPAD_DPAD_RIGHT;

class MenusFixture : public GameFixture {
protected:
    void SetUp() override
    {
        Host::Gamepad_SetBackEnd(&pads);
        pads.users[0].connected = true;
        GameFixture::SetUp();
        // The unlock state that the unlock scripts work out at start: nothing unlocked.
        game::global.unlockMax = 0;
        game::global.styleUnlock = 0;
        std::filesystem::remove(std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini");
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        Host::Gamepad_SetBackEnd(nullptr);
    }

    // Frames run; self is the controller again.
    void Frames(int n = 1)
    {
        ASSERT_TRUE(harness->Step(n));
        const std::vector<int32_t> controllers = harness->Instances("objControlerN");
        ASSERT_EQ(controllers.size(), 1u);
        caller = Instance_FindById(controllers[0]);
        kit::g_Self = caller;
    }
    // The buttons held for one frame, then let go for one.
    void Tap(uint16_t buttons)
    {
        pads.users[0].state.buttons = buttons;
        Frames();
        pads.users[0].state.buttons = 0;
        Frames();
    }

    // The one menu of an object, or no instance (noone), whose variables read as unset.
    static constexpr int32_t kNoMenu = -4;
    int32_t Menu(const char* object) const
    {
        const std::vector<int32_t> ids = harness->Instances(object);
        return ids.size() == 1 ? ids[0] : kNoMenu;
    }
    size_t Count(const char* object) const { return harness->Instances(object).size(); }

    static std::vector<double> Sounds()
    {
        std::vector<double> sounds;
        for (const std::vector<double>& call : g_soundPlayOLCalls) sounds.push_back(call[0]);
        return sounds;
    }
    static std::string SaveText()
    {
        std::ifstream in(std::filesystem::path(Platform_GetSaveDirectory()) / "save.ini", std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void ExpectNoError()
    {
        const CountedString* last = Error_GetLast();
        EXPECT_FALSE(Error_GetOccurred()) << (last && last->text ? last->text : "");
    }

    FakeGamepadHost pads;
};
