// The sliding panel that every menu but the play menu shares: its start values, the step
// head that slides it in and moves its cursor, the close check of the menus opened during
// a pause, and the pieces of its Draw.
#pragma once

#include "GameNames.h"

namespace game::panel {

constexpr int32_t kMoveSound = 324;
constexpr int32_t kConfirmSound = 321;
constexpr int32_t kBackSound = 322;

// A menu sound: on the "UI" channel, priority 90, not looped, the previous play cut.
void PlaySound(int32_t sound);

// The panel's start values, cursor on item 0.
void Create();

// The step head, in parts for the menus that put their own checks between them: the
// slide-in (steps 1-2), the cursor moved by left and right (3-4), and its wrap (5-6).
void Slide();
void MoveCursor(bool withSound = true);
void Wrap();
inline void StepHead()
{
    Slide();
    MoveCursor();
    Wrap();
}

// The close check that ends a menu opened during a pause when the pause ends; the music
// resumes unless the player's time stop holds it.
void CloseWhenUnpaused();

// The Draw in parts: the band `ditherTop` pixels below the view's top with its dither
// fades (sets vx, vy, ditheryTop and ditheryBottom), the centred title (`pauseText` unless
// another text is given), and the diagonal item rows, the first `itemTop` below the
// band's top and `itemLeft` right of the view.
void DrawBand(double ditherTop);
void DrawTitle(const Value& y);
void DrawTitle(const Value& y, const Value& text);
void DrawItems(double itemTop, double itemLeft);

// One item's text at (`menuTextx`, `menuTexty`): red, or lifted in white over a red shadow
// by `powan` while selected.
void DrawItemText(const Value& text);

// The whole panel Draw; `itemLeft` 16 for most menus, 8 for the display menu, 4 for the
// debug menu.
void Draw(double itemLeft = 16);

} // namespace game::panel
