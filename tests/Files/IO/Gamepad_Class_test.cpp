// The gamepad object: dead zones, the button threshold, half axes, one-step edges, and
// the connection events with the slot table.
#include "Files/IO/Gamepad_Class.h"

#include "Files/IO/GamepadMapping.h"
#include "support/FakeGamepadHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// A pad whose axes and buttons read the given values after one poll.
void Poll(CGamepad& pad, std::vector<float> buttons, std::vector<float> axes)
{
    // UpdateValues gets bare pointers, so both lists are brought to the pad's own counts, with
    // zeros for values left out. Connect the pad first: while disconnected its counts are zero and
    // every value given here would be cut away.
    buttons.resize(size_t(pad.GetButtonCount()));
    axes.resize(size_t(pad.GetAxisCount()));
    pad.UpdateValues(buttons.data(), axes.data());
}


// The slot table is shared by the whole process and points at pads that live inside a test's body.
// Clearing it keeps the next test from reaching pads that are gone. The log gathers posted events,
// and Take() hands them over and empties it.
class GamepadClassTest : public ::testing::Test {
protected:
    void TearDown() override { Gamepad_ClearSlots(); }
    GamepadEventLog log;
};

TEST_F(GamepadClassTest, TheDeadZoneZeroesSmallDeflectionsAndRescalesTheRest)
{
    const struct {
        float deadZone, value, expected;
    } cases[] = {
        {0.25f, 0.2f, 0.0f},   {0.25f, 0.25f, 0.0f},  {0.25f, 0.5f, 1.0f / 3.0f}, {0.25f, -0.5f, -1.0f / 3.0f},
        {0.25f, -1.0f, -1.0f}, {0.25f, 1.0f, 1.0f},   {1.0f, 0.99f, 0.0f},        {1.0f, 1.0f, 1.0f},
        {1.0f, -1.0f, -1.0f},  {0.0f, 0.01f, 0.01f},  {0.0f, -0.7f, -0.7f},
    };
    for (const auto& c : cases) {
        CGamepad pad(1, 2);
        pad.SetConnected(true);
        pad.m_axisDeadZone = c.deadZone;
        Poll(pad, {}, {c.value, 0.0f});
        EXPECT_NEAR(pad.AxisValue(0), c.expected, 1e-6) << "dead zone " << c.deadZone << " value " << c.value;
        // The flag is combined with the axis number, so inversion belongs to the query and leaves
        // the stored value alone.
        EXPECT_NEAR(pad.AxisValue(0 | GAMEPAD_INPUT_INVERTED), -c.expected, 1e-6) << "inverted";
    }
}

TEST_F(GamepadClassTest, AxisQueriesOutsideThePadReadZeroAndAButtonCanBeReadAsAnAxis)
{
    CGamepad pad(3, 2);
    pad.SetConnected(true);
    Poll(pad, {0.0f, 0.0f, 0.75f}, {0.5f, -0.5f});
    EXPECT_FLOAT_EQ(pad.AxisValue(1), -0.5f);
    EXPECT_FLOAT_EQ(pad.AxisValue(2), 0.0f);
    EXPECT_FLOAT_EQ(pad.AxisValue(-1), 0.0f);
    // With the button flag the low part is a button index and is checked against the button count:
    // 2 is the last of three buttons, 3 is outside.
    EXPECT_FLOAT_EQ(pad.AxisValue(GAMEPAD_INPUT_BUTTON | 2), 0.75f);
    EXPECT_FLOAT_EQ(pad.AxisValue(GAMEPAD_INPUT_BUTTON | 3), 0.0f);
    EXPECT_FLOAT_EQ(pad.ButtonValue(2), 0.75f);
    EXPECT_FLOAT_EQ(pad.ButtonValue(3), 0.0f);
    EXPECT_FALSE(pad.ButtonDown(-4));
    EXPECT_FALSE(pad.ButtonDown(99));
}

