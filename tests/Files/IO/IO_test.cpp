// Keyboard and mouse state, driven by messages injected into the headless window and
// taken step by step as the main loop takes them.
#include "Files/IO/IO.h"

#include "Files/Base/IniFile.h"
#include "Files/Base/SaveStep.h"
#include "Files/Buffer/Buffer.h"
#include "Files/Code/CodeConstant.h"
#include "Files/IO/Platform.h"
#include "Files/Run/Run.h"
#include "Files/Runner/GameFile.h"
#include "Files/Variable/Variable.h"
#include "Files/Graphics/GPUState.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/VertexBuilder.h"
#include "support/InputFixture.h"
#include "support/RecordedVertices.h"
#include "support/ScriptValues.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace Host;

namespace io_test {

// Goes through the registered getter as a script's read would, with no instance and no array
// index. An unknown name leaves the value as it was constructed.
TestValue GetVariable(const char* name)
{
    const BuiltinVariableRecord* record = Variable_BuiltIn_Get(Variable_BuiltIn_Find(name));
    TestValue value;
    if (record) record->getter(nullptr, ARRAY_NO_INDEX, &value);
    return value;
}

void SetVariable(const char* name, const TestValue& value)
{
    const BuiltinVariableRecord* record = Variable_BuiltIn_Get(Variable_BuiltIn_Find(name));
    // Stops on an unknown name and on a variable without a setter. An ASSERT in a helper leaves
    // only the helper, so the calling test still goes on after the failure.
    ASSERT_TRUE(record && record->setter) << name;
    record->setter(nullptr, ARRAY_NO_INDEX, &value);
}

// Turns a value that holds no text into an empty string, since building a std::string from null is
// undefined.
std::string Text(const TestValue& value)
{
    const char* text = ScriptValue_GetStringPtr(&value);
    return text ? text : "";
}

TEST_F(InputTest, AKeyPressedAndReleasedBetweenTwoStepsIsPressedAndReleasedButNotDown)
{
    Key('A', true);
    Key('A', false);
    // Both messages are taken by one step: the pressed and released flags each record that it
    // happened, while the down state is what is left at the end.
    Step();
    EXPECT_TRUE(IO_KeyPressed('A'));
    EXPECT_TRUE(IO_KeyReleased('A'));
    EXPECT_FALSE(IO_KeyDown('A'));
    Step();
    // The two flags last a single step; without new messages the next one clears them.
    EXPECT_FALSE(IO_KeyPressed('A') || IO_KeyReleased('A'));
}

TEST_F(InputTest, AClickBetweenTwoStepsReachesTheStepAsAReleaseOnly)
{
    window->InjectMouseButton(1, true, 5, 5);
    window->InjectMouseButton(1, false, 5, 5);
    Step();
    // Mouse buttons differ from keys here: the press is lost when the release arrives in the same
    // step. Only the release and the last button tell of the click.
    EXPECT_FALSE(IO_MouseButtonPressed(1, 0));
    EXPECT_FALSE(IO_MouseButtonDown(1, 0));
    EXPECT_TRUE(IO_MouseButtonReleased(1, 0));
    EXPECT_EQ(IO_GetMouseLastButton(0), 1);
}

TEST_F(InputTest, HoldingAKeyPressesItOnceThroughItsRepeats)
{
    Key('W', true);
    Step();
    EXPECT_TRUE(IO_KeyPressed('W') && IO_KeyDown('W'));
    // The third argument marks the message as a repeat, as sent while a key is held. Repeats must
    // not raise the pressed flag again.
    Key('W', true, true);
    Key('W', true, true);
    Step();
    EXPECT_FALSE(IO_KeyPressed('W'));
    EXPECT_TRUE(IO_KeyDown('W'));
    EXPECT_EQ(IO_GetCurrentKey(), 'W');
}

TEST_F(InputTest, ReleasingTheCurrentKeyGivesTheCurrentBackToTheOneStillHeld)
{
    Key('A', true);
    Key('B', true);
    Step();
    EXPECT_EQ(IO_GetCurrentKey(), 'B');
    Key('B', false);
    Step();
    // Releasing B hands the current key back to A, which is still down. The last key does not
    // follow it and stays B.
    EXPECT_EQ(IO_GetCurrentKey(), 'A');
    EXPECT_EQ(IO_GetLastKey(), 'B');
    Key('A', false);
    Step();
    EXPECT_EQ(IO_GetCurrentKey(), 0);
}

TEST_F(InputTest, TypingRestartsTheStringFromItsLastCharacterAt1023)
{
    std::string typed;
    // 1030 characters are enough to go past the limit of 1023 and type a few more after the
    // restart.
    for (int i = 0; i < 1030; i++) {
        char c = char('a' + i % 26);
        typed += c;
        window->InjectChar(uint16_t(c));
    }
    Step();
    // With 1023 characters held, the next one restarts the text from the last of them, at index
    // 1022. That one and the seven typed after it make the eight characters 1022 to 1029.
    EXPECT_EQ(std::string(IO_GetKeyboardString()), typed.substr(1022));
    EXPECT_EQ(IO_GetLastChar(), typed.back());
}

TEST_F(InputTest, BackspaceAndControlCharactersEditOnlyTheText)
{
    window->InjectChar(8); // on an empty text
    window->InjectChar('a');
    window->InjectChar('b');
    window->InjectChar(8);
    // A control character is left out of the text but still becomes the last character, as the
    // check on 1 shows.
    window->InjectChar(1);
    Step();
    EXPECT_STREQ(IO_GetKeyboardString(), "a");
    EXPECT_EQ(IO_GetLastChar(), 1);
}

TEST_F(InputTest, TheKeyboardStringIsUtf8BothWaysAndTypingGoesOnFromASetText)
{
    IO_SetKeyboardString("h\xC3\xA9llo\xF0\x9F\x98\x80");
    EXPECT_STREQ(IO_GetKeyboardString(), "h\xC3\xA9llo\xF0\x9F\x98\x80");
    // The two halves of the pair have to be joined into one character; converted one by one they
    // would not give the four bytes expected below.
    window->InjectText("\xF0\x9F\x98\x81"); // arrives as a surrogate pair
    window->InjectChar('x');
    Step();
    EXPECT_STREQ(IO_GetKeyboardString(), "h\xC3\xA9llo\xF0\x9F\x98\x80\xF0\x9F\x98\x81x");

    IO_SetKeyboardString(std::string(1100, 'k').c_str());
    // A text that is set is cut at 1024 characters, one more than typing reaches before it
    // restarts.
    EXPECT_EQ(std::string(IO_GetKeyboardString()), std::string(1024, 'k'));
    IO_SetKeyboardString(nullptr);
    EXPECT_STREQ(IO_GetKeyboardString(), "");
}

TEST_F(InputTest, LeftAndRightShiftArePolledFromTheWindow)
{
    // The message names only the common shift key; the scan code is what tells right from left.
    window->InjectKey(VK_SHIFT, true, 0x36); // right
    Step();
    EXPECT_TRUE(IO_KeyDown(VK_SHIFT) && IO_KeyDown(VK_RSHIFT) && IO_KeyPressed(VK_RSHIFT));
    EXPECT_FALSE(IO_KeyDown(VK_LSHIFT));
    Step();
    EXPECT_TRUE(IO_KeyDown(VK_RSHIFT));
    // The right key stays down over the second step but is pressed only in the first, although its
    // state is polled anew each time.
    EXPECT_FALSE(IO_KeyPressed(VK_RSHIFT));
    window->InjectKey(VK_SHIFT, false, 0x36);
    Step();
    EXPECT_FALSE(IO_KeyDown(VK_RSHIFT));
    EXPECT_TRUE(IO_KeyReleased(VK_RSHIFT) && IO_KeyReleased(VK_SHIFT));
}

TEST_F(InputTest, TheKeyMapTranslatesKeysBeforeTheyAreTaken)
{
    IO_SetKeyMap('A', 'B');
    // Outside the 256 keys. The write changes nothing, and reading that key gives the number
    // itself back.
    IO_SetKeyMap(300, 'C'); // ignored
    EXPECT_EQ(IO_MapKey('A'), 'B');
    EXPECT_EQ(IO_MapKey(300), 300);
    Key('A', true);
    Step();
    EXPECT_TRUE(IO_KeyDown('B'));
    // A mapped key shows up only under its new number; nothing is recorded for the physical one.
    EXPECT_FALSE(IO_KeyDown('A'));
    IO_ResetKeyboardMap();
    EXPECT_EQ(IO_MapKey('A'), 'A');
}

TEST_F(InputTest, AccessorsReadOutOfRangeAsZeroAndIgnoreWritesThere)
{
    // The values just outside the range 0 to 255, and one far beyond it.
    for (int key : {-1, 256, 1000}) EXPECT_FALSE(IO_KeyDown(key) || IO_KeyPressed(key) || IO_KeyReleased(key));
    // There are ten devices, 0 to 9, so these lie just outside on either side.
    for (int device : {-1, 10}) {
        EXPECT_FALSE(IO_MouseButtonDown(1, device) || IO_MouseWheelUp(device));
        EXPECT_EQ(IO_GetMouseButton(device), 0);
        IO_SetMouseButton(1, device);
        IO_ClearMouseDevice(device);
    }
    // Buttons run from 1 to 3. Both 0 and 4 must be refused, which the two checks after the loop
    // confirm.
    for (int button : {0, 4}) {
        IO_SetMouseButton(button, 0);
        IO_SetMouseLastButton(button, 0);
    }
    EXPECT_EQ(IO_GetMouseButton(0), 0);
    EXPECT_EQ(IO_GetMouseLastButton(0), 0);
    IO_SetCurrentKey(300);
    EXPECT_EQ(IO_GetCurrentKey(), 0);
}

// Fingers take the lowest free device, the first being the mouse, and hold its button 1.
TEST_F(InputTest, FingersBecomeMouseDevices)
{
    auto Finger = [this](int64_t finger, FingerPhase phase, int x, int y) { window->InjectFinger(finger, phase, x, y); };
    Finger(7, FingerPhase::Down, 10, 20);
    Finger(8, FingerPhase::Down, 30, 40);
    Finger(9, FingerPhase::Down, 50, 60);
    Step();
    EXPECT_TRUE(IO_MouseButtonDown(1, 0));
    EXPECT_EQ(IO_GetMouseX(0), 10);
    EXPECT_TRUE(IO_MouseButtonPressed(1, 2));
    EXPECT_EQ(IO_GetMouseX(2), 50);
    EXPECT_EQ(IO_GetMouseY(1), 40);
    // Finger 8 held device 1, so only that device is released. The finger on device 2 keeps its
    // device rather than moving down to the free one.
    Finger(8, FingerPhase::Up, 31, 41);
    Finger(9, FingerPhase::Move, 55, 65);
    Step();
    EXPECT_FALSE(IO_MouseButtonDown(1, 1));
    EXPECT_TRUE(IO_MouseButtonReleased(1, 1));
    EXPECT_FALSE(IO_MouseButtonPressed(1, 2));
    EXPECT_TRUE(IO_MouseButtonDown(1, 2));
    EXPECT_EQ(IO_GetMouseX(2), 55);
    // The freed device goes to the next finger; a finger never seen going down is ignored.
    Finger(10, FingerPhase::Down, 70, 80);
    Finger(11, FingerPhase::Move, 1, 1);
    // Finger 7 lifts after finger 10 has gone down, so device 0 is still taken when finger 10
    // looks for one and it gets device 1.
    Finger(7, FingerPhase::Up, 12, 22);
    Step();
    EXPECT_TRUE(IO_MouseButtonDown(1, 1));
    EXPECT_EQ(IO_GetMouseX(1), 70);
    EXPECT_TRUE(IO_MouseButtonReleased(1, 0));
    // A lifting finger still updates its device's position: 12 comes from the Up message and not
    // from the earlier Down at 10.
    EXPECT_EQ(IO_GetMouseX(0), 12);
}

// Adds the table of built-in variables to the input fixture, so that the tests can go through the
// same getters and setters as scripts. It is freed before the base fixture is torn down.
class InputVariableTest : public InputTest {
protected:
    void SetUp() override
    {
        InputTest::SetUp();
        Variable_RegisterBuiltIns();
    }
    void TearDown() override
    {
        Variable_BuiltIn_FreeAll();
        InputTest::TearDown();
    }
};

TEST_F(InputVariableTest, TheInputVariablesReadAndWriteDeviceZeroAndTheKeyboard)
{
    // Key 300 and button 0 are out of range and are ignored, which leaves both at their initial 0.
    SetVariable("keyboard_key", Real(300));
    SetVariable("mouse_button", Real(0));
    EXPECT_EQ(GetVariable("keyboard_key").real, 0.0);
    EXPECT_EQ(GetVariable("mouse_button").real, 0.0);
    // A fraction is brought to a whole key number: 65.4 becomes 65.
    SetVariable("keyboard_key", Real(65.4));
    SetVariable("mouse_button", Real(2));
    SetVariable("mouse_lastbutton", Real(3));
    SetVariable("keyboard_lastkey", Real(70));
    EXPECT_EQ(IO_GetCurrentKey(), 65);
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    EXPECT_EQ(IO_GetMouseLastButton(0), 3);
    EXPECT_EQ(GetVariable("keyboard_lastkey").real, 70.0);

    window->InjectMouseMove(12, 34);
    Step();
    EXPECT_EQ(GetVariable("mouse_x").real, 12.0);
    EXPECT_EQ(GetVariable("mouse_y").real, 34.0);
}

TEST_F(InputVariableTest, TheLastCharacterKeepsTheWholeCharacter)
{
    SetVariable("keyboard_lastchar", Str("\xC3\xA9t\xC3\xA9"));
    // Only the first character of the text is kept, but all of it: the two bytes C3 A9 are the
    // single character 0xE9.
    EXPECT_EQ(IO_GetLastChar(), 0xE9);
    EXPECT_EQ(Text(GetVariable("keyboard_lastchar")), "\xC3\xA9");
    SetVariable("keyboard_lastchar", Real(5)); // not a text: ignored
    EXPECT_EQ(IO_GetLastChar(), 0xE9);

    // A character that takes three bytes in UTF-8, to show that the getter encodes it in full.
    window->InjectChar(0x20AC);
    Step();
    EXPECT_EQ(Text(GetVariable("keyboard_lastchar")), "\xE2\x82\xAC");
}

TEST_F(InputVariableTest, TheKeyboardStringVariableSetsTheTextOrClearsItForOtherKinds)
{
    SetVariable("keyboard_string", Str("name"));
    // Typing is appended to the text that was set rather than starting a new one.
    window->InjectChar('!');
    Step();
    EXPECT_EQ(Text(GetVariable("keyboard_string")), "name!");
    // A number clears the text here, whereas `keyboard_lastchar` ignores a value that is no text.
    SetVariable("keyboard_string", Real(3));
    EXPECT_EQ(Text(GetVariable("keyboard_string")), "");
}

// ---- virtual keys ----

VirtualKey* AddVirtualKey(int32_t x, int32_t y, int32_t w, int32_t h, int32_t key, int32_t button = 0)
{
    // Slots are handed out from the lowest free one, so on an empty table successive calls give 0,
    // 1, 2 and so on. The table must have room: a full one gives -1, which is no slot.
    int32_t slot = IO_FindFreeVirtualKey();
    // The record keeps the far edges beside the size, so both have to agree: x = 10 with w = 20
    // gives right = 30. The index repeats the slot's own number.
    VirtualKey* k = IO_GetVirtualKey(slot);
    *k = VirtualKey{VIRTUAL_KEY_IN_USE, uint16_t(slot), x, y, x + w, y + h, w, h, 0, 0, key, button};
    return k;
}

TEST_F(InputTest, AVirtualKeyIsPressedOnTheFirstStepOfATouchAndDownFromTheSecond)
{
    AddVirtualKey(10, 10, 20, 20, 'Z');
    AddVirtualKey(100, 10, 20, 20, 0, 2);
    // The position of the touch follows the mouse, as a real pointer moves before it clicks.
    window->InjectMouseMove(15, 15);
    window->InjectMouseButton(1, true, 15, 15);
    Step();
    EXPECT_TRUE(IO_KeyPressed('Z'));
    // Unlike a physical key, which is pressed and down in the same step, a virtual key becomes
    // down only in the step after its press.
    EXPECT_FALSE(IO_KeyDown('Z'));
    Step();
    EXPECT_FALSE(IO_KeyPressed('Z'));
    EXPECT_TRUE(IO_KeyDown('Z'));
    window->InjectMouseButton(1, false, 15, 15);
    Step();
    EXPECT_TRUE(IO_KeyReleased('Z'));
    EXPECT_FALSE(IO_KeyDown('Z'));

    // A key of 0 acts as its mouse button.
    window->InjectMouseMove(105, 29);
    window->InjectMouseButton(1, true, 105, 29);
    Step();
    EXPECT_TRUE(IO_MouseButtonPressed(2, 0));
    window->InjectMouseButton(1, false, 105, 29);
    Step();
    EXPECT_TRUE(IO_MouseButtonReleased(2, 0));
}

TEST_F(InputTest, VirtualKeysAreHitInGuiCoordinatesAndOnlyInTheFirst32Slots)
{
    g_PlatformDisplay.guiWidth = 160; // the GUI is half the window
    g_PlatformDisplay.guiHeight = 120;
    // Fills slots 0 to 31 with keys far away from the touch, so that the next key lands in slot
    // 32.
    for (int i = 0; i < 32; i++) AddVirtualKey(1000, 1000, 1, 1, 'A');
    // Covers the touch at GUI (50, 35) but must not react because of its slot, as the check on Q
    // confirms.
    AddVirtualKey(0, 0, 100, 100, 'Q'); // slot 32
    AddVirtualKey(0, 0, 0, 0, 'Q');
    // Slot 31 is the last one that counts. It is moved over the touch here, with its edges set by
    // hand.
    IO_GetVirtualKey(31)->x = 45;
    IO_GetVirtualKey(31)->y = 30;
    IO_GetVirtualKey(31)->right = 55;
    IO_GetVirtualKey(31)->bottom = 40;
    IO_GetVirtualKey(31)->key = 'P';
    window->InjectMouseMove(100, 70); // GUI (50, 35)
    window->InjectMouseButton(1, true, 100, 70);
    Step();
    EXPECT_TRUE(IO_KeyPressed('P'));
    EXPECT_FALSE(IO_KeyPressed('Q') || IO_KeyPressed('A'));
}

TEST_F(InputTest, VisibleVirtualKeysAreDrawnMappedFromTheGuiToTheWindow)
{
    ASSERT_TRUE(GR_D3D_Init(nullptr, 320, 240, 0));
    Graphics_StartFrame();
    // A 320 x 160 surface kept to its aspect in the 320 x 240 window: rows 40-199.
    g_GameHeader.infoFlags = GAME_INFO_KEEP_ASPECT;
    g_ApplicationSurfaceWidth = 320;
    g_ApplicationSurfaceHeight = 160;
    Recording_Clear();
    IO_DrawVirtualKeys();
    // With no virtual keys in the table nothing at all may be drawn.
    EXPECT_TRUE(Recording().draws.empty());

    AddVirtualKey(0, 0, 10, 10, 'A'); // hidden
    AddVirtualKey(40, 30, 20, 10, 'B')->flags |= VIRTUAL_KEY_VISIBLE;
    g_PlatformDisplay.guiWidth = 160;
    g_PlatformDisplay.guiHeight = 80;
    // Set to a known value beforehand, so that a change left behind by the drawing would be
    // noticed.
    g_GPUState.SetRenderState(RS_ZTESTENABLE, 1);
    IO_DrawVirtualKeys();
    EXPECT_EQ(g_GPUState.GetRenderState(RS_ZTESTENABLE), 1u) << "the states come back";
    g_GameHeader.infoFlags = 0;
    g_ApplicationSurfaceWidth = g_ApplicationSurfaceHeight = -1;
    // Copied before the recording is cleared. All the global state is put back ahead of the first
    // ASSERT, which could otherwise leave the test with that state still changed.
    const std::vector<RecordedDraw> draws = Recording().draws;
    Graphics_Shutdown();
    g_GraphicsState = GraphicsState();
    g_GPUState.Reset();
    Recording_Clear();
    ASSERT_EQ(draws.size(), 1u);
    const RecordedDraw& draw = draws[0];

    // A white quad at depth 0.5: X = x / 160 * 320, Y = y / 80 * 160 + 40.
    EXPECT_EQ(draw.kind, PR_TRIANGLELIST);
    const std::vector<DrawnVertex> v = VerticesOf(draw);
    ASSERT_EQ(v.size(), 6u);
    for (const DrawnVertex& corner : v) {
        // Across, the key runs from 40 to 60 in a GUI 160 wide: 40 / 160 * 320 = 80 and 60 / 160 *
        // 320 = 120.
        EXPECT_TRUE(corner.x == 80 || corner.x == 120) << corner.x;
        // Down, it runs from 30 to 40 in a GUI 80 high: 30 / 80 * 160 + 40 = 100 and 40 / 80 * 160
        // + 40 = 120. The 40 is the band above the surface.
        EXPECT_TRUE(corner.y == 100 || corner.y == 120) << corner.y;
        EXPECT_EQ(corner.z, 0.5f);
        EXPECT_EQ(corner.colour, 0xFFFFFFFFu);
    }
    // Window pixels: the left edge at x 80 of 320 is a quarter in from the left.
    const float* m = draw.worldViewProjection.m;
    // The corner (80, 100, 0.5) is multiplied as a row vector, with the translation in the last
    // row. In clip space x runs from -1 to 1, so a quarter of the way is -0.5.
    EXPECT_NEAR(80 * m[0] + 100 * m[4] + 0.5f * m[8] + m[12], -0.5f, 1e-5f);
    // Clip space has y pointing up, so row 100 of 240 becomes 1 - 2 * 100 / 240, about 0.167.
    EXPECT_NEAR(80 * m[1] + 100 * m[5] + 0.5f * m[9] + m[13], 1 - 200.0f / 240, 1e-5f);
}

TEST_F(InputTest, VirtualButtonsComeFromOptionsIni)
{
    IO_End(); // options.ini is read before input starts
    // The names in the ini, such as VK_LEFT, are looked up among the constants, so their table has
    // to exist before the buttons are read.
    Code_Constant_InitTable();
    CIniFile ini;
    ini.OpenFromText("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=5\nTEXTURE=pad.png\n"
                     "[IO_BUTTON_0]\nX=1\nY=2\nW=3\nH=4\nU=5\nV=6\nKEY=VK_LEFT\n"
                     "[IO_BUTTON_1]\nKEY=Zed\n"
                     "[IO_BUTTON_2]\nKEY=MB_LEFT\nBUTTON=MB_RIGHT\n"
                     "[IO_BUTTON_3]\nKEY=\nBUTTON=2\n"
                     "[IO_BUTTON_4]\nKEY=VK_NOSUCHKEY\n");
    IO_ReadVirtualButtons(&ini);
    // Starting input must keep the keys that were read before it; the checks below look at them
    // only now.
    IO_Init();
    const VirtualKey* k = IO_GetVirtualKey(0);
    EXPECT_EQ(k->flags, VIRTUAL_KEY_IN_USE);
    EXPECT_EQ(k->x, 1);
    // The ini gives position and size, and the far edges are derived: 1 + 3 = 4 across and 2 + 4 =
    // 6 down.
    EXPECT_EQ(k->right, 4);
    EXPECT_EQ(k->bottom, 6);
    EXPECT_EQ(k->u, 5);
    EXPECT_EQ(k->v, 6);
    EXPECT_EQ(k->key, 37);
    // A text that is no constant's name stands for its first character, so Zed gives Z.
    EXPECT_EQ(IO_GetVirtualKey(1)->key, 'Z');
    EXPECT_EQ(IO_GetVirtualKey(2)->key, 0);
    // A mouse button's name under KEY leaves the key at 0, and the button comes from BUTTON alone.
    EXPECT_EQ(IO_GetVirtualKey(2)->button, 2);
    EXPECT_EQ(IO_GetVirtualKey(3)->key, 0);
    // BUTTON=2 gives 0: a bare digit is not accepted in place of a button's name.
    EXPECT_EQ(IO_GetVirtualKey(3)->button, 0);
    // An unknown name beginning with VK_ gives no key, rather than its first letter V.
    EXPECT_EQ(IO_GetVirtualKey(4)->key, 0);
    // All five sections took a slot, including those that ended up with no key.
    EXPECT_EQ(IO_FindFreeVirtualKey(), 5);
    Code_Constant_FreeAll();
}

TEST_F(InputTest, AHugeButtonCountStopsAtAFullTable)
{
    CIniFile ini;
    // Reading has to stop when no slot is free instead of running through the whole count. No
    // button section exists, and the slots are taken all the same.
    ini.OpenFromText("[IO_VIRTUAL_BUTTONS]\nNUM_BUTTONS=2000000000\n");
    IO_ReadVirtualButtons(&ini);
    EXPECT_EQ(IO_FindFreeVirtualKey(), -1);
    IO_DeleteAllVirtualKeys();
    EXPECT_EQ(IO_FindFreeVirtualKey(), 0);
}

// ---- the saved-game block ----

std::vector<uint8_t> Saved()
{
    IBuffer buffer(0, buffer_grow, 1);
    IO_SaveVirtualKeys(&buffer);
    // The bytes are copied out because the buffer is destroyed on return. The position after
    // writing is the length of the block.
    return std::vector<uint8_t>(buffer.m_data, buffer.m_data + buffer.m_position);
}

bool Load(std::vector<uint8_t> bytes)
{
    IBuffer buffer(bytes.data(), int(bytes.size()), buffer_fixed, 1, false);
    // Loading has two stages: the call reads and checks the block, and only the step it returns
    // changes the table. An empty step means that the block was refused.
    SaveStep commit = IO_LoadVirtualKeys(&buffer);
    if (commit) commit();
    return bool(commit);
}

void PutS32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    // Lowest byte first, whatever the byte order of the machine.
    for (int i = 0; i < 4; i++) bytes[at + size_t(i)] = uint8_t(uint32_t(value) >> (8 * i));
}

