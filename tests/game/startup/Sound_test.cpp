// The sound scripts on the silent device: the tables and channel arrays, the channel
// player's rules, the music duck, the gunshot emitter and the surface-material sounds.
// The rules run on the stand-in with every sound in the default group, so that the music
// plays without audio-group loading; one test runs the stand-in as it is.
#include "game/GameFixture.h"
#include "support/StandInFile.h"

#include <unistd.h>

#include <filesystem>
#include <set>

namespace {

using namespace game;
namespace fs = std::filesystem;

// The stand-in with no audio groups: the grouped sounds share the default group's first
// recording. Built once a process, written for each test.
std::string StandInWithoutGroups(const fs::path& folder)
{
    // The initialiser runs on the first call only, so later calls reuse the built data. The lambda
    // returns a value, which rules out ASSERT_TRUE; a failed build is recorded and the code goes
    // on.
    static const datafile::DataFile df = [] {
        datafile::DataFile built;
        std::string errors;
        EXPECT_TRUE(BuildStandIn(false, &built, &errors)) << errors;
        // The group list goes together with the group numbers below, so that no sound is left
        // naming a group that is gone.
        built.audioGroups.clear();
        for (std::optional<datafile::Sound>& sound : built.sounds) {
            // Empty slots stay empty, which keeps the sound indices the tests use; sounds already
            // in group 0 keep their own recording.
            if (!sound || sound->group == 0) continue;
            sound->group = 0;
            // The recording index belongs to the sound's old group, so it is reset along with the
            // group number.
            sound->audoIndex = 0;
        }
        return built;
    }();
    // Written on every call, since TearDown deletes the folder after the test.
    return WriteDataFile(df, folder);
}

constexpr double kMusic = 193;
constexpr double kRecharge = 27;

// What the start-up and reset scripts give the sound scripts.
void SetSoundGlobals()
{
    global.gameVolume = 1;
    // This switch and the next two use the sign, not zero, as off: -1 is out of water here, and
    // noBgm -1 means the music is allowed.
    global.gInWater = -1;
    global.noBgm = -1;
    global.toggleGuncut = 1;
    global.pBulSp3 = 0.8;
    global.bgm = kMusic;
    global.area = 1;
    global.death = 0;
    global.pTimeStop = 0;
}

// Runs the sound scripts with the controller as self. Results the scripts leave on their caller,
// such as chanNum and sndsnd, are therefore read from self.
class SoundTest : public GameFixture {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run side by side out of each
        // other's folder.
        folder_ = fs::temp_directory_path() / ("qv_sound_" + std::to_string(getpid()));
        // Starts the game directly instead of through GameFixture::SetUp, because the data file
        // has to be the one without groups.
        StartGame(Game_FillLink, StandInWithoutGroups(folder_));
        ASSERT_NE(caller, nullptr);
        SetSoundGlobals();
        self.napping = 0;
        self.atPit = 0;
        soundInitialize();
        // A fixed seed makes the random picks the same in every run.
        CallNamed("random_set_seed", {42});
        camera_ = CallNamed("view_get_camera", {0});
        CallNamed("camera_set_view_pos", {camera_, 0, 100});
        // The view's top is at 100, so at 150 the caller is inside it and the enemy channels play
        // unless a test moves it.
        self.y = 150;
    }
    void TearDown() override
    {
        // The game ends before the folder with its data file is removed.
        GameFixture::TearDown();
        fs::remove_all(folder_);
    }

    // Takes a voice, as the play scripts return, or a sound asset such as kMusic, which stands for
    // any voice of that sound.
    static bool Playing(const Value& id) { return bool(audio_is_playing(id)); }
    // Moves the clock on and steps a frame, whose audio tick advances the gain fades.
    void PassTime(double seconds)
    {
        // The clock counts microseconds: 0.25 seconds adds 250000.
        harness->Clock().now += int64_t(seconds * 1e6);
        ASSERT_TRUE(harness->Step(1));
        // The scripts a test calls next must run on the controller again, whatever instance the
        // step left as self.
        kit::g_Self = caller;
    }

