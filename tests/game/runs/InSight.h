// What the player sees of the recorded runs' screens: each frame, the sprites and texts that
// the result panel, the shop's panel, the death menu, the pause menu and the heads-up display
// draw (by the draw trace) must lie inside the picture: view 0 for the room's draws, the
// layer surface that the controller lays over view 0 for draws into it, the window for the
// GUI's draws.
#pragma once

#include "GameNames.h"
#include "game/player/DrawTrace.h"
#include "support/BuiltinCalls.h"
#include "support/GameHarness.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace in_sight {

struct Box {
    double left, top, right, bottom;
};

inline double RealOf(const ScriptValue& v)
{
    const uint32_t kind = ScriptValue_Kind(&v);
    return kind == VALUE_REAL || kind == VALUE_BOOL ? v.real : kind == VALUE_INT32 ? v.i32 : 0;
}

// Element (row, column) of an array value, 0 when it is not there.
inline double Element(const TestValue& array, int32_t row, int32_t column)
{
    if (ScriptValue_Kind(&array) != VALUE_ARRAY || !array.arr || row >= array.arr->rowCount) return 0;
    return column < array.arr->rows[row].length ? RealOf(array.arr->rows[row].items[column]) : 0;
}

// View 0's rectangle in the room.
inline Box View0()
{
    const TestValue camera = CallBuiltin("view_get_camera", {Real(0)});
    const double left = CallBuiltin("camera_get_view_x", {camera}).real;
    const double top = CallBuiltin("camera_get_view_y", {camera}).real;
    return {left, top, left + CallBuiltin("camera_get_view_width", {camera}).real,
            top + CallBuiltin("camera_get_view_height", {camera}).real};
}

