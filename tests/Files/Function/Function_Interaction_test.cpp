// The keyboard, mouse and input builtins, called through the registry as compiled code
// calls them, on input injected into the headless window.
#include "Files/Function/Function_Interaction.h"

#include "Files/Code/Function.h"
#include "Files/Run/Run.h"
#include "Host/System/System.h"
#include "support/BuiltinCalls.h"
#include "support/FakeClock.h"
#include "support/ScriptValues.h"
#include "support/InputFixture.h"

#include <functional>
#include <vector>

using namespace Host;

namespace function_interaction_test {

// Drives the input builtins by name and checks their answers against keys, buttons and wheel turns
// injected into a headless window. An injected event first waits in the window. Step() moves it
// into the per-step state that the check builtins read, while the direct key check needs only a
// message pump. The tests therefore alternate between injecting, stepping and asking, and some ask
// before the step to show that nothing has changed yet. The fixture shares the run flag and a fake
// clock with the wait builtins, so sleeps are recorded and a test can count them.
TestValue Call(const char* name, std::vector<TestValue> args = {})
{
    int32_t index = -1;
    // Registers the family only when the name is not found, so later calls reuse the registry. The
    // index is just a place for the lookup's result.
    if (!Function_Find(name, &index)) Function_RegisterInteraction();
    return CallBuiltin(name, std::move(args));
}

double Number(const char* name, std::vector<TestValue> args = {}) { return Call(name, std::move(args)).real; }

class InteractionTest : public InputTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first and the base teardown last, so the run flag changes while the
        // base fixture is in place.
        InputTest::SetUp();
        Host::System_MarkMainThread(); // the builtins pump only there
        g_RunFlag = true;
    }
    void TearDown() override
    {
        g_RunFlag = false;
        InputTest::TearDown();
    }
    FakeClock clock;
    // Declared after the clock because it refers to it. Members are destroyed in reverse order, so
    // the scope ends before the clock does.
    FakeClockScope clockScope{clock};
};

TEST_F(InteractionTest, KeySetsAnswerForNoKeyAnyKeyAndEachKey)
{
    // Key 0 asks whether no key is in the state and key 1 whether any key is. With A just pressed,
    // 0 is false for pressed but true for released, since nothing went up. Codes outside the
    // table, such as 300 and -5, answer false and are not taken for "no key".
    struct Case {
        int key;
        bool check, pressed, released;
    };
    // Step 1: A goes down. Step 2: A is held. Step 3: A goes up. Step 4: nothing.
    const std::vector<std::vector<Case>> steps = {
        {{0, false, false, true}, {1, true, true, false}, {65, true, true, false}, {66, false, false, false},
         {300, false, false, false}, {-5, false, false, false}},
        {{0, false, true, true}, {1, true, false, false}, {65, true, false, false}},
        {{0, true, true, false}, {1, false, false, true}, {65, false, false, true}},
        {{0, true, true, true}, {1, false, false, false}, {65, false, false, false}},
    };
    for (size_t s = 0; s < steps.size(); s++) {
        // Only the first and third rounds inject anything. The second and fourth step without
        // input, which shows that pressed and released last a single step while a held key stays
        // down.
        if (s == 0) Key('A', true);
        if (s == 2) Key('A', false);
        Step();
        for (const Case& c : steps[s]) {
            EXPECT_EQ(Number("keyboard_check", {Real(c.key)}), c.check) << "step " << s << " key " << c.key;
            EXPECT_EQ(Direct_keyboard_check(c.key), c.check) << "step " << s << " key " << c.key;
            EXPECT_EQ(Number("keyboard_check_pressed", {Real(c.key)}), c.pressed) << "step " << s << " key " << c.key;
            EXPECT_EQ(Number("keyboard_check_released", {Real(c.key)}), c.released)
                << "step " << s << " key " << c.key;
        }
    }
}