TEST_F(InputTest, VirtualKeysRoundTripThroughTheSavedGameBlock)
{
    AddVirtualKey(1, 2, 3, 4, 'K')->flags |= VIRTUAL_KEY_VISIBLE;
    AddVirtualKey(5, 6, 7, 8, 0, 3);
    std::vector<uint8_t> bytes = Saved();
    // Two 32-bit values, the second being the slot count, then 128 slots of 44 bytes: 5640 bytes.
    // Free slots are written too.
    EXPECT_EQ(bytes.size(), 8u + 128u * 44u);
    // Emptied first, so that what is found after loading can only have come from the bytes.
    IO_DeleteAllVirtualKeys();
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(IO_VirtualKeyCount(), 128);
    const VirtualKey* k = IO_GetVirtualKey(0);
    EXPECT_EQ(k->flags, VIRTUAL_KEY_IN_USE | VIRTUAL_KEY_VISIBLE);
    EXPECT_EQ(k->bottom, 6);
    EXPECT_EQ(k->key, 'K');
    EXPECT_EQ(IO_GetVirtualKey(1)->button, 3);
    EXPECT_EQ(IO_GetVirtualKey(127)->index, 127);
}

TEST_F(InputTest, ADamagedSavedBlockFailsAndLeavesTheTableAsItWas)
{
    AddVirtualKey(1, 2, 3, 4, 'K');
    std::vector<uint8_t> good = Saved();
    std::vector<uint8_t> badMagic = good;
    PutS32(badMagic, 0, 853);
    std::vector<uint8_t> negative = good;
    PutS32(negative, 4, -1);
    // Cuts into the last slot, so the failure shows only after 127 whole slots have been read.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<uint8_t> overstated = good;
    // Claims 200 slots while the bytes hold 128.
    PutS32(overstated, 4, 200);

    IO_DeleteAllVirtualKeys();
    // A key other than the saved K, so that even a partly applied block would show in slot 0.
    AddVirtualKey(9, 9, 9, 9, 'N');
    for (const auto& bytes : {badMagic, negative, truncated, overstated, std::vector<uint8_t>{}}) {
        EXPECT_FALSE(Load(bytes));
        EXPECT_EQ(IO_GetVirtualKey(0)->key, 'N');
        EXPECT_EQ(IO_VirtualKeyCount(), 128);
    }
}