TEST_F(GamepadClassTest, AButtonIsDownFromTheThresholdOn)
{
    // The threshold itself counts as down, so a threshold of 0 makes even a resting button read as
    // down.
    const struct {
        float threshold, value;
        bool down;
    } cases[] = {{0.5f, 0.5f, true}, {0.5f, 0.49f, false}, {0.5f, 255.0f / 256.0f, true}, {1.0f, 0.99f, false},
                 {0.0f, 0.0f, true}};
    for (const auto& c : cases) {
        CGamepad pad(1, 0);
        pad.SetConnected(true);
        pad.m_buttonThreshold = c.threshold;
        Poll(pad, {c.value}, {});
        EXPECT_EQ(pad.ButtonDown(0), c.down) << c.threshold << " " << c.value;
    }
}

TEST_F(GamepadClassTest, HalfAxesReadAsButtons)
{
    // An input number packs the axis index with flags for the kind and the half; here the index is
    // 0.
    const int32_t negative = GAMEPAD_INPUT_AXIS | GAMEPAD_INPUT_NEGATIVE_HALF | 0;
    const int32_t positive = GAMEPAD_INPUT_AXIS | GAMEPAD_INPUT_POSITIVE_HALF | 0;
    // A half axis reports the plain deflection, not the rescaled one: -0.3 with a zone of 0.25
    // reads 0.3 on the negative half, where AxisValue would give about 0.067. The table leaves the
    // button threshold at its starting value, under which 0.6 is down and 0.3 is not.
    const struct {
        float deadZone, value, negativeValue, positiveValue;
        bool negativeDown, positiveDown;
    } cases[] = {
        {0.0f, -0.8f, 0.8f, 0.0f, true, false},  {0.0f, 0.8f, 0.0f, 0.8f, false, true},
        {0.25f, -0.2f, 0.0f, -0.2f, false, false}, {0.25f, -0.3f, 0.3f, 0.0f, false, false},
        {0.25f, 0.6f, 0.0f, 0.6f, false, true},  {0.0f, 0.0f, 0.0f, 0.0f, false, false},
    };
    for (const auto& c : cases) {
        CGamepad pad(0, 1);
        pad.SetConnected(true);
        pad.m_axisDeadZone = c.deadZone;
        Poll(pad, {}, {c.value});
        EXPECT_FLOAT_EQ(pad.ButtonValue(negative), c.negativeValue) << c.deadZone << " " << c.value;
        EXPECT_FLOAT_EQ(pad.ButtonValue(positive), c.positiveValue) << c.deadZone << " " << c.value;
        EXPECT_EQ(pad.ButtonDown(negative), c.negativeDown) << c.deadZone << " " << c.value;
        EXPECT_EQ(pad.ButtonDown(positive), c.positiveDown) << c.deadZone << " " << c.value;
    }
    CGamepad pad(0, 1);
    pad.SetConnected(true);
    Poll(pad, {}, {-1.0f});
    EXPECT_FLOAT_EQ(pad.ButtonValue(GAMEPAD_INPUT_AXIS | GAMEPAD_INPUT_NEGATIVE_HALF | 1), 0.0f) << "no axis 1";
}

TEST_F(GamepadClassTest, EdgesLastOneStep)
{
    CGamepad pad(1, 1);
    pad.SetConnected(true);
    const int32_t stickLeft = GAMEPAD_INPUT_AXIS | GAMEPAD_INPUT_NEGATIVE_HALF;
    // All steps run on one pad and each depends on the poll before it, because an edge is the
    // difference between the last two polls. Reordering rows changes what is expected of them. The
    // stick's left half must give the same edges as a real button.
    const struct {
        float button, axis;
        bool down, pressed, released, leftPressed, leftReleased;
    } steps[] = {
        {1, -1, true, true, false, true, false},   // both go down
        {1, -1, true, false, false, false, false}, // held: no edge
        {0, 0, false, false, true, false, true},   // both go up
        {0, 0, false, false, false, false, false},
    };
    for (const auto& s : steps) {
        Poll(pad, {s.button}, {s.axis});
        EXPECT_EQ(pad.ButtonDown(0), s.down);
        EXPECT_EQ(pad.ButtonPressed(0), s.pressed);
        EXPECT_EQ(pad.ButtonReleased(0), s.released);
        EXPECT_EQ(pad.ButtonPressed(stickLeft), s.leftPressed);
        EXPECT_EQ(pad.ButtonReleased(stickLeft), s.leftReleased);
    }
    // Down and up between two polls: the poll sees it up, as before.
    Poll(pad, {0}, {0});
    EXPECT_FALSE(pad.ButtonPressed(0) || pad.ButtonReleased(0) || pad.ButtonDown(0));
}

