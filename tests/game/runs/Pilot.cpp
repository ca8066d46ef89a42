#include "game/runs/Pilot.h"

#include "GameNames.h"

#include <cmath>
#include <cstdlib>

namespace runs {

namespace {
constexpr uint8_t kLeft = 'A', kRight = 'D', kJump = ' ';
constexpr double kCell = 16;
// The well strip between the side rooms.
constexpr double kStripLeft = 160, kStripRight = 320;

double Real(const TestValue& v)
{
    if (v.kind == VALUE_REAL || v.kind == VALUE_BOOL) return v.real;
    if (v.kind == VALUE_INT32) return v.i32;
    if (v.kind == VALUE_INT64) return double(v.i64);
    return 0;
}

bool IsRoomOfPlay(int32_t room) { return room == game::rmMain; }
bool IsSurface(int32_t room) { return room >= game::rmMenu && room <= game::rmGroundDouble; }
} // namespace

Pilot::Pilot(GameHarness& harness, Plan plan) : harness_(harness), plan_(plan) { Look(); }

void Pilot::Look()
{
    Sight s;
    s.room = harness_.Room();
    const std::vector<int32_t> players = harness_.Instances("objPlayer_n");
    if (!players.empty()) {
        s.player = players[0];
        s.x = Real(harness_.InstanceVariable(s.player, "xx"));
        s.y = Real(harness_.InstanceVariable(s.player, "yy"));
        s.ysp = Real(harness_.InstanceVariable(s.player, "ysp"));
        s.grounded = Real(harness_.InstanceVariable(s.player, "grounded")) > 0.5;
        s.napping = Real(harness_.InstanceVariable(s.player, "napping")) > 0.5;
    }
    s.control = Real(harness_.Global("noControl")) < 0.5;
    s.area = Real(harness_.Global("area"));
    s.level = Real(harness_.Global("level"));
    s.hp = Real(harness_.Global("playerHp"));
    s.gems = Real(harness_.Global("currency"));
    s.ammo = Real(harness_.Global("stammo"));
    s.dead = Real(harness_.Global("death")) > 0.5;
    s.paused = Real(harness_.Global("isPaused")) > 0.5;
    s.deathMenu = !harness_.Instances("DeathMenu").empty();
    sight_ = s;
}

void Pilot::Hold(uint8_t key, bool on)
{
    if (on && !held_.count(key)) {
        harness_.KeyDown(key);
        held_.insert(key);
    } else if (!on && held_.count(key)) {
        harness_.KeyUp(key);
        held_.erase(key);
    }
}

void Pilot::Release()
{
    for (uint8_t key : std::set<uint8_t>(held_)) Hold(key, false);
}

void Pilot::Tap(uint8_t key)
{
    Hold(key, true);
    harness_.Step(1);
    Hold(key, false);
    harness_.Step(1);
    frames_ += 2;
    Look();
}

void Pilot::Idle(int frames)
{
    Release();
    for (int i = 0; i < frames; ++i) harness_.Step(1);
    frames_ += frames;
    Look();
}

bool Pilot::Until(const std::function<bool(const Sight&)>& done, int limit)
{
    for (int i = 0; i < limit; ++i) {
        if (done(sight_)) return true;
        if (!Frame()) return false;
    }
    return done(sight_);
}

bool Pilot::Frame()
{
    if (sight_.room != lastRoom_) {
        lastRoom_ = sight_.room;
        roomFrames_ = 0;
        target_ = -1;
        shopStage_ = 0;
        Release();
    }
    if (sight_.paused) Release(); // the pause is the caller's to end
    else if (sight_.room == game::rmInit) Menu(20); // the splash's pages, skipped
    else if (IsSurface(sight_.room)) Surface();
    else if (sight_.room == game::rmPlayMenu) Menu(40);
    else if (sight_.room == game::rmResult) Menu(50);
    else if (sight_.deathMenu) plan_.retry ? Menu(40) : Release();
    else if (IsRoomOfPlay(sight_.room)) Well();
    else Release();
    const bool alive = harness_.Step(1);
    ++frames_;
    ++roomFrames_;
    Look();
    return alive;
}

// Walks to the well's mouth and lets itself fall in.
void Pilot::Surface()
{
    const bool go = sight_.control && sight_.player >= 0;
    Hold(kRight, go && sight_.x < 236);
    Hold(kLeft, go && sight_.x > 244);
}

// A confirm now and then, once the menu has come in.
void Pilot::Menu(int32_t cadence) { Hold(kJump, roomFrames_ % cadence == cadence - 10); }

bool Pilot::Solid(double x, double y) const
{
    return game::instance_position(x, y, game::parentWall) > 0 ||
           game::instance_position(x, y, game::parentThinwall) > 0;
}

bool Pilot::Enemy(double x, double y) const
{
    return game::collision_rectangle(x - 6, y - 6, x + 6, y + 6, game::subparentEnemy, false, true) > 0;
}

// The nearest x of the well strip, in steps of 4 pixels, with nothing solid under a
// player's width at `floorY` that the body can walk to along `bodyY`; -1 when none.
double Pilot::ClearDrop(double floorY, double bodyY) const
{
    const double x0 = sight_.x;
    for (double d = 0; d <= 112; d += 4) {
        for (double dir : {-1.0, 1.0}) {
            const double x = x0 + dir * d;
            if (x < kStripLeft + 6 || x > kStripRight - 6) continue;
            bool path = true;
            for (double p = std::min(x, x0); p <= std::max(x, x0) && path; p += 4) path = !Solid(p, bodyY);
            if (path && !Solid(x - 5, floorY) && !Solid(x, floorY) && !Solid(x + 4, floorY)) return x;
            if (d == 0) break;
        }
    }
    return -1;
}

void Pilot::Well()
{
    if (plan_.debugArea > 0 && sight_.area != plan_.debugArea) {
        Release();
        Hold(uint8_t('0' + plan_.debugArea), roomFrames_ % 20 == 10);
        return;
    }
    if (plan_.debugHeal && sight_.hp <= 2 && !sight_.dead) {
        Hold('U', roomFrames_ % 2 == 0);
        if (roomFrames_ % 2 == 0) return;
    }
    // A talk at the shop takes the control away until it ends.
    if (shopStage_ > 0 && Shopping()) return;
    if (sight_.player < 0 || !sight_.control || sight_.dead) {
        Release();
        return;
    }
    if (plan_.shop && Shopping()) return;

    if (Boss()) return;
    bool jump = false, left = false, right = false;
    if (plan_.reckless && Reckless()) return;
    if (sight_.grounded) {
        target_ = ClearDrop(sight_.y + 12, sight_.y);
        // Nothing to walk off: hop, and shoot the floor away from the air.
        if (target_ < 0) jump = roomFrames_ % 24 == 0;
    } else {
        // An enemy a few tiles below: shoot it from above, or fall on it when close.
        bool below = false;
        for (double dy = 40; dy <= 120 && !below; dy += 8) below = Enemy(sight_.x, sight_.y + dy);
        const bool floorShot = target_ < 0 && sight_.ysp > 0 && Solid(sight_.x, sight_.y + 20);
        const bool fire = ((below && !plan_.reckless) || floorShot) && sight_.ammo > 0 && roomFrames_ % 4 == 0;
        if (fire) ++shots_;
        jump = fire;
        // Steer over a clear drop when the way down is blocked close under the feet.
        bool blocked = false;
        for (double dy = 12; dy <= 44 && !blocked; dy += 8)
            blocked = Solid(sight_.x - 5, sight_.y + dy) || Solid(sight_.x + 4, sight_.y + dy);
        if (blocked) {
            const double x = ClearDrop(sight_.y + 28, sight_.y + 16);
            if (x >= 0) target_ = x;
        } else {
            target_ = -1;
        }
    }
    if (target_ >= 0) {
        left = sight_.x > target_ + 1.5;
        right = sight_.x < target_ - 1.5;
    }
    Hold(kJump, jump);
    Hold(kLeft, left);
    Hold(kRight, right);
}

// Walks into an enemy that stands at its height and slips past those below it, so that it
// meets them side on; false when there is none near.
bool Pilot::Reckless()
{
    if (!sight_.grounded) {
        for (double dy = 8; dy <= 48; dy += 8)
            for (double dx : {-8.0, 0.0, 8.0})
                if (Enemy(sight_.x + dx, sight_.y + dy)) {
                    Hold(kJump, false);
                    Hold(kLeft, dx >= 0);
                    Hold(kRight, dx < 0);
                    return true;
                }
        return false;
    }
    for (double dx = 8; dx <= 96; dx += 8)
        for (double dir : {-1.0, 1.0})
            if (Enemy(sight_.x + dir * dx, sight_.y)) {
                Hold(kJump, false);
                Hold(kLeft, dir < 0);
                Hold(kRight, dir > 0);
                return true;
            }
    return false;
}

bool Pilot::BossBeaten() const
{
    const std::vector<int32_t> bosses = harness_.Instances("FINALBOSS");
    return bossMet_ && (bosses.empty() || Real(harness_.InstanceVariable(bosses[0], "alive")) < 0.5);
}

// Over the final boss: stay above it and shoot it while it can be hurt.
bool Pilot::Boss()
{
    const std::vector<int32_t> bosses = harness_.Instances("FINALBOSS");
    if (bosses.empty()) return false;
    bossMet_ = true;
    const double bx = Real(harness_.InstanceVariable(bosses[0], "x"));
    const double by = Real(harness_.InstanceVariable(bosses[0], "y"));
    if (by < sight_.y || by - sight_.y > 240) return false;
    const bool fire = !sight_.grounded && sight_.ammo > 0 && roomFrames_ % 4 == 0;
    if (fire) ++shots_;
    Hold(kJump, fire || (sight_.grounded && roomFrames_ % 24 == 0));
    Hold(kLeft, sight_.x > bx + 12);
    Hold(kRight, sight_.x < bx - 12);
    return true;
}

// The first shop at the player's height with a slot it can afford: walk in, talk, buy the
// cheapest such slot, leave.
bool Pilot::Shopping()
{
    if (shopStage_ == 0) {
        if (bought_ || !sight_.grounded) return false;
        shop_ = -1;
        for (int32_t id : harness_.Instances("Shop"))
            if (std::abs(Real(harness_.InstanceVariable(id, "y")) - sight_.y) < 24) shop_ = id;
        if (shop_ < 0) return false;
        int slot = 0;
        double cheapest = sight_.gems + 1;
        const TestValue prices = harness_.InstanceVariable(shop_, "itemPrice");
        if (prices.kind == VALUE_ARRAY && prices.arr && prices.arr->rowCount > 0)
            for (int i = 1; i < prices.arr->rows[0].length; ++i)
                if (prices.arr->rows[0].items[i].real < cheapest) {
                    cheapest = prices.arr->rows[0].items[i].real;
                    slot = i;
                }
        if (slot == 0) {
            shop_ = -1;
            return false;
        }
        // The talk opens on slot 1; the leave position is 0.
        taps_.clear();
        taps_.push_back(kJump);
        for (int i = 1; i < slot; ++i) taps_.push_back(kRight);
        taps_.push_back(kJump);
        for (int i = 0; i < slot; ++i) taps_.push_back(kLeft);
        taps_.push_back(kJump);
        shopStage_ = 1;
    }
    if (shopStage_ == 1) {
        // Walk up to the counter.
        const double shopX = Real(harness_.InstanceVariable(shop_, "x"));
        const bool atShop = Real(harness_.Global("interactable")) > 0.5;
        Hold(kJump, false);
        Hold(kLeft, !atShop && sight_.x > shopX);
        Hold(kRight, !atShop && sight_.x < shopX);
        if (atShop) {
            Release();
            shopStage_ = 2;
        }
        return true;
    }
    // A tap a frame down and a frame up, then the next.
    const size_t tap = size_t(shopStage_ - 2) / 2;
    if (tap >= taps_.size()) {
        bought_ = true;
        shopStage_ = 0;
        return false;
    }
    Hold(taps_[tap], shopStage_ % 2 == 0);
    ++shopStage_;
    return true;
}

} // namespace runs
