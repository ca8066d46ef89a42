// User shaders from writer-made SHDR chunks: handles and lookups, uniform writes into
// the constant buffers, pending and current shader, error texts and damaged entries on
// any back end; and what they draw on GL ES, against pixels worked out by hand.
#include "Files/Code/Function.h"
#include "Files/Graphics/Lights.h"
#include "Files/Graphics/Shader.h"
#include "Files/Graphics_API/WinMetro/ShaderM.h"
#include "Files/Room/RoomTable.h"
#include "Files/Runner/GameFile.h"
#include "support/ScriptValues.h"
#include "tests/gpu/GpuFixture.h"
#include "tests/support/CapturedConsole.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/Dxbc.h"
#include "tools/standin/StandIn.h"

#include <cmath>

namespace {

namespace df = datafile;

// Loads a data file through the chunk pass, SHDR and the builtins with it.
class ShaderFileLoader {
protected:
    // Writes the file to bytes and runs both passes over them. The result is whether the passes
    // succeeded; a shader that cannot be used does not make it false, as its error is kept in its
    // own record.
    bool Load(df::DataFile file, std::string* log = nullptr)
    {
        // SHDR goes in before the last chunk of the order, and only if it is not listed already,
        // so a file that brings its own order keeps it.
        if (std::find(file.chunkOrder.begin(), file.chunkOrder.end(), "SHDR") == file.chunkOrder.end())
            file.chunkOrder.insert(file.chunkOrder.end() - 1, "SHDR");
        // The bytes stay in the member because the loaded game goes on pointing into them, as
        // GameFile_Base plus an offset shows.
        m_bytes = file.WriteToBytes();
        CapturedConsole console(DebugConsole);
        // A failed pre-scan stops here: the && keeps the chunks from being processed. The console
        // is captured around both passes, so the log has the messages of either.
        const bool loaded = GameFile_PreScan(m_bytes.data(), uint32_t(m_bytes.size())) &&
                            GameFile_ProcessChunks(m_bytes.data(), uint32_t(m_bytes.size()));
        if (log) *log = console.text;
        return loaded;
    }
    // A nullopt entry leaves an empty slot that still takes up an index: in {a, nullopt, b}, b has
    // handle 2.
    static df::DataFile WithShaders(std::vector<std::optional<df::Shader>> shaders)
    {
        df::DataFile file = df::DataFile::Minimal();
        file.functions[0].name = "string_length"; // a builtin the runtime has
        file.shaders = std::move(shaders);
        return file;
    }

    static TestValue Call(const char* name, std::vector<TestValue> args = {})
    {
        // Runs a builtin by name, as a script would. An unknown name fails the test with that name
        // in the message.
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        std::vector<ScriptValue*> pointers;
        // The pointers refer to elements of args, so they are collected once the vector has its
        // final size and are used before it goes out of scope.
        for (TestValue& arg : args) pointers.push_back(&arg);
        TestValue result = Real(0);
        Function_CallByIndex(nullptr, nullptr, &result, int32_t(args.size()), index, pointers.data());
        return result;
    }
    // Reads the result's real field without converting it, so it suits builtins that return a
    // number.
    static double CallReal(const char* name, std::vector<TestValue> args = {}) { return Call(name, std::move(args)).real; }

    // The uniform's bytes in the current shader's buffer copy, as floats.
    static std::vector<float> Floats(int32_t uniform)
    {
        // A shader must be current, as its device record is followed without a test. The length
        // comes from the uniform's size in bytes, 56 bytes giving 14 floats, and a null pointer
        // leaves zeros of that length.
        uint32_t size = 0;
        const uint8_t* bytes = ShaderM_UniformBytes(Shader_GetCurrent()->device, uniform, &size);
        std::vector<float> out(size / 4);
        if (bytes) std::memcpy(out.data(), bytes, out.size() * 4);
        return out;
    }

    void TearDownShaders()
    {
        // The file is reset last, after the shaders and rooms that were loaded from it.
        Shader_FreeAll();
        Room_FreeAll();
        GameFile_Reset();
    }

