// The touch buttons of phones and tablets: the layouts on each platform size and turn,
// the finger rules through real touches on a phone running the well (the controller's
// begin step reads them with the mobile reader), the mobile reader's gamepad, and the
// buttons drawn, traced on the GL ES device.
#include "game/player/PlayerFixture.h"

#include "Files/IO/Gamepad.h"
#include "Files/IO/IO.h"
#include "Files/IO/Platform.h"
#include "game/player/DrawTrace.h"
#include "support/FakeGamepadHost.h"

#include <cmath>

namespace {

using namespace game;

// display_get_orientation answers as the desktop (0); tests that turn a tablet answer here.
double g_orientation = 0;
void Orientation(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // The answer goes out through result, and the other arguments are ignored. g_orientation can
    // therefore change between two steps of one test.
    ScriptValue_SetReal(result, g_orientation);
}

// The layout values the controller keeps, gathered so that a whole layout can be compared at once.
// Values are given by position in Read and in the expected constants, so a change to the field
// order must be made in all of them.
struct Layout {
    double leftEnd, rightEnd, between, ubs, vtop, vbottom, gap, spriteLeft, spriteRight, spriteJump;
};
// The drawing places, which only the tablet tests compare; the phone's row is worked out when it
// is drawn.
struct TabletPlaces {
    double leftButtonx, rightButtonx, upButtonx, buttonsy;
};

class TouchLayoutTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        PlayerFixture::SetUp();
        // The touch scripts keep their state on the instance that runs them, so self has to be the
        // controller before they are called or their values are read.
        kit::g_Self = caller;
        global.isTablet = 0;
        global.isAndroidTablet = 0;
        global.tabletOrientation = 0;
        // The shift that the expected portrait numbers are built on: with 20 the left button ends
        // at 28, with 10 at 18.
        global.tabletButtonAdjustx = 20;
        global.dLeft = 0;
        Function_ReplaceImpl("display_get_orientation", Orientation);
        // The variable outlives a test, so a turn left by an earlier one is undone here.
        g_orientation = 0;
    }
    static Layout Read()
    {
        return {RealOf(self.leftEnd),  RealOf(self.rightEnd),   RealOf(self.betweenRightAndUp),
                RealOf(self.ubs),      RealOf(self.vtop),       RealOf(self.vbottom),
                RealOf(self.pauseTapGap), RealOf(self.spriteLeft), RealOf(self.spriteRight),
                RealOf(self.spriteJump)};
    }
    static TabletPlaces Places()
    {
        return {RealOf(self.leftButtonx), RealOf(self.rightButtonx), RealOf(self.upButtonx), RealOf(self.buttonsy)};
    }
    // Comparing field by field makes a failure name the value that differs.
    static void Expect(const Layout& a, const Layout& b)
    {
        EXPECT_EQ(a.leftEnd, b.leftEnd);
        EXPECT_EQ(a.rightEnd, b.rightEnd);
        EXPECT_EQ(a.between, b.between);
        EXPECT_EQ(a.ubs, b.ubs);
        EXPECT_EQ(a.vtop, b.vtop);
        EXPECT_EQ(a.vbottom, b.vbottom);
        EXPECT_EQ(a.gap, b.gap);
        EXPECT_EQ(a.spriteLeft, b.spriteLeft);
        EXPECT_EQ(a.spriteRight, b.spriteRight);
        EXPECT_EQ(a.spriteJump, b.spriteJump);
    }
    static void Expect(const TabletPlaces& a, const TabletPlaces& b)
    {
        EXPECT_EQ(a.leftButtonx, b.leftButtonx);
        EXPECT_EQ(a.rightButtonx, b.rightButtonx);
        EXPECT_EQ(a.upButtonx, b.upButtonx);
        EXPECT_EQ(a.buttonsy, b.buttonsy);
    }
};

// The phone's layout as created, before the first begin step changes rightEnd. vtop 160 less the
// gap of 16 puts the pause border at y 144.
const Layout kPhone = {47, 47, 0, 40, 160, 345, 16, 385, 387, 389};
// The layout a tablet starts with. It is the same for a shift of 20 and of 7, so the shift plays
// no part in it.
const Layout kLandscape = {-78, 64, 218, 32, 160, 250, 48, 386, 388, 391};
const TabletPlaces kLandscapePlaces = {-108, -76, 216, 222};