inline bool Inside(const Box& box, double x, double y)
{
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

class PictureWatch {
public:
    explicit PictureWatch(GameHarness& harness) : harness_(harness) {}

    // Traces from the next frame on.
    void Start() { StartDrawTrace(); }

    // After each frame: checks what the screens shown in it drew, then forgets the trace.
    // Frames with none of the screens but the display are traced one in a few.
    void Frame()
    {
        if (!draw_trace::g_recording) {
            draw_trace::g_recording = ++frame_ % kDisplayEvery == 0 || ScreenShown();
            return;
        }
        view_ = View0();
        const double guiW = CallBuiltin("display_get_gui_width", {}).real;
        const double guiH = CallBuiltin("display_get_gui_height", {}).real;
        const double scale = CallBuiltin("window_get_height", {}).real / guiH;
        const double margin = (CallBuiltin("window_get_width", {}).real / scale - guiW) / 2;
        window_ = {-margin, 0, guiW + margin, guiH};
        surface_ = {0, 0, view_.right - view_.left, view_.bottom - view_.top};

        const auto all = [](const TracedCall&) { return true; };
        // The menus' bands run a dither tile past the view's edge, a backdrop, not an element.
        const auto notBand = [](const TracedCall& call) { return !IsSprite(call, kBandDither); };
        std::map<int32_t, int> ages;
        const auto settled = [&](int32_t id) { return (ages[id] = ages_[id] + 1) > kSettle; };
        for (int32_t id : harness_.Instances("Result"))
            if (Variable(id, "showLevelUp") > 0.5 && std::abs(Variable(id, "yy") - Variable(id, "yPlace")) < kEased)
                ResultPanel(id);
        for (int32_t id : harness_.Instances("Shop"))
            if (Variable(id, "active") > 0.5) Check("shop", id, all);
        for (int32_t id : harness_.Instances("DeathMenu"))
            if (settled(id)) Check("death menu", id, notBand);
        const bool paused = RealOf(harness_.Global("isPaused")) > 0.5;
        for (int32_t id : harness_.Instances("objPauseMenu"))
            if (paused && settled(id)) Check("pause menu", id, notBand);
        // The gem meter's bar is wider than the view for the first frames of a level, when the
        // streak's timer starts above its length: its ends are left out.
        if (harness_.Room() == game::rmMain && !paused)
            for (int32_t id : harness_.Instances("objControlerN"))
                Check("heads-up display", id, [](const TracedCall& call) {
                    return !IsSprite(call, kGemBarRightEnd) && !IsSprite(call, kGemBarLeftEnd);
                });
        ages_ = std::move(ages);
        draw_trace::g_calls.clear();
        draw_trace::g_recording = ++frame_ % kDisplayEvery == 0 || ScreenShown();
    }

    // The frames in which each screen was checked.
    const std::map<std::string, int>& Checked() const { return checked_; }
    // The draws that lay outside the picture, one line each (the first few of each screen).
    const std::vector<std::string>& Faults() const { return faults_; }

private:
    bool ScreenShown() const
    {
        for (const char* screen : {"Result", "Shop", "DeathMenu", "objPauseMenu"})
            if (!harness_.Instances(screen).empty()) return true;
        return false;
    }
    static bool IsSprite(const TracedCall& call, double sprite)
    {
        return call.name.rfind("draw_sprite", 0) == 0 && !call.args.empty() && call.args[0] == sprite;
    }
    double Variable(int32_t id, const char* name) const { return RealOf(harness_.InstanceVariable(id, name)); }

    // The choice panel: the icon under the cursor (the row slides it to the middle, and the
    // icons at its far end past the view's edge), and the texts from the choose text down (the
    // cleared text above it scrolls out of view as the panel opens, as it should).
    void ResultPanel(int32_t id)
    {
        const TestValue offer = harness_.InstanceVariable(id, "levelUg");
        const double cursor = Variable(id, "cursorAt");
        const double icon = Element(harness_.Global("ug"), int32_t(Element(offer, 0, int32_t(cursor))), 2);
        const double iconX = Variable(id, "levelUgSmooth") + Variable(id, "ugSprSpace") * cursor;
        const double chooseY = Variable(id, "levely");
        Check("result panel", id, [&](const TracedCall& call) {
            if (call.name == "draw_text") return call.args[1] >= chooseY;
            return call.name == "draw_sprite" && call.args[0] == icon && std::abs(call.args[2] - iconX) < 0.01;
        });
    }

    template <typename Wanted>
    void Check(const std::string& screen, int32_t self, Wanted wanted)
    {
        ++checked_[screen];
        for (const TracedCall& call : draw_trace::g_calls) {
            double left, top, right, bottom;
            if (call.self != self || !wanted(call) || !BoxOf(call, &left, &top, &right, &bottom)) continue;
            const Box& in = call.gui ? window_ : call.onSurface ? surface_ : view_;
            // A bordered text draws its copies a pixel to each side.
            constexpr double kBorder = 1;
            if (left >= in.left - kBorder && right <= in.right + kBorder && top >= in.top - kBorder &&
                bottom <= in.bottom + kBorder)
                continue;
            if (reported_[screen]++ >= 5) continue;
            char box[160];
            std::snprintf(box, sizeof box, " covers %g,%g to %g,%g; the picture is %g,%g to %g,%g", left, top, right,
                          bottom, in.left, in.top, in.right, in.bottom);
            faults_.push_back(screen + ": " + Line(call) + box);
        }
    }

    static constexpr double kBandDither = 732, kGemBarRightEnd = 394, kGemBarLeftEnd = 395;
    // How close the result screen has eased to its panel's place when the panel is in view.
    static constexpr double kEased = 24;
    // One frame in this many is traced for the display alone.
    static constexpr int kDisplayEvery = 10;
    // Frames a menu slides in for before its panel stands still.
    static constexpr int kSettle = 60;

    GameHarness& harness_;
    Box view_{}, window_{}, surface_{};
    std::map<std::string, int> checked_, reported_;
    std::map<int32_t, int> ages_; // frames each menu has been shown
    int frame_ = 0;
    std::vector<std::string> faults_;
};

} // namespace in_sight
