// Messages, questions, text input (modal and asynchronous), the file choosers, the legacy
// message styling and splash builtins (kept, shown nowhere), and the high-score table's
// builtins. Texts are formatted from any value and take "#" as a line break; modal
// dialogs clear the input afterwards, so that their keys do not reach the game.
#include "Files/Function/Function_Dialog.h"

#include "Files/Code/Arguments.h"
#include "Files/Code/Conversion.h"
#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Debug/Console.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Debug/Error.h"
#include "Files/Debug/InputQuery.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/IO/IO.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/IO/WindowHelpers.h"
#include "Files/Run/Run.h"
#include "Files/Runner/Highscore.h"
#include "Host/Dialog/Dialog.h"
#include "Platform/MemoryManager.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {
// Stored by the legacy builtins; nothing on this platform shows them.
struct LegacyStyle {
    // The two flags are kept as opposites: each writer below sets splashWindowed to the negation
    // of splashFullScreen right after storing it. The start values follow the same rule, windowed
    // and not full screen.
    bool splashFullScreen = false, splashWindowed = true;
    uint32_t splashColour = 0;
    std::string splashCaption;
    double splashScale = 1;
    int32_t splashWidth = 0, splashHeight = 0;
    // One slot for each F_splash_flag instance in kSplashes, from 0 (splash_set_adapt) to 8
    // (splash_set_top). A further flag needs a larger array as well as a row.
    bool splashFlags[9] = {};
    int32_t highscoreBackground = -1;
    bool highscoreBorder = true;
    // highscore_set_colors fills all three entries, while highscore_show_ext writes only entries 1
    // and 2 and leaves entry 0 as it was.
    uint32_t highscoreColours[3] = {};
    std::string highscoreFont;
    int32_t highscoreFontSize = 0;
    std::string highscoreStrings[3];
};
LegacyStyle g_style;

// A text argument: any value in its text form, "#" read as a line break.
std::string MessageText(const ScriptValue* arg)
{
    // The returned buffer belongs to this function and goes back through Memory_Free. A null
    // return gives an empty string, and nothing has to be freed then.
    char* text = Value_NewText(arg);
    if (!text) return std::string();
    // The conversion works in place, so it has to come before the copy; converting afterwards
    // would leave the "#" signs in the returned text.
    Text_ConvertHashNewlines(text);
    std::string copy = text;
    Memory_Free(text);
    return copy;
}

// A string argument just as it was passed, with no "#" conversion here, unlike MessageText.
std::string StringArg(ScriptValue* args, int32_t i)
{
    // The null check is needed because a std::string must not be built from a null pointer.
    const char* text = Arg_GetString(args, i);
    return text ? text : "";
}

