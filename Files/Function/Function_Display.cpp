// Display and window builtins: the desktop mode and its changes, multisampling, vertical
// sync, frame timing and the sleep margin, and the game window's state. Several window
// switches mean nothing here and are kept so that scripts calling them keep working.
#include "Files/Base/Clock.h"
#include "Files/Code/Arguments.h"
#include "Files/Code/Value.h"
#include "Files/Function/Function_GraphicFamilies.h"
#include "Files/Graphics/Graphics.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics_API/WinMetro/Display.h"
#include "Platform/MemoryManager.h"
#include "Win32/MainWindow.h"

#include <vector>

namespace {

// Script numbers are reals, so the integers given here are widened to double; a 32-bit integer
// keeps its exact value.
void SetReal(ScriptValue* result, double value) { ScriptValue_SetReal(result, value); }

// A mode change resets the display whether or not the mode was taken.
void ChangeMode(ScriptValue* result, int32_t width, int32_t height, int32_t colourDepth, int32_t frequency)
{
    // The last argument false applies the mode, where display_test_all passes true to try it only.
    // The answer is taken before the display is reset, and it tells the script whether the mode
    // was accepted.
    SetReal(result, GR_D3D_ChangeDisplaySettings(width, height, colourDepth, frequency, false) ? 1 : 0);
    Graphics_ApplyDisplayChange();
}

// ---- display ----

GRAPHIC_BUILTIN(display_get_width, 0)
{
    // Both edges are asked for together and start at 0, so an edge that the call does not write
    // reads as 0. The width is the right edge of the desktop.
    int32_t right = 0, bottom = 0;
    GR_D3D_GetDesktopEdges(&right, &bottom);
    SetReal(result, right);
}

GRAPHIC_BUILTIN(display_get_height, 0)
{
    int32_t right = 0, bottom = 0;
    GR_D3D_GetDesktopEdges(&right, &bottom);
    SetReal(result, bottom);
}

GRAPHIC_BUILTIN(display_get_colordepth, 0) { SetReal(result, GR_D3D_GetDisplayColourDepth()); }
GRAPHIC_BUILTIN(display_get_frequency, 0) { SetReal(result, GR_D3D_GetDisplayFrequency()); }
// A fixed answer: no orientation is asked for.
GRAPHIC_BUILTIN(display_get_orientation, 0) { SetReal(result, 0); }

GRAPHIC_BUILTIN(display_mouse_get_x, 0)
{
    int32_t x = 0, y = 0;
    GR_D3D_GetCursorPosition(&x, &y);
    SetReal(result, x);
}

GRAPHIC_BUILTIN(display_mouse_get_y, 0)
{
    int32_t x = 0, y = 0;
    GR_D3D_GetCursorPosition(&x, &y);
    SetReal(result, y);
}

GRAPHIC_BUILTIN(display_mouse_set, 2) { GR_D3D_SetCursorPosition(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }

GRAPHIC_BUILTIN(display_set_all, 4)
{
    // Arguments 3 and 2 are swapped on purpose: the script gives the frequency before the colour
    // depth, while ChangeMode takes the depth first.
    ChangeMode(result, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 3), Arg_GetInt32(args, 2));
}

// The three narrower forms pass 0 for each part of the mode that the script does not name.
GRAPHIC_BUILTIN(display_set_size, 2) { ChangeMode(result, Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), 0, 0); }
GRAPHIC_BUILTIN(display_set_frequency, 1) { ChangeMode(result, 0, 0, 0, Arg_GetInt32(args, 0)); }
GRAPHIC_BUILTIN(display_set_colordepth, 1) { ChangeMode(result, 0, 0, Arg_GetInt32(args, 0), 0); }

GRAPHIC_BUILTIN(display_test_all, 4)
{
    // The same argument order as display_set_all, with the frequency before the depth. The call
    // does not go through ChangeMode, because a test must not reset the display.
    SetReal(result, GR_D3D_ChangeDisplaySettings(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 3),
                                                 Arg_GetInt32(args, 2), true)
                        ? 1
                        : 0);
}

