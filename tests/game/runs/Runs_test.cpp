// The recorded runs. Each file of tests/game/runs holds the input of one run that the pilot
// played on the stand-in, as the runtime's -record writes it (gzip-compressed); a test
// replays it with -playback and checks what the player sees along it and at its end. The
// replay needs no pilot: the keys alone make the run again, so a change to the game that
// changes what the run meets shows here. QV_RECORD_RUNS=1 lets the pilot play the runs again
// and rewrites the files; the expectations below then say what changed.
#include "Files/IO/IO.h"
#include "Files/IO/Win32/SaveArea.h"
#include "game/GameFixture.h"
#include "game/runs/Pilot.h"

#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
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
        GameFixture::TearDown();
        if (!raw_.empty()) fs::remove(raw_);
    }

    // Records the run with the pilot when QV_RECORD_RUNS=1; then replays the file, with
    // `watch` called after every frame.
    void Run(const std::string& name, const Pilot::Plan& plan, const std::function<void(Pilot&)>& play,
             const std::function<void()>& watch = nullptr)
    {
        const fs::path packed = fs::path(QV_RUNS_DIR) / (name + ".rec.gz");
        raw_ = fs::temp_directory_path() / ("qv_run_" + name + "_" + std::to_string(getpid()) + ".rec");
        if (Recording()) {
            StartGame(Game_FillLink, QV_STANDIN_PATH, {"-record", raw_.string()});
            AfterStart();
            Pilot pilot(*harness, plan);
            play(pilot);
            std::printf("%s recorded: %d frames\n", name.c_str(), pilot.Frames() + 1);
            PrintEnd();
            harness->End();
            Pack(raw_, packed);
            harness.reset();
        }
        const size_t steps = Unpack(packed, raw_);
        ASSERT_GT(steps, 0u);
        StartGame(Game_FillLink, QV_STANDIN_PATH, {"-playback", raw_.string()});
        AfterStart();
        // StartGame has stepped the first frame.
        for (size_t frame = 1; frame < steps; ++frame) {
            ASSERT_TRUE(harness->Step(1)) << "the run ended at frame " << frame;
            if (watch) watch();
        }
        if (Recording()) PrintEnd();
    }

    // What the run does to the game before its first input, in both directions alike.
    virtual void AfterStart() {}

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

    // A key's value in save.ini's section "stats", -12345 when missing.
    static double Stat(const std::string& key)
    {
        const std::string text = SaveIni();
        const size_t at = text.find("\n" + key + "=\"");
        return at == std::string::npos ? -12345 : std::atof(text.c_str() + at + key.size() + 3);
    }
    static std::string SaveIni() { return ReadFile(fs::path(Platform_GetSaveDirectory()) / "save.ini"); }

    fs::path raw_;
};

bool InTheWell(const Sight& s) { return s.room == game::rmMain; }

