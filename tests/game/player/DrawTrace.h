// A trace of the drawing builtins that game code calls: each traced builtin records its
// call (name, arguments, self) and then runs, so the GL ES device still draws.
#pragma once

#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Object/Instance.h"
#include "Files/Room/View.h"
#include "support/BuiltinCalls.h"
#include "support/ScriptValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TracedCall {
    std::string name;
    std::vector<double> args; // reals as they are, anything else as NaN
    int32_t self;
    std::string text; // the last string argument, if any
    bool gui = false;       // drawn in the GUI passes
    bool onSurface = false; // drawn into a surface the game set as the target
    // A text's measure in the font, and the alignment, at the time of drawing.
    double textWidth = 0, textHeight = 0, halign = 0, valign = 0;
};

namespace draw_trace {

inline std::vector<TracedCall> g_calls;

constexpr const char* kTraced[] = {"draw_sprite_ext", "draw_sprite",        "draw_line_colour",
                                   "draw_set_halign", "draw_set_valign",    "draw_set_colour",
                                   "shader_set",      "shader_reset",       "shader_get_uniform",
                                   "shader_set_uniform_f", "surface_set_target", "surface_reset_target",
                                   "draw_sprite_stretched", "draw_sprite_tiled", "draw_text", "draw_circle",
                                   "draw_self"};
inline BuiltinFunction g_real[std::size(kTraced)];
inline int32_t g_targets = 0; // surfaces set as the target and not yet reset
inline bool g_recording = true; // off: the traced builtins only run
// Each sprite's width, height and origin, asked once a trace.
inline std::map<double, std::array<double, 4>> g_spriteBoxes;

inline void MeasureText(TracedCall& call)
{
    if (call.name != "draw_text" || call.args.size() < 3) return;
    call.textWidth = Graphics_StringWidth(call.text.c_str(), -1, -1);
    call.textHeight = Graphics_StringHeight(call.text.c_str(), -1, -1);
    call.halign = Graphics_GetTextHAlign();
    call.valign = Graphics_GetTextVAlign();
}

// Surfaces set as the target, by a traced call's name and result.
inline void CountTargets(std::string_view name, const ScriptValue* result)
{
    const uint32_t kind = ScriptValue_Kind(result);
    if (name == "surface_set_target" && (kind == VALUE_REAL || kind == VALUE_BOOL) && result->real > 0.5) ++g_targets;
    if (name == "surface_reset_target" && g_targets > 0) --g_targets;
}

template <size_t N>
void Trace(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)
{
    if (g_recording) {
        TracedCall& call = g_calls.emplace_back();
        call.name = kTraced[N];
        call.self = self ? self->m_id : -1;
        call.args.reserve(size_t(std::max(argc, 0)));
        for (int32_t i = 0; i < argc; i++) {
            call.args.push_back(ScriptValue_Kind(&args[i]) == VALUE_REAL ? args[i].real
                                                                         : std::numeric_limits<double>::quiet_NaN());
            if (ScriptValue_Kind(&args[i]) == VALUE_STRING) call.text = ScriptValue_GetStringText(&args[i]);
        }
        call.gui = g_GUIPass;
        call.onSurface = g_targets > 0;
        MeasureText(call);
    }
    g_real[N](result, self, other, argc, args);
    CountTargets(kTraced[N], result);
}

template <size_t... N>
void Install(std::index_sequence<N...>)
{
    const auto install = [](size_t n, BuiltinFunction tracer) {
        int32_t index = -1;
        ASSERT_TRUE(Function_Find(kTraced[n], &index)) << kTraced[n];
        const char* name = nullptr;
        BuiltinFunction current = nullptr;
        int32_t count = 0;
        Function_GetByIndex(index, &name, &current, &count);
        if (current == tracer) return;
        g_real[n] = current;
        Function_ReplaceImpl(kTraced[n], tracer);
    };
    (install(N, Trace<N>), ...);
}

} // namespace draw_trace

// Starts tracing in the running game (once is enough; again does no harm) with an empty trace.
inline void StartDrawTrace()
{
    draw_trace::Install(std::make_index_sequence<std::size(draw_trace::kTraced)>());
    draw_trace::g_calls.clear();
    draw_trace::g_targets = 0;
    draw_trace::g_recording = true;
    draw_trace::g_spriteBoxes.clear();
}

// The traced calls made with `self` as self, and of those the ones of one builtin.
inline std::vector<TracedCall> TracedBy(int32_t self)
{
    std::vector<TracedCall> calls;
    for (const TracedCall& call : draw_trace::g_calls)
        if (call.self == self) calls.push_back(call);
    return calls;
}
inline std::vector<TracedCall> Named(const std::vector<TracedCall>& calls, const std::string& name)
{
    std::vector<TracedCall> named;
    for (const TracedCall& call : calls)
        if (call.name == name) named.push_back(call);
    return named;
}
// What a sprite or text drawing covers, in the coordinates it was drawn in: a sprite's frame
// placed by its origin and scaled, a text by its alignment and measure; false for others.
inline bool BoxOf(const TracedCall& call, double* left, double* top, double* right, double* bottom)
{
    const std::vector<double>& a = call.args;
    const auto place = [&](double x0, double y0, double x1, double y1) {
        *left = std::min(x0, x1), *right = std::max(x0, x1), *top = std::min(y0, y1), *bottom = std::max(y0, y1);
        return true;
    };
    const auto sprite = [&](double x, double y, double xscale, double yscale) {
        std::map<double, std::array<double, 4>>& metrics = draw_trace::g_spriteBoxes;
        auto found = metrics.find(a[0]);
        if (found == metrics.end()) {
            const auto ask = [&](const char* name) { return CallBuiltin(name, {Real(a[0])}).real; };
            found = metrics
                        .emplace(a[0], std::array<double, 4>{ask("sprite_get_width"), ask("sprite_get_height"),
                                                             ask("sprite_get_xoffset"), ask("sprite_get_yoffset")})
                        .first;
        }
        const auto [w, h, ox, oy] = found->second;
        return place(x - ox * xscale, y - oy * yscale, x + (w - ox) * xscale, y + (h - oy) * yscale);
    };
    if (call.name == "draw_sprite" && a.size() >= 4) return sprite(a[2], a[3], 1, 1);
    if (call.name == "draw_sprite_ext" && a.size() >= 6) return sprite(a[2], a[3], a[4], a[5]);
    if (call.name == "draw_sprite_stretched" && a.size() >= 6) return place(a[2], a[3], a[2] + a[4], a[3] + a[5]);
    if (call.name == "draw_text" && a.size() >= 3) {
        const double x = a[0] - call.textWidth * call.halign / 2, y = a[1] - call.textHeight * call.valign / 2;
        return place(x, y, x + call.textWidth, y + call.textHeight);
    }
    return false;
}

// A call as one line of a golden list: "draw_sprite 413 20 -70 10", a text argument in
// quotes in its place.
inline std::string Line(const TracedCall& call)
{
    std::string line = call.name;
    for (double arg : call.args) {
        char number[32];
        std::snprintf(number, sizeof number, " %.8g", arg);
        line += arg == arg ? std::string(number) : " \"" + call.text + "\"";
    }
    return line;
}
inline std::vector<std::string> Lines(const std::vector<TracedCall>& calls)
{
    std::vector<std::string> lines;
    for (const TracedCall& call : calls) lines.push_back(Line(call));
    return lines;
}
inline std::vector<std::string> Names(const std::vector<TracedCall>& calls)
{
    std::vector<std::string> names;
    for (const TracedCall& call : calls) names.push_back(call.name);
    return names;
}
