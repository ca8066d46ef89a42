// qv_datafile: writes a minimal or deliberately broken game data file, or the fuzz seed set.
#include "tools/datafile/DataFile.h"
#include "tools/datafile/Dxbc.h"
#include "tools/datafile/WaveImage.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Runs one subcommand, which builds data files or fuzz seeds in memory and writes them out. Most
// corpus functions fill one kind of record in a base DataFile, see that its chunk is in
// chunkOrder, and derive damaged copies by patching single 32-bit values. The results go out whole
// through Save, or through SaveBytes behind a short header that tells the fuzz target where to
// look. The corpus functions carry on after a failed write and gather the outcome in one flag. The
// exit code is 0 for success, 1 for a failed write and 2 for wrong arguments or an unknown kind.
int Usage()
{
    std::fprintf(stderr,
                 "usage: qv_datafile minimal OUT [--version N] [--major N] [--header GEN8|GEN7|GENL]\n"
                 "                           [--old-options] [--debug-info] [--playable] [--textures]\n"
                 "       qv_datafile broken KIND OUT\n"
                 "       qv_datafile kinds\n"
                 "       qv_datafile corpus DIR\n"
                 "       qv_datafile wave-corpus DIR\n"
                 "       qv_datafile audio-corpus DIR\n"
                 "       qv_datafile shader-corpus DIR\n"
                 "       qv_datafile bytecode-corpus ROOT\n"
                 "       qv_datafile path-timeline-corpus DIR\n"
                 "       qv_datafile sprite-corpus DIR\n"
                 "       qv_datafile sprite-body-corpus ROOT\n"
                 "       qv_datafile background-corpus DIR\n"
                 "       qv_datafile font-corpus DIR\n"
                 "       qv_datafile language-corpus DIR\n"
                 "       qv_datafile extension-corpus DIR\n"
                 "       qv_datafile rich-corpus ROOT\n");
    return 2;
}

// Accepts a decimal number only when it fills the whole text: "12x" leaves end short of the
// terminator, and an empty text leaves end at its start. The value is stored in out even when the
// answer is false, so a caller must not use it then.
bool ParseNumber(const char* text, unsigned long max, unsigned long& out)
{
    char* end = nullptr;
    out = std::strtoul(text, &end, 10);
    return end && *end == '\0' && end != text && out <= max;
}

bool Save(const datafile::DataFile& df, const std::string& path)
{
    if (df.WriteToFile(path))
        return true;
    std::fprintf(stderr, "qv_datafile: cannot write %s\n", path.c_str());
    return false;
}

// A game the runner can play with no builtins registered: one room holding one objMain,
// and a script that calls nothing.
void MakePlayable(datafile::DataFile& df)
{
    // The new bytecode refers to no function, so the list can go with it. Only code entry 0 is
    // replaced, which means df must already hold at least one.
    df.functions.clear();
    df.code[0].bytecode = {0x00, 0x00, 0x02, 0x9D}; // exit
    df.AddFirstRoom();
}

int Minimal(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    unsigned long version = 17;
    unsigned long major = 2;
    std::string header = "GEN8";
    bool oldOptions = false;
    bool debugInfo = false;
    bool playable = false;
    bool textures = false;
    // Options start behind OUT. One whose value is absent or refused matches no branch and ends in
    // the usage text: "--version 256" fails the limit of 255, and none of the later comparisons
    // accept "--version" either.
    for (int i = 3; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--version" && hasValue && ParseNumber(argv[i + 1], 255, version))
            ++i;
        else if (arg == "--major" && hasValue && ParseNumber(argv[i + 1], 0xFFFFFFFFul, major))
            ++i;
        else if (arg == "--header" && hasValue &&
                 (!std::strcmp(argv[i + 1], "GEN8") || !std::strcmp(argv[i + 1], "GEN7") ||
                  !std::strcmp(argv[i + 1], "GENL")))
            header = argv[++i];
        else if (arg == "--old-options")
            oldOptions = true;
        else if (arg == "--debug-info")
            debugInfo = true;
        else if (arg == "--playable")
            playable = true;
        else if (arg == "--textures")
            textures = true;
        else
            return Usage();
    }
    // The casts here and below lose nothing, since ParseNumber has held the version to 255 and the
    // major number to 32 bits. Everything is applied after the loop, so the options may come in
    // any order.
    datafile::DataFile df = textures ? datafile::DataFile::Textured(uint8_t(version))
                                     : datafile::DataFile::Minimal(uint8_t(version));
    df.header.majorVersion = uint32_t(major);
    // The first place in chunkOrder is the header chunk's; its tag is replaced, not added to.
    df.chunkOrder[0] = header;
    df.options.oldLayout = oldOptions;
    if (playable)
        MakePlayable(df);

    std::string out = argv[2];
    if (!Save(df, out))
        return 1;
    // The debug file's path is derived from OUT, and it is tried only once the game file itself is
    // written. If it fails, the game file stays behind and the exit code is 1.
    if (debugInfo && !df.WriteDebugInfoToFile(datafile::DebugInfoPathFor(out))) {
        std::fprintf(stderr, "qv_datafile: cannot write the debug information\n");
        return 1;
    }
    return 0;
}

int Broken(int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    // The qualified name picks the library's function; a bare Broken would mean this one. An
    // unknown kind ends with 2, like wrong arguments, while a failed write gives 1.
    std::optional<datafile::DataFile> df = datafile::Broken(argv[2]);
    if (!df) {
        std::fprintf(stderr, "qv_datafile: unknown kind %s (see qv_datafile kinds)\n", argv[2]);
        return 2;
    }
    return Save(*df, argv[3]) ? 0 : 1;
}