// "description|pattern|description|pattern" as pairs; a description without a pattern
// ends the list.
std::vector<std::pair<std::string, std::string>> Filters(const std::string& filter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Each pass takes the piece up to the next bar. The last piece is pushed before the loop ends,
    // so an empty filter still gives one empty part, and a trailing bar gives an empty part at the
    // end.
    for (;;) {
        const size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    std::vector<std::pair<std::string, std::string>> pairs;
    // Testing i + 1 drops a lone description: "Text|*.txt|All" splits into three parts and gives
    // the single pair (Text, *.txt). An empty filter has one part and so gives no pairs.
    for (size_t i = 0; i + 1 < parts.size(); i += 2) pairs.emplace_back(parts[i], parts[i + 1]);
    return pairs;
}

// The text after the first "." behind the first "|": the first pattern's extension. It
// ends at the next "|" or ";", and a wildcard is none.
std::string DefaultExtension(const std::string& filter)
{
    // For "Text 1.0|*.txt;*.log|All|*.*" the search for the dot starts at the first bar, which
    // skips the dot in the description, and the text up to the ";" gives "txt".
    const size_t bar = filter.find('|');
    // Without a bar, dot takes over npos, so the one test below covers both a missing bar and a
    // missing dot.
    const size_t dot = bar == std::string::npos ? bar : filter.find('.', bar);
    if (dot == std::string::npos) return std::string();
    // When no "|" or ";" follows, find_first_of gives npos. The count is then still far larger
    // than what is left, and substr cuts it to the end of the string.
    const std::string extension = filter.substr(dot + 1, filter.find_first_of("|;", dot + 1) - dot - 1);
    // For "All|*.*" the text behind the dot is "*", so no extension is proposed.
    return extension.find_first_of("*?") == std::string::npos ? extension : std::string();
}

// The common body of FileDialog_Open and FileDialog_Save. Null texts count as empty ones, which
// lets the plain builtins pass no folder or title. The answer is the chosen path, or no value when
// the dialog returned none.
std::optional<std::string> Choose(bool save, const char* filter, const char* fileName, const char* folder,
                                  const char* title)
{
    Host::FileChooser request;
    request.save = save;
    const std::string filterText = filter ? filter : "";
    request.filters = Filters(filterText);
    // The system's path buffer takes 259 bytes.
    request.fileName = std::string(fileName ? fileName : "").substr(0, 259);
    request.folder = folder ? folder : "";
    request.title = title ? title : "";
    if (save) {
        // The two directions ask for different checks: a save may name a new file, so it gets an
        // extension and a question before overwriting, while an open insists that the file exists.
        request.defaultExtension = DefaultExtension(filterText);
        request.confirmOverwrite = true;
    } else {
        request.mustExist = true;
    }
    std::optional<std::string> chosen = Host::Dialog_ChooseFile(request);
    // The path is registered before it is returned, so it is already on its list when the script
    // receives it. The list follows the direction: a path chosen for opening is not put on the
    // write list, nor the other way round. A cancelled dialog registers nothing.
    if (chosen) File_AddAllowedPath(save ? AllowedPathList::Write : AllowedPathList::Read, chosen->c_str(), false);
    return chosen;
}

// The text goes over as a C string, so it ends at its first zero byte.
void SetText(ScriptValue* result, const std::string& text) { ScriptValue_AssignString(result, text.c_str()); }

// Defines F_name with the builtin signature and names only result and args, the two parameters the
// bodies use. The script arguments are reached by index, so a body may read no further than the
// argument count in its registration row.
#define BUILTIN(name) void F_##name(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue* args)
// As BUILTIN, but result has no name either, so a body cannot set it and the script gets what the
// caller had put there.
#define NO_RESULT(name) void F_##name(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)

// ---- messages, questions and text input ----

// While a modal dialog holds the main thread, a thread of the debugger link keeps the
// debugging tool answered.
class DebuggerKeptAlive {
public:
    // The thread lives exactly as long as the object, so it is stopped on each way out of the
    // enclosing scope.
    DebuggerKeptAlive() { Debug_StartThread(); }
    ~DebuggerKeptAlive() { Debug_StopThread(); }
    // A copy would stop the thread a second time in its own destructor, hence no copying.
    DebuggerKeptAlive(const DebuggerKeptAlive&) = delete;
    DebuggerKeptAlive& operator=(const DebuggerKeptAlive&) = delete;
};

NO_RESULT(show_message)
{
    // The text is built before the thread starts. Locals are destroyed in reverse order, so the
    // thread is also stopped before the text is released.
    const std::string text = MessageText(&args[0]);
    DebuggerKeptAlive debugger;
    Platform_MessageBox(text.c_str());
}

BUILTIN(show_message_async)
{
    const std::string text = MessageText(&args[0]);
    // The call gives back a number for the request and does not wait for the answer. The input is
    // therefore cleared when the message is requested, not when it is closed.
    ScriptValue_SetReal(result, Dialog_RequestMessageAsync(Window_DialogCaption(), text.c_str()));
    IO_Clear();
}

BUILTIN(show_question)
{
    const std::string text = MessageText(&args[0]);
    bool yes;
    {
        // The inner block ends the debugger thread as soon as the question is answered, before the
        // result is set and the input cleared. That is why yes is declared outside it.
        DebuggerKeptAlive debugger;
        yes = Dialog_Question(Window_DialogCaption(), text.c_str());
    }
    ScriptValue_SetReal(result, yes ? 1 : 0);
    IO_Clear();
}

BUILTIN(show_question_async)
{
    const std::string text = MessageText(&args[0]);
    ScriptValue_SetReal(result, Dialog_RequestQuestionAsync(Window_DialogCaption(), text.c_str()));
    IO_Clear();
}

// The modal query behind get_string and get_integer. It returns false when the query gave no
// answer, and the debugger thread is stopped by the time the caller looks at the result.
bool AskForText(const std::string& prompt, const std::string& fallback, std::string* answer)
{
    DebuggerKeptAlive debugger;
    return Dialog_InputQuery(Window_DialogCaption(), prompt.c_str(), fallback.c_str(), answer);
}

BUILTIN(get_string)
{
    const std::string prompt = StringArg(args, 0);
    std::string answer;
    // The default goes through MessageText, so a script may pass a number such as 5 and see it as
    // text. The prompt is read as a string argument.
    const bool ok = AskForText(prompt, MessageText(&args[1]), &answer);
    // A declined query gives an empty string, not the default text.
    SetText(result, ok ? answer : std::string());
    IO_Clear();
}

BUILTIN(get_integer)
{
    const std::string prompt = StringArg(args, 0);
    std::string answer;
    // Only an accepted query sets a number; otherwise the result stays as the caller left it.
    if (AskForText(prompt, MessageText(&args[1]), &answer)) {
        double number = 0;
        // Text that is no number gives 0. A parsed number is passed on as the real it is, with no
        // rounding here.
        if (!Text_ParseReal(answer.c_str(), &number)) number = 0;
        ScriptValue_SetReal(result, number);
    }
    IO_Clear();
}

// get_integer_async too: the answer arrives as text and as a number.
BUILTIN(get_string_async)
{
    const std::string prompt = StringArg(args, 0);
    const std::string fallback = MessageText(&args[1]);
    ScriptValue_SetReal(result, Dialog_RequestInputAsync(Window_DialogCaption(), prompt.c_str(), fallback.c_str()));
}

BUILTIN(get_login_async)
{
    const std::string user = StringArg(args, 0);
    const std::string password = StringArg(args, 1);
    ScriptValue_SetReal(result, Dialog_RequestLoginAsync(user.c_str(), password.c_str()));
}

NO_RESULT(show_error)
{
    const std::string text = MessageText(&args[0]);
    Error_ReportWithCallStack(text.c_str(), Arg_GetBool(args, 1));
}

// ---- file choosers ----

void Chooser(ScriptValue* result, ScriptValue* args, bool save, bool extended)
{
    // The plain forms are registered with two arguments and the _ext forms with four, so arguments
    // 2 and 3 may be read only when extended is set.
    const std::string filter = StringArg(args, 0), name = StringArg(args, 1);
    const std::string folder = extended ? StringArg(args, 2) : "", title = extended ? StringArg(args, 3) : "";
    std::optional<std::string> chosen =
        save ? FileDialog_Save(filter.c_str(), name.c_str(), extended ? folder.c_str() : nullptr,
                               extended ? title.c_str() : nullptr)
             : FileDialog_Open(filter.c_str(), name.c_str(), extended ? folder.c_str() : nullptr,
                               extended ? title.c_str() : nullptr);
    // A cancelled dialog reaches the script as an empty string, which is its only sign that
    // nothing was chosen.
    SetText(result, chosen.value_or(""));
    IO_Clear();
}

BUILTIN(get_open_filename) { Chooser(result, args, false, false); }
BUILTIN(get_open_filename_ext) { Chooser(result, args, false, true); }
BUILTIN(get_save_filename) { Chooser(result, args, true, false); }
BUILTIN(get_save_filename_ext) { Chooser(result, args, true, true); }

// ---- what this platform does not show ----

// Builtins that print their line and give a fixed answer; `clears` when the input is
// cleared afterwards.
enum class Answer { None, Zero, One, Empty };
// A row is all that one such builtin needs: its registration, the line it prints and its fixed
// answer.
struct Unshown {
    const char* name;
    int32_t argumentCount;
    const char* message;
    // Answer::None leaves the result untouched, which differs from Zero.
    Answer answer;
    bool clears;
};
// The position of a row picks its F_unshown instance, and name, count and message are all read
// through the same index. Rows can be added or moved without changing other code.
const Unshown kUnshown[] = {
    {"get_color", 1, "get_color(def) is not implemented\n", Answer::Zero, true},
    {"get_directory", 1, "get_directory(dname) not implemented.\n", Answer::Empty, true},
    {"get_directory_alt", 2, "get_directory_alt(capt,root) not implemented.\n", Answer::Empty, true},
    {"show_menu", 2, "show_menu(str,default) not implemented.\n", Answer::Zero, true},
    {"show_menu_pos", 4, "show_menu_pos(X,Y,str,default) not implemented.\n", Answer::Zero, true},
    {"show_message_ext", 4, "show_message_ext(str,but1,but2,but3) not impleneted\n", Answer::One, true},
    {"show_info", 0, "show_info(str) not supported\n", Answer::None, true},
    {"load_info", 1, "load_info(str) not supported\n", Answer::None, false},
    {"message_alpha", 1, "message_alpha(alpha) not impleneted\n", Answer::None, false},
    {"message_background", 1, "message_background(back) not impleneted\n", Answer::None, false},
    {"message_button", 1, "message_button(spr) not impleneted\n", Answer::None, false},
    {"message_button_font", 4, "message_button_font(name,size,color,style) not impleneted\n", Answer::None, false},
    {"message_caption", 2, "message_caption(show,str) not impleneted\n", Answer::None, false},
    {"message_input_color", 1, "message_input_color(col) not impleneted\n", Answer::None, false},
    {"message_input_font", 4, "message_input_font(name,size,color,style) not impleneted\n", Answer::None, false},
    {"message_mouse_color", 1, "message_mouse_color(col) not impleneted\n", Answer::None, false},
    {"message_position", 2, "message_position(x,y) not impleneted\n", Answer::None, false},
    {"message_size", 2, "message_size(w,h)not impleneted\n", Answer::None, false},
    {"message_text_font", 4, "message_text_font(name,size,color,style) not impleneted\n", Answer::None, false},
};

// One instance per row: a builtin receives no name to find its row by.
template <size_t Row>
void F_unshown(ScriptValue* result, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // Row is fixed at compile time, so each instance is a separate function with its own address,
    // and it finds its message without being told its name.
    const Unshown& u = kUnshown[Row];
    // The message is passed as an argument and not as the format, so a "%" in a row would be
    // printed as it stands.
    DebugConsole->Output("%s", u.message);
    switch (u.answer) {
    case Answer::None: break;
    case Answer::Zero: ScriptValue_SetReal(result, 0); break;
    case Answer::One: ScriptValue_SetReal(result, 1); break;
    case Answer::Empty: SetText(result, ""); break;
    }
    if (u.clears) IO_Clear();
}

// The fold expands to one Function_Add per index in order: row 0 with F_unshown<0>, row 1 with
// F_unshown<1>, and so on to the last row.
template <size_t... Rows>
void RegisterUnshown(std::index_sequence<Rows...>)
{
    (Function_Add(kUnshown[Rows].name, F_unshown<Rows>, kUnshown[Rows].argumentCount, false), ...);
}

// ---- splash screens: shown nowhere, always found ----

NO_RESULT(show_image)
{
    // Only argument 1 is kept. The image in argument 0 and the last argument are not read.
    g_style.splashFullScreen = Arg_GetBool(args, 1);
    g_style.splashWindowed = !g_style.splashFullScreen;
    IO_Clear();
}

NO_RESULT(show_text)
{
    g_style.splashFullScreen = Arg_GetBool(args, 1);
    g_style.splashWindowed = !g_style.splashFullScreen;
    // Argument 2 is the colour, and it shares its field with splash_set_color, so the later of the
    // two calls wins.
    g_style.splashColour = Arg_GetUInt32(args, 2);
    IO_Clear();
}

// Goes through the public function, which sets the same flag pair as show_image and also clears
// the input.
NO_RESULT(show_video) { Splash_KeepVideoSettings(Arg_GetBool(args, 1)); }

// Stands behind splash_show_image, splash_show_text and splash_show_video, which all come down to
// clearing the input.
void F_splash_show(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) { IO_Clear(); }

// Flag is the slot in splashFlags. The builtin cannot tell which name it was called by, so each
// name gets its own instance.
template <int Flag>
void F_splash_flag(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue* args)
{
    g_style.splashFlags[Flag] = Arg_GetBool(args, 0);
}

NO_RESULT(splash_set_caption) { g_style.splashCaption = StringArg(args, 0); }
NO_RESULT(splash_set_color) { g_style.splashColour = Arg_GetUInt32(args, 0); }
NO_RESULT(splash_set_scale) { g_style.splashScale = Arg_GetReal(args, 0); }

NO_RESULT(splash_set_size)
{
    g_style.splashWidth = Arg_GetInt32(args, 0);
    g_style.splashHeight = Arg_GetInt32(args, 1);
}

// ---- the high-score table ----

NO_RESULT(highscore_add)
{
    const std::string name = StringArg(args, 0);
    Highscore_Add(name.c_str(), Arg_GetInt32(args, 1));
}

void F_highscore_add_current(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*)
{
    // Enters the current g_Score under a fixed name, with no question to the player.
    Highscore_Add("DEFAULT", g_Score);
    IO_Clear();
}

void F_highscore_clear(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) { Highscore_Clear(); }
// The place goes to the table as given. Highscore_Draw counts the places from 1, not 0.
BUILTIN(highscore_name) { SetText(result, Highscore_GetName(Arg_GetInt32(args, 0))); }
BUILTIN(highscore_value) { ScriptValue_SetReal(result, Highscore_GetValue(Arg_GetInt32(args, 0))); }
void F_highscore_show(ScriptValue*, CInstance*, CInstance*, int32_t, ScriptValue*) { IO_Clear(); }

NO_RESULT(highscore_set_background) { g_style.highscoreBackground = Arg_GetInt32(args, 0); }
NO_RESULT(highscore_set_border) { g_style.highscoreBorder = Arg_GetBool(args, 0); }

NO_RESULT(highscore_set_colors)
{
    for (int32_t i = 0; i < 3; i++) g_style.highscoreColours[i] = Arg_GetUInt32(args, i);
}

NO_RESULT(highscore_set_font)
{
    g_style.highscoreFont = StringArg(args, 0);
    // The builtin is registered with three arguments; the third is not read.
    g_style.highscoreFontSize = Arg_GetInt32(args, 1);
}

NO_RESULT(highscore_set_strings)
{
    for (int32_t i = 0; i < 3; i++) g_style.highscoreStrings[i] = StringArg(args, i);
}

// score, background, border, colour 1, colour 2, font name, size
NO_RESULT(highscore_show_ext)
{
    // Reading starts at argument 1, as the score in argument 0 is not used. The values land in the
    // same fields that the highscore_set builtins write, so they stay in force after this call.
    g_style.highscoreBackground = Arg_GetInt32(args, 1);
    g_style.highscoreBorder = Arg_GetBool(args, 2);
    g_style.highscoreColours[1] = Arg_GetUInt32(args, 3);
    g_style.highscoreColours[2] = Arg_GetUInt32(args, 4);
    g_style.highscoreFont = StringArg(args, 5);
    g_style.highscoreFontSize = Arg_GetInt32(args, 6);
    IO_Clear();
}

NO_RESULT(draw_highscore)
{
    // Arguments 1 and 3 are the top and bottom of the area. The integer division drops the rest:
    // with ten places, 10 to 215 would give rows of 20 and leave 5 at the bottom.
    const int32_t row = (Arg_GetInt32(args, 3) - Arg_GetInt32(args, 1)) / HIGHSCORE_PLACES;
    Highscore_Draw(Arg_GetFloat(args, 0), Arg_GetFloat(args, 1), Arg_GetFloat(args, 2), row);
}

#undef BUILTIN
#undef NO_RESULT

struct Registration {
    const char* name;
    BuiltinFunction implementation;
    int32_t argumentCount;
};

// Builds the script name and the function name from one word, so the two cannot differ. Rows that
// share a function or use a template instance are written out instead.
#define ROW(name, count) {#name, F_##name, count}
const Registration kDialogs[] = {
    ROW(show_message, 1),          ROW(show_message_async, 1),  ROW(show_question, 1),
    ROW(show_question_async, 1),   ROW(get_string, 2),          ROW(get_integer, 2),
    ROW(get_string_async, 2),      {"get_integer_async", F_get_string_async, 2},
    ROW(get_login_async, 2),       ROW(show_error, 2),          ROW(get_open_filename, 2),
    ROW(get_open_filename_ext, 4), ROW(get_save_filename, 2),   ROW(get_save_filename_ext, 4),
};

const Registration kSplashes[] = {
    ROW(show_image, 3),
    ROW(show_text, 4),
    ROW(show_video, 3),
    {"splash_show_image", F_splash_show, 2},
    {"splash_show_text", F_splash_show, 2},
    {"splash_show_video", F_splash_show, 2},
    {"splash_set_adapt", F_splash_flag<0>, 1},
    {"splash_set_border", F_splash_flag<1>, 1},
    {"splash_set_cursor", F_splash_flag<2>, 1},
    {"splash_set_fullscreen", F_splash_flag<3>, 1},
    {"splash_set_interrupt", F_splash_flag<4>, 1},
    {"splash_set_main", F_splash_flag<5>, 1},
    {"splash_set_stop_key", F_splash_flag<6>, 1},
    {"splash_set_stop_mouse", F_splash_flag<7>, 1},
    {"splash_set_top", F_splash_flag<8>, 1},
    ROW(splash_set_caption, 1),
    ROW(splash_set_color, 1),
    ROW(splash_set_scale, 1),
    ROW(splash_set_size, 2),
};

const Registration kHighscores[] = {
    ROW(highscore_add, 2),           ROW(highscore_add_current, 0),    ROW(highscore_clear, 0),
    ROW(highscore_name, 1),          ROW(highscore_value, 1),          ROW(highscore_show, 1),
    ROW(highscore_show_ext, 7),      ROW(highscore_set_background, 1), ROW(highscore_set_border, 1),
    ROW(highscore_set_colors, 3),    ROW(highscore_set_font, 3),       ROW(highscore_set_strings, 3),
    ROW(draw_highscore, 4),
};
#undef ROW
} // namespace