TEST_F(TouchLayoutTest, APhoneWidensItsRightButtonEveryStepUnlessLeftIsHeld)
{
    // Any value but 0 would do: it shows that the creation script resets playerSprite.
    global.playerSprite = 3;
    scrTouchButtonsCreation();
    Expect(Read(), kPhone);
    // -1 means that no finger holds the button; 0 would not do, as it is a valid device number.
    EXPECT_EQ(RealOf(self.upFinger), -1);
    EXPECT_EQ(RealOf(self.rightFinger), -1);
    EXPECT_EQ(RealOf(global.playerSprite), 0);

    // The begin step replaces the 47 from creation: 56 with left free, 46 with left held. These
    // ten pixels are what moves the start of the up button in the finger test further down.
    scrTouchButtonsBegin();
    EXPECT_EQ(RealOf(self.rightEnd), 56);
    global.dLeft = 1;
    scrTouchButtonsBegin();
    EXPECT_EQ(RealOf(self.rightEnd), 46);
    ExpectNoError();
}

TEST_F(TouchLayoutTest, ATabletStartsInLandscapeAndFollowsItsTurns)
{
    global.isTablet = 1;
    scrTouchButtonsCreation();
    Expect(Read(), kLandscape);
    Expect(Places(), kLandscapePlaces);

    const Layout portrait = {28, 44, 48, 32, 160, 265, 48, 386, 388, 390};
    const TabletPlaces portraitPlaces = {-2, 30, 126, 250};
    // Orientations 1 and 3 both count as portrait, 0 and 2 as landscape. Going from 1 to 3
    // therefore changes neither the flag nor the layout, and 2 then has to bring landscape back.
    const struct {
        double orientation, tabletOrientation;
        bool portrait;
    } turns[] = {{0, 0, false}, {1, 1, true}, {3, 1, true}, {2, 0, false}, {1, 1, true}, {0, 0, false}};
    for (const auto& t : turns) {
        SCOPED_TRACE(t.orientation);
        g_orientation = t.orientation;
        scrTouchButtonsBegin();
        EXPECT_EQ(RealOf(global.tabletOrientation), t.tabletOrientation);
        Expect(Read(), t.portrait ? portrait : kLandscape);
        Expect(Places(), t.portrait ? portraitPlaces : kLandscapePlaces);
    }

    // A new shift takes effect at the next turn only.
    g_orientation = 1;
    // The last case ended in landscape, so this step is a turn and lays out portrait with the old
    // shift of 20.
    scrTouchButtonsBegin();
    global.tabletButtonAdjustx = 10;
    // Still portrait, so no turn takes place and the new shift of 10 is not used yet.
    scrTouchButtonsBegin();
    EXPECT_EQ(RealOf(self.leftEnd), 28);
    // Going to landscape and back makes a fresh turn to portrait, which picks up the shift:
    // leftEnd goes from 28 to 18, and betweenRightAndUp grows from 48 to 58 by the same ten.
    g_orientation = 0;
    scrTouchButtonsBegin();
    g_orientation = 1;
    scrTouchButtonsBegin();
    EXPECT_EQ(RealOf(self.leftEnd), 18);
    EXPECT_EQ(RealOf(self.betweenRightAndUp), 58);
    ExpectNoError();
}

TEST_F(TouchLayoutTest, AnAndroidTabletTakesItsLayoutWithTheShiftEveryStep)
{
    global.isTablet = 1;
    global.isAndroidTablet = 1;
    global.tabletButtonAdjustx = 7;
    scrTouchButtonsCreation();
    // Creation gives the common landscape start; the Android layout arrives only with the first
    // begin step.
    Expect(Read(), kLandscape);
    scrTouchButtonsBegin();
    Expect(Read(), (Layout{15, 57, 29, 32, 160, 280, 32, 386, 388, 390}));
    Expect(Places(), (TabletPlaces{-15, 17, 139, 256}));
    // No turn is needed here: the shift drops from 7 to 2 and leftEnd follows at once from 15 to
    // 10. The orientation of 1 set with it must be ignored, so the flag stays 0.
    global.tabletButtonAdjustx = 2;
    g_orientation = 1;
    scrTouchButtonsBegin();
    EXPECT_EQ(RealOf(self.leftEnd), 10);
    EXPECT_EQ(RealOf(global.tabletOrientation), 0) << "not turned";
    ExpectNoError();
}