// The minimal game with a smooth closed path, an empty path slot, a straight open path,
// and a timeline whose moments run code entries 1 and 2.
datafile::DataFile WithPathsAndTimelines()
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    datafile::Path curve{"pthCurve", 1, true, 4, {{0, 0, 100}, {64, 0, 50}, {64, 64, 100}}};
    datafile::Path line{"pthLine", 0, false, 4, {{0, 0, 100}, {100, 0, 50}}};
    // The empty slot holds index 1, so pthLine keeps index 2. PathTimelineCorpus patches fixed
    // offsets in these chunks, so a change to the paths or timelines here can move what its damage
    // hits.
    df.paths = {curve, std::nullopt, line};
    df.timelines = {datafile::Timeline{"tlIntro", {{0, 1}, {10, 2}}}, std::nullopt};
    // Inserting before end() - 1 keeps the chunk that Minimal puts last in its last place.
    df.chunkOrder.insert(df.chunkOrder.end() - 1, {"PATH", "TMLN"});
    return df;
}

int Corpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::string dir = argv[2];
    bool ok = true;
    for (unsigned v : {5u, 8u, 13u, 14u, 17u}) {
        datafile::DataFile df = datafile::DataFile::Minimal(uint8_t(v));
        // The save stands left of the && on purpose: with ok first, one failed write would skip
        // all the files after it.
        ok = Save(df, dir + "/minimal_v" + std::to_string(v) + ".win") && ok;
    }
    datafile::DataFile old = datafile::DataFile::Minimal();
    old.options.oldLayout = true;
    old.chunkOrder[0] = "GEN7";
    ok = Save(old, dir + "/minimal_gen7_old_options.win") && ok;
    // The object runtime's flag starts the collector's thread.
    datafile::DataFile objects = datafile::DataFile::ObjectRuntime();
    ok = Save(objects, dir + "/minimal_object_runtime.win") && ok;
    // The dereference relies on Broken knowing every name that BrokenKinds lists; a name it does
    // not know would give an empty optional.
    for (const std::string& kind : datafile::BrokenKinds())
        ok = Save(*datafile::Broken(kind), dir + "/broken_" + kind + ".win") && ok;
    ok = Save(WithPathsAndTimelines(), dir + "/paths_timelines.win") && ok;
    return ok ? 0 : 1;
}

// Writes the bytes as they are and reports any failure once. fopen creates no directories, so the
// target folder must exist already.
bool SaveBytes(const std::vector<uint8_t>& bytes, const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may reach the disk only at the close, so a failure there counts as a failed
    // write even when fwrite took everything.
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) std::fprintf(stderr, "qv_datafile: cannot write %s\n", path.c_str());
    return ok;
}

// The seeds of fuzz/corpus/wave_fuzz: valid images of each layout and every broken kind.
int WaveCorpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::string dir = argv[2];
    // Six values make three stereo frames. The LIST body has five bytes, so this seed also carries
    // a pad byte ahead of the format chunk.
    datafile::WaveImage stereo8 = datafile::WaveImage::Pcm8(2, 11025, {0, 255, 128, 128, 64, 192});
    stereo8.chunksBeforeFormat.push_back({"LIST", {'I', 'N', 'F', 'O', 'x'}});
    datafile::WaveImage mono16 = datafile::WaveImage::Pcm16(1, 48000, {0, 16384, -16384, 32767});
    // Two more bytes make the format body 18 long instead of 16. The "fact" body below is a
    // little-endian 4, the number of samples in this mono image.
    mono16.formatExtra = {0, 0};
    mono16.chunksBeforeData.push_back({"fact", {4, 0, 0, 0}});
    bool ok = SaveBytes(stereo8.Write(), dir + "/stereo8_list.wav");
    ok = SaveBytes(mono16.Write(), dir + "/mono16_fact.wav") && ok;
    // WaveBrokenKinds and WaveBroken walk the same table, so the optional is filled for every name
    // and can be dereferenced.
    for (const std::string& kind : datafile::WaveBrokenKinds())
        ok = SaveBytes(datafile::WaveBroken(kind)->Write(), dir + "/broken_" + kind + ".wav") && ok;
    return ok ? 0 : 1;
}

// An audio chunk seed: the prefix, the chunk body's offset, then the whole file.
std::vector<uint8_t> ChunkSeed(const datafile::DataFile& df, const std::string& tag, std::vector<uint8_t> prefix = {})
{
    // The offset counts from the start of the file, not of the seed: a reader first takes off the
    // prefix and these four bytes. An offset of 0x1234 is stored as 34 12 00 00. The prefix is
    // taken by value because the seed is built onto it.
    datafile::Written w = df.Write();
    const datafile::ChunkPlace* place = w.layout.Find(tag);
    // A tag that the file does not hold gives offset 0, not an error, so a forgotten entry in
    // chunkOrder yields a seed that points at the file's start.
    uint32_t offset = place ? uint32_t(place->bodyOffset) : 0;
    for (int i = 0; i < 4; ++i)
        prefix.push_back(uint8_t(offset >> (8 * i)));
    prefix.insert(prefix.end(), w.bytes.begin(), w.bytes.end());
    return prefix;
}