TEST_F(GamepadClassTest, ConnectingPostsDiscoveredAndDisconnectingPostsLostAndZeroesEverything)
{
    CGamepad pads[3] = {CGamepad(2, 2), CGamepad(2, 2), CGamepad(2, 2)};
    // The table needs its size before slots are filled. Events carry the slot number, which is why
    // the pad at index 2 is used rather than 0.
    Gamepad_SetCount(3);
    for (int32_t i = 0; i < 3; i++) Gamepad_SetSlot(i, &pads[i]);

    pads[2].SetConnected(true);
    pads[2].SetConnected(true); // no change, no event
    // These two polls leave button 0 held and button 1 just released, so both the current and the
    // previous values hold something that disconnecting has to clear. If only the current ones
    // were cleared, button 0 would show as released afterwards.
    Poll(pads[2], {1, 1}, {0.5f, -0.5f});
    Poll(pads[2], {1, 0}, {0.5f, -0.5f});
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad discovered", 2}}));

    pads[2].SetConnected(false);
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad lost", 2}}));
    // The pad is connected again before reading, since a disconnected pad reports zero counts and
    // zeros read then would prove little about the stored values. This also posts the first of the
    // two events expected at the end.
    pads[2].SetConnected(true);
    for (int32_t b = 0; b < 2; b++)
        EXPECT_TRUE(pads[2].ButtonValue(b) == 0 && !pads[2].ButtonReleased(b) && !pads[2].ButtonPressed(b));
    EXPECT_FLOAT_EQ(pads[2].AxisValue(0), 0.0f);

    // A pad in no slot still posts its event, with -1 as the index.
    CGamepad stray(1, 1);
    stray.SetConnected(true);
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad discovered", 2}, {"gamepad discovered", -1}}));
}

TEST_F(GamepadClassTest, CountsReadZeroWhileDisconnected)
{
    CGamepad pad(16, 4);
    // The sizes are stored while the pad is disconnected and show up unchanged once it connects.
    pad.ResizeWithHats(16, 4, 2);
    EXPECT_EQ(pad.GetButtonCount() + pad.GetAxisCount() + pad.GetHatCount(), 0);
    pad.SetConnected(true);
    EXPECT_EQ(pad.GetButtonCount(), 16);
    EXPECT_EQ(pad.GetAxisCount(), 4);
    EXPECT_EQ(pad.GetHatCount(), 2);
}

TEST_F(GamepadClassTest, RaisingDiscoveredForAllNamesEveryConnectedPad)
{
    CGamepad pads[4] = {CGamepad(1, 1), CGamepad(1, 1), CGamepad(1, 1), CGamepad(1, 1)};
    // The empty slot checks that the walk over the table copes with a slot that has no pad.
    Gamepad_SetCount(5); // slot 4 stays empty
    for (int32_t i = 0; i < 4; i++) Gamepad_SetSlot(i, &pads[i]);
    pads[1].SetConnected(true);
    pads[3].SetConnected(true);
    // Connecting already posted two events; taking them here leaves only those raised by the next
    // call.
    log.Take();
    Gamepad_RaiseDiscoveredForAll();
    EXPECT_EQ(log.Take(), (GamepadEventLog::Events{{"gamepad discovered", 1}, {"gamepad discovered", 3}}));
}

TEST_F(GamepadClassTest, ResizingKeepsTheValuesThatFit)
{
    CGamepad pad(3, 3);
    pad.SetConnected(true);
    pad.ResizeWithHats(3, 3, 2);
    float buttons[] = {1, 0.5f, 0.25f};
    float axes[] = {0.1f, 0.2f, 0.3f};
    int32_t hats[] = {GAMEPAD_HAT_UP | GAMEPAD_HAT_LEFT, GAMEPAD_HAT_DOWN};
    pad.UpdateValuesWithHats(buttons, axes, hats);
    // Buttons and hats shrink while axes grow, so one call covers both directions: values within
    // the new size stay, the new axes start at 0, and queries past the end or below it give 0.
    pad.ResizeWithHats(2, 5, 1);
    EXPECT_FLOAT_EQ(pad.ButtonValue(1), 0.5f);
    EXPECT_FLOAT_EQ(pad.ButtonValue(2), 0.0f);
    EXPECT_FLOAT_EQ(pad.AxisValue(2), 0.3f);
    EXPECT_FLOAT_EQ(pad.AxisValue(4), 0.0f);
    EXPECT_EQ(pad.GetHatValue(0), 9);
    EXPECT_EQ(pad.GetHatValue(1), 0);
    EXPECT_EQ(pad.GetHatValue(-1), 0);
}