    // Holds the loaded file's bytes. The next Load replaces them, so a test that loads more than
    // once calls TearDownShaders in between.
    std::vector<uint8_t> m_bytes;
};

// A pass-through shader with other pixel-stage uniforms.
df::Shader WithPixelUniforms(const char* name, uint32_t bufferSize, std::vector<df::ShaderStage::Variable> variables)
{
    // Only the pixel stage's record changes. In a variable the two numbers after the buffer index
    // are its byte offset and size, and the last is its element count, 0 for a plain one:
    // {"guard", 0, 56, 8, ...} takes bytes 56-63.
    df::Shader s = df::PassThroughShader(name);
    s.pixel->buffers = {{"$Globals", 0, bufferSize}};
    s.pixel->variables = std::move(variables);
    return s;
}

// Any back end: the records, the writes and the state, without pixels.
class ShaderFile : public ::testing::Test, protected ShaderFileLoader {
protected:
    void SetUp() override
    {
        // The device comes before Load, since shaders are made on it while the file is loaded.
        ASSERT_TRUE(GR_D3D_Init(nullptr, 16, 16, 0));
        ASSERT_TRUE(Graphics_StartFrame());
    }
    void TearDown() override
    {
        // The order matters: the frame is closed, then textures go while the file they read from
        // is still there, then the shaders and the file, and the device last.
        Graphics_EndFrame(false);
        Texture_FreeAll(); // page textures read their images from the file
        TearDownShaders();
        Graphics_Shutdown();
        // The graphics state is a global, so it is set back to its defaults for the next test.
        g_GraphicsState = GraphicsState();
    }
};

TEST_F(ShaderFile, HandlesNamesAndLookups)
{
    // Compiled names carry prefixes that scripts do not use: "_tint" is looked up as "tint", and
    // "sampler__lm_BaseTexture" as "lm_BaseTexture".
    df::Shader underscored = df::PassThroughShader("shUnderscored");
    underscored.pixel->buffers = {{"$Globals", 0, 16}};
    underscored.pixel->variables = {{"_tint", 0, 0, 16, 1, 4, 1, 0}};
    underscored.pixel->samplers = {{"sampler__lm_BaseTexture", 3}};
    ASSERT_TRUE(Load(WithShaders({df::PassThroughShader("shPass", {"vy", "vx"}), std::nullopt, underscored})));

    // The empty slot counts, though Shader_Exists denies it, so shUnderscored keeps handle 2.
    EXPECT_EQ(Shader_Count(), 3);
    EXPECT_FALSE(Shader_Exists(1));
    EXPECT_EQ(Shader_FindByName("shUnderscored"), 2);
    TestValue name = Call("shader_get_name", {Real(2)});
    EXPECT_EQ(std::string(ScriptValue_GetStringText(&name)), "shUnderscored");
    EXPECT_EQ(CallReal("shader_get_uniform", {Real(0), Str("vx")}), 2); // after lm_Matrices and vy
    EXPECT_EQ(CallReal("shader_get_uniform", {Real(0), Str("vz")}), -1);
    EXPECT_EQ(CallReal("shader_get_uniform", {Real(2), Str("tint")}), 1);
    // The answer is the sampler's register, 3, and not its place in the list, which would be 0.
    EXPECT_EQ(CallReal("shader_get_sampler_index", {Real(2), Str("lm_BaseTexture")}), 3);
    EXPECT_EQ(Shader_Get(2)->baseTextureRegister, 3);
    EXPECT_EQ(Shader_Get(0)->matrices, 0);
    EXPECT_EQ(CallReal("shader_is_compiled", {Real(0)}), 1);
    EXPECT_EQ(CallReal("shaders_are_supported"), 1);

    RaisedErrors errors;
    // The empty slot 1 is refused in the same way as 7, a handle past the end. shader_get_name has
    // a text of its own, with the index in it.
    EXPECT_EQ(CallReal("shader_get_uniform", {Real(1), Str("vy")}), -1);
    EXPECT_EQ(errors.Take(), "Illegal shader handle");
    EXPECT_EQ(CallReal("shader_is_compiled", {Real(7)}), 0);
    EXPECT_EQ(errors.Take(), "Illegal shader handle");
    Call("shader_get_name", {Real(5)});
    EXPECT_EQ(errors.Take(), "Illegal shader index 5");
    // 3 equals the count and is thus the first handle past the end. The refused call leaves no
    // shader current.
    Call("shader_set", {Real(3)});
    EXPECT_EQ(errors.Take(), "Illegal shader handle");
    EXPECT_EQ(CallReal("shader_current"), -1);
}

TEST_F(ShaderFile, ArraysOfVectorsTakeARegisterPerElement)
{
    // Four 2-float elements (56 bytes), then a guard in the rest of the last register.
    ASSERT_TRUE(Load(WithShaders({WithPixelUniforms("shArray", 64, {{"offsets", 0, 0, 56, 1, 2, 1, 4},
                                                                     {"guard", 0, 56, 8, 1, 2, 1, 0},
                                                                     {"colour", 0, 0, 16, 1, 4, 1, 0}})})));
    // Uniform writes go to the current shader, so it is set before the first of them.
    Call("shader_set", {Real(0)});
    const int32_t offsets = int32_t(CallReal("shader_get_uniform", {Real(0), Str("offsets")}));
    const int32_t guard = int32_t(CallReal("shader_get_uniform", {Real(0), Str("guard")}));

    // Each element starts a new 16-byte register, so the pairs land at floats 0, 4, 8 and 12 with
    // two unused floats after each of the first three. The fourth ends at float 14, where guard
    // begins. The ninth value has no element to go to and is dropped.
    Call("shader_set_uniform_f_array", {Real(offsets), RowOf({1, 2, 3, 4, 5, 6, 7, 8, 9})});
    EXPECT_EQ(Floats(offsets), (std::vector<float>{1, 2, 0, 0, 3, 4, 0, 0, 5, 6, 0, 0, 7, 8}));
    EXPECT_EQ(Floats(guard), (std::vector<float>{0, 0})) << "the ninth float lies beyond the uniform";

    CapturedConsole log(DebugConsole);
    // Eighteen floats exceed the 14 the uniform spans, and here the whole write is refused with a
    // console line, unlike the single extra float above.
    Call("shader_set_uniform_f_array",
         {Real(offsets), RowOf({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9})});
    EXPECT_EQ(log.Count("Trying to set too much data for shader uniform offsets...\n"), 1);
    EXPECT_EQ(Floats(offsets)[0], 1) << "nothing written";

    // A single write keeps the components it does not give.
    const int32_t colour = int32_t(CallReal("shader_get_uniform", {Real(0), Str("colour")}));
    // The uniform "colour" lies over the first register of "offsets", so it holds old values.
    // Filling it with 9 first makes it visible which components the next, shorter write leaves
    // alone.
    Call("shader_set_uniform_f", {Real(colour), Real(9), Real(9), Real(9), Real(9)});
    Call("shader_set_uniform_f", {Real(colour), Real(1), Real(2)});
    EXPECT_EQ(Floats(colour), (std::vector<float>{1, 2, 9, 9}));
    // The value is cut towards zero, -2.7 to -2, and stored as an integer's bits, so the bytes are
    // copied into an int32_t rather than compared as a float.
    Call("shader_set_uniform_i", {Real(colour), Real(-2.7)});
    int32_t first = 0;
    std::memcpy(&first, Floats(colour).data(), 4);
    EXPECT_EQ(first, -2);

    RaisedErrors errors;
    // A number in place of an array is an error of type, whereas an array without values in its
    // first row, as below, is an error of count.
    Call("shader_set_uniform_f_array", {Real(colour), Real(4)});
    EXPECT_EQ(errors.Take(), "Illegal argument type");
    TestValue secondRowOnly;
    TestValue element = Real(1);
    // Index ARRAY_INDEX_STRIDE is the first element of the second row, so the first row, from
    // which the values are taken, stays empty.
    ScriptValue_SetIndexed(&secondRowOnly, &element, ARRAY_INDEX_STRIDE);
    Call("shader_set_uniform_f_array", {Real(colour), secondRowOnly});
    EXPECT_EQ(errors.Take(), "Illegal array count");
}

TEST_F(ShaderFile, MatrixWritesAreTransposedAndStayInsideTheirUniform)
{
    // A matrix, a register after it, then an array of two matrices.
    ASSERT_TRUE(Load(WithShaders({WithPixelUniforms("shMatrix", 208, {{"single", 0, 0, 64, 5, 4, 4, 0},
                                                                      {"after", 0, 64, 16, 1, 4, 1, 0},
                                                                      {"pair", 0, 80, 128, 5, 4, 4, 2}})})));
    // In bytes: "single" takes 0-63, "after" 64-79 and "pair" 80-207, which fills the buffer of
    // 208. A write that runs past "single" would show in "after".
    Call("shader_set", {Real(0)});
    const int32_t single = Shader_GetUniformIndex(Shader_Get(0), "single");
    const int32_t after = Shader_GetUniformIndex(Shader_Get(0), "after");
    const int32_t pair = Shader_GetUniformIndex(Shader_Get(0), "pair");
    // The values 1 to 32 are all different, so a value in the wrong place cannot pass unnoticed.
    std::vector<float> rows(32);
    for (int i = 0; i < 32; i++) rows[size_t(i)] = float(i + 1);
    // Makes a one-row script array of the first count values.
    auto row = [&](int count) {
        TestValue value;
        for (int i = 0; i < count; i++) {
            TestValue element = Real(rows[size_t(i)]);
            ScriptValue_SetIndexed(&value, &element, i);
        }
        return value;
    };
    // The expected layout of the matrix that starts at rows[first]: row r, column c goes to c * 4
    // + r. The value 2, in row 0 and column 1, is expected at index 4.
    auto transposed = [&](int first) {
        std::vector<float> out(16);
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++) out[size_t(c * 4 + r)] = rows[size_t(first + r * 4 + c)];
        return out;
    };

    // Two matrices into one: the second would have covered `after`.
    Call("shader_set_uniform_matrix_array", {Real(single), row(32)});
    EXPECT_EQ(Floats(single), transposed(0));
    EXPECT_EQ(Floats(after), (std::vector<float>{0, 0, 0, 0}));

    // Twenty values are one whole matrix.
    Call("shader_set_uniform_matrix_array", {Real(pair), row(20)});
    std::vector<float> expected = transposed(0);
    expected.resize(32, 0.0f);
    EXPECT_EQ(Floats(pair), expected);

    RaisedErrors errors;
    // Fifteen values do not make up one matrix, which is an error instead of a shortened write.
    Call("shader_set_uniform_matrix_array", {Real(pair), row(15)});
    EXPECT_EQ(errors.Take(), "Illegal array count");
}

