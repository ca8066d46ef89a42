// The desktop control reader through the real controller: each key and gamepad button on
// the step its controls show it, the stick's latch, and the menu mapping of the d-pad and
// the stick while paused.
#include "game/player/PlayerFixture.h"

#include "Files/IO/Gamepad.h"
#include "support/FakeGamepadHost.h"

#include <iterator>
#include <string>

namespace {

using namespace game;

// The three forms of a control, read off the globals each step.
struct Reading {
    double held, pressed, released;
    bool operator==(const Reading&) const = default;
};

std::string Describe(const std::vector<Reading>& steps)
{
    std::string text;
    for (const Reading& r : steps)
        text += "(" + std::to_string(int(r.held)) + std::to_string(int(r.pressed)) + std::to_string(int(r.released)) + ")";
    return text;
}

class ControlInputTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        Host::Gamepad_SetBackEnd(&pads);
        pads.users[0].connected = true;
        pads.users[1].connected = true;
        PlayerFixture::SetUp();
        kit::g_Self = caller;
    }
    void TearDown() override
    {
        PlayerFixture::TearDown();
        Host::Gamepad_SetBackEnd(nullptr);
    }

    // Frames run; self is the controller, whose variables the reader keeps.
    void Frames(int n)
    {
        ASSERT_TRUE(harness->Step(n));
        kit::g_Self = caller;
    }
    void Frame() { Frames(1); }

    FakeGamepadHost pads;
};

constexpr int kDelivered = 1;

struct KeyCase {
    double key;
    kit::Ref held, pressed;
    bool upButton; // with its went-up control; left and right have none
    int lateBy;    // frames after a key whose state the reader asks directly
};

// Each key goes down between two frames, is held for three frames and let go: the
// controls it gives, frame by frame. The harness's window hands a key to the input of the
// second frame after it; Space, A, Q and D reach the read of that frame, the arrows and
// Shift, through the controller's key events, which run after its Begin Step, one frame
// later.
TEST_F(ControlInputTest, EachKeyGivesItsControlsOnItsStep)
{
    const KeyCase cases[] = {
        {vk_space, global.dUpHeld, global.dUp, true, 0},
        {'A', global.dLeft, global.dLeftPressed, false, 0},
        {'Q', global.dLeft, global.dLeftPressed, false, 0},
        {'D', global.dRight, global.dRightPressed, false, 0},
        {vk_shift, global.dUpHeld, global.dUp, true, 1},
        {vk_left, global.dLeft, global.dLeftPressed, false, 1},
        {vk_right, global.dRight, global.dRightPressed, false, 1},
    };
    for (const KeyCase& c : cases) {
        std::vector<Reading> seen, expected;
        harness->KeyDown(uint8_t(c.key));
        for (int frame = 0; frame < 7; frame++) {
            if (frame == 3) harness->KeyUp(uint8_t(c.key));
            Frame();
            seen.push_back({RealOf(c.held), RealOf(c.pressed), c.upButton ? RealOf(global.dUpRel) : 0});
            EXPECT_EQ(RealOf(global.anyInput), RealOf(c.pressed)) << c.key << " frame " << frame;
        }
        for (int frame = 0; frame < 7; frame++) {
            const int since = frame - kDelivered - c.lateBy;
            expected.push_back({since >= 0 && since < 3 ? 1.0 : 0.0, since == 0 ? 1.0 : 0.0,
                                c.upButton && since == 3 ? 1.0 : 0.0});
        }
        EXPECT_EQ(Describe(seen), Describe(expected)) << "key " << c.key;
    }
    ExpectNoError();
}