// The frame loop resets the display on its next frame.
GRAPHIC_BUILTIN(display_reset, 2)
{
    // Only the low byte is kept, so 260 becomes 4 and -1 becomes 255.
    GR_D3D_SetMultisample(Arg_GetInt32(args, 0) & 0xFF);
    GR_D3D_SetVsync(Arg_GetBool(args, 1));
    g_DisplayResetCountdown = 1;
}

GRAPHIC_BUILTIN(display_set_timing_method, 1)
{
    const int32_t method = Arg_GetInt32(args, 0);
    // Method 0 turns sleep timing on and method 1 turns it off. Another number changes nothing, so
    // the earlier method stays in force.
    if (method == 0 || method == 1) GR_D3D_SetSleepTiming(method == 0);
}

// The mirror of the setter: sleep timing on reads as 0, off as 1, so a value from here can be
// passed back to display_set_timing_method.
GRAPHIC_BUILTIN(display_get_timing_method, 0) { SetReal(result, GR_D3D_GetSleepTiming() ? 0 : 1); }
GRAPHIC_BUILTIN(display_set_sleep_margin, 1) { Clock_SetSleepMargin(Arg_GetInt32(args, 0)); }
// The margin is read back as an unsigned number: a stored -1 would come out as 4294967295.
GRAPHIC_BUILTIN(display_get_sleep_margin, 0) { SetReal(result, double(uint32_t(Clock_GetSleepMargin()))); }

GRAPHIC_BUILTIN(display_get_windows_alternate_sync, 0) { SetReal(result, 0); }
// Answers 0 without reading its argument, which is why the table can also give it to other names
// that take one argument.
GRAPHIC_BUILTIN(display_set_windows_alternate_sync, 1) { SetReal(result, 0); }

// ---- window ----