TEST_F(ShaderFile, PendingShaderIsAppliedOnceAndBaseTextureChoosesTheStage)
{
    // Three shaders that differ in lm_BaseTexture: the pass-through's own, none at all, and one at
    // register 2.
    df::Shader noBase = df::PassThroughShader("shNoBase");
    noBase.pixel->samplers.clear();
    df::Shader staged = df::PassThroughShader("shStaged");
    staged.pixel->samplers = {{"lm_BaseTexture", 2}};
    ASSERT_TRUE(Load(WithShaders({df::PassThroughShader("shPass"), noBase, staged})));

    Call("shader_set", {Real(0)});
    EXPECT_EQ(CallReal("shader_current"), 0);
    EXPECT_EQ(Shader_GetCurrent(), Shader_Get(0));
    // Type 1: lm_Matrices holds the transform set transposed.
    Matrix44 wvp;
    Graphics_GetMatrix(MATRIX_WORLD_VIEW_PROJECTION, &wvp);
    // lm_Matrices is uniform 0 and holds five matrices of 16 floats, so the fifth,
    // world-view-projection, starts at float 64. Transposed, its element (0, 3) is at 64 + 12. Two
    // mirrored elements are checked so that an untransposed copy would fail.
    EXPECT_FLOAT_EQ(Floats(0)[64 + 3 * 4 + 0], wvp.at(0, 3));
    EXPECT_FLOAT_EQ(Floats(0)[64 + 0 * 4 + 3], wvp.at(3, 0));

    // Set again, the same pending shader is not applied again: lm_Matrices keeps a write.
    const std::vector<float> marks(80, 7.0f);
    Shader_SetUniformMatrices(0, 5, marks.data());
    Call("shader_set", {Real(0)});
    EXPECT_EQ(Floats(0)[0], 7.0f);
    // Changing the transform set reaches the current shader at once.
    Graphics_SetMatrix(MATRIX_WORLD, wvp);
    EXPECT_NE(Floats(0)[0], 7.0f);

    EXPECT_EQ(Graphics_GetBatchTextureStage(), 0);
    Call("shader_set", {Real(2)});
    EXPECT_EQ(Graphics_GetBatchTextureStage(), 2);
    Call("shader_set", {Real(1)});
    EXPECT_EQ(Graphics_GetBatchTextureStage(), 0) << "no lm_BaseTexture: stage 0";
    // Shader 1 has left the stage at 0, so a shader with stage 2 is set first; otherwise the reset
    // could not be seen to bring it back.
    Call("shader_set", {Real(2)});
    Call("shader_reset", {Real(0)});
    EXPECT_EQ(CallReal("shader_current"), -1);
    EXPECT_EQ(Shader_GetCurrent(), nullptr);
    EXPECT_EQ(Graphics_GetBatchTextureStage(), 0);
}

TEST_F(ShaderFile, ShadersThatCannotBeUsedKeepTheirErrorText)
{
    // Four ways to be unusable: a message for the vertex stage, one for the pixel stage, no stages
    // and no message, and a vertex stage with neither text nor bytecode.
    df::Shader vertexFailed = df::PassThroughShader("shVertexFailed");
    vertexFailed.vertex.reset();
    vertexFailed.pixel.reset();
    vertexFailed.vertexMessage = "vertex stage failed";
    df::Shader pixelFailed = df::PassThroughShader("shPixelFailed");
    pixelFailed.vertex.reset();
    pixelFailed.pixel.reset();
    pixelFailed.pixelMessage = "pixel stage failed";
    df::Shader none = df::PassThroughShader("shNone");
    none.vertex.reset();
    none.pixel.reset();
    df::Shader noTexts = df::PassThroughShader("shNoTexts"); // and no bytecode
    noTexts.vertexText.reset();
    noTexts.vertex->bytecode.clear();
    std::string log;
    // The load itself succeeds: an unusable shader keeps its slot and its error, while a damaged
    // entry fails the whole load, as DamagedEntriesFailTheLoad checks.
    ASSERT_TRUE(Load(WithShaders({vertexFailed, pixelFailed, none, noTexts}), &log)) << log;

    struct Case {
        int32_t index;
        const char* text;
        int32_t stage;
    };
    // A message from the file is passed on word for word with its stage. Without one the runtime
    // supplies the text, and both such cases here are put down to the vertex stage.
    const Case cases[] = {{0, "vertex stage failed", SHADER_STAGE_VERTEX},
                          {1, "pixel stage failed", SHADER_STAGE_PIXEL},
                          {2, "Invalid shader", SHADER_STAGE_VERTEX},
                          {3, "Vertex shader not compatible with this device", SHADER_STAGE_VERTEX}};
    for (const Case& c : cases) {
        const CShader* shader = Shader_Get(c.index);
        // The && tests the record before its text is looked at, and ASSERT ends the test here, as
        // the next lines follow both pointers.
        ASSERT_TRUE(shader && shader->errorText) << c.index;
        EXPECT_EQ(*shader->errorText, c.text);
        EXPECT_EQ(shader->errorStage, c.stage) << c.index;
        EXPECT_EQ(CallReal("shader_is_compiled", {Real(c.index)}), 0);
        // Unlike an illegal handle, a shader that failed answers a uniform lookup with -1 even for
        // a name the pass-through declares.
        EXPECT_EQ(CallReal("shader_get_uniform", {Real(c.index), Str("lm_Matrices")}), -1);
    }
    EXPECT_NE(log.find("Invalid shader (is it marked as incompatible type for this target?) \"shNone\":\n"),
              std::string::npos);

    RaisedErrors errors;
    // Setting a failed shader raises its error but still makes it the current one, so a later draw
    // meets it again.
    Call("shader_set", {Real(0)});
    EXPECT_EQ(errors.Take(), "vertex stage failed");
    EXPECT_EQ(CallReal("shader_current"), 0);
    // The fields must follow VERTEX_FORMAT_COLOUR, position and then packed colour, as the
    // vertices are copied in as raw bytes.
    struct Vertex {
        float x, y, z;
        uint32_t colour;
    };
    const Vertex v[3] = {{0, 0, 0, 0xFFFFFFFF}, {16, 0, 0, 0xFFFFFFFF}, {0, 16, 0, 0xFFFFFFFF}};
    std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, VERTEX_FORMAT_COLOUR, 3), v, sizeof v);
    // The vertices are merely queued until the flush, so the draw's error is raised by this line
    // and has to be taken after it.
    Graphics_FlushBatch();
    EXPECT_EQ(errors.Take(), "vertex stage failed") << "the draw reports it";
}

TEST_F(ShaderFile, DamagedEntriesFailTheLoad)
{
    for (const std::string& kind : df::ShaderBrokenKinds()) {
        std::optional<df::DataFile> broken = df::Broken(kind);
        // Broken returns an optional; a kind it cannot make would leave nothing to load, so the
        // test stops before reading it.
        ASSERT_TRUE(broken) << kind;
        std::string log;
        EXPECT_FALSE(Load(*broken, &log)) << kind;
        // The prefix ties the refusal to the shader chunk. A file refused for some other reason
        // would also make Load return false.
        EXPECT_NE(log.find("SHDR: "), std::string::npos) << kind << ": " << log;
        // No shader is left over from a load that failed, not even those ahead of the damaged
        // entry.
        EXPECT_EQ(Shader_Count(), 0) << kind;
        // Puts the file and shader state back for the next kind, which is loaded within the same
        // test.
        TearDownShaders();
    }
}

TEST_F(ShaderFile, TexelSizeOfAPageEntryIsThatOfItsPage)
{
    df::DataFile file = df::DataFile::Textured();
    file.functions[0].name = "string_length";
    // A wide and low page, 1024 x 4, makes it certain that width and height are not exchanged and
    // that the entry's own size is not used.
    file.texturePages[0].width = 1024;
    file.texturePages[0].height = 4;
    file.texturePages[0].pixels.clear();
    ASSERT_TRUE(Load(file));
    const uint32_t entry = GameFile_TexturePageEntryAt(0);
    // An offset of 0 stands for no entry; added to the base it would point at the file's start, so
    // the test stops here.
    ASSERT_NE(entry, 0u);
    // Scripts hold a page entry as a pointer into the loaded file, which is why the base is added
    // to the offset.
    TestValue pointer = Ptr(const_cast<uint8_t*>(GameFile_Base + entry));
    EXPECT_DOUBLE_EQ(CallReal("texture_get_texel_width", {pointer}), 1.0 / 1024);
    EXPECT_DOUBLE_EQ(CallReal("texture_get_texel_height", {pointer}), 1.0 / 4);
    // An id without a texture, whether -1 or just unused, gives a texel size of 1 and not a
    // division by zero.
    EXPECT_DOUBLE_EQ(CallReal("texture_get_texel_width", {Real(-1)}), 1.0);
    EXPECT_DOUBLE_EQ(CallReal("texture_get_texel_width", {Real(9999)}), 1.0);
}