// The seeds of fuzz/corpus/{sond,agrp,audo,legacy_sound}_fuzz under DIR: whole and damaged
// chunks.
int AudioCorpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::string dir = argv[2];
    datafile::DataFile df;
    datafile::Sound shot;
    shot.name = "sndShot";
    shot.fileName = "sndShot.wav";
    shot.gain = 0.5f;
    // Copied from shot, so the gain of 0.5 carries over; the file name is cleared to give an entry
    // without one. Its audio index of 5 lies beyond the three entries of audioData below, and its
    // group is the second in audioGroups.
    datafile::Sound music = shot;
    music.name = "musTitle";
    music.kind = 100;
    music.fileName.reset();
    music.group = 1;
    music.audoIndex = 5;
    df.sounds = {shot, std::nullopt, music};
    df.audioGroups = {"audiogroup_default", "agMusic"};
    // The three slots differ on purpose: a whole wave image, an empty slot, and five bytes that
    // have the Ogg page signature but no stream behind it.
    df.audioData = {datafile::WaveImage::Pcm16(1, 22050, {0, 1000, -1000, 32767}).Write(), std::nullopt,
                    std::vector<uint8_t>{'O', 'g', 'g', 'S', 0}};
    // The order is replaced outright, so these files hold just the four chunks named here.
    df.chunkOrder = {"SOND", "AGRP", "AUDO", "STRG"};

    // Each call patches its own copy, so a seed carries one damage and df stays whole. Offsets
    // count from the start of the chunk's body: 0 is the entry count and 4 the first entry of the
    // table behind it.
    auto damaged = [&df](const std::string& tag, uint32_t offset, uint32_t value) {
        datafile::DataFile d = df;
        d.damage.patches.push_back({tag, offset, value});
        return d;
    };
    bool ok = true;
    auto save = [&](const std::string& target, const std::string& name, const std::vector<uint8_t>& bytes) {
        ok = SaveBytes(bytes, dir + "/" + target + "/" + name) && ok;
    };
    save("sond_fuzz", "whole", ChunkSeed(df, "SOND"));
    save("sond_fuzz", "entry_outside", ChunkSeed(damaged("SOND", 4, 0x7FFFFFF0u), "SOND"));
    save("sond_fuzz", "count_too_big", ChunkSeed(damaged("SOND", 0, 1000), "SOND"));
    save("agrp_fuzz", "whole", ChunkSeed(df, "AGRP"));
    save("agrp_fuzz", "name_outside", ChunkSeed(damaged("AGRP", 4, 0xFFFFFFF0u), "AGRP"));
    save("audo_fuzz", "whole_waves", ChunkSeed(df, "AUDO", {0x00}));
    save("audo_fuzz", "whole_decoded", ChunkSeed(df, "AUDO", {0x05}));
    // The count and three table entries of four bytes each fill 16 bytes, so offset 16 is the
    // first item's length. Another entry in audioData would move it to 20.
    save("audo_fuzz", "length_outside", ChunkSeed(damaged("AUDO", 16, 0x7FFFFFFFu), "AUDO", {0x00}));
    // The legacy table reads SOND and AUDO of one file: the AUDO offset comes first.
    auto legacy = [](const datafile::DataFile& d) {
        // The seed becomes the AUDO offset, the SOND offset, then the file. The description is
        // written twice, here and inside ChunkSeed, and the offset fits the second result because
        // d does not change in between. AUDO must be in chunkOrder, as the result of Find is used
        // unchecked.
        const uint32_t audo = uint32_t(d.Write().layout.Find("AUDO")->bodyOffset);
        return ChunkSeed(d, "SOND", {uint8_t(audo), uint8_t(audo >> 8), uint8_t(audo >> 16), uint8_t(audo >> 24)});
    };
    save("legacy_sound_fuzz", "whole", legacy(df));
    // The table of three sounds ends at 16, where the first sound begins with its name; the
    // extension is its third word, at 16 + 8 = 24.
    save("legacy_sound_fuzz", "extension_outside", legacy(damaged("SOND", 24, 0xFFFFFFF0u)));
    save("legacy_sound_fuzz", "wave_outside", legacy(damaged("AUDO", 4, 0x7FFFFFF0u)));
    return ok ? 0 : 1;
}

// The seeds of fuzz/corpus/shdr_fuzz: shaders with both extension versions, one with a
// message in place of a stage, an empty slot, and every broken shader kind.
int ShaderCorpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::string dir = argv[2];
    datafile::DataFile df = datafile::DataFile::Minimal();
    datafile::Shader first = datafile::PassThroughShader("shPass", {"vy"});
    first.extensionVersion = 1;
    datafile::Shader second = datafile::PassThroughShader("shWide", {"a", "b"});
    second.extensionVersion = 2;
    second.type = 2;
    // Both stages are emptied and only the pixel stage gets a message, so the entry has neither
    // vertex nor pixel data to load.
    datafile::Shader failed = datafile::PassThroughShader("shFailed");
    failed.vertex.reset();
    failed.pixel.reset();
    failed.pixelMessage = "pixel stage failed";
    // The empty slot leaves the two-attribute shader at index 2 and the failed one at 3.
    df.shaders = {first, std::nullopt, second, failed};
    df.chunkOrder.insert(df.chunkOrder.end() - 1, "SHDR");
    bool ok = Save(df, dir + "/shaders.win");
    // The broken kinds come from Broken's own base files, not from df, so edits to the shaders
    // above do not reach them.
    for (const std::string& kind : datafile::ShaderBrokenKinds())
        ok = Save(*datafile::Broken(kind), dir + "/broken_" + kind + ".win") && ok;
    return ok ? 0 : 1;
}