TEST_F(InputTest, SlotsSavedPastThe128AreReadAndDropped)
{
    std::vector<uint8_t> bytes = Saved();
    PutS32(bytes, 4, 130);
    std::vector<uint8_t> extra(44, 0);
    // In a slot the key follows 4 bytes of flags and index and eight 32-bit values, so it starts
    // at byte 4 + 4 * 8 = 36.
    PutS32(extra, 4 + 4 * 8, 'X'); // the key of slot 128
    // Inserted twice, for slots 128 and 129, so that the bytes match the count of 130.
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(IO_VirtualKeyCount(), 128);
    EXPECT_EQ(IO_GetVirtualKey(128), nullptr);

    PutS32(bytes, 4, 2); // a smaller table: its slots are the count read
    bytes.resize(8 + 2 * 44);
    ASSERT_TRUE(Load(bytes));
    // The number of slots is not fixed at 128: a shorter block makes the table smaller.
    EXPECT_EQ(IO_VirtualKeyCount(), 2);
}

// ---- recording and playback ----

std::vector<uint8_t> Snapshot()
{
    // Takes the state of the current step in the form used by the recording file, so that two
    // steps can be compared byte for byte.
    std::vector<uint8_t> record(IO_RECORD_SIZE);
    IO_WriteRecordedStep(record.data());
    return record;
}