    fs::path folder_;
    Value camera_;
};

TEST_F(SoundTest, InitializeFillsTheTablesAndChannelArrays)
{
    struct Row {
        const char* name;
        kit::Ref table;
        int32_t row;
        std::vector<double> assets;
    };
    // Inside this test fs is a sound table and hides the namespace alias of the same name.
    const kit::Ref fs = global.sfxFs, jl = global.sfxJl, hit = global.sfxBhit;
    const Row rows[] = {
        {"sfxFs", fs, 0, {48, 49, 50}},     {"sfxFs", fs, 1, {63, 64, 65}},     {"sfxFs", fs, 2, {51, 52, 53, 54}},
        {"sfxFs", fs, 3, {55, 56, 57, 58}}, {"sfxFs", fs, 4, {59, 60, 61, 62}}, {"sfxJl", jl, 0, {66, 67, 68}},
        {"sfxJl", jl, 1, {81, 82}},         {"sfxJl", jl, 2, {69, 70, 71, 72}}, {"sfxJl", jl, 3, {73, 74, 75, 76}},
        {"sfxJl", jl, 4, {77, 78, 79, 80}}, {"sfxBhit", hit, 0, {29}},          {"sfxBhit", hit, 1, {29}},
        {"sfxBhit", hit, 2, {29}},          {"sfxBhit", hit, 3, {34, 35}},      {"sfxBhit", hit, 4, {32, 33}},
    };
    for (const Row& r : rows) {
        std::vector<double> stored;
        // Column 0 of a row holds the count and the assets start at column 1: row 1 of sfxJl reads
        // 2, 81, 82.
        for (size_t k = 1; k <= r.assets.size(); k++) stored.push_back(RealOf(r.table(r.row, int32_t(k))));
        EXPECT_EQ(RealOf(r.table(r.row, 0)), double(r.assets.size())) << r.name << " " << r.row;
        EXPECT_EQ(stored, r.assets) << r.name << " " << r.row;
    }
    EXPECT_EQ(RealOf(self.i), 4) << "the table scripts count rows in the caller's i";

    // SetUp has already initialised once, so a channel is made dirty first to show that a second
    // run clears it.
    global.OLchannel[5] = kMusic;
    soundInitialize();
    for (int32_t n = 0; n <= 10; n++) {
        EXPECT_EQ(RealOf(global.OLchannel[n]), 0) << n;
        EXPECT_EQ(RealOf(global.OLgain[n]), 1) << n;
        EXPECT_EQ(RealOf(self.OLorigGain[n]), 1) << n;
        EXPECT_EQ(RealOf(global.OLduckDur[n]), 0) << n;
    }
}

TEST_F(SoundTest, EveryInitializeKeepsOneGunshotEmitter)
{
    // The emitter SetUp's own initialisation made; the five runs below each have to replace it.
    const Value first = global.emitterGunshot;
    for (int32_t run = 0; run < 5; run++) soundInitialize();
    EXPECT_EQ(RealOf(global.emitterGunshot), RealOf(first)) << "the freed slot takes the new emitter";
    EXPECT_TRUE(bool(CallNamed("audio_emitter_exists", {global.emitterGunshot})));
    // Emitters left behind by the repeated runs would take the following handles, so the next
    // handle must not exist.
    EXPECT_FALSE(bool(CallNamed("audio_emitter_exists", {first + 1}))) << "no emitter piled up";
}