TEST_F(ControlInputTest, AAndDTogetherHoldBothAndAJoiningQPresses)
{
    harness->KeyDown('A');
    harness->KeyDown('D');
    Frames(1 + kDelivered);
    EXPECT_EQ(RealOf(global.dLeft), 1);
    EXPECT_EQ(RealOf(global.dRight), 1);
    harness->KeyUp('A');
    harness->KeyUp('D');
    harness->KeyDown('Q');
    Frames(2 + kDelivered);
    ASSERT_EQ(RealOf(global.dLeft), 1);
    ASSERT_EQ(RealOf(global.dLeftPressed), 0) << "Q held";
    harness->KeyDown('A');
    Frames(1 + kDelivered);
    EXPECT_EQ(RealOf(global.dLeftPressed), 1) << "A's own went-down";
    EXPECT_EQ(RealOf(global.anyInput), 1);
}

// A button of gamepad slot 0 reaches the read of the frame it changes in; slot 1 is not
// read on the desktop.
TEST_F(ControlInputTest, GamepadButtonsGiveTheirControlsInTheirStep)
{
    const struct {
        uint16_t button;
        kit::Ref pad, control, pressedControl;
    } cases[] = {
        {Host::XINPUT_GAMEPAD_A, global.padUpHeld, global.dUpHeld, global.dUp},
        {Host::XINPUT_GAMEPAD_DPAD_LEFT, global.padLeft, global.dLeft, global.dLeftPressed},
        {Host::XINPUT_GAMEPAD_DPAD_RIGHT, global.padRight, global.dRight, global.dRightPressed},
    };
    for (const auto& c : cases) {
        pads.users[1].state.buttons = c.button;
        Frame();
        EXPECT_EQ(RealOf(c.control), 0) << c.button << ": slot 1";
        pads.users[1].state.buttons = 0;
        pads.users[0].state.buttons = c.button;
        Frame();
        EXPECT_EQ(RealOf(c.pad), 1) << c.button;
        EXPECT_EQ(RealOf(c.control), 1) << c.button;
        EXPECT_EQ(RealOf(c.pressedControl), 1) << c.button;
        Frame();
        EXPECT_EQ(RealOf(c.control), 1) << c.button;
        EXPECT_EQ(RealOf(c.pressedControl), 0) << c.button;
        pads.users[0].state.buttons = 0;
        Frame();
        EXPECT_EQ(RealOf(c.control), 0) << c.button;
    }
    pads.users[0].state.buttons = Host::XINPUT_GAMEPAD_A;
    Frame();
    EXPECT_EQ(RealOf(global.padUp), 1);
    pads.users[0].state.buttons = 0;
    Frame();
    EXPECT_EQ(RealOf(global.padUpRel), 1);
    EXPECT_EQ(RealOf(global.dUpRel), 1);
    pads.users[0].state.buttons = Host::XINPUT_GAMEPAD_B;
    Frame();
    EXPECT_EQ(RealOf(global.padCancel), 1);
    EXPECT_EQ(RealOf(global.anyInput), 0) << "cancel is no fresh input";
    Frame();
    EXPECT_EQ(RealOf(global.padCancel), 0);
    pads.users[0].state.buttons = Host::XINPUT_GAMEPAD_DPAD_UP | Host::XINPUT_GAMEPAD_DPAD_DOWN;
    Frame();
    EXPECT_EQ(RealOf(global.dLeft) + RealOf(global.dRight), 0) << "the d-pad's up and down do nothing in play";
}

// Whole deflections of the left stick; a small one lies inside the dead zone of 0.65.
constexpr int16_t kFull = 32767, kSmall = 16000;