TEST_F(InputTest, ARecordedSessionPlaysBackToTheSameStepStates)
{
    std::filesystem::path file = std::filesystem::temp_directory_path() / "session.rec";
    // The fixture has already started input. It has to be ended and started again, because the
    // recording flag and the file name are set before IO_Init.
    IO_End();
    g_RecordInput = true;
    g_InputRecordingFile = file.string();
    IO_Init();

    std::vector<std::vector<uint8_t>> recorded;
    auto step = [&] {
        Step();
        recorded.push_back(Snapshot());
    };
    // An empty step first, so the recording also covers a step in which nothing happens.
    step();
    Key('A', true);
    window->InjectMouseMove(40, 50);
    window->InjectChar('a');
    step();
    window->InjectMouseButton(2, true, 41, 51);
    window->InjectWheel(120);
    step();
    Key('A', false);
    window->InjectMouseButton(2, false, 41, 51);
    step();
    step();
    // Ending input finishes the file, so its size can be checked: one record for each of the five
    // steps, with nothing before or after.
    IO_End();
    EXPECT_EQ(std::filesystem::file_size(file), recorded.size() * size_t(IO_RECORD_SIZE));

    g_RecordInput = false;
    g_PlaybackInput = true;
    IO_Init();
    Key('Q', true); // live input does not reach a played-back step
    for (size_t i = 0; i < recorded.size(); i++) {
        Step();
        EXPECT_EQ(Snapshot(), recorded[i]) << "step " << i;
        // The second step is the one that took the key, the mouse move and the character. Checking
        // it by name shows that the states are really there and not merely equal.
        if (i == 1) {
            EXPECT_TRUE(IO_KeyPressed('A'));
            EXPECT_EQ(IO_GetMouseX(0), 40);
            EXPECT_STREQ(IO_GetKeyboardString(), "a");
        }
    }
    EXPECT_FALSE(IO_KeyDown('Q'));
    // Past the end of the file the last down states stay and nothing new is pressed.
    Step();
    // Both releases belong to the fourth recorded step and must not be reported again once the
    // file has run out.
    EXPECT_FALSE(IO_KeyReleased('A') || IO_MouseButtonReleased(2, 0));
    EXPECT_STREQ(IO_GetKeyboardString(), "a");
}

