// What the death menu and the end menu share: the run's totals, the goals, the row reveal,
// the settling of the screen and the dismissal of a goal notice (DeathMenu.cpp), and the
// run summary that both draw (RunSummary.cpp).
#pragma once

#include "GameNames.h"

namespace game::run_menus {

constexpr int32_t kLastGoal = 41;
constexpr int32_t kRevealSound = 325;
constexpr int32_t kBannerSound = 327;

// The gem total before the run, which the count-up starts from.
void StartTotals();
// The goals already reached before the run, the rows hidden and their reveal started, the
// screen's settle offsets.
void StartGoalsAndReveal();
// The per-step settling: the choice's pop, the slide-in offsets, the shown rows dropping
// into place.
void Settle();
// A confirm press on a notice that has reached its last phase.
void DismissGoal();
// The reveal's alarm and the notice's phases.
void RevealNextRow();
void NextNoticePhase();

// The draw event of both menus.
void DrawSummary(bool endMenu);

} // namespace game::run_menus
