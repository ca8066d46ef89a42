// The recorded runs. Each file of tests/game/runs holds the input of one run that the pilot
// played on the stand-in, as the runtime's -record writes it (gzip-compressed); a test
// replays it with -playback and checks what the player sees along it and at its end: the
// game's state, what the screens draw (in_sight::PictureWatch) and, on the graphics device,
// golden pictures of the runs (<run>.png). The replay needs no pilot: the keys alone make the
// run again, so a change to the game that changes what the run meets shows here.
// QV_RECORD_RUNS=1 lets the pilot play the runs again and rewrites the files and then the
// golden pictures (run RunsPictureTest after the others); the expectations below then say
// what changed.
#include "Files/IO/IO.h"
#include "Files/IO/Win32/SaveArea.h"
#include "Files/Object/Object.h"
#include "Files/Room/Room.h"
#include "game/GameFixture.h"
#include "game/runs/InSight.h"
#include "game/runs/Pilot.h"
#include "support/BuiltinCalls.h"
#include "support/ImageEncoders.h"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#ifndef QV_RUNS_DIR
#error "QV_RUNS_DIR names the folder of the recorded runs"
#endif

// The watched scripts' calls (tests/game/player/PlayerFixture.cpp and the watches beside it).
extern std::vector<std::vector<double>> g_scrPlayerShootNCalls, g_scrEnemyStompedCalls;

