// The stand-in's sounds played through the runtime's audio front end on the silent
// device: each family's tone reaches the mix.
#include "tests/Files/Sound/AudioFixture.h"
#include "tools/standin/StandIn.h"

#include <algorithm>
#include <cmath>

namespace {

class StandInSound : public AudioTest {
protected:
    // The stand-in's audio chunks, as the generator makes them from the real tables.
    bool LoadStandIn()
    {
        gamelist::GameList list;
        standin::Description description;
        datafile::DataFile df;
        std::string errors;
        const bool built = gamelist::Read(QV_GAME_LIST_DIR, &list, &errors) &&
                           standin::ReadFolder(QV_STANDIN_DIR, &description, &errors) &&
                           standin::Build(list, description, &df, &errors);
        EXPECT_TRUE(built) << errors;
        return built && Load(AudioFile(df.sounds, df.audioData, df.audioGroups));
    }

    // The loudest sample of the next tenth of a second of the mix.
    float Loudest()
    {
        const std::vector<float> block = Block(4800);
        float loudest = 0;
        for (float s : block) loudest = std::max(loudest, std::abs(s));
        return loudest;
    }
};

TEST_F(StandInSound, EachFamilysToneIsHeard)
{
    ASSERT_TRUE(LoadStandIn());
    EXPECT_EQ(Loudest(), 0.0f) << "nothing plays yet";
    // A footstep, a gun shot, a hit, a death, a pickup, a menu blip, a voice, the ending music.
    for (int32_t sound : {48, 18, 29, 6, 28, 324, 86, 199}) {
        const int32_t voice = Audio_PlaySound(sound, 1, 0);
        ASSERT_GT(voice, 0) << sound;
        EXPECT_GT(Loudest(), 0.05f) << "sound " << sound << " reaches the mix";
        Audio_StopSound(voice);
        Block(4800);
    }
}

} // namespace