TEST_F(InteractionTest, ButtonSetsAnswerForAnyNoneAndEachButton)
{
    window->InjectMouseButton(2, true, 1, 1);
    Step();
    const struct {
        int button;
        bool check;
    } held[] = {{-1, true}, {0, false}, {1, false}, {2, true}, {3, false}, {4, false}, {-2, false}};
    for (const auto& c : held) {
        EXPECT_EQ(Number("mouse_check_button", {Real(c.button)}), c.check) << c.button;
        // The press arrived in this same step, so pressed must equal held for each row. Nothing
        // was released, so only button 0, "none", answers true for released.
        EXPECT_EQ(Number("mouse_check_button_pressed", {Real(c.button)}), c.check) << c.button;
        EXPECT_EQ(Number("mouse_check_button_released", {Real(c.button)}), c.button == 0) << c.button;
    }
    window->InjectMouseButton(2, false, 1, 1);
    // The release and the wheel turn are both taken by the one Step below. A negative delta counts
    // as wheel down.
    window->InjectWheel(-120);
    Step();
    EXPECT_EQ(Number("mouse_check_button", {Real(0)}), 1.0);
    EXPECT_EQ(Number("mouse_check_button_released", {Real(-1)}), 1.0);
    EXPECT_EQ(Number("mouse_wheel_down"), 1.0);
    EXPECT_EQ(Number("mouse_wheel_up"), 0.0);
}

TEST_F(InteractionTest, MouseClearClearsTheGivenButtonsOnly)
{
    window->InjectMouseButton(1, true, 1, 1);
    window->InjectMouseButton(3, true, 1, 1);
    Step();
    // Here 0 means no button, so nothing is cleared; -1 further down means all of them.
    Call("mouse_clear", {Real(0)});
    EXPECT_TRUE(IO_MouseButtonDown(1, 0) && IO_MouseButtonDown(3, 0));
    Call("mouse_clear", {Real(3)});
    EXPECT_TRUE(IO_MouseButtonDown(1, 0));
    EXPECT_FALSE(IO_MouseButtonDown(3, 0));
    Call("mouse_clear", {Real(-1)});
    Step();
    EXPECT_FALSE(IO_MouseButtonDown(1, 0)); // the window side too
}

TEST_F(InteractionTest, ASimulatedKeyShowsFromALaterStepOnly)
{
    Call("keyboard_key_press", {Real(0x14B)}); // the low 8 bits: K
    // Still 0, because a simulated press is queued like a real one and the step state has not
    // taken it.
    EXPECT_EQ(Number("keyboard_check", {Real('K')}), 0.0);
    Step();
    EXPECT_EQ(Number("keyboard_check", {Real('K')}), 1.0);
    EXPECT_EQ(Number("keyboard_check_pressed", {Real('K')}), 1.0);
    Call("keyboard_key_release", {Real('K')});
    Step();
    EXPECT_EQ(Number("keyboard_check_released", {Real('K')}), 1.0);
}

TEST_F(InteractionTest, TheDirectCheckReadsTheLiveStateBeyondStepsAndTheMap)
{
    IO_SetKeyMap('D', 'E');
    Key('D', true);
    window->PumpMessages();
    // No Step has run, so only the live state knows about D, and it is read under its own code
    // although the map turns D into E.
    EXPECT_EQ(Number("keyboard_check_direct", {Real('D')}), 1.0);
    EXPECT_EQ(Number("keyboard_check", {Real('D')}), 0.0);
    EXPECT_EQ(Number("keyboard_check_direct", {Real(400)}), 0.0);
}

TEST_F(InteractionTest, TheKeyMapBuiltins)
{
    Call("keyboard_set_map", {Real('A'), Real('S')});
    EXPECT_EQ(Number("keyboard_get_map", {Real('A')}), 'S');
    // A code outside the map comes back unchanged.
    EXPECT_EQ(Number("keyboard_get_map", {Real(999)}), 999.0);
    Call("keyboard_unset_map");
    EXPECT_EQ(Number("keyboard_get_map", {Real('A')}), 'A');
}