TEST_F(SoundTest, EmitterDuckRecoversInFiveSteps)
{
    // The duck halves the emitter gain and each regain call adds 0.1, so five calls lead from 0.5
    // back to 1. The sixth shows that the gain stops there.
    channelDuck();
    EXPECT_NEAR(RealOf(audio_emitter_get_gain(global.emitterGunshot)), 0.5, 1e-6);
    std::vector<double> gains;
    for (int32_t step = 0; step < 6; step++) {
        channelDuckRegain();
        gains.push_back(RealOf(audio_emitter_get_gain(global.emitterGunshot)));
    }
    const double want[] = {0.6, 0.7, 0.8, 0.9, 1.0, 1.0};
    for (size_t k = 0; k < gains.size(); k++) EXPECT_NEAR(gains[k], want[k], 1e-6) << k;
    EXPECT_NEAR(RealOf(self.emitterGain), 1, 1e-6);
}

TEST_F(SoundTest, CutPreviousStopsTheChannelsLastSound)
{
    // The fourth argument asks to cut the previous sound. A channel remembers only its latest
    // voice: step2 leaves step1 playing and takes its place, so the cut made for step3 reaches
    // step2 and no longer step1.
    const Value step1 = soundPlayOL(48, 60, 0, 1, "footsteps");
    ASSERT_TRUE(Playing(step1));
    const Value step2 = soundPlayOL(49, 60, 0, 0, "footsteps");
    EXPECT_TRUE(Playing(step1)) << "without the request the earlier sound goes on";
    const Value step3 = soundPlayOL(50, 60, 0, 1, "footsteps");
    EXPECT_FALSE(Playing(step2)) << "the channel's last sound stops, though the new one differs";
    EXPECT_TRUE(Playing(step1));
    EXPECT_TRUE(Playing(step3));
    EXPECT_EQ(RealOf(global.OLchannel[0]), 50);
    EXPECT_EQ(RealOf(self.chanNum), 0);
    EXPECT_EQ(RealOf(self.sndsnd), RealOf(step3));

    // A name outside the table plays on channel 0 by its rules.
    const Value other = soundPlayOL(51, 60, 0, 1, "nowhere");
    EXPECT_FALSE(Playing(step3));
    EXPECT_TRUE(Playing(other));
    EXPECT_EQ(RealOf(self.chanNum), 0);
}

// The skull and the shop pass -1: nothing plays, the channel's sound goes on, and sound 0
// keeps its gain and pitch.
TEST_F(SoundTest, SoundBelowZeroIsNoSound)
{
    // Under water the footsteps channel lowers the pitch, so a script that went on with -1 could
    // show up as a changed pitch on sound 0, checked at the end.
    global.gInWater = 1;
    const Value step = soundPlayOL(48, 60, 0, 1, "footsteps");
    ASSERT_TRUE(Playing(step));
    EXPECT_EQ(RealOf(soundPlayOL(-1, 60, 0, 1, "footsteps")), -1);
    EXPECT_EQ(RealOf(soundPlay(-1, 50, 0, 1)), -1);
    EXPECT_EQ(RealOf(self.sndsnd), -1);
    EXPECT_EQ(RealOf(self.sfxIndex), -1);
    EXPECT_TRUE(Playing(step));
    EXPECT_EQ(RealOf(global.OLchannel[0]), 48);
    EXPECT_NEAR(RealOf(audio_sound_get_pitch(0)), 1, 1e-6);
    EXPECT_NEAR(RealOf(audio_sound_get_gain(0)), 1, 1e-6);
}

TEST_F(SoundTest, SameSoundChannelsStopTheirOwnVoices)
{
    struct Case {
        const char* channel;
        int32_t number;
    };
    for (Case c : {Case{"enemymove", 4}, Case{"waterEnemy", 6}, Case{"waterThings", 7}, Case{"UI", 8},
                   Case{"boss", 9}}) {
        // Sound 101 plays, then 102 with a cut request, then 101 again without one. Only the last
        // call stops a voice, the first 101, so the match of the sound decides and not the
        // argument.
        const Value first = soundPlayOL(101, 50, 0, 0, c.channel);
        const Value other = soundPlayOL(102, 50, 0, 1, c.channel);
        EXPECT_EQ(RealOf(self.chanNum), c.number) << c.channel;
        EXPECT_EQ(RealOf(self.cutPrv), 0) << c.channel;
        EXPECT_TRUE(Playing(first)) << c.channel << ": the cut request is ignored";
        const Value again = soundPlayOL(101, 50, 0, 0, c.channel);
        EXPECT_FALSE(Playing(first)) << c.channel << ": a voice of the same sound stops";
        EXPECT_TRUE(Playing(again)) << c.channel;
        EXPECT_TRUE(Playing(other)) << c.channel;
        // Clears the voices, so that the next channel's round starts without a 101 or 102 from
        // this one.
        audio_stop_all();
    }
}

