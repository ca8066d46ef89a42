// Shape, path, primitive-list and text builtins: each converts its arguments and calls
// one drawer. Texts to draw are any value in its text form; texts to measure are strings.
#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Error.h"
#include "Files/Function/Function_GraphicFamilies.h"
#include "Files/Graphics/Colour.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Primitives.h"
#include "Files/Path/Path.h"
#include "Platform/MemoryManager.h"

namespace {

// Turns script calls for shapes, paths, primitive lists and text into calls on the graphics layer.
// A builtin picks its arguments by position through the short converters here, and the drawer it
// calls does the actual work. The text drawers share a small owner object for the string they
// build, while the measuring ones borrow theirs and write a real into the result. No state is kept
// here between calls, so a primitive list begun by one builtin lives in the graphics layer until
// another ends it. The table near the end ties script names to functions, and the registration
// function hands it over.
float F(ScriptValue* args, int32_t i) { return Arg_GetFloat(args, i); }
// Colours are read as signed 32-bit integers and then reinterpreted, which keeps the bit pattern:
// -1 arrives at the drawer as 0xFFFFFFFF.
uint32_t C(ScriptValue* args, int32_t i) { return uint32_t(Arg_GetInt32(args, i)); }
int32_t I(ScriptValue* args, int32_t i) { return Arg_GetInt32(args, i); }
bool B(ScriptValue* args, int32_t i) { return Arg_GetBool(args, i); }
// Flags that count when the real is above 0.
bool Above0(ScriptValue* args, int32_t i) { return Arg_GetReal(args, i) > 0; }

// The text form of the value at argument 2, freed when it goes.
class DrawnText {
public:
    // The index 2 is fixed, so this class suits builtins whose signature starts with x, y, text,
    // as all the users below do. Value_NewText hands over a buffer that this object then owns.
    explicit DrawnText(ScriptValue* args) : m_text(Value_NewText(&args[2])) {}
    // Runs when the builtin returns, after the drawer has finished with the text, and on every
    // path out of the function.
    ~DrawnText() { Memory_Free(m_text); }
    // A copy would hold the same pointer and free it a second time, so copying is ruled out.
    DrawnText(const DrawnText&) = delete;
    DrawnText& operator=(const DrawnText&) = delete;
    // Borrowed pointer, valid until the DrawnText goes out of scope.
    const char* Get() const { return m_text; }

private:
    char* m_text;
};

// ---- shapes ----

GRAPHIC_BUILTIN(draw_point, 2) { Graphics_DrawPoint(F(args, 0), F(args, 1)); }
GRAPHIC_BUILTIN(draw_point_colour, 3) { Graphics_DrawPointColour(F(args, 0), F(args, 1), C(args, 2)); }
GRAPHIC_BUILTIN(draw_line, 4) { Graphics_DrawLine(F(args, 0), F(args, 1), F(args, 2), F(args, 3)); }
GRAPHIC_BUILTIN(draw_line_colour, 6)
{
    // Positions follow the script signature, and the count given to the macro is one more than the
    // highest index read: 6 here, for arguments 0 to 5. Change both together.
    Graphics_DrawLineColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), C(args, 4), C(args, 5));
}
GRAPHIC_BUILTIN(draw_line_width, 5)
{
    Graphics_DrawLineWidth(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4));
}
GRAPHIC_BUILTIN(draw_line_width_colour, 7)
{
    Graphics_DrawLineWidthColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), C(args, 5), C(args, 6));
}
GRAPHIC_BUILTIN(draw_arrow, 5) { Graphics_DrawArrow(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4)); }
GRAPHIC_BUILTIN(draw_rectangle, 5) { Direct_draw_rectangle(F(args, 0), F(args, 1), F(args, 2), F(args, 3), B(args, 4)); }
GRAPHIC_BUILTIN(draw_rectangle_colour, 9)
{
    Graphics_DrawRectangleColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), C(args, 4), C(args, 5), C(args, 6),
                                 C(args, 7), B(args, 8));
}
GRAPHIC_BUILTIN(draw_roundrect, 5)
{
    // The two 10s fill the places that draw_roundrect_ext takes from arguments 4 and 5. The flag
    // therefore sits at index 4 here and at index 6 there.
    Graphics_DrawRoundrect(F(args, 0), F(args, 1), F(args, 2), F(args, 3), 10, 10, B(args, 4));
}
GRAPHIC_BUILTIN(draw_roundrect_ext, 7)
{
    // The last flag goes through Above0 and not through B: 0.25 counts as set, 0 and -1 do not.
    Graphics_DrawRoundrect(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Above0(args, 6));
}
GRAPHIC_BUILTIN(draw_roundrect_colour, 7)
{
    Graphics_DrawRoundrectColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), 10, 10, C(args, 4), C(args, 5),
                                 B(args, 6));
}
GRAPHIC_BUILTIN(draw_roundrect_colour_ext, 9)
{
    Graphics_DrawRoundrectColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), C(args, 6),
                                 C(args, 7), B(args, 8));
}
GRAPHIC_BUILTIN(draw_triangle, 7)
{
    Graphics_DrawTriangle(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Above0(args, 6));
}
GRAPHIC_BUILTIN(draw_triangle_colour, 10)
{
    Graphics_DrawTriangleColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), C(args, 6),
                                C(args, 7), C(args, 8), B(args, 9));
}
GRAPHIC_BUILTIN(draw_circle, 4) { Graphics_DrawCircle(F(args, 0), F(args, 1), F(args, 2), B(args, 3)); }
GRAPHIC_BUILTIN(draw_circle_colour, 6)
{
    Graphics_DrawCircleColour(F(args, 0), F(args, 1), F(args, 2), C(args, 3), C(args, 4), B(args, 5));
}
GRAPHIC_BUILTIN(draw_ellipse, 5) { Graphics_DrawEllipse(F(args, 0), F(args, 1), F(args, 2), F(args, 3), B(args, 4)); }
GRAPHIC_BUILTIN(draw_ellipse_colour, 7)
{
    Graphics_DrawEllipseColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), C(args, 4), C(args, 5), B(args, 6));
}
GRAPHIC_BUILTIN(draw_button, 5) { Graphics_DrawButton(F(args, 0), F(args, 1), F(args, 2), F(args, 3), B(args, 4)); }
GRAPHIC_BUILTIN(draw_healthbar, 11)
{
    // The script gives two colours but the drawer wants three, so the middle one is mixed halfway
    // between them. Both ends are read into locals because each is used twice, once for the mix
    // and once as itself.
    const uint32_t minColour = C(args, 6), maxColour = C(args, 7);
    Graphics_DrawHealthbar(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), C(args, 5), minColour,
                           Colour_Merge(minColour, maxColour, 0.5f), maxColour, I(args, 8), B(args, 9), B(args, 10));
}

