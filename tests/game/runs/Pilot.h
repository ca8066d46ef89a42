// The pilot: a player made of code that plays the stand-in through the harness with the
// keyboard, as a person would, reading what it needs of the game between frames. It makes
// the recorded runs; the replays need nothing of it but the recorded keys.
#pragma once

#include "support/GameHarness.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace runs {

// What the pilot sees of the game in one frame.
struct Sight {
    int32_t room = -1;
    int32_t player = -1; // the player's instance id, -1 without one
    double x = 0, y = 0, xsp = 0, ysp = 0;
    bool grounded = false, napping = false, control = false;
    double area = 0, level = 0, hp = 0, hpMax = 0, gems = 0, ammo = 0;
    double recoil = 0; // the fall speed a shot holds the player to
    bool dead = false, paused = false;
    bool deathMenu = false;
};

class Pilot {
public:
    // What to do in the well beyond falling: shopping, then dying once the plan says so.
    struct Plan {
        bool shop = false;       // buy the cheapest slot of the first shop it can afford
        bool heal = false;       // when hurt, buy the cheapest item that heals at every shop
        double dieFromArea = 99; // from this area and level on it stops dodging and meets enemies
        double dieFromLevel = 1;
        bool retry = false;      // confirms the death menu's first item, a new run
        bool reckless = false;   // never shoots, falls past enemies and walks into them
        int debugArea = 0;       // with the debug switch on: the number key of this area, once
        bool debugHeal = false;  // with the debug switch on: U whenever two hit points are left
        bool ending = false;     // past the final boss: skips the credits, picks the cat up, rises
                                 // out of the pit and confirms the end menu
        bool enemyRoom = false;  // falls down the stand-in's enemy room as down the well
        // Where it jumps in, how fast it fires, which way and how far to the side it looks for
        // a drop, how wide it keeps of threats and whether it foresees chasers turning.
        int variant = 0;
    };

    Pilot(GameHarness& harness, Plan plan);

    // Decides this frame's keys from what it sees, then steps one frame; false when the
    // run ended.
    bool Frame();
    // Runs frames until `done` holds or `limit` frames have passed; false on the limit.
    bool Until(const std::function<bool(const Sight&)>& done, int limit);
    // Frames with no key held.
    void Idle(int frames);
    // A key held for one frame and let go for the next.
    void Tap(uint8_t key);
    // A direction key held for `frames` frames, jumping whenever `jump` holds on the ground;
    // false when the run ended.
    bool Walk(uint8_t key, int frames, const std::function<bool(const Sight&)>& jump);
    // The keys of a recorded run (unpacked), held frame by frame as its pilot held them, so
    // that the game goes the same way; false when the file is unreadable or the run ended.
    bool Retrace(const std::string& recording);

    // The plan from the next frame on.
    void Replan(const Plan& plan) { plan_ = plan; }
    const Plan& Planned() const { return plan_; }

    const Sight& Seen() const { return sight_; }
    int Frames() const { return frames_; }
    bool Bought() const { return bought_; }
    int Shots() const { return shots_; }

private:
    void Look();
    void Hold(uint8_t key, bool on);
    void Release();
    void Surface();
    int FireEvery() const;
    double Margin() const;
    double Lean() const;
    bool Homing() const;
    void Menu(int32_t cadence);
    void ResultScreen();
    void Well();
    bool Shopping();
    bool Boss();
    bool Ending();
    void Behind(int32_t cat);
    bool Reckless();
    struct Threat {
        double x, y, vx, vy;
        bool stompable, chaser;
    };
    std::vector<Threat> Threats();
    int Foresee(const std::vector<Threat>& threats, int steer, bool jump, bool fire, int* stomps) const;
    void Evade(bool* jump, bool* left, bool* right);
    bool Solid(double x, double y) const;
    bool Enemy(double x, double y) const;
    bool Rock(double x, double y) const;
    bool Spike(double x, double y) const;
    double ClearDrop(double floorY, double bodyY, double pathY, bool breakable, double depth) const;

    GameHarness& harness_;
    Plan plan_;
    Sight sight_;
    std::set<uint8_t> held_;
    int frames_ = 0;
    int32_t lastRoom_ = -1;
    int roomFrames_ = 0;
    double target_ = -1; // the x it walks or steers to, -1 none
    double hop_ = -1;    // the x of a drop it jumps to over a ledge, -1 none
    double hopFrom_ = 0; // the y it jumped from
    int jumpHold_ = 0;   // frames a jump's press is still held
    int evading_ = 0;    // frames in a row it has let threats change its keys
    double dig_ = -1;    // the x it hops on to shoot the floor away, -1 none
    double digFrom_ = 0; // the y of that floor's top
    int shopStage_ = 0;
    std::vector<uint8_t> taps_;
    int32_t shop_ = -1;
    std::set<int32_t> shopsSeen_;
    std::map<int32_t, std::pair<double, double>> seen_; // where each threat was last frame
    bool bought_ = false;
    bool approaching_ = false; // behind the cat, walking up to it
    int shots_ = 0;
};

} // namespace runs
