// MP3 music and CD audio: the command texts each operation sends, in order, and the
// replies they read, on a media back end the test scripts; and the null back end, which
// has no disc and plays nothing.
#include "Files/Sound/MCI.h"

#include "Files/Sound/Function_Sound.h"
#include "support/BuiltinFixture.h"
#include "tests/Files/Sound/ScriptedMedia.h"

namespace mci_test {

using Commands = std::vector<std::string>;

// The media member's constructor installs it as the back end before SetUp runs, so what a test
// calls lands in media.commands. Tests empty that list with Take() to look at the commands of one
// call alone.
class MciTest : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        Function_RegisterSound();
    }
    void TearDown() override
    {
        // Whatever file a test left open is closed: the next test starts at MediaFile1.
        Host::Media_SetBackEnd(&media);
        // The back end has to be in place again before this, since a test may have swapped it out.
        // With mode "playing" scripted for MediaFile0 to MediaFile3, MP3_Quit finds its file
        // playing and closes it whatever mode the test had scripted last.
        media.AllPlaying();
        MP3_Quit();
        BuiltinFixture::TearDown();
    }
    std::string Program(const std::string& name) const { return (root / "prog" / name).string(); }

    ScriptedMedia media;
};

// The end of a play range is exclusive, so tracks 3 to 5 are sent as "from 3 to 6". When the last
// track is the disc's tenth there is no track 11 to name and the "to" part is dropped. A first
// track of 0 is raised to 1. A reversed range such as 5 to 3 sends no play at all, which leaves
// the time format command as the last one.
TEST_F(MciTest, CdPlayNamesItsTracksUpToTheOneAfterTheLast)
{
    media.InsertDisc();
    const struct {
        int first, last;
        const char* command;
    } cases[] = {
        {3, 5, "play cdaudio from 3 to 6"},
        {3, 10, "play cdaudio from 3"},
        {0, 2, "play cdaudio from 1 to 3"},
        {5, 3, "set cdaudio time format tmsf wait"},
    };
    for (const auto& c : cases) {
        // Dropping the earlier commands makes back() belong to this case; otherwise a call that
        // sent nothing could pass on the play command of the case before.
        media.Take();
        Call("cd_play", {Real(c.first), Real(c.last)});
        EXPECT_EQ(media.commands.back(), c.command) << c.first << "," << c.last;
    }
    media.Take();
    Call("cd_play", {Real(3), Real(5)});
    EXPECT_EQ(media.Take(), (Commands{"open cdaudio", "status cdaudio media present", "set cdaudio time format tmsf wait",
                                      "open cdaudio", "open cdaudio", "status cdaudio media present",
                                      "status cdaudio number of tracks", "play cdaudio from 3 to 6"}));
}

TEST_F(MciTest, CdQueriesReadTheirReplies)
{
    media.InsertDisc();
    media.replies["status cdaudio length track 3"] = "215000";
    EXPECT_EQ(CallReal("cd_present"), 1);
    EXPECT_EQ(CallReal("cd_number"), 10);
    EXPECT_EQ(CallReal("cd_playing"), 1);
    EXPECT_EQ(CallReal("cd_paused"), 0);
    EXPECT_EQ(CallReal("cd_track"), 4);
    // The scripted position "04:01:15:20" reads as track, minutes, seconds and frames: (1 * 60 +
    // 15) * 1000 = 75000 ms, with the 20 frames left out.
    EXPECT_EQ(CallReal("cd_track_position"), 75000);
    // Tracks 0 and 11 lie just outside the disc's 1 to 10 and have length 0.
    EXPECT_EQ(CallReal("cd_track_length", {Real(0)}), 0);
    EXPECT_EQ(CallReal("cd_track_length", {Real(11)}), 0);
    media.Take();
    EXPECT_EQ(CallReal("cd_track_length", {Real(3)}), 215000);
    // The track count is asked before the format changes, and the switch back to TMSF comes last,
    // after the length has been read.
    EXPECT_EQ(media.Take(),
              (Commands{"open cdaudio", "open cdaudio", "open cdaudio", "status cdaudio media present",
                        "status cdaudio number of tracks", "set cdaudio time format milliseconds wait", "open cdaudio",
                        "status cdaudio media present", "status cdaudio length track 3",
                        "set cdaudio time format tmsf wait"}));
    // Lengths and positions are asked in milliseconds; the drive goes back to TMSF after.
    media.replies["status cdaudio length wait"] = "3600000";
    media.replies["status cdaudio position"] = "754000";
    media.Take();
    EXPECT_EQ(CallReal("cd_length"), 3600000);
    EXPECT_EQ(media.Take(), (Commands{"open cdaudio", "set cdaudio time format ms wait", "open cdaudio",
                                      "status cdaudio media present", "status cdaudio length wait",
                                      "set cdaudio time format tmsf wait"}));
    EXPECT_EQ(CallReal("cd_position"), 754000);
    EXPECT_EQ(media.Take()[1], "set cdaudio time format milliseconds wait");
    // The position was scripted as a plain millisecond number above; this puts back the TMSF reply
    // and the playing mode.
    media.InsertDisc();
    for (const char* mode : {"paused", "stopped"}) {
        media.replies["status cdaudio mode"] = mode;
        EXPECT_EQ(CallReal("cd_paused"), 1) << mode;
    }
    // A reply too short for the seconds field counts them as 0.
    media.replies["status cdaudio position"] = "04:02";
    // "04:02" is track 4 at 2 minutes, so 2 * 60 * 1000 = 120000 ms.
    EXPECT_EQ(CallReal("cd_track_position"), 120000);
}