TEST_F(ControlInputTest, TheStickPressesOnceUntilItIsBackInsideTheDeadZone)
{
    const struct {
        int16_t lx, ly;
        double right, rightPressed, latch;
    } steps[] = {
        {kFull, 0, 1, 1, 1},  {kFull, 0, 1, 0, 1},  {kFull, 0, 1, 0, 1},  {kSmall, 0, 0, 0, 0},
        {kFull, 0, 1, 1, 1},  {kFull, kFull, 1, 0, 1}, {0, kFull, 0, 0, 0}, {kFull, 0, 1, 1, 1},
    };
    int n = 0;
    for (const auto& s : steps) {
        pads.users[0].state.thumbLX = s.lx;
        pads.users[0].state.thumbLY = s.ly;
        Frame();
        EXPECT_EQ(RealOf(global.padRight), s.right) << n;
        EXPECT_EQ(RealOf(global.dRight), s.right) << n;
        EXPECT_EQ(RealOf(global.dRightPressed), s.rightPressed) << n;
        EXPECT_EQ(RealOf(self.analogPressed), s.latch) << n;
        EXPECT_EQ(RealOf(global.dLeft), 0) << n << ": the vertical stick does nothing in play";
        n++;
    }
    pads.users[0].state.thumbLX = -kFull;
    pads.users[0].state.thumbLY = 0;
    Frame();
    EXPECT_EQ(RealOf(global.dLeft), 1);
    EXPECT_EQ(RealOf(global.dLeftPressed), 0) << "the latch holds across a swing through centre in one step";
}

TEST_F(ControlInputTest, PausedTheDpadAndTheStickMoveAlongAMenu)
{
    // Which way of the stick the runtime reports as down, the positive vertical axis.
    pads.users[0].state.thumbLY = kFull;
    Frame();
    const double down = RealOf(gamepad_axis_value(0, gp_axislv)) > 0 ? 1 : -1;
    pads.users[0].state.thumbLY = 0;
    Frame();
    global.isPaused = 1;
    const struct {
        uint16_t buttons;
        int16_t lx, ly;
        double left, leftPressed, right, rightPressed;
    } steps[] = {
        {Host::XINPUT_GAMEPAD_DPAD_UP, 0, 0, 1, 1, 0, 0},
        {Host::XINPUT_GAMEPAD_DPAD_UP, 0, 0, 1, 0, 0, 0},
        // Rolled straight over to the other side: left was held in the previous step.
        {Host::XINPUT_GAMEPAD_DPAD_DOWN, 0, 0, 0, 0, 1, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {Host::XINPUT_GAMEPAD_DPAD_DOWN, 0, 0, 0, 0, 1, 1},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, int16_t(-kFull * down), 1, 1, 0, 0},
        {0, 0, 0, 0, 0, 0, 0},
        {0, 0, int16_t(kFull * down), 0, 0, 1, 1},
        {0, 0, 0, 0, 0, 0, 0},
        // Off centre horizontally too: the horizontal axis wins.
        {0, kFull, int16_t(-kFull * down), 0, 0, 1, 1},
    };
    int n = 0;
    for (const auto& s : steps) {
        pads.users[0].state.buttons = s.buttons;
        pads.users[0].state.thumbLX = s.lx;
        pads.users[0].state.thumbLY = s.ly;
        Frame();
        EXPECT_EQ(RealOf(global.dLeft), s.left) << n;
        EXPECT_EQ(RealOf(global.dLeftPressed), s.leftPressed) << n;
        EXPECT_EQ(RealOf(global.dRight), s.right) << n;
        EXPECT_EQ(RealOf(global.dRightPressed), s.rightPressed) << n;
        n++;
    }
    global.isPaused = 0;
}

TEST_F(ControlInputTest, TheOlderReaderReadsBothPadsAndForgetsTheMobileSlot)
{
    pads.users[1].state.buttons = Host::XINPUT_GAMEPAD_A;
    pads.users[1].state.thumbLX = kFull;
    Frame();
    self.iosGamepad = 3;
    script127();
    EXPECT_EQ(RealOf(self.iosGamepad), -1);
    EXPECT_EQ(RealOf(global.padUpHeld), 1);
    EXPECT_EQ(RealOf(global.dUpHeld), 1);
    EXPECT_EQ(RealOf(global.dRight), 1);
    scrControlInput();
    EXPECT_EQ(RealOf(global.dUpHeld), 0) << "slot 0 alone";
    EXPECT_EQ(RealOf(global.dRight), 0);
}

} // namespace