TEST_F(SoundTest, EnemySoundsPlayOnlyWithinTheView)
{
    // View 0 shows y 100 to 384.
    struct Case {
        double y;
        bool plays;
    };
    // Both edges count as inside: 100 and 384 play, one pixel beyond either does not.
    for (Case c : {Case{100, true}, Case{384, true}, Case{99, false}, Case{385, false}}) {
        for (const char* channel : {"enemymove", "waterEnemy"}) {
            // Each round first plays the sound from inside the view, which gives the second call a
            // voice to stop even where it plays nothing itself.
            self.y = 200;
            const Value onScreen = soundPlayOL(120, 50, 0, 0, channel);
            self.y = c.y;
            const Value result = soundPlayOL(120, 50, 0, 0, channel);
            EXPECT_FALSE(Playing(onScreen)) << channel << " at " << c.y << ": the same sound stops either way";
            EXPECT_EQ(RealOf(self.doNotPlay), c.plays ? 0 : 1) << channel << " at " << c.y;
            if (c.plays) EXPECT_TRUE(Playing(result)) << channel << " at " << c.y;
            else EXPECT_EQ(RealOf(result), 0) << channel << " at " << c.y;
        }
    }
}

TEST_F(SoundTest, UnderWaterPitchByChannel)
{
    struct Case {
        const char* channel;
        double pitch;
    };
    // Music, waterEnemy, waterThings and UI keep their pitch under water. A name outside the table
    // follows channel 0 and is lowered like a footstep.
    const Case cases[] = {{"footsteps", 0.55}, {"gunshot", 0.55},    {"gunwall", 0.55},     {"merchant", 0.55},
                          {"enemymove", 0.55}, {"music", 1},         {"waterEnemy", 1},     {"waterThings", 1},
                          {"UI", 1},           {"boss", 0.55},       {"elsewhere", 0.55}};
    for (double inWater : {1.0, -1.0}) {
        global.gInWater = inWater;
        for (const Case& c : cases) {
            const Value voice = soundPlayOL(130, 50, 0, 0, c.channel);
            ASSERT_TRUE(Playing(voice)) << c.channel;
            const double want = inWater > 0 ? c.pitch : 1;
            EXPECT_NEAR(RealOf(audio_sound_get_pitch(voice)), want, 1e-6) << c.channel << " in water " << inWater;
        }
        const Value plain = soundPlay(131, 50, 0, 0);
        EXPECT_NEAR(RealOf(audio_sound_get_pitch(plain)), inWater > 0 ? 0.55 : 1, 1e-6);
        audio_stop_all();
    }
}

TEST_F(SoundTest, EffectGainAndThePlainPlayer)
{
    // At half volume the effect gain is 0.5, both on the voice and in the caller's sndgain.
    global.gameVolume = 0.5;
    const Value first = soundPlay(140, 50, 0, 0);
    EXPECT_NEAR(RealOf(audio_sound_get_gain(first)), 0.5, 1e-6);
    EXPECT_NEAR(RealOf(self.sndgain), 0.5, 1e-6);
    const Value second = soundPlay(140, 50, 0, 1);
    EXPECT_FALSE(Playing(first)) << "cut previous stops every voice of the sound";
    EXPECT_TRUE(Playing(second));
    EXPECT_EQ(RealOf(soundPlay(standin::kLastSound + 1, 50, 0, 0)), 0) << "no such sound: the runtime's 0";
}

