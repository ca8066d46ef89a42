// The window, clipboard and process builtins, the program's message box and focus.
#include "Files/IO/WindowHelpers.h"

#include "Files/Base/Helpers.h"
#include "Files/Code/Function.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Host/Dialog/Dialog.h"
#include "support/InputFixture.h"
#include "support/RecordingDevice.h"
#include "support/ScriptValues.h"

#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace window_helpers_test {

// Calls a builtin directly, with null for both instances. The argument count is the size of the
// list, so a call written without a list passes a count of 0.
TestValue Call(BuiltinFunction builtin, std::vector<TestValue> args = {})
{
    // The builtin steps through args.data() as an array of ScriptValue, so a TestValue of another
    // size would put each argument after the first at the wrong address.
    static_assert(sizeof(TestValue) == sizeof(ScriptValue));
    TestValue result;
    builtin(&result, nullptr, nullptr, int32_t(args.size()), args.data());
    return result;
}

std::string Text(const TestValue& value)
{
    // A string value can carry a null text pointer. The marker keeps that apart from a text that
    // is merely empty, and std::string cannot be built from null.
    const char* text = ScriptValue_GetStringPtr(&value);
    return text ? text : "<no text>";
}

using WindowHelpersTest = InputTest;

TEST_F(WindowHelpersTest, TheClipboardHoldsUtf8TextAndEmptiesOnAnEmptyText)
{
    Call(F_clipboard_set_text, {Str("h\xC3\xA9llo")});
    EXPECT_EQ(Call(F_clipboard_has_text).real, 1.0);
    EXPECT_EQ(Text(Call(F_clipboard_get_text)), "h\xC3\xA9llo");
    // Setting an empty text clears the clipboard: clipboard_has_text drops to 0, while
    // clipboard_get_text still answers with the string kind, only without a text pointer.
    Call(F_clipboard_set_text, {Str("")});
    EXPECT_EQ(Call(F_clipboard_has_text).real, 0.0);
    TestValue none = Call(F_clipboard_get_text);
    EXPECT_EQ(none.kind, uint32_t(VALUE_STRING));
    EXPECT_EQ(Text(none), "<no text>");
}

TEST_F(WindowHelpersTest, TitleHandleAndDevice)
{
    Call(F_set_application_title, {Str("Well")});
    EXPECT_EQ(window->GetTitle(), "Well");
    TestValue handle = Call(F_window_handle);
    EXPECT_EQ(handle.kind, uint32_t(VALUE_PTR));
    EXPECT_EQ(handle.ptr, nullptr); // a headless window has no native handle
    EXPECT_EQ(Call(F_window_device).ptr, nullptr); // no device started
    Recording().ready = true;
    EXPECT_EQ(Call(F_window_device).ptr, &Recording());
    Recording().ready = false;
}

TEST_F(WindowHelpersTest, ProgramPriorityLevelsOutsideTheRangeActAsNormal)
{
    // A thread of its own: a priority lowered here cannot be raised again.
    std::thread([] {
        Call(F_set_program_priority, {Real(7)});
        // Linux keeps a nice value for each thread, so the thread id is what limits this check to
        // the current one.
        EXPECT_EQ(getpriority(PRIO_PROCESS, id_t(gettid())), 0);
        // The levels run from the highest priority to the lowest, nice 0, then 1, then 19, because
        // an unprivileged thread may raise its nice value but not lower it.
        Call(F_set_program_priority, {Real(-1)});
        EXPECT_EQ(getpriority(PRIO_PROCESS, id_t(gettid())), 1);
        Call(F_set_program_priority, {Real(-3)});
        EXPECT_EQ(getpriority(PRIO_PROCESS, id_t(gettid())), 19);
    }).join();
}

TEST_F(WindowHelpersTest, TheMessageBoxIsTopMostWithTheCaptionAndClearsTheInput)
{
    Host::Dialog_UseScripted({});
    // The key goes down before the box opens; without that, the later check that it is up would
    // pass whether or not the box cleared the input.
    Key('A', true);
    Step();
    EXPECT_EQ(Platform_MessageBox("Saved."), Host::IDOK);
    EXPECT_STREQ(Host::Dialog_LastText(), "Saved.");
    EXPECT_STREQ(Host::Dialog_LastTitle(), "Made with Lumetra: Kestra");
    EXPECT_FALSE(IO_KeyDown('A'));
    Window_SetCaption("Caption Set", true);
    Platform_MessageBox("again");
    EXPECT_STREQ(Host::Dialog_LastTitle(), "Caption Set");
    Window_ResetScriptState();
    Host::Dialog_ResetScripted();
}

TEST_F(WindowHelpersTest, FocusIsTheMainWindows)
{
    EXPECT_FALSE(Window_HasFocus());
    window->InjectFocus(true);
    window->PumpMessages();
    EXPECT_TRUE(Window_HasFocus());
}

TEST(SmallHelpers, NextPowerOfTwo)
{
    const struct {
        // Exact powers stay as they are and other values round up, so 65 gives 128. Above
        // 0x80000000 the next power is 2^32, which does not fit 32 bits, and the answer is 0, the
        // same as for an input of 0.
        uint32_t n, power;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {64, 64}, {65, 128}, {0x80000000u, 0x80000000u}, {0x80000001u, 0}};
    for (const auto& c : cases) EXPECT_EQ(Math_NextPowerOfTwo(c.n), c.power) << c.n;
}

} // namespace