// ---- pixels on GL ES ----

const char kInvertingPixel[] = "precision mediump float;\n"
                               "varying vec2 v_vTexcoord;\n"
                               "varying vec4 v_vColour;\n"
                               "uniform sampler2D lm_BaseTexture;\n"
                               "void main() {\n"
                               "    vec4 c = v_vColour * texture2D(lm_BaseTexture, v_vTexcoord);\n"
                               "    gl_FragColor = vec4(1.0 - c.rgb, c.a);\n"
                               "}\n";

// Leaves v_vColour out of the product, so the result depends on the texel and the uniform alone.
const char kTintPixel[] = "precision mediump float;\n"
                          "varying vec2 v_vTexcoord;\n"
                          "varying vec4 v_vColour;\n"
                          "uniform sampler2D lm_BaseTexture;\n"
                          "uniform vec4 tint;\n"
                          "void main() {\n"
                          "    gl_FragColor = texture2D(lm_BaseTexture, v_vTexcoord) * tint;\n"
                          "}\n";

// The base texture is read with weight 0.0: both samplers are used in the text, yet the colour
// comes from the second one.
const char kSecondTexturePixel[] = "precision mediump float;\n"
                                   "varying vec2 v_vTexcoord;\n"
                                   "varying vec4 v_vColour;\n"
                                   "uniform sampler2D lm_BaseTexture;\n"
                                   "uniform sampler2D second;\n"
                                   "void main() {\n"
                                   "    gl_FragColor = texture2D(second, v_vTexcoord) + 0.0 * texture2D(lm_BaseTexture, v_vTexcoord);\n"
                                   "}\n";

// Takes the place of the usual colour and single coordinate with two coordinate pairs, which the
// sprites' vertex format cannot supply.
const char kTwoCoordinatesVertex[] = "attribute vec3 in_Position;\n"
                                     "attribute vec2 in_First;\n"
                                     "attribute vec2 in_Second;\n"
                                     "varying vec2 v_first;\n"
                                     "varying vec2 v_second;\n"
                                     "uniform mat4 lm_Matrices[5];\n"
                                     "void main() {\n"
                                     "    gl_Position = lm_Matrices[4] * vec4(in_Position, 1.0);\n"
                                     "    v_first = in_First;\n"
                                     "    v_second = in_Second;\n"
                                     "}\n";
// Shows the first pair's x as red and the second pair's x as green, so inputs fed the wrong way
// round would exchange the two channels.
const char kTwoCoordinatesPixel[] = "precision mediump float;\n"
                                    "varying vec2 v_first;\n"
                                    "varying vec2 v_second;\n"
                                    "void main() {\n"
                                    "    gl_FragColor = vec4(v_first.x, v_second.x, 0.0, 1.0);\n"
                                    "}\n";

// Lit where the quad's face (normal -z) turns to light 0, in the light's colour.
const char kLitPixel[] = "precision mediump float;\n"
                         "varying vec2 v_vTexcoord;\n"
                         "varying vec4 v_vColour;\n"
                         "uniform sampler2D lm_BaseTexture;\n"
                         "uniform vec4 lm_Lights_Direction[8];\n"
                         "uniform vec4 lm_Lights_Colour[8];\n"
                         "void main() {\n"
                         "    float facing = max(dot(vec3(0.0, 0.0, -1.0), lm_Lights_Direction[0].xyz), 0.0);\n"
                         "    vec4 c = v_vColour * texture2D(lm_BaseTexture, v_vTexcoord);\n"
                         "    gl_FragColor = vec4(c.rgb * facing * lm_Lights_Colour[0].rgb, c.a);\n"
                         "}\n";

df::Shader WithPixelText(const char* name, const char* pixel)
{
    // The pixel bytecode remains the pass-through's. If a draw took the bytecode instead of this
    // text, it would show the unchanged picture and the test would fail.
    df::Shader s = df::PassThroughShader(name);
    s.pixelText = pixel;
    return s;
}

df::Shader BytecodeOnly(df::Shader s)
{
    // With both texts gone the device has to build the shader from its bytecode.
    s.vertexText.reset();
    s.pixelText.reset();
    return s;
}

df::Shader WithoutBytecode(df::Shader s)
{
    // The stage records stay, with their uniforms and samplers; just the code is emptied. Both
    // stages must be present, as they are followed without a test.
    s.vertex->bytecode.clear();
    s.pixel->bytecode.clear();
    return s;
}

// The vertex colour times the texel times the uniform "tint", as texts and as bytecode
// that reads it from its constant buffer.
df::Shader ColourTintShader(const char* name)
{
    df::Shader s = WithPixelText(name, "precision mediump float;\n"
                                       "varying vec2 v_vTexcoord;\n"
                                       "varying vec4 v_vColour;\n"
                                       "uniform sampler2D lm_BaseTexture;\n"
                                       "uniform vec4 tint;\n"
                                       "void main() {\n"
                                       "    gl_FragColor = v_vColour * texture2D(lm_BaseTexture, v_vTexcoord) * tint;\n"
                                       "}\n");
    df::dxbc::Shader code = df::dxbc::SampledPixel();
    // Places tint in the first 16 bytes of buffer 0, which is constant register 0.
    code.buffers = {{"$Globals", 0, 16, {{"tint", 0, 16}}}};
    // Multiplies temporary register 0, which holds vertex colour times texel, by tint into the
    // output, the same product that the text above works out.
    df::dxbc::Emit(&code.body, df::dxbc::OP_MUL, {df::dxbc::Dst(df::dxbc::REG_OUTPUT, 0, "xyzw"),
                                                 df::dxbc::Src(df::dxbc::REG_TEMP, 0, "xyzw"),
                                                 df::dxbc::ConstantRegister(0, 0, "xyzw")});
    // The pixel stage is replaced as a whole by one described from this code, so its uniform table
    // names tint and both forms are found by the same lookup.
    s.pixel = df::dxbc::Reflect(code);
    return s;
}

class ShaderPixels : public GpuTest, protected ShaderFileLoader {
protected:
    void TearDown() override
    {
        // Textures go before the file, which page textures read from, and the base fixture closes
        // the device last.
        Texture_FreeAll();
        TearDownShaders();
        GpuTest::TearDown();
    }
    // A 1 x 1 texture of a colour.
    CD3DTexture* Solid(uint32_t colour) { return MakeTexture(1, 1, {colour}); }
};

TEST_F(ShaderPixels, AnInvertingShaderAndBackToTheBuiltInOnes)
{
    ASSERT_TRUE(Load(WithShaders({WithPixelText("shInvert", kInvertingPixel)})));
    CD3DTexture* texture = Solid(Colour(200, 100, 50));
    GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
    Call("shader_set", {Real(0)});
    TexturedQuad(0, 0, 8, 16, texture);
    // 255 - 200 = 55, 255 - 100 = 155 and 255 - 50 = 205; alpha is passed on unchanged.
    EXPECT_TRUE(Near(ScreenPixel(4, 8), {55, 155, 205, 255}));
    // The left quad is already drawn with the user shader, so the switch must affect the right
    // half alone.
    Call("shader_set", {Real(-1)});
    TexturedQuad(8, 0, 16, 16, texture);
    EXPECT_TRUE(Near(ScreenPixel(12, 8), {200, 100, 50, 255})) << "built-in shaders at once";

    // A lost device remakes the programs in their order.
    Call("shader_set", {Real(0)});
    // The frame is completed before the loss is injected, and one more frame is run through
    // afterwards, so that the device is remade before the drawing that is checked.
    ASSERT_TRUE(Graphics_EndFrame(true));
    Host::Gpu_Host()->InjectDeviceLoss();
    ASSERT_TRUE(Graphics_StartFrame());
    ASSERT_TRUE(Graphics_EndFrame(true));
    ASSERT_TRUE(Graphics_StartFrame());
    GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
    // The texture is made anew, but the shader is not set again: it was current before the loss
    // and must still be so.
    TexturedQuad(0, 0, 16, 16, Solid(Colour(200, 100, 50)));
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {55, 155, 205, 255}));
}