namespace runs_test {

namespace fs = std::filesystem;
using runs::Pilot;
using runs::Sight;

bool Recording()
{
    const char* record = std::getenv("QV_RECORD_RUNS");
    return record && std::string(record) == "1";
}

// QV_RECORD_VARIANT=N starts the pilots at the Nth variant, so that several recording
// processes can try variants side by side.
int FirstVariant()
{
    const char* first = std::getenv("QV_RECORD_VARIANT");
    return first ? std::atoi(first) : 0;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The recorded file unpacked to `out`; its number of steps.
size_t Unpack(const fs::path& packed, const fs::path& out)
{
    gzFile in = gzopen(packed.c_str(), "rb");
    EXPECT_NE(in, nullptr) << packed << " is missing: QV_RECORD_RUNS=1 records it";
    if (!in) return 0;
    std::ofstream file(out, std::ios::binary);
    char block[1 << 16];
    size_t total = 0;
    for (int n; (n = gzread(in, block, sizeof block)) > 0; total += size_t(n)) file.write(block, n);
    gzclose(in);
    EXPECT_EQ(total % IO_RECORD_SIZE, 0u) << packed;
    return total / IO_RECORD_SIZE;
}

void Pack(const fs::path& raw, const fs::path& packed)
{
    const std::string data = ReadFile(raw);
    gzFile out = gzopen(packed.c_str(), "wb9");
    ASSERT_NE(out, nullptr) << packed;
    ASSERT_EQ(gzwrite(out, data.data(), unsigned(data.size())), int(data.size()));
    gzclose(out);
}

// A paced display's frame.
constexpr int64_t kSixtieth = 1000000 / 60;
// The ending's first paced frame: the one after the last of final_boss's 5,206, whose fight
// the_end replays key for key (QUORVANE_PACE_FROM for the executable).
constexpr int64_t kEndingPacedFrom = 5207;

// What a run shows at its end.
struct End {
    int32_t room;
    double area, level, hp, gems;
    bool dead;
};

class RunsTest : public GameFixture {
protected:
    void SetUp() override {}
    void TearDown() override
    {
        picture.reset();
        GameFixture::TearDown();
        if (!raw_.empty()) fs::remove(raw_);
    }

    // Records the run with the pilot when QV_RECORD_RUNS=1: `play` drives the pilot and says
    // whether it made the run the test needs; a run that needs luck gets `attempts`, each
    // pilot a variant of the last, which changes all that follows.
    // Then replays the file, with `watch` called after every frame.
    void Run(const std::string& name, Pilot::Plan plan, const std::function<bool(Pilot&)>& play,
             const std::function<void()>& watch = nullptr, int attempts = 1)
    {
        const fs::path packed = fs::path(QV_RUNS_DIR) / (name + ".rec.gz");
        raw_ = fs::temp_directory_path() / ("qv_run_" + name + "_" + std::to_string(getpid()) + ".rec");
        for (int attempt = 0; Recording(); ++attempt) {
            ASSERT_LT(attempt, attempts) << "the pilot did not make the run " << name;
            StartGame(Game_FillLink, QV_STANDIN_PATH, {"-record", raw_.string()});
            plan.variant = FirstVariant() + attempt;
            Pilot pilot(*harness, plan);
            const bool made = play(pilot);
            std::printf("%s attempt %d %s: %d frames\n", name.c_str(), attempt, made ? "recorded" : "failed",
                        pilot.Frames() + 1);
            PrintEnd();
            harness->End();
            if (made) Pack(raw_, packed);
            harness.reset();
            if (made) break;
        }
        const size_t steps = Unpack(packed, raw_);
        ASSERT_GT(steps, 0u);
        StartGame(Game_FillLink, QV_STANDIN_PATH, {"-playback", raw_.string()});
        picture = std::make_unique<in_sight::PictureWatch>(*harness);
        picture->Start();
        // StartGame has stepped the first frame.
        for (size_t frame = 1; frame < steps; ++frame) {
            ASSERT_TRUE(harness->Step(1)) << "the run ended at frame " << frame;
            picture->Frame();
            if (watch) watch();
        }
        if (Recording()) PrintEnd();
    }

    // The screens shown in the replay were checked, and all they drew lay inside the picture.
    void ExpectInSight(std::initializer_list<const char*> screens) const
    {
        for (const char* screen : screens) {
            const auto checked = picture->Checked().find(screen);
            EXPECT_TRUE(checked != picture->Checked().end() && checked->second > 0) << screen << " never shown";
        }
        for (const std::string& fault : picture->Faults()) ADD_FAILURE() << fault;
    }

    double Global(const char* name) const
    {
        const TestValue v = harness->Global(name);
        return v.kind == VALUE_REAL || v.kind == VALUE_BOOL ? v.real : -12345;
    }

    double Variable(int32_t id, const char* name) const
    {
        const TestValue v = harness->InstanceVariable(id, name);
        return v.kind == VALUE_REAL || v.kind == VALUE_BOOL ? v.real : -12345;
    }

    void PrintEnd() const
    {
        std::printf("room %d area %g level %g hp %g gems %g dead %g\n%s\n", harness->Room(), Global("area"),
                    Global("level"), Global("playerHp"), Global("currency"), Global("death"), SaveIni().c_str());
    }

    void ExpectEnd(const End& end) const
    {
        EXPECT_EQ(harness->Room(), end.room);
        EXPECT_EQ(Global("area"), end.area);
        EXPECT_EQ(Global("level"), end.level);
        EXPECT_EQ(Global("playerHp"), end.hp);
        EXPECT_EQ(Global("currency"), end.gems);
        EXPECT_EQ(Global("death") > 0.5, end.dead);
        const CountedString* last = Error_GetLast();
        EXPECT_FALSE(Error_GetOccurred()) << (last && last->text ? last->text : "");
    }

    // The death menu up, and the records that the death of a first run saves: the furthest
    // level, its gems (also the gem total) and its longest combo.
    void ExpectFirstRunDeath(double furthest, double gems, double combo) const
    {
        EXPECT_EQ(harness->Instances("DeathMenu").size(), 1u);
        EXPECT_EQ(Stat("recordFurthestReached"), furthest);
        EXPECT_EQ(Stat("recordRunGem"), gems);
        EXPECT_EQ(Stat("gems"), gems);
        EXPECT_EQ(Stat("recordMaxCombo"), combo);
    }

    // A key's value in save.ini's section "stats", -12345 when missing.
    static double Stat(const std::string& key)
    {
        const std::string text = SaveIni();
        const size_t at = text.find("\n" + key + "=\"");
        return at == std::string::npos ? -12345 : std::atof(text.c_str() + at + key.size() + 3);
    }
    static std::string SaveIni() { return ReadFile(fs::path(Platform_GetSaveDirectory()) / "save.ini"); }

    fs::path raw_;
    std::unique_ptr<in_sight::PictureWatch> picture;
};

bool InTheWell(const Sight& s) { return s.room == game::rmMain; }
// The top of the surface rooms' ground.
constexpr double kGround = 528;

// From the surface into the well, through the Cavern's three levels shooting and stomping,
// a purchase in a shop, the result screens between the levels, and death further down.
TEST_F(RunsTest, FromTheSurfaceThroughTheCavernToDeath)
{
    Pilot::Plan plan;
    plan.shop = true;
    plan.dieFromArea = 2;
    std::vector<double> levelsSeen;
    int resultFrames = 0, frame = 0, firstStomp = 0, purchases = 0;
    double gems = 0;
    Run("first_area", plan,
        [](Pilot& pilot) {
            if (!pilot.Until([](const Sight& s) { return s.deathMenu; }, 30000)) return false;
            pilot.Idle(120);
            EXPECT_TRUE(pilot.Bought());
            return true;
        },
        [&] {
            // The watches count from the replay's start.
            if (frame++ == 0) {
                g_scrPlayerShootNCalls.clear();
                g_scrEnemyStompedCalls.clear();
            }
            if (!firstStomp && !g_scrEnemyStompedCalls.empty()) firstStomp = frame;
            // A purchase: gems spent while a shop's talk is open.
            for (int32_t shop : harness->Instances("Shop"))
                if (Variable(shop, "speaking") > 0.5 && Global("currency") < gems)
                    ++purchases;
            gems = Global("currency");
            if (harness->Room() == game::rmResult) ++resultFrames;
            const double level = Global("area") * 10 + Global("level");
            if (harness->Room() == game::rmMain && (levelsSeen.empty() || levelsSeen.back() != level))
                levelsSeen.push_back(level);
        });
    EXPECT_EQ(levelsSeen, (std::vector<double>{11, 12, 13, 21})) << "the Cavern's levels, then the Catacombs";
    EXPECT_GT(g_scrPlayerShootNCalls.size(), 50u) << "shots";
    EXPECT_GT(g_scrEnemyStompedCalls.size(), 3u) << "stomps";
    EXPECT_EQ(purchases, 1) << "one purchase in a shop";
    // scripts/play shows frame 795, a few frames after the first stomp.
    EXPECT_EQ(firstStomp + 1, 791);
    EXPECT_GT(resultFrames, 3 * 60) << "a result screen after each of the three levels";
    ExpectEnd({game::rmMain, 2, 1, 0, 122, true});
    ExpectFirstRunDeath(21, 270, 5);
    ExpectInSight({"result panel", "shop", "death menu", "heads-up display"});
}

// Normal play, the debug switch off: from the surface through the Cavern and the Catacombs
// into the Aquifer, healing at the shops and on the result screens. The longest replay, in
// a process of its own.
class DeepRunTest : public RunsTest {};

TEST_F(DeepRunTest, FromTheSurfaceIntoTheAquifer)
{
    Pilot::Plan plan;
    plan.heal = true;
    std::vector<double> levelsSeen;
    bool debug = false;
    Run(
        "deep_run", plan,
        [](Pilot& pilot) {
            const auto inAquifer = [](const Sight& s) { return s.area == 3 && InTheWell(s) && s.player >= 0; };
            pilot.Until([&](const Sight& s) { return s.dead || inAquifer(s); }, 25000);
            if (!inAquifer(pilot.Seen()) || pilot.Seen().dead) return false;
            // Down the Aquifer's first stretch.
            pilot.Until([](const Sight& s) { return s.dead || s.y > 800; }, 1500);
            return !pilot.Seen().dead;
        },
        [&] {
            debug = debug || Global("debugMode") > 0.5;
            const double level = Global("area") * 10 + Global("level");
            if (harness->Room() == game::rmMain && (levelsSeen.empty() || levelsSeen.back() != level))
                levelsSeen.push_back(level);
        },
        12);
    EXPECT_FALSE(debug) << "normal play";
    EXPECT_EQ(levelsSeen, (std::vector<double>{11, 12, 13, 21, 22, 23, 31}));
    EXPECT_EQ(harness->Room(), game::rmMain);
    EXPECT_EQ(Global("death"), 0);
    const std::vector<int32_t> players = harness->Instances("objPlayer_n");
    ASSERT_EQ(players.size(), 1u);
    EXPECT_GT(Variable(players[0], "yy"), 800) << "down the Aquifer's first stretch";
    const CountedString* last = Error_GetLast();
    EXPECT_FALSE(Error_GetOccurred()) << (last && last->text ? last->text : "");
    ExpectInSight({"result panel", "heads-up display"});
}

// What the player met in each area of a run: the objects whose instances came into view, the
// enemies killed and those stomped.
struct AreaMet {
    std::set<int32_t> objects;
    int kills = 0, stomps = 0;
};

// Normal play, the debug switch off: from the surface through the Cavern, the Catacombs and
// the Aquifer into Limbo, healing at the shops and on the result screens, until each kind
// of Limbo's waves has come into view and one enemy there is killed; then it meets them
// until it dies. The longest
// replay, in a process of its own.
class EveryAreaRunTest : public RunsTest {
protected:
    // After each frame of the replay: what came into view in the well, and the kills and
    // stomps since the last frame, to the area the player is in.
    void Meet(std::map<int, AreaMet>& areas)
    {
        AreaMet& met = areas[int(Global("area"))];
        const double kills = Global("killCount");
        met.kills += int(kills - kills_);
        kills_ = kills;
        met.stomps += int(g_scrEnemyStompedCalls.size());
        g_scrEnemyStompedCalls.clear();
        if (harness->Room() != game::rmMain) return;
        const in_sight::Box view = in_sight::View0();
        for (CInstance* i = Run_Room->m_active.head; i; i = i->m_roomNext)
            if (!(i->m_instanceFlags & INSTANCE_DESTROYED) && in_sight::Inside(view, i->m_x, i->m_y))
                met.objects.insert(i->m_objectIndex);
    }

    double kills_ = 0; // the run's kills when last met
};

TEST_F(EveryAreaRunTest, FromTheSurfaceIntoLimbo)
{
    using namespace game;
    Pilot::Plan plan;
    plan.heal = true;
    std::vector<double> levelsSeen;
    std::map<int, AreaMet> areas;
    bool debug = false;
    int frame = 0;
    Run(
        "every_area", plan,
        [&](Pilot& pilot) {
            const auto inLimbo = [](const Sight& s) { return s.area == 4 && InTheWell(s) && s.player >= 0; };
            pilot.Until([&](const Sight& s) { return s.dead || inLimbo(s); }, 24000);
            if (!inLimbo(pilot.Seen()) || pilot.Seen().dead) return false;
            // Down Limbo until each kind of its waves has come into view and one has been killed.
            std::map<int, AreaMet> seen;
            kills_ = Global("killCount");
            g_scrEnemyStompedCalls.clear();
            const auto ready = [&](const Sight& s) {
                Meet(seen);
                const AreaMet& limbo = seen[4];
                for (int32_t kind : {gasStraightBounce, gasAscendFast, gasDescendFast, gasSpin})
                    if (!limbo.objects.count(kind)) return s.dead;
                return s.dead || limbo.kills > 0;
            };
            if (!pilot.Until(ready, 6000) || pilot.Seen().dead) return false;
            // Then into them until the death menu.
            Pilot::Plan reckless = pilot.Planned();
            reckless.reckless = true;
            reckless.heal = false;
            pilot.Replan(reckless);
            if (!pilot.Until([](const Sight& s) { return s.deathMenu; }, 4000)) return false;
            // Until the death menu has come in.
            pilot.Idle(64);
            return true;
        },
        [&] {
            if (frame++ == 0) {
                kills_ = 0;
                g_scrEnemyStompedCalls.clear();
            }
            debug = debug || Global("debugMode") > 0.5;
            const double level = Global("area") * 10 + Global("level");
            if (harness->Room() == rmMain && (levelsSeen.empty() || levelsSeen.back() != level))
                levelsSeen.push_back(level);
            Meet(areas);
        },
        24);
    if (Recording())
        for (const auto& [area, met] : areas) {
            std::printf("area %d: %d kills, %d stomps; met", area, met.kills, met.stomps);
            for (int32_t object : met.objects) std::printf(" %s", Object_GetName(object));
            std::printf("\n");
        }
    EXPECT_FALSE(debug) << "normal play";
    EXPECT_EQ(levelsSeen, (std::vector<double>{11, 12, 13, 21, 22, 23, 31, 32, 33, 41}));
    const auto metIn = [&](int area, std::initializer_list<int32_t> objects) {
        for (int32_t object : objects)
            EXPECT_TRUE(areas[area].objects.count(object)) << Object_GetName(object) << " never met in area " << area;
    };
    // Each area's spawner enemies, then its builder's.
    metIn(1, {enmWhiteJelly, enmBat, enmRedBall, enmSnake, enmFrog, enmSnail, enmGroundTurtle, enmCrawler});
    metIn(2, {enmObake, gasWander, enmWanderSkull, enmBat, enmSnake, enmJumpySkull, enmSkeleton, spikeTrap});
    metIn(3, {enmTurtle, enmSquid, squidInk, enmRedJelly, enmMohawkmon, Clam, coralSpike});
    metIn(4, {gasStraightBounce, gasAscendFast, gasDescendFast, gasWander, gasSpin, objSpike_n, limboDebris});
    const std::vector<std::pair<int, int>> killsAndStomps = {{46, 17}, {51, 28}, {20, 3}, {1, 0}};
    for (int area = 1; area <= 4; ++area) {
        EXPECT_EQ(areas[area].kills, killsAndStomps[area - 1].first) << "kills in area " << area;
        EXPECT_EQ(areas[area].stomps, killsAndStomps[area - 1].second) << "stomps in area " << area;
    }
    ExpectEnd({rmMain, 4, 1, 0, 584, true});
    ExpectFirstRunDeath(41, 1084, 6);
    ExpectInSight({"result panel", "shop", "death menu", "heads-up display"});
}

bool OnTheSurface(int32_t room) { return room >= game::rmMenu && room <= game::rmGroundDouble; }

// On the surface, held against each side of the room in turn, hopping over the well's mouth
// on the way: the player stays in the room, standing on its ground, and the view shows the
// surface all the while.
TEST_F(RunsTest, HeldAgainstBothEdgesOfTheSurface)
{
    int32_t surface = -1;
    double leftmost = 1e9, rightmost = -1e9, lowest = -1e9;
    bool viewOnGround = true;
    Run("surface_edges", {},
        [](Pilot& pilot) {
            if (!pilot.Until([](const Sight& s) { return OnTheSurface(s.room) && s.control && s.player >= 0; }, 3000))
                return false;
            const auto mouth = [](const Sight& s) { return s.x > 196 && s.x < 284; };
            if (!pilot.Walk('A', 150, mouth) || !pilot.Walk('D', 300, mouth)) return false;
            pilot.Idle(30);
            return true;
        },
        [&] {
            const std::vector<int32_t> players = harness->Instances("objPlayer_n");
            if (!OnTheSurface(harness->Room()) || players.empty() || Global("noControl") > 0.5) return;
            if (surface < 0) surface = harness->Room();
            EXPECT_EQ(harness->Room(), surface) << "the player left the surface";
            leftmost = std::min(leftmost, Variable(players[0], "x"));
            rightmost = std::max(rightmost, Variable(players[0], "x"));
            lowest = std::max(lowest, Variable(players[0], "y"));
            const TestValue camera = CallBuiltin("view_get_camera", {Real(0)});
            const double top = CallBuiltin("camera_get_view_y", {camera}).real;
            viewOnGround = viewOnGround && top < kGround && top + CallBuiltin("camera_get_view_height", {camera}).real > kGround;
        });
    EXPECT_GE(surface, 0);
    EXPECT_EQ(harness->Room(), surface);
    EXPECT_LT(leftmost, 32) << "against the left edge";
    EXPECT_GT(rightmost, 448) << "against the right edge";
    EXPECT_GE(leftmost, 0);
    EXPECT_LE(rightmost, 480);
    EXPECT_LT(lowest, kGround) << "on the ground, never below it";
    EXPECT_TRUE(viewOnGround) << "the view keeps the surface's ground in sight";
}

// Paused in the first level, resumed, and on to the result screen.
TEST_F(RunsTest, PausedAndResumedInTheFirstLevel)
{
    int pausedFrames = 0, pauses = 0;
    bool wasPaused = false, frozenWhilePaused = true;
    double pausedAt = 0;
    Run("pause_resume", {},
        [](Pilot& pilot) {
            if (!pilot.Until([](const Sight& s) { return InTheWell(s) && s.y > 800; }, 5000)) return false;
            // The key takes effect two steps on: its press, then the controller's begin step.
            pilot.Tap(27);
            if (!pilot.Until([](const Sight& s) { return s.paused; }, 4)) return false;
            pilot.Idle(90);
            pilot.Tap(27);
            if (!pilot.Until([](const Sight& s) { return !s.paused; }, 4)) return false;
            if (!pilot.Until([](const Sight& s) { return s.room == game::rmResult; }, 5000)) return false;
            pilot.Idle(30);
            return true;
        },
        [&] {
            const bool paused = Global("isPaused") > 0.5;
            if (paused && !wasPaused) {
                ++pauses;
                pausedAt = Global("gameTime");
            }
            if (paused) {
                ++pausedFrames;
                frozenWhilePaused = frozenWhilePaused && Global("gameTime") == pausedAt;
            }
            wasPaused = paused;
        });
    EXPECT_EQ(pauses, 1);
    EXPECT_GE(pausedFrames, 90) << "paused while the player waited";
    EXPECT_TRUE(frozenWhilePaused) << "the run's clock stands still in the pause";
    EXPECT_FALSE(wasPaused);
    ExpectEnd({game::rmResult, 1, 1, 3, 12, false});
    ExpectInSight({"pause menu", "heads-up display"});
}

// Death in the first level, the death menu's retry, and a new run from the Cavern.
TEST_F(RunsTest, RetriedFromTheDeathMenu)
{
    Pilot::Plan plan;
    plan.reckless = true;
    plan.retry = true;
    int runs = 0, deaths = 0;
    bool atStart = false, dead = false;
    Run("retry_from_death", plan,
        [](Pilot& pilot) {
            if (!pilot.Until([](const Sight& s) { return s.deathMenu; }, 8000)) return false;
            if (!pilot.Until([](const Sight& s) { return !s.deathMenu && InTheWell(s) && !s.dead; }, 2000))
                return false;
            pilot.Idle(120);
            return true;
        },
        [&] {
            const bool start = Global("area") == 1 && Global("level") == 1;
            if (start && !atStart) ++runs;
            atStart = start;
            if (Global("death") > 0.5 && !dead) ++deaths;
            dead = Global("death") > 0.5;
        });
    EXPECT_EQ(runs, 2) << "the first run and the retried one, each from the Cavern's first level";
    EXPECT_EQ(deaths, 1);
    ExpectEnd({game::rmMain, 1, 1, 4, 0, false});
    EXPECT_EQ(Stat("recordFurthestReached"), 12) << "the first run's";
    EXPECT_EQ(Stat("recordRunGem"), 54);
}

// The debug switch on from the start, as the tool switch sets it for `quorvane -playback`
// too: straight to the Abyss, where the final boss is fought and beaten.
class BossRunTest : public RunsTest {
protected:
    void SetUp() override { setenv("QUORVANE_DEBUG_SWITCH", "1", 1); }
    void TearDown() override
    {
        unsetenv("QUORVANE_DEBUG_SWITCH");
        RunsTest::TearDown();
    }
};

// The game to its end: the boss fight of final_boss, key for key, carried on through the
// sparkles, the credits skipped with nine presses, the cat picked up from behind, the rise
// out of the pit, the fade and the end menu, whose choice brings the run back to the
// surface. From the fight's end the frames come a sixtieth of a second apart, as a paced
// display's do: the ending's camera and credits move by real time (the fight was recorded
// unpaced and goes otherwise when paced). The save.ini it leaves is the golden
// the_end.ini, which another replay wrote.
TEST_F(BossRunTest, TheFinalBossIsBeatenAndTheGameEnds)
{
    Pilot::Plan plan;
    plan.debugArea = 5;
    plan.debugHeal = true;
    plan.ending = true;
    const fs::path fight = fs::temp_directory_path() / ("qv_run_final_boss_" + std::to_string(getpid()) + ".rec");
    const size_t fightSteps = Unpack(fs::path(QV_RUNS_DIR) / "final_boss.rec.gz", fight);
    ASSERT_EQ(fightSteps + 1, size_t(kEndingPacedFrom)) << "the ending's paced frames follow the fight";
    size_t frame = 0;
    bool bossSeen = false, fromBehind = false, hiddenWhileLifted = true, thanksShown = false;
    double skipPresses = 0, meowCount = 0, behind = 0, sameFacing = 0, lifted = 0, ending = 0;
    std::set<int32_t> fades, endMenus;
    // What the boss summons in its last two phases. With the debug switch on the fight starts
    // at the second phase with a twentieth of the hit points, and in this fight the summons
    // come only in the last two (FinalBossTest makes every kind of every phase).
    const std::vector<std::string> summons = {"neonMohawk", "neonSquid", "gasAscendFast", "gasStraightBounce"};
    std::set<std::string> summonsSeen;
    Run(
        "the_end", plan,
        [&](Pilot& pilot) {
            if (!pilot.Retrace(fight.string())) return false;
            EXPECT_TRUE(ReadFile(raw_) == ReadFile(fight)) << "the fight's keys make the fight's record";
            harness->PaceFrames(kSixtieth);
            pilot.Until([](const Sight& s) { return OnTheSurface(s.room) && s.control && s.player >= 0; }, 8000);
            if (!OnTheSurface(pilot.Seen().room)) return false;
            pilot.Idle(30);
            return true;
        },
        [&] {
            // The replay's frames from 1, as the fight's (the run's from 2: StartGame stepped
            // the first).
            if (++frame == 1) harness->PaceFrames(kSixtieth, kEndingPacedFrom);
            if (frame == fightSteps - 1) {
                // Where the fight's own run ended: the boss gone after its last burst, the
                // debug key's gems, ten thousand a press, and the run's time saved by it.
                EXPECT_TRUE(bossSeen);
                EXPECT_TRUE(harness->Instances("FINALBOSS").empty());
                EXPECT_EQ(Global("fightStarted"), 1);
                ExpectEnd({game::rmMain, 5, 1, 3, 40040, false});
                EXPECT_EQ(Stat("recordFastestGame"), 4264);
                EXPECT_EQ(Stat("recordFurthestReached"), 90) << "the Abyss, beaten";
            }
            bossSeen = bossSeen || !harness->Instances("FINALBOSS").empty();
            for (const std::string& kind : summons)
                if (!harness->Instances(kind).empty()) summonsSeen.insert(kind);
            for (int32_t credit : harness->Instances("Credit")) {
                skipPresses = std::max(skipPresses, Variable(credit, "skipInput"));
                meowCount = std::max(meowCount, Variable(credit, "meowCount"));
            }
            const std::vector<int32_t> players = harness->Instances("objPlayer_n");
            for (int32_t cat : harness->Instances("Cat")) {
                if (players.empty()) continue;
                // Where the player stood the frame before the pick-up, along the cat's way.
                if (Variable(cat, "pickedUp") < 0.5) {
                    behind = Variable(cat, "xdir") * (Variable(cat, "x") - Variable(players[0], "x"));
                    sameFacing = Variable(cat, "image_xscale") == Variable(players[0], "image_xscale");
                    continue;
                }
                if (!lifted++) fromBehind = behind > 0 && sameFacing;
                hiddenWhileLifted = hiddenWhileLifted && Variable(players[0], "noDraw") > 0.5;
            }
            ending = std::max(ending, Global("ending"));
            for (int32_t fade : harness->Instances("endingFadeOut")) {
                fades.insert(fade);
                thanksShown = thanksShown || Variable(fade, "showThanks") == 1;
            }
            for (int32_t menu : harness->Instances("EndMenu")) endMenus.insert(menu);
        });
    fs::remove(fight);
    for (const std::string& kind : summons) EXPECT_TRUE(summonsSeen.count(kind)) << kind << " never summoned in the fight";
    EXPECT_EQ(skipPresses, 9) << "the credits skipped";
    EXPECT_EQ(meowCount, 5) << "the skip leaves the closing meows out";
    EXPECT_TRUE(fromBehind) << "the cat picked up from behind, the player facing its way";
    EXPECT_GT(lifted, 5) << "the pick-up played";
    EXPECT_TRUE(hiddenWhileLifted);
    EXPECT_EQ(ending, 3) << "shot up out of the view, the ending took the controls and faded out";
    EXPECT_EQ(fades.size(), 1u);
    EXPECT_TRUE(thanksShown) << "the closing line";
    EXPECT_EQ(endMenus.size(), 1u);
    // A new run on the surface, the cleared run's gems banked and its records kept.
    ExpectEnd({game::rmMenu, 0, 0, 4, 0, false});
    EXPECT_EQ(Global("ending"), 0);
    EXPECT_EQ(Stat("gems"), 40040);
    EXPECT_EQ(Stat("recordRunGem"), 40040);
    EXPECT_EQ(Stat("recordFastestGame"), 4264);
    EXPECT_EQ(Stat("recordFurthestReached"), 90);
    EXPECT_EQ(Stat("hardUnlocked"), 1) << "the clear unlocks hard mode";
    const fs::path golden = fs::path(QV_RUNS_DIR) / "the_end.ini";
    if (Recording()) std::ofstream(golden, std::ios::binary) << SaveIni();
    EXPECT_EQ(SaveIni(), ReadFile(golden)) << "another replay left another save.ini";
}

// The stand-in's enemy room, which no door of the game leads to: the debug switch on, the
// run starts in the well and the harness sends it there at once, the one move of the run
// that no key makes (the same in the recording and the replay). The player falls down past
// one of each enemy that only rooms place, healing with the debug key, into the exit at
// its foot and out to the surface. In a process of its own.
class GalleryRunTest : public BossRunTest {
protected:
    // The run's first frame in the well with the player in control.
    bool ReadyToLeaveTheWell() const
    {
        return harness->Room() == game::rmMain && !harness->Instances("objPlayer_n").empty() && Global("noControl") < 0.5;
    }
    void GoToTheEnemyRoom() const { CallBuiltin("room_goto", {Real(game::rmEnemyTest)}); }
};

// What the enemy room places, and what its spawners make.
constexpr const char* kGallery[] = {
    "enmDodger", "enmDodgeshot", "enmTwinbot", "enmFriends", "enmXchaser", "enmSTG1", "enmShooter", "enmFlamewisp",
    "enmGuntle", "enmGateTurret", "Mine", "enmJellyAir", "enmFishred", "enmPoofer", "enmUnichan", "aboveLaser",
    "gasChaserDodge", "limboWander", "gasWanderUp", "gasAscend", "testAscDesc", "gasDescend", "neonSkull",
    "enmDarksoulW", "testenm", "enmDarkWander", "enmFirebat", "enmWallCrawler", "enmGatherer", "enmRat", "enmVfrog",
    "enmBabyObake", "enmSkullSoul", "enmDskull", "enmDownSkull", "enemyTemplate", "enmCrawlbot", "enmNbar",
    "enmLeapon", "enmAngryFace", "enmUpshoot", "enmLunger", "neonFloat", "gasBounce", "gasCircle", "enmSporeSpawn",
    "enmSamball", "enmTentacrab", "enmSpider", "asdf", "enmWallLurker", "gasAscend2", "gasDescendSlow",
    "limboChaser", "neonRedJelly", "enmTadpole", "enmFishredWander", "swarm", "enmBug", "enmAscend",
    "enmStraightBall", "langNpc", "releaseNotes"};

TEST_F(GalleryRunTest, AFallThroughTheEnemyRoom)
{
    Pilot::Plan plan;
    plan.debugHeal = true;
    plan.enemyRoom = true;
    std::set<std::string> met;
    bool inRoom = false, jumped = false;
    int frame = 0;
    double killsInRoom = -1;
    Run("gallery", plan,
        [&](Pilot& pilot) {
            if (!pilot.Until([&](const Sight&) { return ReadyToLeaveTheWell(); }, 3000)) return false;
            GoToTheEnemyRoom();
            if (!pilot.Until([](const Sight& s) { return s.room == game::rmEnemyTest; }, 10)) return false;
            if (!pilot.Until([](const Sight& s) { return s.dead || OnTheSurface(s.room); }, 6000)) return false;
            if (pilot.Seen().dead) return false;
            pilot.Idle(60);
            return true;
        },
        [&] {
            if (frame++ == 0) g_scrEnemyStompedCalls.clear();
            if (!jumped && ReadyToLeaveTheWell()) {
                GoToTheEnemyRoom();
                jumped = true;
            }
            if (harness->Room() != game::rmEnemyTest) return;
            if (!inRoom) {
                inRoom = true;
                killsInRoom = Global("killCount");
                g_scrEnemyStompedCalls.clear();
            }
            const in_sight::Box view = in_sight::View0();
            for (const char* name : kGallery) {
                if (met.count(name)) continue;
                for (int32_t id : harness->Instances(name))
                    if (in_sight::Inside(view, Variable(id, "x"), Variable(id, "y"))) met.insert(name);
            }
        });
    killsInRoom = Global("killCount") - killsInRoom;
    if (Recording()) {
        std::string shown;
        for (const std::string& name : met) shown += name + " ";
        std::printf("met %zu of %zu: %s\nkills %g stomps %zu\n", met.size(), std::size(kGallery), shown.c_str(),
                    killsInRoom, g_scrEnemyStompedCalls.size());
    }
    EXPECT_TRUE(inRoom);
    // Of the rest, the swimmers go at their creation and the rising gases when they come
    // round again, among more than eight gases, and the bombing ball bounces off ahead.
    const std::set<std::string> unseen = {"enmTadpole", "enmFishredWander", "gasAscend", "gasWanderUp", "enmSamball"};
    for (const char* name : kGallery) EXPECT_EQ(met.count(name), unseen.count(name) ? 0u : 1u) << name;
    EXPECT_EQ(killsInRoom, 12);
    EXPECT_EQ(g_scrEnemyStompedCalls.size(), 4u);
    ExpectEnd({game::rmMenu, 1, 1, 4, 150, false});
    EXPECT_EQ(Stat("recordMaxCombo"), 8);
    EXPECT_EQ(Stat("style"), 0);
    ExpectInSight({});
}

// Each recorded run's picture at a chosen moment, on the graphics device: pixel for pixel the
// golden PNG beside the recording, made by another replay in another process, so that the
// replays stay exact and a change in what the player sees shows in review.
// QV_RECORD_RUNS=1 writes the goldens again (after the runs themselves).
class RunsPictureTest : public RunsTest {
protected:
    void TearDown() override
    {
        unsetenv("QUORVANE_DEBUG_SWITCH");
        RunsTest::TearDown();
    }

    // Replays `name` to `after` frames past the first frame in which `moment` holds, or with
    // no moment to its last frame, then compares the frame presented with the golden. With
    // `pacedFrom`, the frames from that one on come a sixtieth of a second apart.
    void ExpectPicture(const std::string& name, const std::function<bool()>& moment, int after = 0,
                       int64_t pacedFrom = 0)
    {
        raw_ = fs::temp_directory_path() / ("qv_run_picture_" + name + "_" + std::to_string(getpid()) + ".rec");
        const size_t steps = Unpack(fs::path(QV_RUNS_DIR) / (name + ".rec.gz"), raw_);
        ASSERT_GT(steps, 0u);
        StartGame(Game_FillLink, QV_STANDIN_PATH, {"-playback", raw_.string()});
        if (pacedFrom) harness->PaceFrames(kSixtieth, pacedFrom);
        int since = -1;
        for (size_t frame = 1; frame < steps && (!moment || since < after); ++frame) {
            ASSERT_TRUE(harness->Step(1));
            if (moment && (since >= 0 || moment())) ++since;
        }
        if (moment) {
            EXPECT_EQ(since, after) << "the moment of " << name << "'s picture never came";
        }
        int width = 0, height = 0;
        std::vector<uint8_t> shot = harness->Screenshot(&width, &height);
        ASSERT_FALSE(shot.empty()) << "no frame from the graphics device";
        for (size_t i = 3; i < shot.size(); i += 4) shot[i] = 255;
        const fs::path golden = fs::path(QV_RUNS_DIR) / (name + ".png");
        if (Recording()) {
            const test_images::Bytes png = test_images::EncodeRgbaPng(width, height, shot);
            std::ofstream(golden, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        }
        const std::string file = ReadFile(golden);
        ASSERT_FALSE(file.empty()) << golden << " is missing: QV_RECORD_RUNS=1 writes it";
        const test_images::DecodedPng expected = test_images::ReadPngBack(test_images::Bytes(file.begin(), file.end()));
        ASSERT_TRUE(expected.ok) << golden;
        ASSERT_EQ(expected.width, width);
        ASSERT_EQ(expected.height, height);
        size_t differ = 0;
        for (size_t i = 0; i < shot.size(); i += 4) differ += std::memcmp(&shot[i], &expected.rgba[i], 4) != 0;
        if (differ == 0) return;
        const fs::path actual = fs::temp_directory_path() / (name + "-actual.png");
        const test_images::Bytes png = test_images::EncodeRgbaPng(width, height, shot);
        std::ofstream(actual, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        ADD_FAILURE() << differ << " pixels differ from " << golden << "; the frame drawn is in " << actual;
    }

    double Instance(const char* object, const char* name) const
    {
        const std::vector<int32_t> ids = harness->Instances(object);
        return ids.empty() ? -12345 : Variable(ids[0], name);
    }
};

TEST_F(RunsPictureTest, TheFirstResultPanel)
{
    // Eased in, before the pick closes it.
    ExpectPicture("first_area", [&] { return Instance("Result", "showLevelUp") > 0.5 && Instance("Result", "yy") > 330; }, 2);
}

TEST_F(RunsPictureTest, ThePauseMenu)
{
    ExpectPicture("pause_resume", [&] { return Global("isPaused") > 0.5; }, 60);
}

TEST_F(RunsPictureTest, TheDeathMenu)
{
    // Every row shown, before the retry closes it.
    ExpectPicture("retry_from_death", [&] { return Instance("DeathMenu", "sequenceOver") > 0.5; }, 2);
}

TEST_F(RunsPictureTest, TheSurfacesRightEdge)
{
    ExpectPicture("surface_edges", nullptr);
}

// The pictures far into their runs, in a process of their own beside the others.
class FarRunsPictureTest : public RunsPictureTest {};

TEST_F(FarRunsPictureTest, TheFinalBoss)
{
    setenv("QUORVANE_DEBUG_SWITCH", "1", 1);
    ExpectPicture("final_boss", [&] { return !harness->Instances("FINALBOSS").empty(); }, 120);
}

TEST_F(FarRunsPictureTest, TheSecondLevel)
{
    ExpectPicture("deep_run", [&] { return Global("level") == 2 && harness->Room() == game::rmMain; }, 60);
}

// The end menu after the credits and the cat, its frames paced from the fight's end as the
// ending's replay paces them. The longest picture, in a process of its own.
class EndingPictureTest : public RunsPictureTest {};

TEST_F(EndingPictureTest, TheEndMenu)
{
    setenv("QUORVANE_DEBUG_SWITCH", "1", 1);
    // Every row shown and the gems counted up, with the choice the run takes at once.
    ExpectPicture("the_end", [&] { return Instance("EndMenu", "sequenceOver") > 0.5; }, 0, kEndingPacedFrom);
}

} // namespace runs_test