// ---- paths ----

GRAPHIC_BUILTIN(draw_path, 4)
{
    // The index comes from the script and may match no path. In that case the call is reported and
    // nothing is drawn; the return keeps the null pointer from being used below.
    const CPath* path = Path_Get(I(args, 0));
    if (!path) {
        Error_ReportWithCallStack("Trying to drawn non-existing path.", false);
        return;
    }
    // With the flag set, arguments 1 and 2 are ignored and the path gets 0, 0, true. With it
    // clear, a position of 50, 20 is passed on as 50, 20, false.
    if (B(args, 3)) path->Draw(0, 0, true);
    else path->Draw(F(args, 1), F(args, 2), false);
}

// ---- primitive lists ----

GRAPHIC_BUILTIN(draw_primitive_begin, 1) { Graphics_PrimitiveBegin(I(args, 0), -1); }
// Takes the texture as a pointer or an integer. The plain form above passes -1 in this place,
// meaning no texture.
GRAPHIC_BUILTIN(draw_primitive_begin_texture, 2) { Graphics_PrimitiveBegin(I(args, 0), Arg_GetPtrOrInt(args, 1)); }
// The vertex builtins append to the list that a begin call opened, so a script has to call them
// between begin and end. They differ in what follows x and y: colour and alpha, two texture
// coordinates, or the coordinates followed by colour and alpha.
GRAPHIC_BUILTIN(draw_vertex, 2) { Graphics_AddVertex(F(args, 0), F(args, 1)); }
GRAPHIC_BUILTIN(draw_vertex_colour, 4)
{
    Graphics_AddVertexColour(F(args, 0), F(args, 1), C(args, 2), F(args, 3));
}
GRAPHIC_BUILTIN(draw_vertex_texture, 4)
{
    Graphics_AddVertexTexture(F(args, 0), F(args, 1), F(args, 2), F(args, 3));
}
GRAPHIC_BUILTIN(draw_vertex_texture_colour, 6)
{
    Graphics_AddVertexTextureColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), C(args, 4), F(args, 5));
}
GRAPHIC_BUILTIN(draw_primitive_end, 0) { Graphics_PrimitiveEnd(); }