TEST_F(ShaderPixels, ATintUniformAndASecondTextureStage)
{
    df::Shader tint = WithPixelText("shTint", kTintPixel);
    tint.pixel->buffers = {{"$Globals", 0, 16}};
    tint.pixel->variables = {{"tint", 0, 0, 16, 1, 4, 1, 0}};
    df::Shader second = WithPixelText("shSecond", kSecondTexturePixel);
    // The pixel text calls the sampler "second"; in the stage's table it carries the "sampler__"
    // prefix and register 1.
    second.pixel->samplers = {{"lm_BaseTexture", 0}, {"sampler__second", 1}};
    ASSERT_TRUE(Load(WithShaders({tint, second})));
    CD3DTexture* texture = Solid(Colour(200, 100, 40));

    Call("shader_set", {Real(0)});
    const double handle = CallReal("shader_get_uniform", {Real(0), Str("tint")});
    // The texel (200, 100, 40) times (0.5, 1, 0.25) gives (100, 100, 10).
    Call("shader_set_uniform_f", {Real(handle), Real(0.5), Real(1), Real(0.25), Real(1)});
    TexturedQuad(0, 0, 16, 16, texture);
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {100, 100, 10, 255}));

    const uint8_t blue[4] = {0, 0, 255, 255};
    const int32_t id = Texture_CreateFromPixels(1, 1, blue, 4);
    Call("shader_set", {Real(1)});
    const double stage = CallReal("shader_get_sampler_index", {Real(1), Str("second")});
    EXPECT_EQ(stage, 1);
    // Binds the blue texture to the stage the lookup returned. The quad brings its own texture for
    // the base stage, so a blue pixel proves that the second was read.
    Call("texture_set_stage", {Real(stage), Real(id)});
    TexturedQuad(0, 0, 16, 16, texture);
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {0, 0, 255, 255}));
    Texture_Free(id);
}

// The file's shaders drawn ahead over pages of every kind between two draws with a shader
// and its uniform: the second draw sends the uniform again and lands as the first did.
TEST_F(ShaderPixels, AWarmUpOverPagesKeepsTheShaderAndItsUniform)
{
    df::Shader tint = WithPixelText("shTint", kTintPixel);
    tint.pixel->buffers = {{"$Globals", 0, 16}};
    tint.pixel->variables = {{"tint", 0, 0, 16, 1, 4, 1, 0}};
    ASSERT_TRUE(Load(WithShaders({tint, WithPixelText("shInvert", kInvertingPixel)})));
    CD3DTexture* texture = Solid(Colour(200, 100, 40));
    GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
    Call("shader_set", {Real(0)});
    const double handle = CallReal("shader_get_uniform", {Real(0), Str("tint")});
    Call("shader_set_uniform_f", {Real(handle), Real(0.5), Real(1), Real(0.25), Real(1)});
    TexturedQuad(0, 0, 8, 16, texture);
    // The flags cover the four kinds of page sides: both a power of two, neither, width alone and
    // height alone. Warming up draws with the file's shaders and so disturbs the device's program
    // and uniforms.
    ShaderM_WarmUpOverPages(Host::GPU_SIDES_BOTH_POWERS | Host::GPU_SIDES_NEITHER_POWER | Host::GPU_SIDES_WIDTH_POWER |
                            Host::GPU_SIDES_HEIGHT_POWER);
    // Neither the shader nor the uniform is set again. If the warm-up's state were left in place,
    // this half would differ from the first, for instance by showing inverted colours.
    TexturedQuad(8, 0, 16, 16, texture);
    for (int32_t x : {4, 12}) EXPECT_TRUE(Near(ScreenPixel(x, 8), {100, 100, 10, 255})) << "x " << x;
}

TEST_F(ShaderPixels, LightUniformsCarryTheLegacyLights)
{
    df::Shader lit = WithPixelText("shLit", kLitPixel);
    // Two arrays of eight 16-byte vectors: directions in bytes 0-127, colours in 128-255.
    lit.pixel->buffers = {{"$Globals", 0, 256}};
    lit.pixel->variables = {{"lm_Lights_Direction", 0, 0, 128, 1, 4, 1, 8}, {"lm_Lights_Colour", 0, 128, 128, 1, 4, 1, 8}};
    ASSERT_TRUE(Load(WithShaders({lit})));
    CD3DTexture* texture = Solid(Colour(200, 200, 200));
    GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
    // The shader takes the dot product with (0, 0, -1), so it is lit only if the uniform points
    // towards the light, against the direction of travel. Then facing is 1 and green comes to 200
    // x 128 / 255, about 100.
    Lights_DefineDirection(0, 0, 0, 1, Colour(255, 128, 255)); // travelling along +z, onto the face
    Lights_Enable(0, true);
    Call("shader_set", {Real(0)}); // the shader takes the lights as it is set
    TexturedQuad(0, 0, 8, 16, texture);
    Lights_Enable(0, false);
    // Setting the shader that is already pending does not apply it again, so it would keep the old
    // lights. Going through -1 makes the next call take them afresh.
    Call("shader_set", {Real(-1)});
    Call("shader_set", {Real(0)});
    TexturedQuad(8, 0, 16, 16, texture);
    EXPECT_TRUE(Near(ScreenPixel(4, 8), {200, 100, 200, 255}));
    EXPECT_TRUE(Near(ScreenPixel(12, 8), {0, 0, 0, 255}, 0)) << "a disabled light is black";
}

TEST_F(ShaderPixels, MatricesPutAQuadOnTheBuiltInShadersPixels)
{
    ASSERT_TRUE(Load(WithShaders({df::PassThroughShader("shPass")})));
    CD3DTexture* texture = Solid(Colour(255, 255, 255));
    // A view that moves, scales and turns the room.
    Graphics_SetViewArea(-3, 2, 20, 12, 30);
    // Draws the same quad with the given shader, -1 being the built-in ones, and returns the whole
    // target row by row.
    auto draw = [&](double shader) {
        GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
        Call("shader_set", {Real(shader)});
        TexturedQuad(1, 3, 11, 9, texture);
        std::vector<Rgba> pixels;
        for (int32_t y = 0; y < kSide; y++)
            for (int32_t x = 0; x < kSide; x++) pixels.push_back(ScreenPixel(x, y));
        return pixels;
    };
    const std::vector<Rgba> builtIn = draw(-1);
    const std::vector<Rgba> user = draw(0);
    int32_t covered = 0;
    for (size_t i = 0; i < builtIn.size(); i++) {
        EXPECT_TRUE(Near(user[i], builtIn[i], 0)) << "pixel " << i % kSide << ", " << i / kSide;
        // Counts white pixels. The bounds below keep the comparison from passing on two empty
        // pictures or two filled ones, which would show nothing of the quad's place.
        covered += builtIn[i][0] == 255;
    }
    EXPECT_GT(covered, 20);
    EXPECT_LT(covered, kSide * kSide - 20);
}