// The seeds of fuzz/corpus/shader_bytecode_fuzz (a stage byte, 1 for a vertex shader,
// then the container): the pass-through stages, a pixel shader with a constant buffer
// and a texture at other registers, one with blocks; and for shdr_gles_fuzz, a file of
// shaders that are bytecode alone.
int BytecodeCorpus(int argc, char** argv)
{
    namespace dxbc = datafile::dxbc;
    if (argc != 3)
        return Usage();
    const std::string root = argv[2];
    dxbc::Shader buffered = dxbc::SampledPixel(1, 3);
    // The buffer sits at register 2 and has 32 bytes. u_tint starts at byte 16, and a constant
    // register holds 16 bytes, so the instruction below reads it as register 1 of buffer 2. Moving
    // the variable means changing that index too.
    buffered.buffers = {{"$Globals", 2, 32, {{"u_tint", 16, 16}}}};
    dxbc::Emit(&buffered.body, dxbc::OP_MUL, {dxbc::Dst(dxbc::REG_OUTPUT, 0, "xyzw"), dxbc::Src(dxbc::REG_TEMP, 0, "xyzw"),
                                             dxbc::ConstantRegister(2, 1, "xyzw")});
    // Blocks: an if with an else, and a loop left by a breakc.
    dxbc::Shader flow = dxbc::SampledPixel(2);
    // A reference into flow, so the instructions below are added to the shader itself, behind what
    // SampledPixel has put there.
    std::vector<uint32_t>& b = flow.body;
    const dxbc::Operand x = dxbc::Src(dxbc::REG_TEMP, 1, "x");
    // The comparison leaves a mask in the x of temporary 1, which the if and the breakc both test
    // for non-zero. The if then turns the x of temporary 0 into 1.0 when it was at least 0.5, and
    // into 0.0 otherwise.
    dxbc::Emit(&b, dxbc::OP_GE, {dxbc::Dst(dxbc::REG_TEMP, 1, "x"), dxbc::Src(dxbc::REG_TEMP, 0, "x"), dxbc::Literal(0.5f)});
    dxbc::Emit(&b, dxbc::Opcode(dxbc::OP_IF | dxbc::kNonZero), {x});
    dxbc::Emit(&b, dxbc::OP_MOV, {dxbc::Dst(dxbc::REG_TEMP, 0, "x"), dxbc::Literal(1.0f)});
    dxbc::Emit(&b, dxbc::OP_ELSE);
    dxbc::Emit(&b, dxbc::OP_MOV, {dxbc::Dst(dxbc::REG_TEMP, 0, "x"), dxbc::Literal(0.0f)});
    dxbc::Emit(&b, dxbc::OP_ENDIF);
    dxbc::Emit(&b, dxbc::OP_LOOP);
    dxbc::Emit(&b, dxbc::Opcode(dxbc::OP_BREAKC | dxbc::kNonZero), {x});
    dxbc::Emit(&b, dxbc::OP_ADD, {dxbc::Dst(dxbc::REG_TEMP, 0, "y"), dxbc::Src(dxbc::REG_TEMP, 0, "y"), dxbc::Literal(0.25f)});
    dxbc::Emit(&b, dxbc::OP_ENDLOOP);
    dxbc::Emit(&b, dxbc::OP_MOV, {dxbc::Dst(dxbc::REG_OUTPUT, 0, "xyzw"), dxbc::Src(dxbc::REG_TEMP, 0, "xyzw")});
    // The array holds copies, so changes to buffered or flow must come before it to reach the
    // seeds. buffered itself stays usable for the reflection further down.
    const std::pair<const char*, dxbc::Shader> seeds[] = {{"vertex_pass", dxbc::PassThroughVertex()},
                                                          {"pixel_pass", dxbc::PassThroughPixel()},
                                                          {"pixel_buffered", buffered},
                                                          {"pixel_flow", flow}};
    bool ok = true;
    for (const auto& [name, shader] : seeds) {
        std::vector<uint8_t> bytes = {uint8_t(shader.stage == dxbc::Stage::Vertex)};
        const std::vector<uint8_t> container = dxbc::Assemble(shader);
        bytes.insert(bytes.end(), container.begin(), container.end());
        ok = SaveBytes(bytes, root + "/shader_bytecode_fuzz/" + name + ".bin") && ok;
    }

    datafile::DataFile df = datafile::DataFile::Rich();
    datafile::Shader pass = datafile::PassThroughShader("shPass", {"vy"});
    // Without their source texts both stages are left with bytecode only. This has to come before
    // tint is copied from pass, or tint would keep the texts.
    pass.vertexText.reset();
    pass.pixelText.reset();
    datafile::Shader tint = pass;
    tint.name = "shTint";
    // Uses the same shader as the "pixel_buffered" seed, so the file's reflection describes u_tint
    // at byte 16 of its buffer.
    tint.pixel = dxbc::Reflect(buffered);
    df.shaders = {pass, tint};
    return Save(df, root + "/shdr_gles_fuzz/bytecode_only.win") && ok ? 0 : 1;
}

// The seeds of fuzz/corpus/path_timeline_fuzz: whole and damaged PATH and TMLN chunks.
int PathTimelineCorpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::string dir = argv[2];
    const datafile::DataFile df = WithPathsAndTimelines();
    auto damaged = [&df](const std::string& tag, uint32_t offset, uint32_t value) {
        datafile::DataFile d = df;
        d.damage.patches.push_back({tag, offset, value});
        return d;
    };
    // Only the first path changes, from precision 4 to 1000; the file still has its whole layout,
    // so this seed tests a large value and not a broken offset.
    datafile::DataFile precise = df;
    precise.paths[0]->precision = 1000;
    bool ok = true;
    auto save = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        ok = SaveBytes(bytes, dir + "/" + name) && ok;
    };
    // The byte in front tells the target which chunk follows: 0 for PATH, 1 for TMLN. It must
    // match the tag.
    save("paths", ChunkSeed(df, "PATH", {0x00}));
    save("path_precision_1000", ChunkSeed(precise, "PATH", {0x00}));
    save("path_count_too_big", ChunkSeed(damaged("PATH", 0, 1000), "PATH", {0x00}));
    save("path_entry_outside", ChunkSeed(damaged("PATH", 4, 0x7FFFFFF0u), "PATH", {0x00}));
    save("timelines", ChunkSeed(df, "TMLN", {0x01}));
    save("timeline_count_too_big", ChunkSeed(damaged("TMLN", 0, 1000), "TMLN", {0x01}));
    // The count and two table entries take 12 bytes. The first timeline then has its name at 12,
    // its moment count at 16, the first moment's time at 20 and that moment's event offset at 24.
    save("timeline_event_outside", ChunkSeed(damaged("TMLN", 24, 0x7FFFFFF0u), "TMLN", {0x01}));
    return ok ? 0 : 1;
}

// The seeds of fuzz/corpus/lang_fuzz: a table with missing texts, an empty one, and
// damaged counts and offsets.
int LanguageCorpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::string dir = argv[2];
    datafile::DataFile df = datafile::DataFile::Minimal();
    df.languageKeys = {"title", std::nullopt, "quit"};
    // Texts go by position with the keys above, so a language needs three of them. In the second
    // place English has no text at all, while Japanese has an empty one; the two cases are kept
    // apart.
    df.languages = {{"English", "GB", {"Well", "Hello", std::nullopt}}, {"Japanese", std::nullopt, {"Ido", "", "Owari"}}};
    // Makes LANG the third chunk, which needs at least two in the order already. empty is copied
    // after this, so its file has the chunk too, with keys but no languages.
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, "LANG");
    datafile::DataFile empty = df;
    empty.languages.clear();
    auto damaged = [&df](uint32_t offset, uint32_t value) {
        datafile::DataFile d = df;
        d.damage.patches.push_back({"LANG", offset, value});
        return d;
    };
    bool ok = true;
    auto save = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        ok = SaveBytes(bytes, dir + "/" + name) && ok;
    };
    save("languages", ChunkSeed(df, "LANG"));
    save("no_languages", ChunkSeed(empty, "LANG"));
    save("language_count_too_big", ChunkSeed(damaged(4, 1000), "LANG"));
    // All bits set reads as -1 in a signed 32-bit count and as 4294967295 in an unsigned one.
    save("entry_count_negative", ChunkSeed(damaged(8, 0xFFFFFFFFu), "LANG"));
    // Three leading words and three key offsets fill 24 bytes; the first language then has its
    // name at 24 and its region at 28, so 32 is the offset of its first text. A fourth key would
    // shift this by four.
    save("text_outside", ChunkSeed(damaged(32, 0x7FFFFFF0u), "LANG"));
    return ok ? 0 : 1;
}