// ---- text ----

GRAPHIC_BUILTIN(draw_text, 3)
{
    const DrawnText text(args);
    // The -1, -1 fill the two places that draw_text_ext reads from arguments 3 and 4, so both
    // builtins make the same call when a script passes -1 for each.
    Graphics_DrawText(F(args, 0), F(args, 1), text.Get(), -1, -1);
}
GRAPHIC_BUILTIN(draw_text_ext, 5)
{
    const DrawnText text(args);
    Graphics_DrawText(F(args, 0), F(args, 1), text.Get(), I(args, 3), I(args, 4));
}
GRAPHIC_BUILTIN(draw_text_colour, 8)
{
    const DrawnText text(args);
    // Four colours at 3 to 6, then alpha at 7. The ext form below has two more integers in front,
    // which moves the colours to 5 to 8 and alpha to 9.
    Graphics_DrawTextColour(F(args, 0), F(args, 1), text.Get(), -1, -1, C(args, 3), C(args, 4), C(args, 5),
                            C(args, 6), F(args, 7));
}
GRAPHIC_BUILTIN(draw_text_ext_colour, 10)
{
    const DrawnText text(args);
    Graphics_DrawTextColour(F(args, 0), F(args, 1), text.Get(), I(args, 3), I(args, 4), C(args, 5), C(args, 6),
                            C(args, 7), C(args, 8), F(args, 9));
}
GRAPHIC_BUILTIN(draw_text_transformed, 6)
{
    const DrawnText text(args);
    Graphics_DrawTextTransformed(F(args, 0), F(args, 1), text.Get(), -1, -1, F(args, 3), F(args, 4), F(args, 5));
}
GRAPHIC_BUILTIN(draw_text_ext_transformed, 8)
{
    const DrawnText text(args);
    // Arguments 3 and 4 are integers, as in draw_text_ext, and the three floats of the transform
    // move up to 5, 6 and 7.
    Graphics_DrawTextTransformed(F(args, 0), F(args, 1), text.Get(), I(args, 3), I(args, 4), F(args, 5), F(args, 6),
                                 F(args, 7));
}
GRAPHIC_BUILTIN(draw_text_transformed_colour, 11)
{
    const DrawnText text(args);
    Graphics_DrawTextTransformedColour(F(args, 0), F(args, 1), text.Get(), -1, -1, F(args, 3), F(args, 4), F(args, 5),
                                       C(args, 6), C(args, 7), C(args, 8), C(args, 9), F(args, 10));
}
GRAPHIC_BUILTIN(draw_text_ext_transformed_colour, 13)
{
    const DrawnText text(args);
    // The longest signature here: position, text, two integers, three transform floats, four
    // colours and alpha, 13 in all, so alpha is read at index 12.
    Graphics_DrawTextTransformedColour(F(args, 0), F(args, 1), text.Get(), I(args, 3), I(args, 4), F(args, 5),
                                       F(args, 6), F(args, 7), C(args, 8), C(args, 9), C(args, 10), C(args, 11),
                                       F(args, 12));
}

// ---- text measuring ----

GRAPHIC_BUILTIN(string_width, 1) { ScriptValue_SetReal(result, Graphics_StringWidth(Arg_GetString(args, 0), -1, -1)); }
GRAPHIC_BUILTIN(string_height, 1)
{
    // Measuring reads the argument as a string and does not build a text form, so there is no
    // buffer to free. The -1, -1 again stand for the two options that the ext form takes.
    ScriptValue_SetReal(result, Graphics_StringHeight(Arg_GetString(args, 0), -1, -1));
}
GRAPHIC_BUILTIN(string_width_ext, 3)
{
    ScriptValue_SetReal(result, Graphics_StringWidth(Arg_GetString(args, 0), I(args, 1), I(args, 2)));
}
GRAPHIC_BUILTIN(string_height_ext, 3)
{
    ScriptValue_SetReal(result, Graphics_StringHeight(Arg_GetString(args, 0), I(args, 1), I(args, 2)));
}

