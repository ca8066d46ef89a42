// The joystick builtins of the interaction family and the joystick probe, on joysticks
// played by a fake back end.
#include "Files/IO/Joystick.h"

#include "Files/Code/Function.h"
#include "Files/Function/Function_Interaction.h"
#include "Files/Runner/CommandLine.h"
#include "support/BuiltinCalls.h"
#include "support/FakeGamepadHost.h"
#include "support/InputFixture.h"

#include <string>

namespace joystick_test {

// Drives the joystick builtins by script name against a fake back end and compares what they
// return. Each test plugs in a slot, sets its capabilities or raw position directly in the fake,
// then calls the builtin through Call or Number. The fake also records which values were asked for
// and how often it was queried, so the tests check the cost of a call as well as its result. The
// back end must be in place before the base set-up runs and stay until the base tear-down is done.
TestValue Call(const char* name, std::vector<TestValue> args)
{
    // The index is not used further; the failed lookup alone makes the family register, so later
    // calls find the name and skip that.
    int32_t index = -1;
    if (!Function_Find(name, &index)) Function_RegisterInteraction();
    return CallBuiltin(name, std::move(args));
}
double Number(const char* name, std::vector<TestValue> args) { return Call(name, std::move(args)).real; }

class JoystickTest : public InputTest {
protected:
    void SetUp() override
    {
        Host::Gamepad_SetBackEnd(&host);
        InputTest::SetUp();
    }
    void TearDown() override
    {
        InputTest::TearDown();
        // The fake is a member of the fixture and dies with it, so the host must not keep its
        // address.
        Host::Gamepad_SetBackEnd(nullptr);
    }
    FakeGamepadHost host;
};

TEST_F(JoystickTest, IdTwoIsTheSecondJoystickAndEveryOtherIdTheFirst)
{
    // Slots count from 0 and script ids from 1: this is id 2, and slot 0 stays empty for the ids
    // that fall back to it.
    host.Plug(1);
    host.joysticks[1].caps = {"Second Stick", 4, 12, Host::JOYCAPS_HASZ | Host::JOYCAPS_HASR};
    EXPECT_EQ(Number("joystick_exists", {Real(2)}), 1);
    for (double id : {1.0, 3.0, 0.0, -2.0}) {
        EXPECT_EQ(Number("joystick_exists", {Real(id)}), 0) << id;
        EXPECT_EQ(Number("joystick_axes", {Real(id)}), 0) << id;
        // 101 is the centre code, so an absent joystick reads like one at rest.
        EXPECT_EQ(Number("joystick_direction", {Real(id)}), 101) << id;
        EXPECT_EQ(Number("joystick_pov", {Real(id)}), -1) << id;
        EXPECT_EQ(Number("joystick_xpos", {Real(id)}), 0) << id;
        TestValue name = Call("joystick_name", {Real(id)});
        EXPECT_STREQ(ScriptValue_GetStringText(&name), "") << id;
    }
    TestValue name = Call("joystick_name", {Real(2)});
    EXPECT_STREQ(ScriptValue_GetStringText(&name), "Second Stick");
    EXPECT_EQ(Number("joystick_axes", {Real(2)}), 4);
    EXPECT_EQ(Number("joystick_buttons", {Real(2)}), 12);
    EXPECT_EQ(Number("joystick_has_pov", {Real(2)}), 1) << "any capability flag counts";
    host.joysticks[1].caps.caps = 0;
    EXPECT_EQ(Number("joystick_has_pov", {Real(2)}), 0);
}

TEST_F(JoystickTest, TheDirectionIsANumericKeypadCode)
{
    host.Plug(0);
    // The code is 101, less 1 for left or plus 1 for right, plus 3 for up or less 3 for down. The
    // band from 20000 to 44000 counts as centre, both ends included: x 65535 with y 19999 gives
    // 101 + 1 + 3 = 105.
    const struct {
        uint32_t x, y;
        int code;
    } cases[] = {{0, 0, 103},         {32767, 0, 104},     {65535, 19999, 105}, {19999, 32767, 100},
                 {20000, 20000, 101}, {44000, 44000, 101}, {44001, 30000, 102}, {0, 65535, 97},
                 {30000, 44001, 98},  {65535, 65535, 99}};
    for (const auto& c : cases) {
        host.joysticks[0].position.x = c.x;
        host.joysticks[0].position.y = c.y;
        EXPECT_EQ(Number("joystick_direction", {Real(1)}), c.code) << c.x << "," << c.y;
    }
}

TEST_F(JoystickTest, PositionsButtonsAndThePointOfViewAskOnlyForTheirValue)
{
    host.Plug(0);
    Host::JoyInfoEx& p = host.joysticks[0].position;
    p = {0, 0, 65534, 32767, 0, 16383, 49151, 0x80000005, 2, 9000};
    // A position is raw / 32767 - 1, so 0 gives -1, 32767 gives 0 and 65534 gives 1. The expected
    // values are computed in float too, since the comparison is exact.
    const struct {
        const char* name;
        uint32_t flag;
        double value;
    } axes[] = {{"joystick_xpos", Host::JOY_RETURNX, -1.0}, {"joystick_ypos", Host::JOY_RETURNY, double(65534 / 32767.0f - 1.0f)},
                {"joystick_zpos", Host::JOY_RETURNZ, 0.0},  {"joystick_rpos", Host::JOY_RETURNR, -1.0},
                {"joystick_upos", Host::JOY_RETURNU, double(16383 / 32767.0f - 1.0f)},
                {"joystick_vpos", Host::JOY_RETURNV, double(49151 / 32767.0f - 1.0f)}};
    for (const auto& a : axes) {
        EXPECT_EQ(Number(a.name, {Real(1)}), a.value) << a.name;
        EXPECT_EQ(host.askedFlags, a.flag) << a.name;
    }
    // The raw angle is in hundredths of a degree, so 9000 is 90.
    EXPECT_EQ(Number("joystick_pov", {Real(1)}), 90);
    EXPECT_EQ(host.askedFlags, Host::JOY_RETURNPOV);
    p.pov = Host::JOY_POVCENTERED;
    EXPECT_EQ(Number("joystick_pov", {Real(1)}), -1);
    p.pov = 36000;
    EXPECT_EQ(Number("joystick_pov", {Real(1)}), 360);

    // Button n reads bit n - 1, and 0x80000005 has bits 0, 2 and 31 set. Numbers outside 1 to 32
    // read as up; 33 must not wrap round to bit 0.
    const struct {
        int button;
        double down;
    } buttons[] = {{1, 1}, {2, 0}, {3, 1}, {32, 1}, {0, 0}, {33, 0}, {-1, 0}};
    for (const auto& b : buttons) EXPECT_EQ(Number("joystick_check_button", {Real(1), Real(b.button)}), b.down) << b.button;
    EXPECT_EQ(host.askedFlags, Host::JOY_RETURNBUTTONS);
}

TEST_F(JoystickTest, AGameWithoutJoystickEventsNeverQueriesTheJoysticks)
{
    host.Plug(0);
    // A held button would give an event something to report.
    host.joysticks[0].position.buttons = 1;
    for (int i = 0; i < 3; i++) {
        Step();
        Joystick_DispatchEvents();
    }
    window->InjectDeviceChange();
    Step();
    EXPECT_EQ(host.joystickQueries, 0);
}

} // namespace