// A position within the track is turned into TMSF on the current track: 75000 ms on track 4
// becomes 4:1:15. A position on the whole disc is sent as plain milliseconds. The drive's mode
// picks the verb: a playing disc plays on from the new place, a stopped one is told to seek.
TEST_F(MciTest, CdTrackPositionPlaysOrSeeksWithinTheTrack)
{
    media.InsertDisc();
    media.Take();
    Call("cd_set_track_position", {Real(75000)});
    Commands sent = media.Take();
    // The next line indexes size() - 2, which would wrap round with fewer than two commands, so
    // the test must end here in that case.
    ASSERT_GE(sent.size(), 2u);
    // The move is the last command but one, because the time format is set back to TMSF after it.
    EXPECT_EQ(sent[sent.size() - 2], "play cdaudio from 4:1:15");
    EXPECT_EQ(sent.back(), "set cdaudio time format tmsf");
    media.replies["status cdaudio mode"] = "stopped";
    Call("cd_set_position", {Real(5000)});
    sent = media.Take();
    EXPECT_EQ(sent[sent.size() - 2], "seek cdaudio to 5000");
}

TEST_F(MciTest, TheSystemsBackEndHasNoDiscAndSaysWhyMusicDoesNotOpen)
{
    // A null pointer selects the system's own back end, so media records nothing until it is
    // installed again at the end of the test.
    Host::Media_SetBackEnd(nullptr);
    EXPECT_EQ(CallReal("cd_present"), 0);
    EXPECT_EQ(CallReal("cd_number"), 0);
    EXPECT_EQ(CallReal("cd_playing"), 0);
    EXPECT_EQ(CallReal("cd_track_length", {Real(1)}), 0);
    EXPECT_EQ(CallText("MCI_command", {Str("status cdaudio media present")}), "false");
    EXPECT_EQ(CallText("MCI_command", {Str("open cdaudio")}), "");
    console.text.clear();
    MP3_Play("theme.mp3", false);
    EXPECT_FALSE(MP3_IsPlaying());
    EXPECT_NE(console.text.find("error opening mp3 file " + Program("theme.mp3") + " - the file cannot be read\n"),
              std::string::npos)
        << console.text;
    Host::Media_SetBackEnd(&media);
}