// The device adds lines to every vertex text; a text whose #version follows comments
// and blank lines still compiles and draws.
TEST_F(ShaderPixels, AVersionLineAfterCommentsStillCompiles)
{
    df::Shader shader = df::PassThroughShader("shVersioned");
    // The real directive stands after a comment and a blank line and is indented, and the text
    // ends without a line break, so lines added in front of or behind it must allow for both.
    shader.vertexText = "// drawn as the pass-through\n\n  #version 300 es\n"
                        "in vec3 in_Position;\nin vec4 in_Colour;\nin vec2 in_TextureCoord;\n"
                        "out vec2 v_vTexcoord;\nout vec4 v_vColour;\nuniform mat4 lm_Matrices[5];\n"
                        "void main() {\n"
                        "    gl_Position = lm_Matrices[4] * vec4(in_Position, 1.0);\n"
                        "    v_vColour = in_Colour;\n"
                        "    v_vTexcoord = in_TextureCoord;\n"
                        "}";
    // The first #version is inside a comment and must not be taken for the directive, which names
    // version 300 es on the next line.
    shader.pixelText = "/* #version 100 */\n#version 300 es\nprecision mediump float;\n"
                       "in vec2 v_vTexcoord;\nin vec4 v_vColour;\nuniform sampler2D lm_BaseTexture;\nout vec4 colour;\n"
                       "void main() { colour = v_vColour * texture(lm_BaseTexture, v_vTexcoord); }\n";
    ASSERT_TRUE(Load(WithShaders({shader})));
    EXPECT_FALSE(Shader_Get(0)->errorText);
    GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
    Call("shader_set", {Real(0)});
    // The quad's right edge is at x 8, so pixel 4 is covered and pixel 8 is the first one left
    // black.
    TexturedQuad(-4, 0, 8, 16, Solid(Colour(200, 100, 50)));
    EXPECT_TRUE(Near(ScreenPixel(4, 8), {200, 100, 50, 255}, 0));
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {0, 0, 0, 255}, 0));
}

// Any precision may be worked out at a higher one, and a software renderer's half
// precision costs it more than its full one: 700 x 100 is past half precision's range
// (65,504), so the product comes out 0.7 only at full precision. A uniform that the
// vertex text also uses at its own precision keeps the pixel shader's text as it was,
// so that pair still links and draws.
TEST_F(ShaderPixels, MediumPrecisionWorksAtFullPrecisionAndStillLinks)
{
    df::Shader shader = df::PassThroughShader("shMedium", {"vx", "vy"});
    shader.pixelText = "precision mediump float;\nvarying vec2 v_vTexcoord;\nvarying vec4 v_vColour;\n"
                       "uniform float vx;\nuniform float vy;\n"
                       "void main() { gl_FragColor = vec4(vx * vy / 100000.0, 0.0, 0.0, 1.0); }\n";
    df::Shader shared = df::PassThroughShader("shShared");
    shared.pixelText = "precision mediump float;\nvarying vec2 v_vTexcoord;\nvarying vec4 v_vColour;\n"
                       "uniform float shared;\n"
                       "void main() { gl_FragColor = vec4(0.5 + shared, 0.0, 0.0, 1.0); }\n";
    // A reference into the shader, so the edits below change its vertex text in place.
    std::string& vertex = *shared.vertexText;
    vertex = "uniform mediump float shared;\n" + vertex;
    // 21 is the length of "v_vColour = in_Colour". The added term makes the vertex stage really
    // use the uniform, so both stages must agree on its precision when they are linked.
    vertex.replace(vertex.find("v_vColour = in_Colour"), 21, "v_vColour = in_Colour + shared");
    ASSERT_TRUE(Load(WithShaders({shader, shared})));
    EXPECT_FALSE(Shader_Get(0)->errorText);
    EXPECT_FALSE(Shader_Get(1)->errorText);
    // Each call clears, draws with one shader and resets it, so the two results do not depend on
    // each other.
    const auto draw = [&](int32_t index) {
        GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
        Call("shader_set", {Real(index)});
        TexturedQuad(-4, 0, 8, 16, Solid(Colour(255, 255, 255)));
        Call("shader_reset", {});
        return ScreenPixel(4, 8);
    };
    // The values are written while shader 0 is current, and draw(0) then sets the same shader and
    // finds them still there.
    Call("shader_set", {Real(0)});
    Call("shader_set_uniform_f", {Call("shader_get_uniform", {Real(0), Str("vx")}), Real(700)});
    Call("shader_set_uniform_f", {Call("shader_get_uniform", {Real(0), Str("vy")}), Real(100)});
    // 700 x 100 / 100000 = 0.7, and 0.7 x 255 = 178.5, which may round either way, hence the
    // tolerance of 1.
    EXPECT_TRUE(Near(draw(0), {178, 0, 0, 255}, 1));
    // The uniform "shared" is not written and so is 0, as GL starts uniforms. 0.5 x 255 = 127.5
    // needs the same tolerance.
    EXPECT_TRUE(Near(draw(1), {127, 0, 0, 255}, 1));
}

TEST_F(ShaderPixels, VertexFormatsFeedTheInputsBySemantic)
{
    df::Shader two = df::PassThroughShader("shTwo");
    two.vertexText = kTwoCoordinatesVertex;
    two.pixelText = kTwoCoordinatesPixel;
    // Names and semantics are matched by position: in_First is fed from TEXCOORD 0 and in_Second
    // from TEXCOORD 1.
    two.attributes = {"in_Position", "in_First", "in_Second"};
    two.vertex->inputs = {{"POSITION", 0}, {"TEXCOORD", 0}, {"TEXCOORD", 1}};
    two.pixel->samplers.clear();
    const char mismatch[] = "Could not generate input layout (is there a mismatch between your shader and vertex format?)\n";
    // The load draws each shader ahead with the sprites' format, which lacks the second
    // coordinate: that shader is left to its first draw, and nothing is said.
    std::string loadLog;
    ASSERT_TRUE(Load(WithShaders({two, df::PassThroughShader("shPass")}), &loadLog));
    EXPECT_EQ(loadLog.find(mismatch), std::string::npos) << loadLog;

    auto* format = new CVertexFormat();
    // The order in which elements are added is the order in the vertex: 12 + 8 + 8 = 28 bytes, the
    // layout of the Vertex struct below.
    format->AddElement(VERTEX_TYPE_FLOAT3, VERTEX_USAGE_POSITION, 1);
    format->AddElement(VERTEX_TYPE_FLOAT2, VERTEX_USAGE_TEXCOORD, 4);
    format->AddElement(VERTEX_TYPE_FLOAT2, VERTEX_USAGE_TEXCOORD, 8);
    const uint32_t id = VertexFormat_AddToTable(format);
    struct Vertex {
        float x, y, z, u0, v0, u1, v1;
    };
    // The coordinates are the same at all six corners, so the whole quad has one colour: 0.2 x 255
    // = 51 and 0.8 x 255 = 204.
    const Vertex v[6] = {{0, 0, 0, 0.2f, 0, 0.8f, 0},   {16, 0, 0, 0.2f, 0, 0.8f, 0}, {0, 16, 0, 0.2f, 0, 0.8f, 0},
                         {0, 16, 0, 0.2f, 0, 0.8f, 0}, {16, 0, 0, 0.2f, 0, 0.8f, 0}, {16, 16, 0, 0.2f, 0, 0.8f, 0}};
    GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
    Call("shader_set", {Real(0)});
    std::memcpy(Graphics_AllocVertices(PR_TRIANGLELIST, nullptr, id, 6), v, sizeof v);
    Graphics_FlushBatch();
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {51, 204, 0, 255}));

    // The pass-through shader reads a texture coordinate that a colour vertex lacks.
    CapturedConsole log(DebugConsole);
    GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
    Call("shader_set", {Real(1)});
    // The vertices have a position and a colour but no coordinate. Drawn regardless, the quad
    // would be red; it is left out and the pixel stays at the clear colour.
    ColourQuad(0, 0, 16, 16, Colour(255, 0, 0));
    EXPECT_TRUE(Near(ScreenPixel(8, 8), {0, 0, 0, 255}, 0)) << "nothing drawn";
    EXPECT_EQ(log.Count(mismatch), 1);
    EXPECT_EQ(log.Count("Draw failed due to invalid input layout\n"), 1);
}