TEST_F(SoundTest, MusicOffStopsTheTrackAndKeepsIt)
{
    global.noBgm = 1;
    EXPECT_EQ(RealOf(soundPlayOL(kMusic, 100, 1, 1, "music")), -1);
    EXPECT_FALSE(Playing(kMusic));
    // The channel still notes the track although nothing plays, so the wanted music is not lost
    // while it is switched off.
    EXPECT_EQ(RealOf(global.OLchannel[5]), kMusic);

    global.noBgm = -1;
    const Value voice = soundPlayOL(kMusic, 100, 1, 1, "music");
    EXPECT_TRUE(Playing(voice));
    EXPECT_EQ(RealOf(self.chanNum), 5);
}

TEST_F(SoundTest, GunshotDucksTheMusicOnceUntilItRecovers)
{
    soundPlayOL(kMusic, 100, 1, 1, "music");
    // Ducks the music to 0.7 and lets it climb back to 1 over 500 ms.
    bgmDuck(500, 0.7);
    EXPECT_NEAR(RealOf(audio_sound_get_gain(kMusic)), 0.7, 1e-6);
    EXPECT_EQ(RealOf(self.duckDuration), 500);

    soundPlayOL(20, 80, 0, 1, "gunshot");
    EXPECT_EQ(RealOf(self.duckAmt), 0.8) << "the shot asks for its duck";
    PassTime(0.25);
    // Half of the 500 ms has passed: 0.7 + 0.3 * 0.5 = 0.85. Had the shot started its own 200 ms
    // recovery, the gain would be back at 1 by now.
    EXPECT_NEAR(RealOf(audio_sound_get_gain(kMusic)), 0.85, 5e-3) << "but the recovery goes on unchanged";

    // With the earlier 0.25 this makes 0.55 seconds, past the end of the recovery, so the next
    // shot may duck again.
    PassTime(0.3);
    EXPECT_NEAR(RealOf(audio_sound_get_gain(kMusic)), 1, 1e-6);
    soundPlayOL(20, 80, 0, 1, "gunshot");
    EXPECT_NEAR(RealOf(audio_sound_get_gain(kMusic)), 0.8, 1e-6);
    PassTime(0.1);
    EXPECT_NEAR(RealOf(audio_sound_get_gain(kMusic)), 0.9, 5e-3) << "linear back to 1 over 200 ms";

    // Lets the running fade finish, so that a gain of 1 below can only mean that no duck took
    // place.
    PassTime(1);
    global.area = 5;
    bgmDuck(500, 0.7);
    EXPECT_NEAR(RealOf(audio_sound_get_gain(kMusic)), 1, 1e-6) << "no duck in the last area";

    global.area = 1;
    audio_stop_sound(kMusic);
    bgmDuck(500, 0.7);
    EXPECT_NEAR(RealOf(audio_sound_get_gain(kMusic)), 1, 1e-6) << "no duck without music";
}

TEST_F(SoundTest, GunshotStopCutsTheLastShot)
{
    const Value shot = soundPlayOL(21, 80, 0, 1, "gunshot");
    // The impact plays on a channel of its own and does not replace the shot as the gunshot
    // channel's last sound.
    soundPlayOL(22, 60, 0, 1, "gunwall");
    global.toggleGuncut = -1;
    gunshotStop();
    EXPECT_TRUE(Playing(shot));
    global.toggleGuncut = 1;
    gunshotStop();
    EXPECT_FALSE(Playing(shot));
}