// A builtin becomes known to scripts through its row here. An alias row gives the color spelling
// and points at the colour function, so both names run the same code and a change to one reaches
// the other.
const GraphicRow kShapeBuiltins[] = {
    GRAPHIC_ROW(draw_point),
    GRAPHIC_ROW(draw_point_colour),
    GRAPHIC_ALIAS("draw_point_color", draw_point_colour),
    GRAPHIC_ROW(draw_line),
    GRAPHIC_ROW(draw_line_colour),
    GRAPHIC_ALIAS("draw_line_color", draw_line_colour),
    GRAPHIC_ROW(draw_line_width),
    GRAPHIC_ROW(draw_line_width_colour),
    GRAPHIC_ALIAS("draw_line_width_color", draw_line_width_colour),
    GRAPHIC_ROW(draw_arrow),
    GRAPHIC_ROW(draw_rectangle),
    GRAPHIC_ROW(draw_rectangle_colour),
    GRAPHIC_ALIAS("draw_rectangle_color", draw_rectangle_colour),
    GRAPHIC_ROW(draw_roundrect),
    GRAPHIC_ROW(draw_roundrect_ext),
    GRAPHIC_ROW(draw_roundrect_colour),
    GRAPHIC_ALIAS("draw_roundrect_color", draw_roundrect_colour),
    GRAPHIC_ROW(draw_roundrect_colour_ext),
    GRAPHIC_ALIAS("draw_roundrect_color_ext", draw_roundrect_colour_ext),
    GRAPHIC_ROW(draw_triangle),
    GRAPHIC_ROW(draw_triangle_colour),
    GRAPHIC_ALIAS("draw_triangle_color", draw_triangle_colour),
    GRAPHIC_ROW(draw_circle),
    GRAPHIC_ROW(draw_circle_colour),
    GRAPHIC_ALIAS("draw_circle_color", draw_circle_colour),
    GRAPHIC_ROW(draw_ellipse),
    GRAPHIC_ROW(draw_ellipse_colour),
    GRAPHIC_ALIAS("draw_ellipse_color", draw_ellipse_colour),
    GRAPHIC_ROW(draw_button),
    GRAPHIC_ROW(draw_healthbar),
    GRAPHIC_ROW(draw_path),
    GRAPHIC_ROW(draw_primitive_begin),
    GRAPHIC_ROW(draw_primitive_begin_texture),
    GRAPHIC_ROW(draw_vertex),
    GRAPHIC_ROW(draw_vertex_colour),
    GRAPHIC_ALIAS("draw_vertex_color", draw_vertex_colour),
    GRAPHIC_ROW(draw_vertex_texture),
    GRAPHIC_ROW(draw_vertex_texture_colour),
    GRAPHIC_ALIAS("draw_vertex_texture_color", draw_vertex_texture_colour),
    GRAPHIC_ROW(draw_primitive_end),
    GRAPHIC_ROW(draw_text),
    GRAPHIC_ROW(draw_text_ext),
    GRAPHIC_ROW(draw_text_colour),
    GRAPHIC_ALIAS("draw_text_color", draw_text_colour),
    GRAPHIC_ROW(draw_text_ext_colour),
    GRAPHIC_ALIAS("draw_text_ext_color", draw_text_ext_colour),
    GRAPHIC_ROW(draw_text_transformed),
    GRAPHIC_ROW(draw_text_ext_transformed),
    GRAPHIC_ROW(draw_text_transformed_colour),
    GRAPHIC_ALIAS("draw_text_transformed_color", draw_text_transformed_colour),
    GRAPHIC_ROW(draw_text_ext_transformed_colour),
    GRAPHIC_ALIAS("draw_text_ext_transformed_color", draw_text_ext_transformed_colour),
    GRAPHIC_ROW(string_width),
    GRAPHIC_ROW(string_height),
    GRAPHIC_ROW(string_width_ext),
    GRAPHIC_ROW(string_height_ext),
};

} // namespace

// The one entry point visible outside this file; the rest sits in the unnamed namespace. The table
// is a constant with static storage, so its rows stay valid after this call.
void Function_RegisterShapes() { Graphics_AddRows(kShapeBuiltins); }
