// The rules that the heads-up display's layouts share; each runs with the controller as
// self and keeps its values in the controller's display variables.
#pragma once

#include "GameNames.h"

namespace game::hud {

// viewx, viewy and viewh from view 0; the standard layout adds its vertical adjustment.
void ReadAnchor(bool adjusted);
// One step of the shown gem count towards the gems held.
void RollGemCount();
// The HP gauge with its corner at (x, y), a bar `length` long and the frame sprite
// `frame`; it leaves the colour white and the alignment centre and middle.
void DrawHpGauge(const Value& x, const Value& y, const Value& length, int32_t frame);
// The ammunition gauge of `length` pixels: its lengths from the ammunition, its top edge
// metery with the drop (which then decays a pixel), and its frame's back at (viewx,
// metery); the vertical alignment top.
void StartAmmoGauge(int32_t length);
// The ammunition count's kick: settles by one, and jumps to 2 in the frame of a shot.
void KickAmmoCount();
// The gem meter at base B with its count T pixels lower, and the oxygen readout.
void DrawGemMeter(double base, double textDrop);
void DrawOxygen();
// The icon of the k-th upgrade taken (k from 1), frame 1, at (x, y).
void DrawUpgradeIcon(const Value& k, const Value& x, const Value& y);

} // namespace game::hud