TEST_F(InputTest, APlayedBackTextEndsWithinItsCharacters)
{
    // Every 32-bit character of the text is then 0x41414141, with no zero to end it, so reading
    // has to stop at the size of the field.
    std::vector<uint8_t> record(IO_RECORD_SIZE, 0x41); // no terminator anywhere
    IO_ApplyRecordedStep(record.data());
    // 0x41414141 is no character.
    EXPECT_EQ(std::string(IO_GetKeyboardString()), [] {
        std::string replaced;
        // Each of the 1024 characters lies above 0x10FFFF, the highest there is, and is given as
        // the replacement character U+FFFD, three bytes in UTF-8.
        for (int i = 0; i < 1024; i++) replaced += "\xEF\xBF\xBD";
        return replaced;
    }());
}

TEST_F(InputTest, APlaybackFileThatDoesNotOpenLetsNoInputThrough)
{
    IO_End();
    g_PlaybackInput = true;
    g_InputRecordingFile = (std::filesystem::temp_directory_path() / "missing.rec").string();
    // Playback stays in force although its file is missing; input does not fall back to the live
    // keyboard.
    IO_Init();
    Key('A', true);
    Step();
    Step();
    // Two steps are taken, so that a key let through one step late would be noticed as well.
    EXPECT_FALSE(IO_KeyDown('A'));
}

} // namespace