// The seeds of fuzz/corpus/extn_fuzz: two packages with an empty slot between, the maker's
// package, and damaged counts, ids and offsets.
int ExtensionCorpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::string dir = argv[2];
    datafile::DataFile df = datafile::DataFile::Minimal();
    datafile::ExtensionFile file{"qvtestext.dll", "ext_final", "ext_init", 1, {}};
    // Function ids run on across the packages made here: 0 and 1 in this file, 2 in the wide one.
    file.functions = {{"ext_call", 0, 12, 2, "sig_111", {2, 2}}, {"ext_text", 1, 12, 1, "sig_22", {1}}};
    // Twenty arguments in a single function, against two and one in the file above, to give the
    // reader a long argument list.
    datafile::ExtensionFile wide{"qvtestext.dll", "", "", 1, {{"ext_wide", 2, 12, 2, "sum16",
                                                            std::vector<uint32_t>(20, 2)}}};
    // Four slots make the table end at 4 + 4 * 4 = 20. A fifth package would push every offset
    // patched below by four bytes, so they must be changed together.
    df.extensions = {datafile::ExtensionPackage{"Tools", "", "", {file, std::nullopt}}, std::nullopt,
                     datafile::ZoboGamesPackage(), datafile::ExtensionPackage{"Wide", "", "", {wide}}};
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, "EXTN");
    // The first package starts at byte 20 of the body, its first file at 44 and that
    // file's first function at 72.
    auto damaged = [&df](uint32_t offset, uint32_t value) {
        datafile::DataFile d = df;
        d.damage.patches.push_back({"EXTN", offset, value});
        return d;
    };
    bool ok = true;
    auto save = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        ok = SaveBytes(bytes, dir + "/" + name) && ok;
    };
    save("packages", ChunkSeed(df, "EXTN"));
    save("package_count_too_big", ChunkSeed(damaged(0, 1000), "EXTN"));
    // Byte 36 is the fifth word of the first package, 20 + 16, which holds the offset of its first
    // file.
    save("file_outside", ChunkSeed(damaged(36, 0x7FFFFFF0u), "EXTN"));
    save("id_too_big", ChunkSeed(damaged(76, 0xFFFFFFFFu), "EXTN"));
    // The function's words start at 72 with its name. The id follows at 76, and the argument count
    // is the sixth word, at 72 + 20 = 92.
    save("argument_count_too_big", ChunkSeed(damaged(92, 0xFFFFFFF0u), "EXTN"));
    save("name_outside", ChunkSeed(damaged(72, 0x7FFFFFF0u), "EXTN"));
    return ok ? 0 : 1;
}

// The seeds of fuzz/corpus/sprt_fuzz: classic and extended entries with page entries and
// packed masks, vector and skeleton bodies, and damaged counts and offsets.
int SpriteCorpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::string dir = argv[2];
    datafile::DataFile df = datafile::DataFile::Textured();
    // The base for the other sprites: each is copied from an earlier one, so a field set here goes
    // on to all of them unless they change it.
    datafile::Sprite classic;
    classic.name = "sprClassic";
    classic.width = 11;
    classic.height = 3;
    // The bounds are inclusive: right is 11 - 1 and bottom 3 - 1.
    classic.right = 10;
    classic.bottom = 2;
    classic.collisionKind = 1;
    // The -1 in the middle stands for a frame without a page entry, between two that have one.
    classic.frames = {0, -1, 2};
    // One value for each pixel, 11 * 3 = 33, first all set and then all clear. Neither 11 nor 33
    // divides by eight, so the packed bits end inside a byte.
    classic.masks = {std::vector<uint8_t>(33, 1), std::vector<uint8_t>(33, 0)};
    datafile::Sprite extended = classic;
    extended.name = "sprExtended";
    extended.extended = true;
    datafile::Sprite vector = classic;
    vector.name = "sprVector";
    vector.extended = true;
    vector.kind = 1;
    // A vector sprite has its own body, so the page entries copied from classic are dropped; the
    // masks stay.
    vector.frames.clear();
    vector.vector = datafile::VectorData{};
    vector.vector->frames = {datafile::VectorFrame{}};
    datafile::Sprite skeleton = vector;
    skeleton.name = "sprSkeleton";
    skeleton.kind = 2;
    // skeleton started as a copy of vector, so the vector body has to go before the skeleton body
    // takes its place.
    skeleton.vector.reset();
    skeleton.skeleton = datafile::SkeletonBody{};
    skeleton.skeleton->json = "j";
    skeleton.skeleton->atlas = "a";
    // A page of 1 by 1 whose picture is the single byte 7, which is no PNG image.
    skeleton.skeleton->pages = {{1, 1, {7}}};
    df.sprites = {classic, std::nullopt, extended, vector, skeleton};
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, "SPRT");
    auto damaged = [&df](uint32_t offset, uint32_t value) {
        datafile::DataFile d = df;
        d.damage.patches.push_back({"SPRT", offset, value});
        return d;
    };
    bool ok = Save(df, dir + "/sprites.win");
    // The same sprites under major version 1; the header is the only difference in the
    // description.
    datafile::DataFile legacy = df;
    legacy.header.majorVersion = 1;
    ok = Save(legacy, dir + "/sprites_version1.win") && ok;
    ok = Save(damaged(0, 1000), dir + "/count_too_big.win") && ok;
    ok = Save(damaged(28, 0xFFFFFFF0u), dir + "/entry_outside.win") && ok;
    // Precise masks of no pixels, which take no bytes of the file.
    datafile::DataFile empty = df;
    datafile::Sprite thin = classic;
    thin.name = "sprThin";
    // With width 0 and height 3 a mask has 0 pixels, hence the one empty mask in place of 33
    // values. The other fields stay as in classic.
    thin.width = 0;
    thin.masks = {{}};
    empty.sprites = {thin};
    ok = Save(empty, dir + "/zero_width_precise.win") && ok;
    return ok ? 0 : 1;
}