// The touch globals: left held and pressed, right held and pressed, up pressed, held and
// released.
struct Touches {
    double left, leftPressed, right, rightPressed, up, upHeld, upRel;
    // EXPECT_EQ compares whole Touches values, which needs this operator.
    bool operator==(const Touches&) const = default;
};

// GoogleTest finds this function by the type's namespace and uses it in failure messages. Left
// pressed and held this step prints as L11 R00 U000.
void PrintTo(const Touches& t, std::ostream* os)
{
    *os << "L" << t.left << t.leftPressed << " R" << t.right << t.rightPressed << " U" << t.up << t.upHeld << t.upRel;
}

// A phone in the well: fingers go down, move and come up on the window between frames, at
// GUI positions; the next frame's begin step reads them.
class TouchFingersTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        // The pads and the reported system must be in place before the fixture's SetUp, so that
        // the game starts with them already known. The asserts below stop the test if it did not
        // come up as a phone.
        Host::Gamepad_SetBackEnd(&pads);
        Platform_SetReportedSystem(os_android, 0);
        PlayerFixture::SetUp();
        ASSERT_EQ(RealOf(global.isPC), 0);
        ASSERT_EQ(RealOf(global.isTablet), 0);
        global.death = 0;
        global.noControl = 0;
        // One frame runs with no finger down, so that each test starts from settled touch state
        // and with self set to the controller.
        Frame();
    }
    void TearDown() override
    {
        // The back end points at pads, a member of this object. It is taken away after the game
        // has been torn down and before the member is destroyed.
        PlayerFixture::TearDown();
        Host::Gamepad_SetBackEnd(nullptr);
    }

    // The window pixel whose GUI position is (gx, gy).
    static void WindowAt(double gx, double gy, int32_t* wx, int32_t* wy)
    {
        // The matrix maps a window x to the GUI as x * m[0] + m[12], and y by m[5] and m[13]; the
        // lines below solve that for the window pixel. The added 0.5 aims at the middle of the GUI
        // pixel: with a scale of 0.5 and no offset, GUI 37 gives window 75, which maps back to
        // 37.5, inside pixel 37.
        float m[16];
        Platform_WindowToGuiMatrix(m);
        *wx = int32_t(std::lround((gx + 0.5 - m[12]) / m[0]));
        *wy = int32_t(std::lround((gy + 0.5 - m[13]) / m[5]));
    }
    static void Down(int32_t device, double gx, double gy)
    {
        int32_t wx, wy;
        WindowAt(gx, gy, &wx, &wy);
        // Device 0 is driven through the mouse and the others through touch events. The mouse is
        // moved first so that its position is already right when the button goes down.
        if (device == 0) {
            IO_OnMouseMove(wx, wy);
            IO_OnMouseDown(1, wx, wy);
        } else {
            IO_OnTouchDown(device, wx, wy);
        }
    }
    static void Move(int32_t device, double gx, double gy)
    {
        int32_t wx, wy;
        WindowAt(gx, gy, &wx, &wy);
        if (device == 0) IO_OnMouseMove(wx, wy);
        else IO_OnTouchMove(device, wx, wy);
    }
    static void Up(int32_t device)
    {
        // The release carries (0, 0) and not the finger's last place, so a test must not depend on
        // where a finger lifts.
        if (device == 0) IO_OnMouseUp(1, 0, 0);
        else IO_OnTouchUp(device, 0, 0);
    }

    // A pad plugged into the slot, found as the window's device-change message finds it.
    void Plug(int32_t slot)
    {
        pads.users[slot].connected = true;
        Gamepad_RescanXInput();
    }

    // A frame; self is the controller, which keeps the touch state.
    void Frame()
    {
        // A failed ASSERT leaves only Frame, not the test that called it.
        ASSERT_TRUE(harness->Step(1));
        // Self is set again after each step, because the tests read the controller's variables
        // through it and the step may leave another instance there.
        kit::g_Self = caller;
    }

    // The order must match the fields of Touches, since the values are filled in by position.
    static Touches Read()
    {
        return {RealOf(global.dTouchLeft),  RealOf(global.dTouchLeftPressed), RealOf(global.dTouchRight),
                RealOf(global.dTouchRightPressed), RealOf(global.dTouchUp), RealOf(global.dTouchUpHeld),
                RealOf(global.dTouchUpRel)};
    }
    static constexpr Touches kNone = {0, 0, 0, 0, 0, 0, 0};

    FakeGamepadHost pads;
};