// File names in an open command come out as quoted full paths below the program folder, subfolders
// included, with the rest of the text and its letter case kept. A parent folder, an absolute path
// and an unclosed quote are refused. The device name cdaudio, the word "opened" and other commands
// pass unchanged.
TEST_F(MciTest, AScriptOpensFilesOfTheProgramFolderOnly)
{
    const struct {
        const char* command;
        std::string sent; // empty: refused
    } cases[] = {
        {"open \"music/theme.mp3\" type mpegvideo alias a",
         "open \"" + Program("music/theme.mp3") + "\" type mpegvideo alias a"},
        {"OPEN theme.mp3 alias b", "OPEN \"" + Program("theme.mp3") + "\" alias b"},
        {"open \"../theme.mp3\" type mpegvideo alias c", ""},
        {"open /etc/hosts type mpegvideo alias d", ""},
        {"open \"theme.mp3 type mpegvideo", ""},
        {"open cdaudio", "open cdaudio"},
        {"opened theme.mp3", "opened theme.mp3"},
        {"play a", "play a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CallText("MCI_command", {Str(c.command)}), "") << c.command;
        // The reply is empty for sent and refused commands alike, so the recorded list is what
        // tells them apart.
        EXPECT_EQ(media.Take(), c.sent.empty() ? Commands{} : Commands{c.sent}) << c.command;
    }
}

TEST_F(MciTest, MciCommandRepliesWithAtMost255Characters)
{
    media.replies["status x"] = std::string(300, 'x');
    EXPECT_EQ(CallText("MCI_command", {Str("status x")}), std::string(255, 'x'));
    media.failing.insert("bad");
    // A failed command gives an empty string, not the back end's error text.
    EXPECT_EQ(CallText("MCI_command", {Str("bad")}), "");
}

TEST_F(MciTest, Mp3FilesOpenUnderNewAliasesFromTheProgramFolder)
{
    MP3_Play("theme.mp3", true);
    const std::string path = Program("theme.mp3");
    EXPECT_EQ(media.Take(), (Commands{"open \"" + path + "\" type mpegvideo alias MediaFile1",
                                      "set MediaFile1 time format milliseconds", "set MediaFile1 seek exactly on",
                                      "play MediaFile1 repeat", "setaudio MediaFile1 volume to 1000"}));
    // Volume is sent in thousandths: 1.0 was sent as 1000 after the play, and 0.5 becomes 500.
    MP3_SetVolume(0.5f);
    EXPECT_EQ(media.Take(), Commands{"setaudio MediaFile1 volume to 500"});

    // The capital letter checks that the mode is compared without regard to case.
    media.replies["status MediaFile1 mode"] = "Playing";
    EXPECT_TRUE(MP3_IsPlaying());
    media.Take();
    // The mode is asked first, and its answer decides whether seek and stop go out before the
    // close.
    MP3_Stop();
    EXPECT_EQ(media.Take(), (Commands{"status MediaFile1 mode", "seek MediaFile1 to start", "stop MediaFile1",
                                      "close MediaFile1"}));
    MP3_SetVolume(0.5f);
    EXPECT_EQ(media.Take(), Commands{}) << "no file is open";

    // Stopped again, the next file is MediaFile1; a file that ended by itself is closed
    // without a stop, so the next one is MediaFile1 too.
    MP3_Play("theme.mp3", false);
    EXPECT_EQ(media.Take()[3], "play MediaFile1");
    media.replies["status MediaFile1 mode"] = "stopped";
    MP3_Stop();
    EXPECT_EQ(media.Take(), (Commands{"status MediaFile1 mode", "close MediaFile1"}));
    MP3_Play("theme.mp3", false);
    EXPECT_EQ(media.Take()[0], "open \"" + path + "\" type mpegvideo alias MediaFile1");
}

TEST_F(MciTest, FailedCommandsAreLoggedWithTheirErrorText)
{
    // With no file open this sends nothing, as the single command taken below shows. The status
    // query still goes out, under the alias number 0.
    MP3_Stop();
    media.failing.insert("status MediaFile0 mode");
    console.text.clear();
    EXPECT_FALSE(MP3_IsPlaying());
    EXPECT_EQ(media.Take(), Commands{"status MediaFile0 mode"});
    EXPECT_EQ(console.text, "error getting mp3 status - media error 263\n");

    const std::string path = Program("theme.mp3");
    media.failing.insert("play MediaFile1");
    console.text.clear();
    MP3_Play("theme.mp3", false);
    EXPECT_EQ(console.text, "error playing file for " + path + " - media error 263\n");
    // The five are the open, the two settings, the failed play and the volume.
    EXPECT_EQ(media.Take().size(), 5u) << "a failed command does not stop the sequence";
}

// A quote would end the quoted path inside the open command, and either slash or two dots in a row
// could lead out of the folder; "x..mp3" is refused by the same rule though it names no parent.
// This is stricter than MCI_command, which accepts subfolders. The message shows the name as
// given, not the full path.
TEST_F(MciTest, MusicNamesThatLeaveTheFolderOrTheQuotesAreRefused)
{
    for (const char* name : {"a\"b.mp3", "sub/x.mp3", "sub\\x.mp3", "..", "x..mp3", ""}) {
        console.text.clear();
        MP3_Play(name, false);
        EXPECT_EQ(media.Take(), Commands{}) << name;
        EXPECT_EQ(console.text, std::string("error opening mp3 file ") + name + " - the file name is refused\n");
    }
}

} // namespace