// The seeds of fuzz/corpus/{vector_sprite,skeleton_body}_fuzz under ROOT. vector_sprite_fuzz
// takes a selector byte (0 a ".zbs" file, 1 an SPRT body of kind 1) and the bytes;
// skeleton_body_fuzz the SPRT body of kind 2 of each version, with one page and with two.
int SpriteBodyCorpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    const std::string root = argv[2];
    datafile::VectorData data;
    data.width = data.height = 4;
    // Bounds come as minimum and maximum in pairs, in units of a twentieth of a pixel: 80 / 20
    // gives the width and height of 4 set above.
    data.bounds = {0, 80, 0, 80};
    datafile::VectorDefinition shape;
    shape.id = 3;
    datafile::VectorSubshape sub;
    datafile::VectorFill solid, radial;
    radial.type = 2;
    radial.kind = 1;
    radial.stops = {{0, 0xFF0000FF}, {255, 0xFFFF0000}};
    sub.fills = {solid, radial};
    sub.lines = {0xFF00FF00};
    datafile::VectorMesh mesh;
    mesh.fillStyle = 1;
    mesh.lineStyle = 0;
    // Points are x and y in turn: the four corners of an 80 by 80 square. The triangles below name
    // them by index and split the square along the diagonal from point 0 to point 2, so no index
    // may exceed 3.
    mesh.fillPoints = {0, 0, 80, 0, 80, 80, 0, 80};
    mesh.edges = {0, 1, 1, 2};
    mesh.fillTriangles = {0, 1, 2, 0, 2, 3};
    mesh.linePoints = {0, 0, 80, 0, 0, 80};
    mesh.lineTriangles = {0, 1, 2};
    mesh.fillFringeEdges = {0, 1};
    mesh.fillFringeOffsets = {0, 1, 0, 1};
    // Each part is copied into the one that holds it, mesh into sub and sub into shape, so a part
    // must be complete before this step. Later changes to mesh would not reach the file.
    sub.meshes = {mesh};
    shape.subshapes = {sub};
    datafile::VectorDefinition bitmap;
    bitmap.type = 2;
    bitmap.id = 4;
    bitmap.format = 5;
    bitmap.width = bitmap.height = 1;
    bitmap.image = {1, 0, 0, 0};
    bitmap.table = {1, 2, 3, 4, 5, 6, 7, 8};
    data.definitions = {shape, bitmap};
    datafile::VectorFrame frame;
    frame.bounds = {0, 80, 0, 80};
    datafile::VectorObject clip, placed;
    clip.clipDepth = 5;
    // Depth 3 lies under the clip's depth limit of 5, so this object falls in the range that the
    // clip covers.
    placed.depth = 3;
    // Three rows of three: the identity with 20 as the shift along x, one pixel in the units of
    // the bounds.
    placed.matrix = {1, 0, 20, 0, 1, 0, 0, 0, 1};
    frame.objects = {clip, placed};
    data.frames = {frame, frame};
    data.masks = {{0x82, 0x01, 0xFF}, {0x8F}};
    auto selected = [](uint8_t selector, const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> out = {selector};
        out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    };
    // These bytes are fixed here and used twice, as a file of their own and inside the sprite
    // body. The change to version 7 further down does not touch them, so that seed has to build
    // its bytes anew.
    const std::vector<uint8_t> file = datafile::VectorDataBytes(data);
    // The body's own version, then no page entries.
    std::vector<uint8_t> body = {8, 0, 0, 0, 0, 0, 0, 0};
    body.insert(body.end(), file.begin(), file.end());
    const std::string vectorDir = root + "/vector_sprite_fuzz/";
    bool ok = SaveBytes(selected(0, file), vectorDir + "file.bin");
    ok = SaveBytes(selected(1, body), vectorDir + "body.bin") && ok;
    data.version = 7;
    ok = SaveBytes(selected(0, datafile::VectorDataBytes(data)), vectorDir + "file_version7.bin") && ok;

    datafile::SkeletonBody skeleton;
    skeleton.json = "{\"bones\":[{\"name\":\"root\"}]}";
    skeleton.atlas = "page.png\nsize: 2,2\n";
    // 2 * 2 pixels of four bytes make the 16 bytes passed in, all opaque white. The size agrees
    // with the "size: 2,2" line of the atlas.
    const datafile::SkeletonPage page = {2, 2, datafile::PngImage(2, 2, std::vector<uint8_t>(16, 0xFF))};
    skeleton.pages = {page, page};
    const std::string skeletonDir = root + "/skeleton_body_fuzz/";
    // Written before the loop below, while the version still has the type's default value; after
    // it, the version would be whatever the loop set last.
    ok = SaveBytes(datafile::SkeletonBodyBytes(skeleton), skeletonDir + "version2_two_pages.bin") && ok;
    skeleton.pages = {page};
    for (uint32_t version : {0u, 1u, 2u}) {
        skeleton.version = version;
        ok = SaveBytes(datafile::SkeletonBodyBytes(skeleton),
                       skeletonDir + "version" + std::to_string(version) + ".bin") && ok;
    }
    return ok ? 0 : 1;
}