// A solid of the well under the caller: both get the one-pixel sprite 0, the caller at
// (100, 100), the solid two pixels lower.
class MaterialTest : public SoundTest {
protected:
    void SetUp() override
    {
        SoundTest::SetUp();
        self.x = 100;
        self.y = 100;
        // The sprite gives the instance a collision mask; without one the scripts could not find
        // the solid below the caller.
        CallNamed("variable_instance_set", {harness->Instances("objControlerN")[0], "sprite_index", 0});
        solid_ = instance_create_depth(100, 102, 0, objWall_n);
        CallNamed("variable_instance_set", {solid_, "sprite_index", 0});
    }
    void SetMaterial(const char* material) { of.material(solid_) = material; }
    // The assets that `times` calls of `play` leave on `channel`.
    template <class F>
    std::set<double> Picks(F play, int32_t channel, int32_t times = 40)
    {
        std::set<double> picked;
        for (int32_t k = 0; k < times; k++) {
            // The -1 marks the channel as untouched, so a result of {-1} means that play put no
            // sound there.
            global.OLchannel[channel] = -1;
            // With four even choices, 40 calls miss a given one with a chance of about 0.75^40, or
            // 1 in 100000, so the set holds the whole row.
            play();
            picked.insert(RealOf(global.OLchannel[channel]));
        }
        return picked;
    }

    Value solid_;
};

TEST_F(MaterialTest, PicksByMaterial)
{
    struct Case {
        const char* material;
        std::set<double> landings, footsteps, impacts;
    };
    // Glass has no row of its own and gets the same sounds as breakable. For impacts only rock and
    // metal differ from the common 29.
    const Case cases[] = {
        {"breakable", {66, 67, 68}, {48, 49, 50}, {29}},
        {"thin", {81, 82}, {63, 64, 65}, {29}},
        {"foliage", {69, 70, 71, 72}, {51, 52, 53, 54}, {29}},
        {"rock", {73, 74, 75, 76}, {55, 56, 57, 58}, {34, 35}},
        {"metal", {77, 78, 79, 80}, {59, 60, 61, 62}, {32, 33}},
        {"glass", {66, 67, 68}, {48, 49, 50}, {29}},
    };
    for (const Case& c : cases) {
        SetMaterial(c.material);
        EXPECT_EQ(Picks([] { soundLand(); }, 0), c.landings) << c.material;
        EXPECT_EQ(Picks([] { soundFootstep(); }, 0), c.footsteps) << c.material;
        EXPECT_EQ(Picks([this] { soundBullet(solid_); }, 2), c.impacts) << c.material;
        EXPECT_EQ(RealOf(self.landOn), RealOf(solid_));
    }
}

TEST_F(MaterialTest, LandingsWaitForTheRechargeAndSkipNapsAndDeath)
{
    SetMaterial("rock");
    // The last argument loops the sound, so it cannot run out before the landing is tried.
    const Value recharge = audio_play_sound(kRecharge, 50, 1);
    EXPECT_EQ(Picks([] { soundLand(); }, 0, 1), std::set<double>{-1}) << "no landing while the recharge plays";
    audio_stop_sound(recharge);
    EXPECT_NE(Picks([] { soundLand(); }, 0, 1), std::set<double>{-1});

    self.napping = 1;
    EXPECT_EQ(Picks([] { soundLand(); }, 0, 1), std::set<double>{-1});
    EXPECT_NE(Picks([] { soundFootstep(); }, 0, 1), std::set<double>{-1}) << "a footstep still plays";
    self.napping = 0;
    global.death = 1;
    EXPECT_EQ(Picks([] { soundLand(); }, 0, 1), std::set<double>{-1});

    // Nothing below: nothing plays and sfxIndex keeps its value.
    global.death = 0;
    // Half the height up, the caller no longer has the solid at 102 beneath it.
    self.y = 50;
    self.sfxIndex = 77;
    EXPECT_EQ(Picks([] { soundLand(); }, 0, 1), std::set<double>{-1});
    EXPECT_EQ(Picks([] { soundFootstep(); }, 0, 1), std::set<double>{-1});
    // -4 is the runtime's noone.
    EXPECT_EQ(RealOf(self.landOn), -4);
    EXPECT_EQ(RealOf(self.sfxIndex), 77);
}