void Splash_KeepVideoSettings(bool fullScreen)
{
    g_style.splashFullScreen = fullScreen;
    g_style.splashWindowed = !fullScreen;
    IO_Clear();
}

void Highscore_Draw(float x1, float y1, float x2, int32_t row)
{
    float y = y1;
    // Places run from 1 to HIGHSCORE_PLACES, both included, and each takes up a row.
    for (int32_t place = 1; place <= HIGHSCORE_PLACES; place++) {
        // The longest 32-bit number, -2147483648, takes 11 characters and a terminating zero, so
        // 16 bytes are enough.
        char score[16];
        std::snprintf(score, sizeof score, "%d", Highscore_GetValue(place));
        Graphics_DrawText(x1, y, Highscore_GetName(place), -1, -1);
        // The score is moved left by its own width to line up on the right: with x2 at 300 and a
        // text 40 wide it starts at 260.
        Graphics_DrawText(x2 - float(Graphics_StringWidth(score, -1, -1)), y, score, -1, -1);
        y += float(row);
    }
}

std::optional<std::string> FileDialog_Open(const char* filter, const char* fileName, const char* folder,
                                           const char* title)
{
    return Choose(false, filter, fileName, folder, title);
}

std::optional<std::string> FileDialog_Save(const char* filter, const char* fileName, const char* folder,
                                           const char* title)
{
    return Choose(true, filter, fileName, folder, title);
}

void Function_RegisterDialogs()
{
    for (const Registration& r : kDialogs) Function_Add(r.name, r.implementation, r.argumentCount, false);
    // A loop cannot stand here as it does for the other tables, since the row number is a template
    // argument and must be known at compile time.
    RegisterUnshown(std::make_index_sequence<std::size(kUnshown)>());
    for (const Registration& r : kSplashes) Function_Add(r.name, r.implementation, r.argumentCount, false);
    for (const Registration& r : kHighscores) Function_Add(r.name, r.implementation, r.argumentCount, false);
}