// The seeds of fuzz/corpus/bgnd_fuzz: backgrounds with and without page entries and tile
// sets, with the version-2 flag and without, and damaged counts and offsets.
int BackgroundCorpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::string dir = argv[2];
    datafile::DataFile df = datafile::DataFile::Textured();
    // Set explicitly, so the pair of whole files differs in this one field: 2 here, 1 in legacy
    // below.
    df.header.majorVersion = 2;
    datafile::Background plain;
    plain.name = "bgPlain";
    plain.pageEntry = 0;
    plain.tileSetVersion = 1;
    datafile::Background tiles = plain;
    tiles.name = "bgTiles";
    tiles.tileSetVersion = 2;
    tiles.tileWidth = tiles.tileHeight = 1;
    tiles.columns = 2;
    tiles.framesPerTile = 2;
    tiles.tileCount = 2;
    // Too large for 32 bits: a reader that took only the low word would see 0. The cast has to
    // come before the shift, because shifting a 32-bit int by 33 is undefined.
    tiles.frameTime = int64_t(1) << 33;
    // Two tiles of two frames each need 2 * 2 = 4 entries; this length must follow tileCount and
    // framesPerTile.
    tiles.tileTable = {0, 1, 1, 0};
    datafile::Background bare = plain;
    bare.name = "bgBare";
    // Here -1 means no page entry, whereas 0 in plain is the first one.
    bare.pageEntry = -1;
    df.backgrounds = {plain, std::nullopt, tiles, bare};
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, "BGND");
    auto damaged = [&df](uint32_t offset, uint32_t value) {
        datafile::DataFile d = df;
        d.damage.patches.push_back({"BGND", offset, value});
        return d;
    };
    bool ok = Save(df, dir + "/backgrounds.win");
    datafile::DataFile legacy = df;
    legacy.header.majorVersion = 1;
    ok = Save(legacy, dir + "/backgrounds_version1.win") && ok;
    ok = Save(damaged(0, 1000), dir + "/count_too_big.win") && ok;
    // Offset 4 is the first slot of the table, so the damage moves the whole entry of bgPlain out
    // of the file.
    ok = Save(damaged(4, 0xFFFFFFF0u), dir + "/entry_outside.win") && ok;
    return ok ? 0 : 1;
}

// The seeds of fuzz/corpus/font_fuzz: entries of both layouts with glyphs, kerning pairs
// and a page entry, and damaged counts and offsets.
int FontCorpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    std::string dir = argv[2];
    datafile::DataFile df = datafile::DataFile::Textured();
    datafile::Font font;
    font.name = "fntScore";
    font.size = 10.5f;
    font.antialias = 2;
    font.page = 0;
    font.verticalOffset = 2;
    // 'b' stands before 'a', so the glyphs are not sorted by character, and 0x25AF lies far
    // outside ASCII. 'b' has a kerning pair with 'a' of -1; the other two have an empty list.
    font.glyphs = {{'b', 1, 0, 1, 2, 3, 0, {{'a', -1}}}, {'a', 0, 0, 1, 1, 2, 1, {}}, {0x25AF, 0, 0, 2, 2, 2, 0, {}}};
    // The same font fills slots 0 and 2 around an empty one, so a reader meets the name twice.
    df.fonts = {font, std::nullopt, font};
    df.chunkOrder.insert(df.chunkOrder.begin() + 2, "FONT");
    auto damaged = [&df](uint32_t offset, uint32_t value) {
        datafile::DataFile d = df;
        d.damage.patches.push_back({"FONT", offset, value});
        return d;
    };
    bool ok = Save(df, dir + "/fonts.win");
    datafile::DataFile legacy = df;
    // Format version 16 selects the other entry layout, from the same font description. The
    // patches below are made on df, so their offsets belong to the layout that Textured gives by
    // default.
    legacy.header.formatVersion = 16;
    ok = Save(legacy, dir + "/fonts_version16.win") && ok;
    ok = Save(damaged(0, 1000), dir + "/count_too_big.win") && ok;
    // The first font's entry starts at 16, behind the count and three table words. Its glyph count
    // is at 60, and the first glyph's offset follows at 64, which the next seed damages.
    ok = Save(damaged(60, 0x10000000u), dir + "/glyph_count_too_big.win") && ok;
    ok = Save(damaged(64, 0x7FFFFFF0u), dir + "/glyph_outside.win") && ok;
    return ok ? 0 : 1;
}