TEST_F(MaterialTest, FootstepGain)
{
    SetMaterial("metal");
    global.gameVolume = 0.5;
    struct Case {
        double timeStop, atPit, gain;
    };
    // A footstep normally plays at 0.7 of the volume: 0.7 * 0.5 = 0.35. In a time stop or at the
    // pit it plays at the full 0.5.
    for (Case c : {Case{0, 0, 0.35}, Case{1, 0, 0.5}, Case{0, 1, 0.5}}) {
        global.pTimeStop = c.timeStop;
        self.atPit = c.atPit;
        soundFootstep();
        EXPECT_TRUE(Playing(self.footstepsnd));
        EXPECT_NEAR(RealOf(audio_sound_get_gain(self.footstepsnd)), c.gain, 1e-6)
            << "time stop " << c.timeStop << ", at pit " << c.atPit;
    }
}

TEST_F(MaterialTest, LandingAndFootstepCutEachOther)
{
    SetMaterial("foliage");
    soundLand();
    // Kept in a local, since sndsnd belongs to the caller and later sounds write to it.
    const Value landing = self.sndsnd;
    ASSERT_TRUE(Playing(landing));
    soundFootstep();
    EXPECT_FALSE(Playing(landing));
    EXPECT_TRUE(Playing(self.footstepsnd));
}

// With the runtime's audio off the builtins give no result: the scripts do nothing
// audible and raise no error.
class SoundOffTest : public GameFixture {
protected:
    void SetUp() override
    {
        StartGame(Game_FillLink, QV_STANDIN_PATH, {"-noaudio"});
        ASSERT_NE(caller, nullptr);
    }
};

TEST_F(SoundOffTest, ScriptsRunSilently)
{
    SetSoundGlobals();
    // Water on and music off send the scripts through their pitch and music-stop branches too,
    // where missing results would be used.
    global.gInWater = 1;
    global.noBgm = 1;
    soundInitialize();
    soundPlay(20, 50, 0, 1);
    for (const char* channel : {"footsteps", "gunshot", "enemymove", "music", "UI"})
        soundPlayOL(20, 50, 0, 1, channel);
    soundInitialize();
    // With noone as the solid there is no material to read, so the common impact 29 is chosen, and
    // the channel notes it even without audio.
    soundBullet(-4);
    EXPECT_EQ(RealOf(global.OLchannel[2]), 29);
    gunshotStop();
    bgmDuck(500, 0.7);
    channelDuck();
    channelDuckRegain();
    loadForArea(2);
    global.area = 2;
    loadCheck();
    EXPECT_EQ(RealOf(self.loadingGroup), 3);
}

} // namespace

namespace {

// The stand-in as it is: the music in audio groups 1 to 6, in their files beside it.
class StandInMusicTest : public GameFixture {};

TEST_F(StandInMusicTest, MusicLoadsWhenItsGroupLoads)
{
    // The game's start asks for group 1. The loader is a thread of its own: the frames go
    // on until it is done.
    for (int frame = 0; frame < 5000 && !bool(CallNamed("audio_group_is_loaded", {1})); frame++) {
        // One frame at 60 per second, in microseconds. The 5000 frames are a limit: a group that
        // never loads ends the loop and fails the assertion after it.
        harness->Clock().now += 16667;
        ASSERT_TRUE(harness->Step(1));
    }
    ASSERT_TRUE(bool(CallNamed("audio_group_is_loaded", {1})));
    EXPECT_NEAR(RealOf(CallNamed("audio_sound_length", {193})), standin::kMusicSeconds, 0.01)
        << "the surface music's few seconds of tune";
    // A voice handle is above 0; the scripts' results for nothing played are 0 and -1.
    EXPECT_GT(RealOf(CallNamed("audio_play_sound", {193, 100, 1})), 0) << "and it plays";
}

} // namespace
