// A trace of the drawing builtins that game code calls: each traced builtin records its
// call (name, arguments, self) and then runs, so the GL ES device still draws.
#pragma once

#include "Files/Code/Function.h"
#include "Files/Code/Value.h"
#include "Files/Object/Instance.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

struct TracedCall {
    std::string name;
    std::vector<double> args; // reals as they are, anything else as NaN
    int32_t self;
    std::string text; // the last string argument, if any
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

template <size_t N>
void Trace(ScriptValue* result, CInstance* self, CInstance* other, int32_t argc, ScriptValue* args)
{
    TracedCall& call = g_calls.emplace_back();
    call.name = kTraced[N];
    call.self = self ? self->m_id : -1;
    for (int32_t i = 0; i < argc; i++) {
        call.args.push_back(ScriptValue_Kind(&args[i]) == VALUE_REAL ? args[i].real
                                                                     : std::numeric_limits<double>::quiet_NaN());
        if (ScriptValue_Kind(&args[i]) == VALUE_STRING) call.text = ScriptValue_GetStringText(&args[i]);
    }
    g_real[N](result, self, other, argc, args);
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