TEST_F(GamepadClassTest, DescriptionsKeepAtMost511BytesAndNeverHalfACharacter)
{
    CGamepad pad(1, 1);
    pad.SetDescription("Pad");
    // Null leaves the description as it was rather than emptying it.
    pad.SetDescription(nullptr);
    EXPECT_STREQ(pad.GetDescription(), "Pad");
    std::string longText(510, 'x');
    // 510 bytes plus the two of the last character make 512, one too many. Cutting at 511 would
    // keep only its first byte, so the whole character goes and 510 bytes remain. Plain one-byte
    // text below does fill all 511.
    pad.SetDescription((longText + "\xC3\xA9" + "tail").c_str()); // é across byte 511
    EXPECT_EQ(std::string(pad.GetDescription()), longText);
    pad.SetDescription(std::string(600, 'y').c_str());
    EXPECT_EQ(std::string(pad.GetDescription()), std::string(511, 'y'));
}

TEST_F(GamepadClassTest, VibrationIsClampedAndNaNStopsTheMotor)
{
    CGamepad pad(1, 1);
    const struct {
        float in, stored;
    } cases[] = {{0.5f, 0.5f}, {1.5f, 1.0f}, {-0.5f, 0.0f}, {std::nanf(""), 0.0f}};
    // NaN fails every ordered comparison, so a simple clamp could let it through; it has to end up
    // as 0.
    for (const auto& c : cases) {
        pad.SetVibration(c.in, c.in);
        EXPECT_EQ(pad.GetLeftMotor(), c.stored);
        EXPECT_EQ(pad.GetRightMotor(), c.stored);
    }
}

TEST_F(GamepadClassTest, AGuidMappingIsBorrowedFromTheDatabaseAndATextMappingIsOwned)
{
    const uint8_t guid[16] = {0x03, 0, 0, 0, 0x5e, 0x04, 0, 0, 0xAB, 0xCD, 0, 0, 0x10, 0x01, 0, 0};
    ASSERT_EQ(GamepadMapping_GuidText(guid), "030000005e040000abcd000010010000");
    // The line spells the GUID in upper case while the pad's text is lower case, and the lookup
    // must still match. Its platform has to be the host's, or it would never be found.
    GamepadMapping_AddString("030000005E040000ABCD000010010000,Shared Pad,a:b1,platform:Linux,");
    CGamepad pad(1, 1);
    pad.SetMappingFromGuid(guid);
    ASSERT_NE(pad.GetMapping(), nullptr);
    EXPECT_EQ(pad.GetMapping()->name, "Shared Pad");
    EXPECT_STREQ(pad.GetGuid(), "030000005e040000abcd000010010000");
    // The owned mapping replaces the borrowed one without touching the database. Text that fails
    // to parse then removes the old mapping instead of keeping it.
    pad.SetMappingFromText("x,Own Pad,a:b2,");
    EXPECT_EQ(pad.GetMapping()->name, "Own Pad");
    pad.SetMappingFromText("no commas");
    EXPECT_EQ(pad.GetMapping(), nullptr);
    pad.SetMappingFromGuid(guid);
    pad.RemoveMapping(); // borrowed: the database keeps it
    EXPECT_EQ(pad.GetMapping(), nullptr);
    // Reading the name through the database shows that the entry outlived RemoveMapping(). The
    // database is freed only now, when the pad no longer points into it.
    EXPECT_EQ(GamepadMapping_First()->name, "Shared Pad");
    GamepadMapping_FreeDatabase();
    EXPECT_EQ(CGamepad(1, 1).GetGuid(), nullptr);
}

} // namespace