TEST_F(TouchFingersTest, TheFingerReadsItsGuiPosition)
{
    // A touch device and the mouse are both checked, since Down sends them by different calls.
    // This also proves WindowAt, on which the other finger tests stand.
    Down(3, 37, 201);
    Frame();
    EXPECT_EQ(RealOf(device_mouse_x_to_gui(3)), 37);
    EXPECT_EQ(RealOf(device_mouse_y_to_gui(3)), 201);
    Down(0, 120, 250);
    Frame();
    EXPECT_EQ(RealOf(device_mouse_x_to_gui(0)), 120);
    EXPECT_EQ(RealOf(device_mouse_y_to_gui(0)), 250);
}

TEST_F(TouchFingersTest, LeftIsPressedOnceAndHeldHoweverManyFingersHoldIt)
{
    // x 20 lies left of the phone's leftEnd of 47, and y 200 between vtop 160 and vbottom 345.
    Down(1, 20, 200);
    Frame();
    EXPECT_EQ(Read(), (Touches{1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RealOf(global.dLeft), 1) << "the mobile reader merges the touch";
    EXPECT_EQ(RealOf(global.dLeftPressed), 1);
    EXPECT_EQ(RealOf(global.anyInput), 1);
    Down(2, 30, 300);
    Frame();
    EXPECT_EQ(Read(), (Touches{1, 1, 0, 0, 0, 0, 0})) << "a second finger presses again";
    // leftHeld counts the fingers on the button, so one of them can lift without letting go of
    // left.
    EXPECT_EQ(RealOf(self.leftHeld), 2);
    // Nothing new came down, so the pressed value falls back to 0 while held stays 1.
    Frame();
    EXPECT_EQ(Read(), (Touches{1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RealOf(global.anyInput), 0) << "only held";
    Up(1);
    Up(2);
    Frame();
    EXPECT_EQ(Read(), kNone);
    EXPECT_EQ(RealOf(global.dLeft), 0);
    ExpectNoError();
}

TEST_F(TouchFingersTest, ASecondFingerOnTheRightButtonIsTheUpButtonOnlyAfterALowerOne)
{
    // x 70 and x 80 are both on the right button, so only the device numbers decide which finger
    // jumps.
    Down(1, 70, 200);
    Frame();
    EXPECT_EQ(Read(), (Touches{0, 0, 1, 1, 0, 0, 0})) << "right alone never jumps";
    EXPECT_EQ(RealOf(self.rightFinger), 1);
    // The second finger also repeats the right press, which is why rightPressed is 1 again.
    Down(2, 80, 200);
    Frame();
    EXPECT_EQ(Read(), (Touches{0, 0, 1, 1, 1, 1, 0})) << "the higher finger jumps";
    EXPECT_EQ(RealOf(self.upFinger), 2);
    EXPECT_EQ(RealOf(global.dUp), 1);
    EXPECT_EQ(RealOf(global.dUpHeld), 1);
    // dTouchUp lasts one step, while dTouchUpHeld stays until the finger lifts.
    Frame();
    EXPECT_EQ(Read(), (Touches{0, 0, 1, 0, 0, 1, 0}));
    Up(2);
    Frame();
    EXPECT_EQ(Read(), (Touches{0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(RealOf(global.dUpRel), 1);
    EXPECT_EQ(RealOf(self.upFinger), -1);
    Up(1);
    Frame();
    EXPECT_EQ(Read(), kNone);
    EXPECT_EQ(RealOf(self.rightFinger), -1);

    // The other way round: the new lower finger takes the right button.
    Down(5, 70, 200);
    Frame();
    Down(4, 80, 200);
    Frame();
    EXPECT_EQ(Read(), (Touches{0, 0, 1, 1, 0, 0, 0}));
    EXPECT_EQ(RealOf(self.rightFinger), 4);
    Up(4);
    Up(5);
    // This frame lets the game see both fingers lift, so the next pair starts with neither button
    // owned.
    Frame();

    // Two fingers touching it in one step: one right press, and the higher one jumps.
    Down(6, 70, 200);
    Down(7, 80, 200);
    Frame();
    EXPECT_EQ(Read(), (Touches{0, 0, 1, 1, 1, 1, 0}));
    EXPECT_EQ(RealOf(self.upFinger), 7);
    ExpectNoError();
}

TEST_F(TouchFingersTest, TheUpFingerStaysTheUpButtonWhereverItSlides)
{
    // x 130 is on the up button itself, so a single finger is enough to jump here.
    Down(1, 130, 200);
    Frame();
    EXPECT_EQ(Read(), (Touches{0, 0, 0, 0, 1, 1, 0}));
    // The finger keeps its role until it lifts. If its position were read anew, a thumb that
    // drifts during a jump would let go of up and start a run.
    Move(1, 20, 200);
    Frame();
    EXPECT_EQ(Read(), (Touches{0, 0, 0, 0, 0, 1, 0})) << "not left";
    Move(1, 70, 200);
    Frame();
    EXPECT_EQ(Read(), (Touches{0, 0, 0, 0, 0, 1, 0})) << "not right";
    Up(1);
    Frame();
    EXPECT_EQ(Read(), (Touches{0, 0, 0, 0, 0, 0, 1}));
    ExpectNoError();
}

TEST_F(TouchFingersTest, WhileLeftIsHeldThePhonesUpButtonBeginsTenPixelsFurtherLeft)
{
    // The right button ends at 47 + 56 = 103 while left is free and at 47 + 46 = 93 while it is
    // held; x 98 lies between the two.
    Down(2, 98, 200);
    Frame();
    EXPECT_EQ(Read(), (Touches{0, 0, 1, 1, 0, 0, 0})) << "x 98 is on the right button";
    Up(2);
    Down(1, 20, 200);
    // Left has to be held before finger 2 lands, so this frame takes in finger 1 alone.
    Frame();
    Down(2, 98, 200);
    Frame();
    EXPECT_EQ(Read(), (Touches{1, 0, 0, 0, 1, 1, 0})) << "with left held it is the up button";
    ExpectNoError();
}

TEST_F(TouchFingersTest, ATapAboveTheButtonsRequestsThePauseWhenItBegins)
{
    Down(1, 80, 150); // between vtop - pauseTapGap and vtop
    Frame();
    EXPECT_EQ(RealOf(global.isPaused), 0);
    Up(1);
    Frame();
    // y 143 is just above the border at 160 - 16 = 144, while the 150 tried first falls in the gap
    // that keeps near misses from pausing.
    Down(1, 80, 143);
    Frame();
    EXPECT_EQ(RealOf(global.isPaused), 1);
    // The finger stays down for two more steps; only the step in which it landed counts.
    Frame();
    Frame();
    EXPECT_EQ(RealOf(global.isPaused), 1) << "held, it asks no more";
    Up(1);
    Frame();
    Down(1, 80, 40);
    Frame();
    EXPECT_EQ(RealOf(global.isPaused), 1) << "no request while paused";
    ExpectNoError();
}

TEST_F(TouchFingersTest, FingersAboveEightAreNeverTested)
{
    // The same spot gave a left press for finger 1, so only the device number can make the
    // difference.
    Down(9, 20, 200);
    Frame();
    EXPECT_EQ(Read(), kNone);
}

TEST_F(TouchFingersTest, TheMobileReaderAddsTheFirstConnectedPad)
{
    Frame();
    EXPECT_EQ(RealOf(self.iosGamepad), -1) << "no pad";

    Plug(1);
    pads.users[1].state.buttons = Host::XINPUT_GAMEPAD_A;
    // Finger and pad both hold up here, so that each can be let go by itself.
    Down(1, 130, 200);
    Frame();
    EXPECT_EQ(RealOf(self.iosGamepad), 1);
    EXPECT_EQ(RealOf(global.dUp), 1);
    // Only the finger lifts. The merged dUpRel reports that release although the pad keeps dUpHeld
    // at 1, so the two can be set in the same step.
    Up(1);
    Frame();
    EXPECT_EQ(RealOf(global.dTouchUpRel), 1);
    EXPECT_EQ(RealOf(global.dUpRel), 1) << "released on the touch side";
    EXPECT_EQ(RealOf(global.dUpHeld), 1) << "held on the pad";

    // Changing the buttons lets go of A and presses left in one step, so padUpRel and dLeftPressed
    // arrive together.
    pads.users[1].state.buttons = Host::XINPUT_GAMEPAD_DPAD_LEFT;
    Frame();
    EXPECT_EQ(RealOf(global.dLeft), 1);
    EXPECT_EQ(RealOf(global.dLeftPressed), 1);
    EXPECT_EQ(RealOf(global.padUpRel), 1);

    // Slot 0 is plugged in later but comes first in the search, so the reader moves away from slot
    // 1 and the B held there goes unread.
    Plug(0);
    pads.users[1].state.buttons = Host::XINPUT_GAMEPAD_B;
    Frame();
    EXPECT_EQ(RealOf(self.iosGamepad), 0) << "the first connected";
    EXPECT_EQ(RealOf(global.padCancel), 0);
    pads.users[0].state.buttons = Host::XINPUT_GAMEPAD_B;
    Frame();
    EXPECT_EQ(RealOf(global.padCancel), 1) << "a pad's cancel still works in the menus";
    ExpectNoError();
}

TEST_F(TouchFingersTest, WhilePausedThePadsDpadMovesTheCursorAndTouchesStillCount)
{
    Plug(0);
    // Pause is set directly, without a tap, so that no finger is down when the pad is read.
    global.isPaused = 1;
    // In the menus, down on the pad arrives as right, the same control the right button feeds.
    pads.users[0].state.buttons = Host::XINPUT_GAMEPAD_DPAD_DOWN;
    Frame();
    EXPECT_EQ(RealOf(global.dRight), 1);
    EXPECT_EQ(RealOf(global.dRightPressed), 1);
    // The pad is let go in the same step that the finger lands: right must fall to 0 and the left
    // press must come from the touch alone.
    pads.users[0].state.buttons = 0;
    Down(1, 20, 200);
    Frame();
    EXPECT_EQ(RealOf(global.dLeftPressed), 1);
    EXPECT_EQ(RealOf(global.dRight), 0);
    ExpectNoError();
}

// The buttons drawn from the merged controls, into the button surface or the GUI layer.
class TouchDrawTest : public TouchLayoutTest {
protected:
    void SetUp() override
    {
        TouchLayoutTest::SetUp();
        // Drawn reads the recorded calls, so tracing has to be on before a test draws.
        StartDrawTrace();
        global.touchButtonShow = 1;
        // The phone and tablet-front buttons draw into this surface, which must exist before they
        // can make it the target.
        global.surfaceButton = surface_create(160, 284);
        global.g_buttonYAdjustment = 0;
        global.dLeft = 0;
        // Right is held and left is free, so the right sprite is expected at frame 1 and the left
        // one at frame 0.
        global.dRight = 1;
        global.dUpHeld = 0;
    }
    std::vector<TracedCall> Drawn(void (*draw)())
    {
        // Calls recorded earlier are dropped, and the result keeps only those made by the
        // controller.
        draw_trace::g_calls.clear();
        draw();
        return TracedBy(caller->m_id);
    }
    static std::vector<std::vector<double>> Sprites(const std::vector<TracedCall>& calls)
    {
        std::vector<std::vector<double>> sprites;
        for (const TracedCall& call : Named(calls, "draw_sprite")) sprites.push_back(call.args);
        return sprites;
    }
};

TEST_F(TouchDrawTest, NothingIsDrawnOrRetargetedWhileTheButtonsAreHidden)
{
    scrTouchButtonsCreation();
    global.touchButtonShow = 0;
    // 2 is a value the drawing code would overwrite with 1, so finding it afterwards shows that
    // the alignment was not touched.
    CallNamed("draw_set_halign", {2});
    // Each lambda has a type of its own; the plus turns them into plain function pointers, so that
    // one list can hold all three.
    for (auto draw : {+[] { drawTouchButtons(); }, +[] { drawTouchButtonsTabletFront(); },
                      +[] { drawTouchButtonsTabletBack(); }})
        EXPECT_TRUE(Drawn(draw).empty());
    EXPECT_EQ(RealOf(CallNamed("draw_get_halign", {})), 2) << "the alignment stays";
    ExpectNoError();
}

TEST_F(TouchDrawTest, ThePhonesRowFollowsTheViewHeight)
{
    scrTouchButtonsCreation();
    const double viewHeight = RealOf(__view_get(3, 0));
    // The row sits 24 above the bottom of the view, and the adjustment is added to it: -12 lifts
    // the buttons by 12.
    for (const double adjustment : {0.0, -12.0}) {
        global.g_buttonYAdjustment = adjustment;
        const std::vector<TracedCall> calls = Drawn(+[] { drawTouchButtons(); });
        const double row = viewHeight - 24 + adjustment;
        EXPECT_EQ(RealOf(self.buttonsy), row);
        EXPECT_EQ(Sprites(calls), (std::vector<std::vector<double>>{{385, 0, 0, row}, {387, 1, 47, row}, {389, 0, 114, row}}));
        // Setting the target must come first and resetting it last; a draw outside the pair would
        // land on whatever target was active before.
        EXPECT_EQ(Names(calls).front(), "surface_set_target") << "into the button surface";
        EXPECT_EQ(Names(calls).back(), "surface_reset_target");
        EXPECT_EQ(Named(calls, "draw_set_halign")[0].args, std::vector<double>{1});
        EXPECT_EQ(Named(calls, "draw_set_valign")[0].args, std::vector<double>{0});
    }
    ExpectNoError();
}

TEST_F(TouchDrawTest, ATabletDrawsItsButtonsAtTheirPlacesFrontAndBack)
{
    global.isTablet = 1;
    scrTouchButtonsCreation();
    // Up is held as well, so the third sprite is expected at frame 1.
    global.dUpHeld = 1;
    const std::vector<std::vector<double>> sprites = {{386, 0, -108, 222}, {388, 1, -76, 222}, {391, 1, 216, 222}};
    const std::vector<TracedCall> front = Drawn(+[] { drawTouchButtonsTabletFront(); });
    EXPECT_EQ(Sprites(front), sprites);
    EXPECT_EQ(Names(front).front(), "surface_set_target");
    // The back version must draw the same sprites at the same places, and differs only in leaving
    // the render target alone.
    const std::vector<TracedCall> back = Drawn(+[] { drawTouchButtonsTabletBack(); });
    EXPECT_EQ(Sprites(back), sprites);
    EXPECT_TRUE(Named(back, "surface_set_target").empty()) << "straight into the GUI layer";
    ExpectNoError();
}

} // namespace

namespace {

// A tablet in the 4:3 frame, frame by frame.
class TabletFrameTest : public PlayerFixture {
protected:
    void SetUp() override
    {
        // The system is reported before the fixture starts the game, and the asserts confirm that
        // it came up as a tablet in the 4:3 frame.
        Platform_SetReportedSystem(os_ios, device_ios_ipad);
        PlayerFixture::SetUp();
        ASSERT_EQ(RealOf(global.isTablet), 1);
        ASSERT_EQ(RealOf(global.disp4x3), 1);
        StartDrawTrace();
    }
};

TEST_F(TabletFrameTest, TheButtonsAreDrawnTwiceAFrameIntoTheSurfaceAndTheGuiLayer)
{
    global.touchButtonShow = 1;
    draw_trace::g_calls.clear();
    Step();
    // Sprite 386 is the tablet's left button, drawn once in each pass, so counting it counts the
    // passes of a single frame.
    const std::vector<TracedCall> lefts = [&] {
        std::vector<TracedCall> found;
        for (const TracedCall& call : Named(TracedBy(caller->m_id), "draw_sprite"))
            if (call.args[0] == 386) found.push_back(call);
        return found;
    }();
    // An ASSERT, because the next line indexes both entries.
    ASSERT_EQ(lefts.size(), 2u);
    EXPECT_EQ(lefts[0].args, lefts[1].args) << "the same place both times";
    ExpectNoError();
}

} // namespace