// The rich game's seeds under ROOT (fuzz/corpus): the whole file for every target that
// reads one, and for the targets of one chunk the file behind their header, which names
// the chunk's body.
int RichCorpus(int argc, char** argv)
{
    if (argc != 3)
        return Usage();
    const std::string root = argv[2];
    struct Version {
        const char* name;
        uint8_t format;
        uint32_t major;
    };
    // In code_chunks_fuzz's order: its selector byte names a version by its place here.
    const Version versions[] = {{"rich_v17", 17, 2}, {"rich_v16", 16, 2}, {"rich_v14_major1", 14, 1}};
    bool ok = true;
    for (uint8_t place = 0; place < 3; place++) {
        const Version& v = versions[place];
        datafile::DataFile df = datafile::DataFile::Rich(v.format);
        df.header.majorVersion = v.major;
        // Written once, after the major version is set, so every seed of this round shares the
        // same bytes and chunk places.
        const datafile::Written written = df.Write();
        for (const char* target : {"datafile_fuzz", "datafile_read_fuzz", "bgnd_fuzz", "font_fuzz", "room_fuzz",
                                   "shdr_fuzz", "shdr_gles_fuzz", "sprt_fuzz", "texture_chunks_fuzz"})
            ok = SaveBytes(written.bytes, root + "/" + target + "/" + v.name + ".win") && ok;
        auto behind = [&](const std::vector<uint8_t>& header, const char* tag) {
            std::vector<uint8_t> bytes = header;
            // Find is used unchecked, so the rich game must hold every chunk named in the calls
            // below, in all three versions.
            const uint32_t body = uint32_t(written.layout.Find(tag)->bodyOffset);
            for (int i = 0; i < 4; i++) bytes.push_back(uint8_t(body >> (8 * i)));
            bytes.insert(bytes.end(), written.bytes.begin(), written.bytes.end());
            return bytes;
        };
        const std::string name = std::string(v.name) + ".bin";
        // The header byte is the format version itself, such as 17, and not the place in the list
        // that code_chunks_fuzz uses.
        ok = SaveBytes(behind({v.format}, "OBJT"), root + "/objt_fuzz/" + name) && ok;
        ok = SaveBytes(behind({0}, "PATH"), root + "/path_timeline_fuzz/path_" + name) && ok;
        ok = SaveBytes(behind({1}, "TMLN"), root + "/path_timeline_fuzz/timeline_" + name) && ok;
        ok = SaveBytes(behind({}, "SOND"), root + "/sond_fuzz/" + name) && ok;
        ok = SaveBytes(behind({}, "AGRP"), root + "/agrp_fuzz/" + name) && ok;
        ok = SaveBytes(behind({0x24}, "AUDO"), root + "/audo_fuzz/" + name) && ok;
        if (v.format == 17) ok = df.WriteDebugInfoToFile(root + "/datafile_fuzz/" + v.name + ".zbdebug") && ok;
        // code_chunks_fuzz: a selector byte (the chunk's place in its list, the version's
        // place times 8), then the body; 7 and the debug information's file.
        const char* const codeChunks[] = {"GEN8", "OPTN", "SCPT", "FUNC", "CODE", "VARI", "STRG"};
        // Stops at 7 chunks because 7 is kept for the debug information. FUNC is number 3, so for
        // rich_v16 at place 1 the selector is 1 * 8 + 3 = 11.
        for (uint8_t chunk = 0; chunk < 7; chunk++) {
            const datafile::ChunkPlace* c = written.layout.Find(codeChunks[chunk]);
            // A version without this chunk just gets no seed, which is not a failure. The selector
            // uses the place in the list, so the later chunks keep their numbers.
            if (!c) continue;
            std::vector<uint8_t> bytes = {uint8_t(place * 8 + chunk)};
            // Only the body is copied, without the chunk's header or the rest of the file. Offsets
            // stored inside it still count from where the file began.
            bytes.insert(bytes.end(), written.bytes.begin() + long(c->bodyOffset),
                         written.bytes.begin() + long(c->bodyOffset + c->size));
            ok = SaveBytes(bytes, root + "/code_chunks_fuzz/" + v.name + "_" + codeChunks[chunk] + ".bin") && ok;
        }
        if (v.format == 17) {
            // The plain 7 fits because version 17 is at place 0: 0 * 8 + 7. At another place the
            // selector would have to change with it.
            std::vector<uint8_t> bytes = {7};
            const std::vector<uint8_t> debug = df.WriteDebugInfoToBytes();
            bytes.insert(bytes.end(), debug.begin(), debug.end());
            ok = SaveBytes(bytes, root + "/code_chunks_fuzz/" + v.name + "_debug.bin") && ok;
        }
    }

    // For the GL ES back end: a pixel stage whose uniforms take every shape GL sends, their
    // reflection records in a 96-byte buffer, the last one reaching past it.
    datafile::DataFile typed = datafile::DataFile::Rich();
    datafile::Shader shader = datafile::PassThroughShader("shTypes");
    shader.pixelText = "precision mediump float;\n"
                       "varying vec2 v_vTexcoord;\n"
                       "varying vec4 v_vColour;\n"
                       "uniform sampler2D lm_BaseTexture;\n"
                       "uniform vec2 u_offset;\n"
                       "uniform ivec3 u_counts;\n"
                       "uniform float u_weights[3];\n"
                       "uniform mat3 u_turn;\n"
                       "uniform bool u_on;\n"
                       "void main() {\n"
                       "    vec3 t = u_turn * vec3(v_vTexcoord + u_offset, u_weights[1]);\n"
                       "    float on = u_on ? 1.0 : 0.0;\n"
                       "    gl_FragColor = v_vColour * texture2D(lm_BaseTexture, t.xy) * on * float(u_counts.x);\n"
                       "}\n";
    // Replaces the reflection of the pass-through stage, which must therefore be present. The
    // variable names below have to match the uniforms in the text above for the two to be joined.
    shader.pixel->buffers = {{"$Globals", 0, 96}};
    // Each record gives the offset and size in bytes. u_weights has three floats in 16-byte steps,
    // 2 * 16 + 4 = 36, and u_turn three vectors of three, 2 * 16 + 12 = 44. u_on starts at 92 with
    // 16 bytes and so ends at 108, 12 past the buffer.
    shader.pixel->variables = {{"u_offset", 0, 0, 8}, {"u_counts", 0, 16, 12}, {"u_weights", 0, 32, 36, 0, 1, 1, 3},
                               {"u_turn", 0, 48, 44, 5, 3, 3, 0}, {"u_on", 0, 92, 16}};
    typed.shaders = {shader, datafile::PassThroughShader("shPass", {"vy"})};
    ok = Save(typed, root + "/shdr_gles_fuzz/uniform_shapes.win") && ok;
    return ok ? 0 : 1;
}

} // namespace

// The handlers get the full argument list, so their own first argument is argv[2] and a command
// with one operand expects argc to be 3.
int main(int argc, char** argv)
{
    if (argc < 2)
        return Usage();
    std::string command = argv[1];
    if (command == "minimal")
        return Minimal(argc, argv);
    if (command == "broken")
        return Broken(argc, argv);
    if (command == "corpus")
        return Corpus(argc, argv);
    if (command == "wave-corpus")
        return WaveCorpus(argc, argv);
    if (command == "audio-corpus")
        return AudioCorpus(argc, argv);
    if (command == "shader-corpus")
        return ShaderCorpus(argc, argv);
    if (command == "bytecode-corpus")
        return BytecodeCorpus(argc, argv);
    if (command == "path-timeline-corpus")
        return PathTimelineCorpus(argc, argv);
    if (command == "sprite-corpus")
        return SpriteCorpus(argc, argv);
    if (command == "sprite-body-corpus")
        return SpriteBodyCorpus(argc, argv);
    if (command == "background-corpus")
        return BackgroundCorpus(argc, argv);
    if (command == "font-corpus")
        return FontCorpus(argc, argv);
    if (command == "language-corpus")
        return LanguageCorpus(argc, argv);
    if (command == "extension-corpus")
        return ExtensionCorpus(argc, argv);
    if (command == "rich-corpus")
        return RichCorpus(argc, argv);
    // With extra arguments the test fails and control drops to the usage text. The list holds the
    // game file kinds that "broken" accepts; the wave kinds are not part of it.
    if (command == "kinds" && argc == 2) {
        for (const std::string& kind : datafile::BrokenKinds())
            std::printf("%s\n", kind.c_str());
        return 0;
    }
    return Usage();
}