// Texts the device refuses: without bytecode, the stage's error; with it, the shader is
// made from its bytecode and draws.
TEST_F(ShaderPixels, TextsTheDeviceRefusesGiveTheStagesErrorOrWayToTheBytecode)
{
    df::Shader vertex = df::PassThroughShader("shBadVertex");
    vertex.vertexText = "void main() { gl_Position = undeclared; }\n";
    df::Shader pixel = df::PassThroughShader("shBadPixel");
    pixel.pixelText = "void main() { gl_FragColor = undeclared; }\n";
    df::Shader unlinked = df::PassThroughShader("shUnlinked");
    // Both texts compile by themselves, but v_vColour is a vec4 in one and a vec3 here, so it is
    // the link that fails, and this is reported as the pixel stage's error.
    unlinked.pixelText = "precision mediump float;\nvarying vec3 v_vColour;\nvoid main() { gl_FragColor = vec4(v_vColour, 1.0); }\n";
    std::vector<std::optional<df::Shader>> shaders;
    // Handles 0-2 are the shaders without bytecode and 3-5 the same three with it, in the same
    // order.
    for (const df::Shader& s : {vertex, pixel, unlinked}) shaders.push_back(WithoutBytecode(s));
    shaders.insert(shaders.end(), {vertex, pixel, unlinked});
    std::string log;
    ASSERT_TRUE(Load(WithShaders(shaders), &log));
    EXPECT_EQ(*Shader_Get(0)->errorText, "Vertex shader not compatible with this device");
    EXPECT_EQ(*Shader_Get(1)->errorText, "Pixel shader not compatible with this device");
    EXPECT_EQ(*Shader_Get(2)->errorText, "Pixel shader not compatible with this device");
    EXPECT_NE(log.find("GL ES shader does not compile"), std::string::npos);
    EXPECT_NE(log.find("GL ES shaders do not link"), std::string::npos);
    // The bytecode is still the pass-through's, so these draw the texel unchanged although their
    // texts are refused.
    for (int32_t i = 3; i < 6; i++) {
        EXPECT_FALSE(Shader_Get(i)->errorText) << i;
        GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
        Call("shader_set", {Real(i)});
        TexturedQuad(0, 0, 16, 16, Solid(Colour(200, 100, 50)));
        EXPECT_TRUE(Near(ScreenPixel(8, 8), {200, 100, 50, 255}, 0)) << i;
    }
}

// The pass-through and the tint shader each as texts and as their bytecode alone, under a
// view that moves, scales and turns the room: the same pixels, the pass-through's those
// of the built-in shaders; and again after a lost device has remade them.
TEST_F(ShaderPixels, BytecodeAloneDrawsAsTheTexts)
{
    const df::Shader pass = df::PassThroughShader("shPass"), tint = ColourTintShader("shTint");
    // Even handles have texts and odd ones bytecode alone: 0 and 1 are the pass-through, 2 and 3
    // the tint.
    ASSERT_TRUE(Load(WithShaders({pass, BytecodeOnly(pass), tint, BytecodeOnly(tint)})));
    for (int32_t i = 0; i < 4; i++) EXPECT_EQ(CallReal("shader_is_compiled", {Real(i)}), 1) << i;
    // Four different texels, one of them half transparent, so that exchanged coordinates, channels
    // or a lost alpha would change the picture.
    CD3DTexture* texture = MakeTexture(2, 2, {Colour(200, 100, 50), Colour(10, 20, 30), Colour(255, 255, 255),
                                              Colour(0, 128, 255, 128)});
    Graphics_SetViewArea(-3, 2, 20, 12, 30);
    const auto draw = [&](int32_t shader) {
        GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
        Call("shader_set", {Real(shader)});
        // Handles 2 and 3 are the tint shaders. The uniform is looked up and written at each draw,
        // so a shader remade after a lost device gets its value too.
        if (shader >= 2) {
            const TestValue handle = Call("shader_get_uniform", {Real(shader), Str("tint")});
            // No product of these comes out half way between two levels.
            Call("shader_set_uniform_f", {handle, Real(0.6), Real(1), Real(0.4), Real(1)});
        }
        // The green part of 200 in the vertex colour shows whether that colour enters the product.
        TexturedQuad(1, 3, 11, 9, texture, 0, 0, 1, 1, Colour(255, 200, 255));
        Call("shader_reset", {Real(0)});
        std::vector<Rgba> pixels;
        for (int32_t y = 0; y < kSide; y++)
            for (int32_t x = 0; x < kSide; x++) pixels.push_back(ScreenPixel(x, y));
        return pixels;
    };
    // Returns how many pixels differ at all. Both pictures have the same size, as draw fills them.
    const auto differing = [](const std::vector<Rgba>& a, const std::vector<Rgba>& b) {
        int32_t count = 0;
        for (size_t i = 0; i < a.size(); i++) count += !Near(a[i], b[i], 0);
        return count;
    };
    const std::vector<Rgba> builtIn = draw(-1), passTexts = draw(0), tintTexts = draw(2);
    int32_t covered = 0;
    for (const Rgba& pixel : builtIn) covered += pixel[0] > 0;
    // A picture with the quad missing would equal another one with it missing, so a minimum of
    // covered pixels is asked for first.
    EXPECT_GT(covered, 20);
    EXPECT_EQ(differing(passTexts, builtIn), 0) << "the pass-through's texts";
    EXPECT_EQ(differing(draw(1), passTexts), 0) << "the pass-through's bytecode";
    EXPECT_EQ(differing(draw(3), tintTexts), 0) << "the tint's bytecode";
    // Proves that the uniform has an effect; if it were ignored, the tint's texts and bytecode
    // could agree by both drawing the plain picture.
    EXPECT_GT(differing(tintTexts, passTexts), 20) << "the tint is drawn";

    ASSERT_TRUE(Graphics_EndFrame(true));
    Host::Gpu_Host()->InjectDeviceLoss();
    ASSERT_TRUE(Graphics_StartFrame());
    ASSERT_TRUE(Graphics_EndFrame(true));
    ASSERT_TRUE(Graphics_StartFrame());
    // The texture is made again on the restored device, while the shaders must have been remade by
    // the runtime itself.
    texture = MakeTexture(2, 2, {Colour(200, 100, 50), Colour(10, 20, 30), Colour(255, 255, 255), Colour(0, 128, 255, 128)});
    EXPECT_EQ(differing(draw(3), tintTexts), 0) << "the tint's bytecode after the loss";
}