// From the surface into the well, through the Cavern's three levels shooting and stomping,
// a purchase in a shop, the result screens between the levels, and death further down.
TEST_F(RunsTest, FromTheSurfaceThroughTheCavernToDeath)
{
    Pilot::Plan plan;
    plan.shop = true;
    std::vector<double> levelsSeen;
    int resultFrames = 0, frame = 0, firstStomp = 0, purchases = 0;
    double gems = 0;
    Run("first_area", plan,
        [](Pilot& pilot) {
            ASSERT_TRUE(pilot.Until([](const Sight& s) { return s.deathMenu; }, 30000));
            pilot.Idle(120);
            EXPECT_TRUE(pilot.Bought());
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
    EXPECT_EQ(harness->Instances("DeathMenu").size(), 1u);
    EXPECT_EQ(Stat("recordFurthestReached"), 21);
    EXPECT_EQ(Stat("recordRunGem"), 270);
    EXPECT_EQ(Stat("gems"), 270);
    EXPECT_EQ(Stat("recordMaxCombo"), 5);
}

// Paused in the first level, resumed, and on to the result screen.
TEST_F(RunsTest, PausedAndResumedInTheFirstLevel)
{
    int pausedFrames = 0, pauses = 0;
    bool wasPaused = false, frozenWhilePaused = true;
    double pausedAt = 0;
    Run("pause_resume", {},
        [](Pilot& pilot) {
            ASSERT_TRUE(pilot.Until([](const Sight& s) { return InTheWell(s) && s.y > 800; }, 5000));
            // The key takes effect two steps on: its press, then the controller's begin step.
            pilot.Tap(27);
            ASSERT_TRUE(pilot.Until([](const Sight& s) { return s.paused; }, 4));
            pilot.Idle(90);
            pilot.Tap(27);
            ASSERT_TRUE(pilot.Until([](const Sight& s) { return !s.paused; }, 4));
            ASSERT_TRUE(pilot.Until([](const Sight& s) { return s.room == game::rmResult; }, 5000));
            pilot.Idle(30);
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
            ASSERT_TRUE(pilot.Until([](const Sight& s) { return s.deathMenu; }, 8000));
            ASSERT_TRUE(pilot.Until([](const Sight& s) { return !s.deathMenu && InTheWell(s) && !s.dead; }, 2000));
            pilot.Idle(120);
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

// The debug switch on: straight to the Abyss, where the final boss is fought and beaten.
class BossRunTest : public RunsTest {
protected:
    void AfterStart() override { game::global.debugMode = 1; }
};

TEST_F(BossRunTest, TheFinalBossIsBeaten)
{
    Pilot::Plan plan;
    plan.debugArea = 5;
    plan.debugHeal = true;
    bool bossSeen = false;
    Run("final_boss", plan,
        [](Pilot& pilot) {
            ASSERT_TRUE(pilot.Until([](const Sight& s) { return s.area == 5 && InTheWell(s); }, 3000));
            ASSERT_TRUE(pilot.Until([&](const Sight&) { return pilot.BossBeaten(); }, 20000));
            pilot.Idle(400);
        },
        [&] { bossSeen = bossSeen || !harness->Instances("FINALBOSS").empty(); });
    EXPECT_TRUE(bossSeen);
    EXPECT_TRUE(harness->Instances("FINALBOSS").empty()) << "gone after its last burst";
    EXPECT_EQ(Global("fightStarted"), 1);
    // The debug key's gems, ten thousand a press, and the run's time, saved by the last burst.
    ExpectEnd({game::rmMain, 5, 1, 3, 40040, false});
    EXPECT_EQ(Stat("recordFastestGame"), 4264);
    EXPECT_EQ(Stat("recordFurthestReached"), 90) << "the Abyss, beaten";
}

// Two replays of one run on the graphics device: the same records and the same last frame,
// byte for byte.
class RunsDeterminismTest : public RunsTest {};

TEST_F(RunsDeterminismTest, TwoReplaysGiveTheSameSaveAndLastFrame)
{
    std::string saves[2], frames[2];
    for (int replay = 0; replay < 2; ++replay) {
        const fs::path shot = fs::temp_directory_path() / ("qv_run_shot_" + std::to_string(getpid()) + ".png");
        setenv("QUORVANE_SCREENSHOT", shot.c_str(), 1);
        raw_ = fs::temp_directory_path() / ("qv_run_twice_" + std::to_string(getpid()) + ".rec");
        const size_t steps = Unpack(fs::path(QV_RUNS_DIR) / "pause_resume.rec.gz", raw_);
        ASSERT_GT(steps, 0u);
        StartGame(Game_FillLink, QV_STANDIN_PATH, {"-playback", raw_.string()});
        ASSERT_TRUE(harness->Step(int(steps) - 1));
        saves[replay] = SaveIni();
        harness->End();
        harness.reset();
        unsetenv("QUORVANE_SCREENSHOT");
        frames[replay] = ReadFile(shot);
        fs::remove(shot);
    }
    EXPECT_FALSE(saves[0].empty());
    EXPECT_EQ(saves[0], saves[1]);
    ASSERT_GT(frames[0].size(), 1000u) << "the last frame is written as a PNG";
    EXPECT_TRUE(frames[0] == frames[1]) << "the two last frames differ";
}

} // namespace runs_test