TEST_F(InteractionTest, NumLockIsToggledThroughTheQueue)
{
    EXPECT_EQ(Number("keyboard_get_numlock"), 0.0);
    // The wanted state is compared with the current one, and a press and release are queued only
    // when they differ. Both land in one step, so the key can read as pressed and as released
    // after the same Step.
    Call("keyboard_set_numlock", {Real(1)});
    EXPECT_EQ(Number("keyboard_get_numlock"), 0.0); // not before the pair is taken
    Step();
    EXPECT_EQ(Number("keyboard_get_numlock"), 1.0);
    EXPECT_EQ(Number("keyboard_check_pressed", {Real(VK_NUMLOCK)}), 1.0);
    Call("keyboard_set_numlock", {Real(1)}); // already on: nothing sent
    Step();
    EXPECT_EQ(Number("keyboard_get_numlock"), 1.0);
    EXPECT_EQ(Number("keyboard_check_pressed", {Real(VK_NUMLOCK)}), 0.0);
    Call("keyboard_set_numlock", {Real(0)});
    Step();
    EXPECT_EQ(Number("keyboard_get_numlock"), 0.0);
    EXPECT_EQ(Number("keyboard_check_released", {Real(VK_NUMLOCK)}), 1.0);
}

// A clock whose third sleep brings input, as a player would while the game waits.
class InputArrivingClock : public FakeClock {
public:
    std::function<void()> arrive;
    void SleepMilliseconds(uint32_t ms) override
    {
        // Recording comes first, so the size tested next includes this sleep. The test for exactly
        // 3 makes the input arrive once and not again on later sleeps.
        FakeClock::SleepMilliseconds(ms);
        if (sleeps.size() == 3 && arrive) arrive();
    }
};

TEST_F(InteractionTest, WaitsEndAtTheNextKeyOrButtonEvenARepeat)
{
    InputArrivingClock waiting;
    FakeClockScope scope(waiting);
    // J is already down and stepped in before the wait begins, so only the repeat sent during the
    // third sleep can end it.
    Key('J', true);
    Step();
    waiting.arrive = [&] { Key('J', true, true); };
    Call("keyboard_wait");
    EXPECT_EQ(waiting.sleeps, (std::vector<uint32_t>{50, 50, 50}));
    EXPECT_EQ(IO_GetLastKey(), 0); // the step side waits for the next step
    Step();
    EXPECT_EQ(IO_GetLastKey(), 'J');

    // Emptying the record restarts the count, so the new input again arrives on the third sleep.
    waiting.sleeps.clear();
    waiting.arrive = [&] { window->InjectMouseButton(3, true, 1, 1); };
    Call("mouse_wait");
    EXPECT_EQ(waiting.sleeps.size(), 3u);
    Step();
    EXPECT_EQ(IO_GetMouseLastButton(0), 3);
}

TEST_F(InteractionTest, WaitsEndWhenTheWindowCloses)
{
    window->InjectClose();
    Call("keyboard_wait");
    EXPECT_FALSE(g_RunFlag);
    EXPECT_TRUE(clock.sleeps.empty());
    // The close has cleared the flag. Setting it again makes sure that the second wait ends
    // because there is no window, not because the run is over.
    g_RunFlag = true;
    Window_Destroy(); // no window: nothing can come
    Call("mouse_wait");
    EXPECT_TRUE(clock.sleeps.empty());
}

TEST_F(InteractionTest, ClearsPumpFirstAndClearBothSides)
{
    Key('C', true);
    window->InjectChar('c');
    Step();
    Key('V', true); // waiting when the builtin runs
    // The builtin must take the waiting press of V before clearing. If it cleared first, the next
    // Step would bring V down after all. C, which was not named, stays held.
    Call("keyboard_clear", {Real('V')});
    Step();
    EXPECT_FALSE(IO_KeyDown('V'));
    EXPECT_TRUE(IO_KeyDown('C'));
    Call("io_clear");
    EXPECT_FALSE(IO_KeyDown('C'));
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    Call("io_handle");
}

TEST_F(InteractionTest, TheRegistrarAddsTheWholeFamily)
{
    // Made only to get the family registered, since the loop below asks the registry directly and
    // would not do so itself.
    Call("keyboard_check", {Real(0)});
    for (const char* name : {"keyboard_virtual_show", "keyboard_virtual_height", "browser_input_capture", "gpio_set",
                             "F_GPIO_Set_Function", "gpio_set_mode", "device_mouse_dbclick_enable", "io_handle"}) {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
    }
    TestValue none = Call("keyboard_virtual_status");
    EXPECT_EQ(none.kind, uint32_t(VALUE_UNDEFINED));
}

} // namespace