// Damaged bytecode gives the stage's error and a line on the debug console, never more.
TEST_F(ShaderPixels, DamagedBytecodeIsRefused)
{
    // Without texts there is nothing to fall back on, so damage to the bytecode has to surface as
    // the stage's error.
    const df::Shader pass = BytecodeOnly(df::PassThroughShader("shPass"));
    // Four copies, each damaged in one way: cut short, one bit changed, the stages exchanged, and
    // a register out of range.
    df::Shader cut = pass, altered = pass, swapped = pass, wide = pass;
    cut.vertex->bytecode.resize(cut.vertex->bytecode.size() / 2);
    altered.pixel->bytecode[60] ^= 1; // in the resource definitions, which only the checksum covers
    // Both programs are intact but of the wrong kind. Both stages are therefore bad, and the
    // vertex stage's error is the one reported.
    std::swap(swapped.vertex->bytecode, swapped.pixel->bytecode);
    // A texture register past the device's eight.
    df::dxbc::Shader far = df::dxbc::SampledPixel(1, 9);
    df::dxbc::Emit(&far.body, df::dxbc::OP_MOV, {df::dxbc::Dst(df::dxbc::REG_OUTPUT, 0, "xyzw"),
                                                df::dxbc::Src(df::dxbc::REG_TEMP, 0, "xyzw")});
    wide.pixel = df::dxbc::Reflect(far);
    std::string log;
    ASSERT_TRUE(Load(WithShaders({cut, altered, swapped, wide}), &log));
    const char* const errors[] = {"Vertex shader not compatible with this device", "Pixel shader not compatible with this device",
                                  "Vertex shader not compatible with this device", "Pixel shader not compatible with this device"};
    for (int32_t i = 0; i < 4; i++) EXPECT_EQ(*Shader_Get(i)->errorText, errors[i]) << i;
    EXPECT_NE(log.find("Shader bytecode does not translate: "), std::string::npos) << log;
    RaisedErrors raised;
    // A shader refused for its bytecode acts like one that failed in any other way: setting it
    // raises the text kept at load.
    Call("shader_set", {Real(0)});
    EXPECT_EQ(raised.Take(), errors[0]);
}

// The stand-in's palettes, and a shader that passes colours through, draw the same from
// their texts as from their bytecode, over colours dark and light, opaque and not.
TEST_F(ShaderPixels, TheStandInsShadersDrawTheSameInEitherForm)
{
    const int32_t indexes[] = {45, 28, 30, 26};
    std::vector<std::optional<df::Shader>> shaders;
    // Each index is added twice, first with its texts and then as bytecode alone, so pair p has
    // handles 2p and 2p + 1.
    for (int32_t index : indexes) {
        shaders.push_back(standin::Shader(index));
        shaders.push_back(BytecodeOnly(standin::Shader(index)));
    }
    ASSERT_TRUE(Load(WithShaders(shaders)));
    const uint32_t colours[] = {Colour(40, 80, 200), Colour(250, 240, 10), Colour(100, 100, 100, 128), Colour(0, 0, 0)};
    for (uint32_t colour : colours) {
        CD3DTexture* texture = Solid(colour);
        const auto draw = [&](int32_t shader) {
            GR_D3D_Clear(Colour(0, 0, 0), 1.0f, CLEAR_COLOUR);
            Call("shader_set", {Real(shader)});
            // A one-texel texture over the whole target gives a single colour, so one pixel is
            // enough to compare.
            TexturedQuad(0, 0, 16, 16, texture);
            Call("shader_reset", {Real(0)});
            return ScreenPixel(8, 8);
        };
        for (int32_t pair = 0; pair < 4; pair++) {
            // Without this check a bytecode form that failed to load would show up merely as a
            // wrong colour.
            EXPECT_FALSE(Shader_Get(2 * pair + 1)->errorText);
            const Rgba texts = draw(2 * pair);
            // The two forms may round their arithmetic differently, so one level of difference is
            // allowed; with the four colours and four shaders that makes sixteen comparisons.
            EXPECT_TRUE(Near(draw(2 * pair + 1), texts, 1)) << "shader " << indexes[pair] << " over " << std::hex << colour;
        }
    }
}

// Which texts are known to draw a clear texel clear: the writer's pass-through pair, a
// palette that keeps the sampled alpha, and near copies that each break it.
TEST(ShaderTexts, OnlyPlainFormsAreKnownToDrawClearTexelsClear)
{
    const df::Shader pass = df::PassThroughShader("shPass", {"vy"});
    const std::string passVertex = *pass.vertexText, passPixel = *pass.pixelText;
    const std::string head = "precision mediump float;\nvarying vec2 v_vTexcoord;\nvarying vec4 v_vColour;\n"
                             "uniform sampler2D lm_BaseTexture;\n";
    // An unfinished main: each case adds its own ending and closing brace, so the cases differ
    // just in how the result is put together.
    const std::string palette = "void main() {\n    vec4 c = v_vColour * texture2D(lm_BaseTexture, v_vTexcoord);\n"
                                "    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));\n";
    // Says the same as the pass-through's vertex text in other words, with the position built from
    // its components first.
    const std::string vertex = "attribute vec3 in_Position;\nattribute vec4 in_Colour;\nattribute vec2 in_TextureCoord;\n"
                               "varying vec2 v_vTexcoord;\nvarying vec4 v_vColour;\nuniform mat4 lm_Matrices[5];\n"
                               "void main() {\n    vec4 p = vec4(in_Position.x, in_Position.y, in_Position.z, 1.0);\n"
                               "    gl_Position = lm_Matrices[4] * p;\n    v_vColour = in_Colour;\n"
                               "    v_vTexcoord = in_TextureCoord;\n}\n";
    struct Case {
        std::string vertex, pixel;
        bool keeps;
    };
    // A clear texel has alpha 0 and must come out that way. The three accepted texts keep the
    // sampled alpha. The refused ones replace it, add to it, discard, or change the coordinate,
    // sampler, colour input or matrix. The #define and unused function cases draw just like the
    // pass-through, yet give false: the answer is true only for forms that are recognised. The
    // numbers 16 and 14 are the lengths of the vertex text being replaced, "in_TextureCoord;" and
    // "lm_Matrices[4]".
    const Case cases[] = {
        {passVertex, passPixel, true},
        {vertex, head + "// the texel first\nvoid main() { gl_FragColor = texture2D(lm_BaseTexture, v_vTexcoord) * v_vColour; }", true},
        {passVertex, head + palette + "    gl_FragColor = vec4(mix(vec3(0.1), vec3(0.9, 0.8, l), l), c.a);\n}\n", true},
        {passVertex, head + palette + "    gl_FragColor = vec4(vec3(l), 1.0);\n}\n", false},
        {passVertex, head + palette + "    c.a = 1.0;\n    gl_FragColor = vec4(vec3(l), c.a);\n}\n", false},
        {passVertex, head + palette + "    gl_FragColor = vec4(vec3(l), c.a) + vec4(0.1);\n}\n", false},
        {passVertex, head + palette + "    if (l > 0.5) discard;\n    gl_FragColor = vec4(vec3(l), c.a);\n}\n", false},
        {passVertex, head + "void main() { gl_FragColor = v_vColour * texture2D(lm_BaseTexture, v_vTexcoord * 2.0); }", false},
        {passVertex, head + "uniform sampler2D other;\nvoid main() { gl_FragColor = v_vColour * texture2D(other, v_vTexcoord); }", false},
        {passVertex, "uniform vec4 v_vColour;\nvarying vec2 v_vTexcoord;\nuniform sampler2D lm_BaseTexture;\n"
                     "void main() { gl_FragColor = v_vColour * texture2D(lm_BaseTexture, v_vTexcoord); }", false},
        {passVertex, "#define A v_vColour\n" + head + "void main() { gl_FragColor = A * texture2D(lm_BaseTexture, v_vTexcoord); }", false},
        {passVertex, head + "vec4 f() { return vec4(1.0); }\nvoid main() { gl_FragColor = v_vColour * texture2D(lm_BaseTexture, v_vTexcoord); }", false},
        {std::string(passVertex).replace(std::string(passVertex).find("in_TextureCoord;\n}"), 16, "in_TextureCoord * 0.5;"), passPixel, false},
        {std::string(passVertex).replace(std::string(passVertex).find("lm_Matrices[4]"), 14, "lm_Matrices[2]"), passPixel, false},
    };
    for (const Case& c : cases) EXPECT_EQ(Shader_KeepsClearTexels(c.vertex.c_str(), c.pixel.c_str()), c.keeps) << c.pixel;
}

} // namespace
