#include "game/runs/Pilot.h"

#include "Files/IO/IO_Internal.h"
#include "GameNames.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <map>

namespace runs {

namespace {
constexpr uint8_t kLeft = 'A', kRight = 'D', kJump = ' ';
constexpr double kCell = 16;
// How far above the feet a jump carries the body over a ledge.
constexpr double kHopHeight = 24;
// Frames in a row it lets threats keep it from what it means to do.
constexpr int kPatience = 90;
// How far below a drop it looks for spikes.
constexpr double kSpikeSight = 192;
// Frames a jump's press is held.
constexpr int kJumpHold = 16;
// Frames the pilot looks ahead for threats.
constexpr int kHorizon = 30;
// The well strip between the side rooms.
constexpr double kStripLeft = 160, kStripRight = 320;

double Real(const ScriptValue& v)
{
    if (v.kind == VALUE_REAL || v.kind == VALUE_BOOL) return v.real;
    if (v.kind == VALUE_INT32) return v.i32;
    if (v.kind == VALUE_INT64) return double(v.i64);
    return 0;
}

bool IsRoomOfPlay(int32_t room) { return room == game::rmMain; }
bool IsSurface(int32_t room) { return room >= game::rmMenu && room <= game::rmGroundDouble; }
bool InStrip(double x) { return x > kStripLeft + 6 && x < kStripRight - 6; }

// Element (row, column) of an array, 0 when it is not there.
double Element(const TestValue& array, int row, int column)
{
    if (array.kind != VALUE_ARRAY || !array.arr || row >= array.arr->rowCount) return 0;
    const auto& items = array.arr->rows[row];
    return column < items.length ? Real(items.items[column]) : 0;
}

// The shop's items that give hit points back: the rice ball, the sushi, the energy drink and
// the curry.
bool Heals(double item) { return item == 100 || item == 102 || item == 104 || item == 105; }

// The enemies that a fall onto them kills; any other hurts the player that meets it.
bool Stompable(double object)
{
    using namespace game;
    for (int32_t o : {enmBat, enmObake, enmWhiteJelly, enmFrog, enmGroundTurtle, enmSnake, enmEyefish, enemyTemplate,
                      enmWanderSkull, enmJumpySkull})
        if (object == o) return true;
    return false;
}
// The enemies that fly or float after the player.
bool Chaser(double object)
{
    using namespace game;
    for (int32_t o : {enmBat, enmObake, enmWhiteJelly, enmWanderSkull, gasWander, gasChaser})
        if (object == o) return true;
    return false;
}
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
        s.xsp = Real(harness_.InstanceVariable(s.player, "xsp"));
        s.ysp = Real(harness_.InstanceVariable(s.player, "ysp"));
        s.grounded = Real(harness_.InstanceVariable(s.player, "grounded")) > 0.5;
        s.napping = Real(harness_.InstanceVariable(s.player, "napping")) > 0.5;
    }
    s.control = Real(harness_.Global("noControl")) < 0.5;
    s.area = Real(harness_.Global("area"));
    s.level = Real(harness_.Global("level"));
    s.hp = Real(harness_.Global("playerHp"));
    s.hpMax = Real(harness_.Global("playerHpMax"));
    s.recoil = Real(harness_.Global("pBulRecoil"));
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

bool Pilot::Walk(uint8_t key, int frames, const std::function<bool(const Sight&)>& jump)
{
    Release();
    for (int i = 0; i < frames; ++i) {
        Hold(key, true);
        if (sight_.grounded) jumpHold_ = jump(sight_) && !held_.count(kJump) ? kJumpHold : 0;
        Hold(kJump, jumpHold_ > 0 && (sight_.grounded || --jumpHold_ > 0));
        const bool alive = harness_.Step(1);
        ++frames_;
        Look();
        if (!alive) return false;
    }
    Release();
    return true;
}

bool Pilot::Retrace(const std::string& recording)
{
    std::ifstream in(recording, std::ios::binary);
    std::vector<char> record(IO_RECORD_SIZE);
    // The first record is the frame that the start stepped, and the second's keys came with
    // it; a key given before a frame shows in the record of the frame after, so each frame
    // holds the keys of the record after the one it makes.
    if (!in.read(record.data(), IO_RECORD_SIZE) || !in.read(record.data(), IO_RECORD_SIZE)) return false;
    for (bool more = true; more;) {
        more = bool(in.read(record.data(), IO_RECORD_SIZE));
        // The keyboard half leads the record, in the order of its fields.
        const char* down = record.data() + offsetof(IOKeyboard, down);
        for (int key = 0; more && key < 256; ++key) Hold(uint8_t(key), down[key] != 0);
        if (!harness_.Step(1)) return false;
        ++frames_;
    }
    Look();
    return true;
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
    else if (sight_.room == game::rmResult) ResultScreen();
    else if (sight_.deathMenu) plan_.retry ? Menu(40) : Release();
    else if (IsRoomOfPlay(sight_.room) || (plan_.enemyRoom && sight_.room == game::rmEnemyTest)) Well();
    else Release();
    const bool alive = harness_.Step(1);
    ++frames_;
    ++roomFrames_;
    Look();
    return alive;
}

// Frames between its presses of the trigger: 4, or 5 or 3 for the variants.
int Pilot::FireEvery() const { return 4 + (plan_.variant % 3 == 1 ? 1 : plan_.variant % 3 == 2 ? -1 : 0); }

// How far beyond touching it keeps clear of a threat, whose turns it does not foresee: 0,
// or 2, 4 or 6 pixels from the seventh variant on.
double Pilot::Margin() const { return plan_.variant / 6 % 4 * 2; }

// How far to the side of the body it starts looking for a drop: 0, or 6 pixels right or
// left from the 25th variant on.
double Pilot::Lean() const { return std::array{0.0, 6.0, -6.0}[plan_.variant / 24 % 3]; }

// Whether it foresees the chasers turning to it: from the 73rd variant on, in every other
// 72.
bool Pilot::Homing() const { return plan_.variant / 72 % 2 == 1; }

// Walks to the well's mouth and lets itself fall in.
void Pilot::Surface()
{
    // The variants jump in at places 4 pixels apart across the mouth (0, 4, -4, 8, ...),
    // which sends each run its own way down.
    const int v = plan_.variant % 7;
    const double mouth = 240 + (v + 1) / 2 * 4 * (v % 2 ? 1 : -1);
    const bool go = sight_.control && sight_.player >= 0;
    Hold(kRight, go && sight_.x < mouth - 4);
    Hold(kLeft, go && sight_.x > mouth + 4);
}

// The upgrades worth most to a run that must last, best first: the apple's hit points when
// hurt, then more hit points and choices, a longer safe time, healing on bodies, the drone.
static int UpgradeRank(double upgrade, bool hurt)
{
    const double order[] = {hurt ? 13.0 : 6.0, hurt ? 6.0 : 7.0, hurt ? 7.0 : 13.0, 11, 9, 4, 12, 10};
    for (size_t i = 0; i < std::size(order); ++i)
        if (upgrade == order[i]) return int(i);
    return int(std::size(order));
}

// On the result screen: the cursor to the best upgrade offered, then the pick, a tap a
// frame down and a frame up.
void Pilot::ResultScreen()
{
    const std::vector<int32_t> screens = harness_.Instances("Result");
    if (screens.empty() || Real(harness_.InstanceVariable(screens[0], "showLevelUp")) < 0.5) return Release();
    const int32_t screen = screens[0];
    const TestValue offer = harness_.InstanceVariable(screen, "levelUg");
    const int last = int(Real(harness_.InstanceVariable(screen, "levelUgMax")));
    const int cursor = int(Real(harness_.InstanceVariable(screen, "cursorAt")));
    const bool hurt = sight_.hp < sight_.hpMax;
    int best = cursor;
    for (int i = 0; i <= last; ++i)
        if (UpgradeRank(Element(offer, 0, i), hurt) < UpgradeRank(Element(offer, 0, best), hurt)) best = i;
    const bool ready = Real(harness_.InstanceVariable(screen, "inputWait")) < 0.5;
    const bool press = roomFrames_ % 8 == 0;
    Hold(kRight, press && best > cursor);
    Hold(kLeft, press && best < cursor);
    Hold(kJump, press && best == cursor && ready);
}

// A confirm now and then, once the menu has come in.
void Pilot::Menu(int32_t cadence) { Hold(kJump, roomFrames_ % cadence == cadence - 10); }

bool Pilot::Solid(double x, double y) const
{
    return game::instance_position(x, y, game::parentWall) > 0 ||
           game::instance_position(x, y, game::parentThinwall) > 0;
}

// Solid, and not a box or a crate that shots break.
bool Pilot::Rock(double x, double y) const
{
    const kit::Value wall = game::instance_position(x, y, game::parentWall);
    if (wall > 0) {
        const double object = kit::Value(game::of.object_index(wall)).Real();
        return object != game::objBox_n && object != game::Crate;
    }
    return game::instance_position(x, y, game::parentThinwall) > 0;
}

bool Pilot::Spike(double x, double y) const
{
    return game::instance_position(x, y, game::objSpike_n) > 0 || game::instance_position(x, y, game::coralSpike) > 0;
}

bool Pilot::Enemy(double x, double y) const
{
    return game::collision_rectangle(x - 6, y - 6, x + 6, y + 6, game::subparentEnemy, false, true) > 0;
}

// The nearest x of the well strip, in steps of 4 pixels, with nothing solid under a
// player's width at `floorY` where the body fits at `bodyY`, that the body can reach along
// `pathY` (its own height walking, above a ledge jumping); -1 when none. With `breakable`
// the floor and the body's place may be boxes and crates, which a shot clears.
double Pilot::ClearDrop(double floorY, double bodyY, double pathY, bool breakable, double depth) const
{
    const auto blocked = [&](double x, double y) { return breakable ? Rock(x, y) : Solid(x, y); };
    bool spikes = true;
    const auto open = [&](double x) {
        for (double y = floorY; y <= floorY + depth; y += kCell)
            if (blocked(x - 5, y) || blocked(x, y) || blocked(x + 5, y)) return false;
        // Nor, while there is another, a bed of spikes where the fall ends.
        for (double y = floorY + depth; spikes && y <= floorY + kSpikeSight; y += kCell / 2) {
            if (Spike(x - 5, y) || Spike(x, y) || Spike(x + 5, y)) return false;
            if (Solid(x, y)) break;
        }
        return true;
    };
    const double x0 = std::clamp(sight_.x + Lean(), kStripLeft + 6, kStripRight - 6);
    const double first = plan_.variant % 2 ? 1 : -1;
    for (bool avoid : {true, false}) {
        spikes = avoid;
        for (double d = 0; d <= 112; d += 4) {
            for (double dir : {first, -first}) {
                const double x = x0 + dir * d;
                if (x < kStripLeft + 6 || x > kStripRight - 6) continue;
                bool path = !blocked(x - 5, bodyY) && !blocked(x + 5, bodyY);
                for (double p = std::min(x, sight_.x); p <= std::max(x, sight_.x) && path; p += 4)
                    path = !Solid(p, pathY);
                if (path && open(x)) return x;
                if (d == 0) break;
            }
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
    if (plan_.ending && Ending()) return;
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
    if ((plan_.shop || plan_.heal) && Shopping()) return;

    if (Boss()) return;
    bool jump = false, left = false, right = false;
    // From the plan's level on it stops dodging and meets the enemies.
    const bool careful =
        !plan_.reckless && sight_.area * 10 + sight_.level < plan_.dieFromArea * 10 + plan_.dieFromLevel;
    if ((plan_.reckless || !careful) && Reckless()) return;
    if (sight_.grounded && !InStrip(sight_.x)) {
        // In a side room: back to the well.
        hop_ = dig_ = -1;
        target_ = std::clamp(sight_.x, kStripLeft + 8, kStripRight - 8);
        jump = Solid(sight_.x + (target_ < sight_.x ? -8 : 8), sight_.y) && !held_.count(kJump);
    } else if (sight_.grounded) {
        hop_ = -1;
        // A drop worth the name goes down more than a step.
        const double y = sight_.y, deep = kCell;
        target_ = ClearDrop(y + 12, y, y, false, deep);
        // Standing on boxes with no drop to walk to: hop and shoot them away.
        const bool onBoxes = !Rock(sight_.x - 5, y + 12) && !Rock(sight_.x + 5, y + 12);
        if (target_ < 0 && !onBoxes) {
            // A ledge beside the feet hides the drop: jump over it. Boxes beside them with
            // rock above: jump onto them, to shoot them away. Else a step down will do.
            hop_ = ClearDrop(y + 12, y, y - kHopHeight, false, deep);
            if (hop_ < 0) hop_ = ClearDrop(y + 12, y, y - kHopHeight, true, deep);
            if (hop_ < 0) target_ = ClearDrop(y + 12, y, y, false, 0);
            if (hop_ < 0 && target_ < 0) hop_ = ClearDrop(y + 12, y, y - kHopHeight, false, 0);
            hopFrom_ = y;
            if (hop_ >= 0) target_ = hop_;
        }
        // Nothing to walk or jump off: hop on the spot, and shoot the floor away from the air.
        dig_ = target_ < 0 ? sight_.x : -1;
        digFrom_ = y;
        if (target_ < 0) jump = roomFrames_ % 24 == 0;
        // The jump starts at the ledge, with a fresh press.
        else if (hop_ >= 0) jump = Solid(sight_.x + (hop_ < sight_.x ? -8 : 8), sight_.y) && !held_.count(kJump);
    } else if (hop_ >= 0 && sight_.y < hopFrom_ + kCell && std::abs(sight_.x - hop_) > 1.5) {
        // Over the ledge: keep the jump held and go on to the drop.
        target_ = hop_;
        jump = true;
    } else {
        hop_ = -1;
        if (sight_.y > digFrom_ + kCell) dig_ = -1;
        // An enemy a few tiles below: shoot it from above, or fall on it when close.
        bool below = false;
        for (double dy = 40; dy <= 120 && !below; dy += 8) below = Enemy(sight_.x, sight_.y + dy);
        const bool floorShot = (target_ < 0 || dig_ >= 0) && sight_.ysp > 0 && Solid(sight_.x, sight_.y + 20);
        const bool fire =
            ((below && !plan_.reckless) || floorShot) && sight_.ammo > 0 && roomFrames_ % FireEvery() == 0;
        if (fire) ++shots_;
        jump = fire;
        // Steer over a clear drop when the way down is blocked close under the feet.
        bool blocked = false;
        for (double dy = 12; dy <= 44 && !blocked; dy += 8)
            blocked = Solid(sight_.x - 5, sight_.y + dy) || Solid(sight_.x + 5, sight_.y + dy);
        if (dig_ >= 0) {
            target_ = dig_;
        } else if (blocked) {
            const double x = ClearDrop(sight_.y + 28, sight_.y + 16, sight_.y + 16, false, 0);
            if (x >= 0) target_ = x;
        } else {
            target_ = -1;
        }
    }
    if (target_ >= 0) {
        left = sight_.x > target_ + 1.5;
        right = sight_.x < target_ - 1.5;
    }
    // A jump from the ground is held for its whole height: letting go halves the rise.
    const bool rising = !sight_.grounded && jumpHold_ > 0 && --jumpHold_ > 0;
    if (careful && !rising) Evade(&jump, &left, &right);
    if (sight_.grounded) jumpHold_ = jump ? kJumpHold : 0;
    else if (rising) jump = true;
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

// The enemies and enemy bullets near the body, with the speed they moved at since the last
// frame.
std::vector<Pilot::Threat> Pilot::Threats()
{
    std::vector<Threat> threats;
    std::map<int32_t, std::pair<double, double>> seen;
    const auto add = [&](int32_t object, bool bullet) {
        for (kit::Value id : kit::InstancesOf(object)) {
            const double x = kit::Value(game::of.x(id)).Real(), y = kit::Value(game::of.y(id)).Real();
            seen[id.Int()] = {x, y};
            if (std::abs(x - sight_.x) > 64 || y < sight_.y - 64 || y > sight_.y + 160) continue;
            auto last = seen_.find(id.Int());
            const double vx = last == seen_.end() ? 0 : x - last->second.first;
            const double vy = last == seen_.end() ? 0 : y - last->second.second;
            const double kind = kit::Value(game::of.object_index(id)).Real();
            threats.push_back({x, y, vx, vy, !bullet && Stompable(kind), !bullet && Chaser(kind)});
        }
    };
    add(game::subparentEnemy, false);
    // Spikes hurt as bullets do, standing still.
    for (int32_t bullet : {game::enmbul1, game::enmBulRanged, game::enemyBulletAni, game::bulletEnmBone,
                           game::objSpike_n, game::coralSpike})
        add(bullet, true);
    seen_ = std::move(seen);
    return threats;
}

// The frames until a threat hurts the body while it holds `steer` (-1 left, 1 right), with a
// jump from the ground or a shot in the air; kHorizon + 1 when none does in that time. The
// body moves as the player does: 0.2 a frame faster up to 2 on the ground and 2.5 in the
// air, a turn braking harder, gravity 0.2 to a fall of 7, a shot holding the fall back.
// The threats keep their speed, the chasers turning to the body when the variant foresees
// it. `stomps` counts the threats it lands on.
int Pilot::Foresee(const std::vector<Threat>& threats, int steer, bool jump, bool fire, int* stomps) const
{
    double px = sight_.x, py = sight_.y, vx = sight_.xsp, vy = sight_.ysp;
    bool grounded = sight_.grounded;
    std::vector<bool> gone(threats.size(), false);
    std::vector<Threat> moved = threats;
    *stomps = 0;
    for (int t = 1; t <= kHorizon; ++t) {
        if (steer != 0) {
            vx += steer * 0.2;
            if (vx * steer < 0) vx -= (grounded ? 2 : 1) * (vx > 0 ? 1 : -1);
            vx = std::clamp(vx, grounded ? -2.0 : -2.5, grounded ? 2.0 : 2.5);
        } else {
            vx -= (vx > 0 ? 1 : vx < 0 ? -1 : 0) * (grounded ? 0.4 : 0.1);
            if (std::abs(vx) < 0.3) vx = 0;
        }
        if (t == 1 && jump && grounded) {
            vy = -4.4;
            grounded = false;
        }
        if (!grounded) vy = std::min(vy + 0.2, 7.0);
        if (fire && t % 4 == 1 && !grounded) vy = std::min(vy, sight_.recoil);
        const double nx = px + vx;
        if (Solid(nx - 5, py) || Solid(nx + 5, py)) vx = 0;
        else px = nx;
        const double ny = py + vy;
        if (vy > 0 && (Solid(px - 5, ny + 8) || Solid(px + 5, ny + 8))) {
            vy = 0;
            grounded = true;
        } else if (vy < 0 && (Solid(px - 5, ny - 7) || Solid(px + 5, ny - 7))) {
            vy = 0;
        } else {
            py = ny;
            if (grounded && !Solid(px - 5, py + 9) && !Solid(px + 5, py + 9)) grounded = false;
        }
        for (size_t i = 0; i < moved.size(); ++i) {
            if (gone[i]) continue;
            Threat& e = moved[i];
            if (e.chaser && Homing()) {
                // A chaser turns to the body at the speed it has.
                const double speed = std::max(std::hypot(e.vx, e.vy), 0.5), dx = px - e.x, dy = py - e.y;
                const double far = std::max(std::hypot(dx, dy), 1.0);
                e.vx = dx / far * speed;
                e.vy = dy / far * speed;
            }
            e.x += e.vx;
            e.y += e.vy;
            if (std::abs(e.x - px) >= 12.5 + Margin() || std::abs(e.y - py) >= 14 + Margin()) continue;
            if (!e.stompable || e.y <= py + 2) return t;
            gone[i] = true;
            ++*stomps;
        }
    }
    return kHorizon + 1;
}

// The keys that keep the body clear longest when those it means to hold (`jump`, `left`,
// `right`) meet a threat within the horizon: the intent itself when nothing meets it, else
// the choice that meets one latest, stomping most, closest to the intent.
void Pilot::Evade(bool* jump, bool* left, bool* right)
{
    const std::vector<Threat> threats = Threats();
    if (threats.empty()) return;
    const int intent = *left ? -1 : *right ? 1 : 0;
    // In the air the button shoots: only with charge, and only its press counts.
    const bool canPress = sight_.grounded ? !held_.count(kJump) : sight_.ammo > 0;
    int stomps = 0;
    const int planned = Foresee(threats, intent, *jump && canPress, *jump && canPress, &stomps);
    // Held back too long, by something that waits in the way: go on and take the risk.
    if (planned > kHorizon || ++evading_ > kPatience) {
        evading_ = 0;
        return;
    }
    int best = planned, bestStomps = stomps, bestSteer = intent;
    bool bestPress = *jump;
    for (int steer : {intent, -1, 0, 1})
        for (bool press : {false, true}) {
            if (press && !canPress) continue;
            const int hit = Foresee(threats, steer, press, press, &stomps);
            if (hit > best || (hit == best && stomps > bestStomps)) {
                best = hit;
                bestStomps = stomps;
                bestSteer = steer;
                bestPress = press;
            }
        }
    if (bestSteer == intent && bestPress == *jump) evading_ = 0;
    *left = bestSteer < 0;
    *right = bestSteer > 0;
    *jump = bestPress;
}

// Over the final boss: stay above it and shoot it while it can be hurt.
bool Pilot::Boss()
{
    const std::vector<int32_t> bosses = harness_.Instances("FINALBOSS");
    if (bosses.empty()) return false;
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

// Past the final boss nothing of the well is played: nine presses skip the credits, the cat
// is picked up from behind, shots lift the player out of the pit until the ending takes the
// controls, and the end menu's choice is confirmed.
bool Pilot::Ending()
{
    if (Real(harness_.Global("bossDead")) < 1.5) return false;
    // The end menu: a tap every other frame passes each unlock notice as it comes, then
    // takes its one choice.
    if (!harness_.Instances("EndMenu").empty()) {
        Release();
        Hold(kJump, roomFrames_ % 2 == 0);
        return true;
    }
    const std::vector<int32_t> credits = harness_.Instances("Credit");
    const std::vector<int32_t> cats = harness_.Instances("Cat");
    const double ending = Real(harness_.Global("ending"));
    if (!credits.empty()) {
        // The presses count from the credits' start, a tap a frame down and a frame up.
        const bool skipping = Real(harness_.InstanceVariable(credits[0], "skipInput")) < 9;
        Release();
        Hold(kJump, skipping && roomFrames_ % 2 == 0);
    } else if (!cats.empty() && sight_.control) {
        Behind(cats[0]);
    } else if (ending > 0.5 && sight_.control) {
        // A fresh press jumps; the press after it, held, shoots, each shot lifting the body.
        // Letting go while rising would halve the rise: the jump's press ends at its top.
        Hold(kLeft, false);
        Hold(kRight, false);
        const bool locked = Real(harness_.InstanceVariable(sight_.player, "jumpShootLock")) > 0.5;
        if (sight_.grounded) Hold(kJump, !held_.count(kJump));
        else Hold(kJump, !(locked && sight_.ysp >= 0));
    } else {
        Release();
    }
    return true;
}

// Round to the cat's back, then up to it facing its way: it goes with a player at least 4
// pixels behind it who looks the way it does. A cat whose sprite has not yet turned with
// its way is waited for.
void Pilot::Behind(int32_t cat)
{
    const double cx = Real(harness_.InstanceVariable(cat, "x"));
    const double way = Real(harness_.InstanceVariable(cat, "xdir"));
    const double facing = Real(harness_.InstanceVariable(cat, "image_xscale"));
    double step = 0;
    if (way == facing && Real(harness_.InstanceVariable(cat, "pickedUp")) < 0.5) {
        const double behind = way * (cx - sight_.x);
        if (behind >= 12) approaching_ = true;
        if (behind <= 3) approaching_ = false;
        // Walking round, it passes the cat's front looking away from it, which does nothing.
        step = approaching_ ? way : -way;
    }
    Hold(kJump, false);
    Hold(kLeft, step < 0);
    Hold(kRight, step > 0);
}

// The first shop at the player's height with a slot it can afford: walk in, talk, buy the
// cheapest such slot, leave.
bool Pilot::Shopping()
{
    if (shopStage_ == 0) {
        const bool healing = plan_.heal && sight_.hp < sight_.hpMax;
        if (!sight_.grounded || (!healing && (bought_ || !plan_.shop))) return false;
        shop_ = -1;
        for (int32_t id : harness_.Instances("Shop"))
            if (!shopsSeen_.count(id) && std::abs(Real(harness_.InstanceVariable(id, "y")) - sight_.y) < 24)
                shop_ = id;
        if (shop_ < 0) return false;
        shopsSeen_.insert(shop_);
        // The cheapest slot in stock it can pay; when hurt, the cheapest that heals.
        int slot = 0;
        double cheapest = sight_.gems + 1;
        const TestValue prices = harness_.InstanceVariable(shop_, "itemPrice");
        const TestValue stock = harness_.InstanceVariable(shop_, "saleUg");
        for (int i = 1; i <= 3; ++i) {
            const double item = Element(stock, i, 0), price = Element(prices, 0, i);
            if (Element(stock, i, 1) > 0 && price < cheapest && (!healing || Heals(item))) {
                cheapest = price;
                slot = i;
            }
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