GRAPHIC_BUILTIN(window_get_width, 0) { SetReal(result, Window_GetClientWidth()); }
GRAPHIC_BUILTIN(window_get_height, 0) { SetReal(result, Window_GetClientHeight()); }
GRAPHIC_BUILTIN(window_get_x, 0) { SetReal(result, Window_GetX()); }
GRAPHIC_BUILTIN(window_get_y, 0) { SetReal(result, Window_GetY()); }
GRAPHIC_BUILTIN(window_set_position, 2) { Window_SetPosition(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }
GRAPHIC_BUILTIN(window_set_size, 2) { Window_SetSize(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }

GRAPHIC_BUILTIN(window_set_rectangle, 4)
{
    Window_SetRectangle(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1), Arg_GetInt32(args, 2), Arg_GetInt32(args, 3));
}

GRAPHIC_BUILTIN(window_center, 0) { Window_Center(); }
GRAPHIC_BUILTIN(window_set_min_width, 1) { Window_SetMinWidth(Arg_GetInt32(args, 0)); }
GRAPHIC_BUILTIN(window_set_max_width, 1) { Window_SetMaxWidth(Arg_GetInt32(args, 0)); }
GRAPHIC_BUILTIN(window_set_min_height, 1) { Window_SetMinHeight(Arg_GetInt32(args, 0)); }
GRAPHIC_BUILTIN(window_set_max_height, 1) { Window_SetMaxHeight(Arg_GetInt32(args, 0)); }
GRAPHIC_BUILTIN(window_get_fullscreen, 0) { SetReal(result, Window_GetFullscreen() ? 1 : 0); }
GRAPHIC_BUILTIN(window_set_fullscreen, 1) { Window_SetFullscreen(Arg_GetBool(args, 0)); }
GRAPHIC_BUILTIN(window_get_caption, 0) { ScriptValue_InitString(result, Window_GetCaption()); }

GRAPHIC_BUILTIN(window_set_caption, 1)
{
    const char* text = Arg_GetString(args, 0);
    Window_SetCaption(text, false);
}

GRAPHIC_BUILTIN(window_get_colour, 0) { SetReal(result, double(Window_GetColour())); }
// The colour is read as a signed integer and then taken as unsigned, so -1 becomes 0xFFFFFFFF. The
// getter returns it as a real.
GRAPHIC_BUILTIN(window_set_colour, 1) { Window_SetColour(uint32_t(Arg_GetInt32(args, 0))); }
GRAPHIC_BUILTIN(window_get_cursor, 0) { SetReal(result, Window_GetCursor()); }
GRAPHIC_BUILTIN(window_set_cursor, 1) { Window_SetCursor(Arg_GetInt32(args, 0)); }
GRAPHIC_BUILTIN(window_mouse_get_x, 0) { SetReal(result, Window_MouseGetX()); }
GRAPHIC_BUILTIN(window_mouse_get_y, 0) { SetReal(result, Window_MouseGetY()); }
GRAPHIC_BUILTIN(window_mouse_set, 2) { Window_MouseSet(Arg_GetInt32(args, 0), Arg_GetInt32(args, 1)); }
GRAPHIC_BUILTIN(window_view_mouse_get_x, 1) { SetReal(result, Window_ViewMouseGetX(Arg_GetInt32(args, 0))); }
GRAPHIC_BUILTIN(window_view_mouse_get_y, 1) { SetReal(result, Window_ViewMouseGetY(Arg_GetInt32(args, 0))); }
GRAPHIC_BUILTIN(window_views_mouse_get_x, 0) { SetReal(result, Window_ViewsMouseGetX(0)); }
GRAPHIC_BUILTIN(window_views_mouse_get_y, 0) { SetReal(result, Window_ViewsMouseGetY(0)); }

// Only the outputs that the rectangle touches.
GRAPHIC_BUILTIN(window_get_visible_rects, 4)
{
    // The call hands over a block of records that this function has to free. With a count of 0 the
    // loop does not touch the pointer.
    double* records = nullptr;
    const int32_t count = Window_GetVisibleRects(Arg_GetReal(args, 0), Arg_GetReal(args, 1), Arg_GetReal(args, 2),
                                                 Arg_GetReal(args, 3), &records);
    std::vector<double> touched;
    for (int32_t i = 0; i < count; i++) {
        // Each record is eight doubles long, so record 2 starts at index 16.
        const double* record = records + 8 * i;
        // Elements 0 and 2 are compared as the left and right edge of the overlap. An output with
        // 0 and 640 is kept with all its eight values, one with 0 and 0 is dropped.
        if (record[2] > record[0]) touched.insert(touched.end(), record, record + 8);
    }
    // The block can go here because the wanted records have already been copied into touched.
    Memory_Free(records);
    // The result becomes an empty array first, so a rectangle that touches no output gives an
    // array of length 0 and not a plain number.
    Graphics_ReturnRealArray(result, {});
    for (size_t i = 0; i < touched.size(); i++) {
        ScriptValue element{};
        ScriptValue_SetReal(&element, touched[i]);
        // The array is flat: two touched outputs fill elements 0 to 15, and a script finds the
        // second one at 8.
        ScriptValue_SetArrayElement(result, &element, int32_t(i));
    }
}

// Nothing on this platform hides the window.
GRAPHIC_BUILTIN(window_get_visible, 0) { SetReal(result, 1); }
// This getter and the three below give a fixed 0, whatever was passed to the setters of the same
// names, since those do nothing.
GRAPHIC_BUILTIN(window_get_showborder, 0) { SetReal(result, 0); }
GRAPHIC_BUILTIN(window_get_showicons, 0) { SetReal(result, 0); }
GRAPHIC_BUILTIN(window_get_sizeable, 0) { SetReal(result, 0); }
GRAPHIC_BUILTIN(window_get_stayontop, 0) { SetReal(result, 0); }
// The empty body serves window_set_visible and its four aliases in the table. Giving it an effect
// would give all five names that effect.
GRAPHIC_BUILTIN(window_set_visible, 1) {}
// This and the two below stay registered with their argument counts, so a script that calls them
// still finds them and nothing happens.
GRAPHIC_BUILTIN(window_default, 0) {}
GRAPHIC_BUILTIN(window_view_mouse_set, 3) {}
GRAPHIC_BUILTIN(window_views_mouse_set, 2) {}

// A row gives only the name; the argument count stands beside the body in GRAPHIC_BUILTIN. An
// alias puts a second script name on an existing function, so it shares that function's behaviour,
// as with the color and colour spellings. A builtin defined above is out of reach for scripts
// until it has a row here.
const GraphicRow kDisplayBuiltins[] = {
    GRAPHIC_ROW(display_get_width),
    GRAPHIC_ROW(display_get_height),
    GRAPHIC_ROW(display_get_colordepth),
    GRAPHIC_ROW(display_get_frequency),
    GRAPHIC_ROW(display_get_orientation),
    GRAPHIC_ROW(display_mouse_get_x),
    GRAPHIC_ROW(display_mouse_get_y),
    GRAPHIC_ROW(display_mouse_set),
    GRAPHIC_ROW(display_set_all),
    GRAPHIC_ROW(display_set_size),
    GRAPHIC_ROW(display_set_frequency),
    GRAPHIC_ROW(display_set_colordepth),
    GRAPHIC_ROW(display_test_all),
    GRAPHIC_ROW(display_reset),
    GRAPHIC_ROW(display_set_timing_method),
    GRAPHIC_ROW(display_get_timing_method),
    GRAPHIC_ROW(display_set_sleep_margin),
    GRAPHIC_ROW(display_get_sleep_margin),
    GRAPHIC_ROW(display_get_windows_alternate_sync),
    GRAPHIC_ALIAS("display_get_windows_vertex_buffer_method", display_get_windows_alternate_sync),
    GRAPHIC_ROW(display_set_windows_alternate_sync),
    GRAPHIC_ALIAS("display_set_windows_vertex_buffer_method", display_set_windows_alternate_sync),
    GRAPHIC_ALIAS("display_set_ui_visibility", display_set_windows_alternate_sync),
    GRAPHIC_ROW(window_get_width),
    GRAPHIC_ROW(window_get_height),
    GRAPHIC_ROW(window_get_x),
    GRAPHIC_ROW(window_get_y),
    GRAPHIC_ROW(window_set_position),
    GRAPHIC_ROW(window_set_size),
    GRAPHIC_ROW(window_set_rectangle),
    GRAPHIC_ROW(window_center),
    GRAPHIC_ROW(window_set_min_width),
    GRAPHIC_ROW(window_set_max_width),
    GRAPHIC_ROW(window_set_min_height),
    GRAPHIC_ROW(window_set_max_height),
    GRAPHIC_ROW(window_get_fullscreen),
    GRAPHIC_ROW(window_set_fullscreen),
    GRAPHIC_ROW(window_get_caption),
    GRAPHIC_ROW(window_set_caption),
    GRAPHIC_ROW(window_get_colour),
    GRAPHIC_ALIAS("window_get_color", window_get_colour),
    GRAPHIC_ROW(window_set_colour),
    GRAPHIC_ALIAS("window_set_color", window_set_colour),
    GRAPHIC_ROW(window_get_cursor),
    GRAPHIC_ROW(window_set_cursor),
    GRAPHIC_ROW(window_mouse_get_x),
    GRAPHIC_ROW(window_mouse_get_y),
    GRAPHIC_ROW(window_mouse_set),
    GRAPHIC_ROW(window_view_mouse_get_x),
    GRAPHIC_ROW(window_view_mouse_get_y),
    GRAPHIC_ROW(window_views_mouse_get_x),
    GRAPHIC_ROW(window_views_mouse_get_y),
    GRAPHIC_ROW(window_get_visible_rects),
    GRAPHIC_ROW(window_get_visible),
    GRAPHIC_ROW(window_get_showborder),
    GRAPHIC_ROW(window_get_showicons),
    GRAPHIC_ROW(window_get_sizeable),
    GRAPHIC_ROW(window_get_stayontop),
    GRAPHIC_ROW(window_set_visible),
    GRAPHIC_ALIAS("window_set_showborder", window_set_visible),
    GRAPHIC_ALIAS("window_set_showicons", window_set_visible),
    GRAPHIC_ALIAS("window_set_sizeable", window_set_visible),
    GRAPHIC_ALIAS("window_set_stayontop", window_set_visible),
    GRAPHIC_ROW(window_default),
    GRAPHIC_ROW(window_view_mouse_set),
    GRAPHIC_ROW(window_views_mouse_set),
};

} // namespace

// The one function here that other files can call. The builtins sit in the unnamed namespace and
// are reached only through the table it hands over.
void Function_RegisterDisplay() { Graphics_AddRows(kDisplayBuiltins); }
