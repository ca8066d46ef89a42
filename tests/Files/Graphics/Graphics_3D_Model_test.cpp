// 3D models on the recording device: the model table, recording through the graphics
// recorder (strips and fans made lists, recolouring, one batch per texture, the world
// matrix around a submit), and the text form in files and buffers, damaged ones too.
#include "Files/Buffer/Buffer.h"
#include "Files/Buffer/Function_Buffer.h"
#include "Files/Graphics/Graphics_3D_Model.h"
#include "Files/Graphics/Matrix.h"
#include "Files/Graphics_API/GraphicsRecorder.h"
#include "tests/Files/Graphics/Legacy3DFixture.h"

#include <string>

namespace {

using namespace std::string_literals;

// Models are built and drawn through the runtime's functions, as a program would do it, and then
// inspected directly through the model table. `Draws()` gives the draws made since it was last
// called, so a test can check one step after another.
class Models3D : public Legacy3DBuiltins {
protected:
    // The result is the model's index in the table, which the other functions take as their first
    // argument.
    int32_t NewModel() { return int32_t(CallReal("d3d_model_create")); }
    // A primitive of n draw-colour vertices whose x is their number.
    void AddPrimitive(int32_t model, int32_t kind, int32_t n)
    {
        // This leaves n + 2 commands in the model: the begin, one for each vertex, and the end.
        // The tests that count commands rely on it, so a primitive of one point counts as 3.
        Call("d3d_model_primitive_begin", {Real(model), Real(kind)});
        for (int32_t i = 0; i < n; i++) Call("d3d_model_vertex", {Real(model), Real(i), Real(0), Real(0)});
        Call("d3d_model_primitive_end", {Real(model)});
    }
    // The model is a double so that a test can pass an index no int32_t holds, such as 1e12.
    void Draw(double model, double texture = -1, double x = 0)
    {
        Call("d3d_model_draw", {Real(model), Real(x), Real(0), Real(0), Real(texture)});
    }
    // Saves under a fixed name, so a second call within a test replaces the first file. The tests
    // that load "model.txt" read what this wrote.
    std::string SaveFileText(int32_t model)
    {
        Call("d3d_model_save", {Real(model), Str("model.txt")});
        return ReadFile(SaveFolder() / "model.txt");
    }
    // The index must name a live model: `Model3D_Get` gives nullptr for an empty slot, and this
    // follows the pointer unchecked.
    const C3DModel& Model(int32_t index) { return *Model3D_Get(index); }
};

TEST_F(Models3D, StripsAndFansAreRecordedAsTriangleLists)
{
    const int32_t strip = NewModel(), fan = NewModel();
    AddPrimitive(strip, PR_TRIANGLESTRIP, 5);
    AddPrimitive(fan, PR_TRIANGLEFAN, 4);
    Draw(strip);
    Draw(fan);
    const std::vector<RecordedDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].kind, PR_TRIANGLELIST);
    // A strip of n vertices becomes n - 2 triangles, here (0, 1, 2), (3, 2, 1) and (2, 3, 4). The
    // second is reversed because winding alternates along a strip, and a list needs the same
    // winding throughout.
    EXPECT_EQ(Xs(draws[0]), (std::vector<float>{0, 1, 2, 3, 2, 1, 2, 3, 4}));
    // A fan repeats its first vertex in each triangle: (0, 1, 2) and (0, 2, 3).
    EXPECT_EQ(Xs(draws[1]), (std::vector<float>{0, 1, 2, 0, 2, 3}));
}

TEST_F(Models3D, ListsOfEachKindGoToTheirOwnVertexBuffers)
{
    const int32_t model = NewModel();
    AddPrimitive(model, PR_LINESTRIP, 3);
    AddPrimitive(model, PR_POINTLIST, 2);
    AddPrimitive(model, PR_TRIANGLELIST, 3);
    AddPrimitive(model, PR_TRIANGLESTRIP, 2); // too short: nothing
    Draw(model);
    const std::vector<RecordedDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 3u);
    // The draws come as triangles, lines, points, whatever the order of recording, which here was
    // lines, points, triangles.
    EXPECT_EQ(draws[0].kind, PR_TRIANGLELIST);
    EXPECT_EQ(draws[1].kind, PR_LINELIST);
    // A line strip of 3 vertices is two segments, (0, 1) and (1, 2), with the middle vertex
    // doubled.
    EXPECT_EQ(Xs(draws[1]), (std::vector<float>{0, 1, 1, 2}));
    EXPECT_EQ(draws[2].kind, PR_POINTLIST);
}

TEST_F(Models3D, ADrawColourChangeRecoloursOnlyTheVerticesThatTookIt)
{
    const int32_t model = NewModel();
    Call("d3d_model_primitive_begin", {Real(model), Real(PR_TRIANGLELIST)});
    Call("d3d_model_vertex", {Real(model), Real(0), Real(0), Real(0)});
    Call("d3d_model_vertex_colour", {Real(model), Real(1), Real(0), Real(0), Real(0x00FF00), Real(1)});
    Call("d3d_model_vertex", {Real(model), Real(2), Real(0), Real(0)});
    Call("d3d_model_primitive_end", {Real(model)});
    // Anything but exactly one draw gives an empty list, so a wrong number of draws fails the
    // comparison below instead of being read past.
    auto colours = [&] {
        std::vector<uint32_t> out;
        const std::vector<RecordedDraw> draws = Draws();
        if (draws.size() == 1)
            for (const DrawnVertex& v : VerticesOf(draws[0])) out.push_back(v.colour);
        return out;
    };
    g_DrawColour = int32_t(0xFF0000FFu); // red
    Draw(model);
    // Bit 0 of a colour marks how the vertex got it: set for an explicit colour, cleared for one
    // taken from the draw colour. Red 0xFF0000FF is therefore stored as 0xFF0000FE and the
    // explicit green 0xFF00FF00 as 0xFF00FF01, one step of red either way. A later draw colour
    // replaces just the vertices with the bit clear.
    EXPECT_EQ(colours(), (std::vector<uint32_t>{0xFF0000FE, 0xFF00FF01, 0xFF0000FE}));
    g_DrawColour = int32_t(0xFFFF0000u); // blue
    Draw(model);
    EXPECT_EQ(colours(), (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF01, 0xFFFF0000}));
    EXPECT_EQ(Model(model).m_batches.size(), 1u) << "recoloured, not recorded again";
}

TEST_F(Models3D, EachTextureKeepsItsBatchRecordedOnce)
{
    const uint8_t white[4] = {255, 255, 255, 255};
    const int32_t texture = Texture_CreateFromPixels(1, 1, white, 4);
    const int32_t model = NewModel();
    AddPrimitive(model, PR_TRIANGLELIST, 3);
    // The first draw with a given texture records the commands present at that moment; the next
    // one with the same texture reuses that batch.
    Draw(model);
    Draw(model, texture);
    // Both batches exist by now, so these commands are in neither, and the two draws that follow
    // still show 3 vertices.
    AddPrimitive(model, PR_TRIANGLELIST, 3);
    Draw(model);
    Draw(model, texture);
    std::vector<RecordedDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(Model(model).m_batches.size(), 2u);
    EXPECT_EQ(draws[2].count, 3) << "a vertex added after the first draw is not in that texture's batch";
    EXPECT_EQ(draws[3].texture, Texture_GetNative(texture));

    // A freed texture is never drawn from its old batch.
    Texture_Free(texture);
    Draw(model, texture);
    draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, nullptr);
    EXPECT_EQ(draws[0].count, 6) << "recorded again, with every command";

    // Clearing drops the commands together with the batches. Had the old commands stayed, the next
    // draw would have 6 + 3 = 9 vertices.
    Call("d3d_model_clear", {Real(model)});
    EXPECT_TRUE(Model(model).m_batches.empty());
    AddPrimitive(model, PR_TRIANGLELIST, 3);
    Draw(model);
    EXPECT_EQ(Draws()[0].count, 3);
}

TEST_F(Models3D, ASubmitMovesTheModelInItsOwnSpaceAndPutsTheWorldBack)
{
    Matrix44 world;
    // With an identity world, moving before or after it would give the same matrix; the quarter
    // turn makes the order visible.
    Matrix_BuildRotationZ(&world, 90);
    Graphics_SetMatrix(MATRIX_WORLD, world);
    // Switched off beforehand so that the check at the end shows whether the draw left the setting
    // as it found it.
    Graphics_SetRepeat(false);
    const int32_t model = NewModel();
    AddPrimitive(model, PR_POINTLIST, 1);
    Draw(model, -1, 10);
    const std::vector<RecordedDraw> draws = Draws();
    ASSERT_EQ(draws.size(), 1u);
    // (0, 0, 0) moved to (10, 0, 0), then turned a quarter round: off the x axis.
    Matrix44 view, projection, expected, viewProjection, translation;
    Graphics_GetMatrix(MATRIX_VIEW, &view);
    Graphics_GetMatrix(MATRIX_PROJECTION, &projection);
    Matrix_SetIdentity(&translation);
    // Vectors are rows multiplied from the left, so element 12 holds the x translation, and the
    // product reads in the order applied: translation, world, view, projection.
    translation.m[12] = 10;
    Matrix_Multiply(&viewProjection, view, projection);
    Matrix44 moved;
    Matrix_Multiply(&moved, translation, world);
    Matrix_Multiply(&expected, moved, viewProjection);
    for (int32_t i = 0; i < 16; i++) EXPECT_NEAR(draws[0].worldViewProjection.m[i], expected.m[i], 1e-5) << i;
    Matrix44 after;
    Graphics_GetMatrix(MATRIX_WORLD, &after);
    // Compared exactly: the world has to be the saved matrix put back. Undoing the translation by
    // arithmetic could leave rounding errors.
    for (int32_t i = 0; i < 16; i++) EXPECT_EQ(after.m[i], world.m[i]);
    EXPECT_FALSE(Graphics_GetRepeat());
}

TEST_F(Models3D, TheTableReusesTheFirstEmptySlotAndIgnoresBadIndices)
{
    EXPECT_EQ(NewModel(), 0);
    EXPECT_EQ(NewModel(), 1);
    Call("d3d_model_destroy", {Real(0)});
    EXPECT_EQ(Model3D_Get(0), nullptr);
    EXPECT_EQ(NewModel(), 0);
    // Below the table, an empty slot just past the two models in use, and a number too large for
    // an int32_t. Each call must do nothing, without raising an error report.
    for (double bad : {-1.0, 2.0, 1e12}) {
        Call("d3d_model_vertex", {Real(bad), Real(0), Real(0), Real(0)});
        Draw(bad);
        EXPECT_EQ(CallReal("d3d_model_load", {Real(bad), Str("model.txt")}), 0);
    }
    EXPECT_TRUE(Draws().empty());
    EXPECT_TRUE(NoReport());
}

TEST_F(Models3D, TheFileFormKeepsIntegersWholeAndReadsThemBack)
{
    const int32_t model = NewModel();
    Call("d3d_model_vertex_colour", {Real(model), Real(1), Real(2.5), Real(-3), Real(255), Real(0.5)});
    Call("d3d_model_cylinder", {Real(model), Real(0), Real(0), Real(0), Real(10), Real(10), Real(20), Real(1), Real(2),
                                Bool(1), Real(24)});
    // Lines end in CR LF, as the format's other writers end them.
    EXPECT_EQ(SaveFileText(model), "100\r\n2\r\n"
                                   "3     1.0000     2.5000    -3.0000   255.0000     0.5000     0.0000     0.0000"
                                   "     0.0000     0.0000     0.0000\r\n"
                                   "11     0.0000     0.0000     0.0000    10.0000    10.0000    20.0000     1.0000"
                                   "     2.0000     1.0000    24.0000\r\n");
    const int32_t loaded = NewModel();
    EXPECT_EQ(CallReal("d3d_model_load", {Real(loaded), Str("model.txt")}), 1);
    const std::vector<C3DModelCommand>& commands = Model(loaded).m_commands;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, 3);
    // Colours, the closed flag and step counts are held as integers, the other numbers as floats,
    // and the command's kind decides which. They are converted for the text, 255 becoming
    // 255.0000, and must be turned back on loading, so the member read here has to match the kind.
    EXPECT_EQ(commands[0].p[3].i, 255);
    EXPECT_EQ(commands[0].p[4].f, 0.5f);
    EXPECT_EQ(commands[1].p[8].i, 1);
    EXPECT_EQ(commands[1].p[9].i, 24);
    EXPECT_EQ(commands[1].p[7].f, 2);
}

TEST_F(Models3D, TheBufferFormLoadsFromItsStartWhereverThePositionIs)
{
    Function_RegisterBuffers();
    const int32_t model = NewModel();
    AddPrimitive(model, PR_POINTLIST, 1);
    // Starts at 64 bytes, less than the text needs, so saving has to make the buffer grow.
    const int32_t buffer = Buffer_Create(64, buffer_grow, 1);
    Call("d3d_model_save_buffer", {Real(model), Real(buffer)});
    IBuffer* b = Buffer_Get(buffer);
    EXPECT_EQ(b->m_position, 0);
    const std::string text(reinterpret_cast<const char*>(b->m_data), size_t(b->m_usedSize));
    // In a buffer each line is a string with its own closing zero, and the numbers are not padded.
    // The s suffix keeps the zeros inside the expected string, where a plain literal would end at
    // the first. Breaking the literal after each \0 also keeps the digit that follows out of the
    // escape.
    EXPECT_EQ(text, "100\n\0"
                    "3\n\0"
                    "0 1.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n\0"
                    "2 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n\0"
                    "1 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000\n\0"s);
    // Leaves the position in the middle of the text, so a load that went on from there would miss
    // the version line.
    b->Seek(buffer_seek_start, 30);
    const int32_t loaded = NewModel();
    Call("d3d_model_load_buffer", {Real(loaded), Real(buffer)});
    EXPECT_NE(console.text.find("Calling d3d_model_load_buffer\n"), std::string::npos);
    ASSERT_EQ(Model(loaded).m_commands.size(), 3u);
    // Kind 0 is the begin, and its first number is the primitive kind; 2 is the vertex and 1 the
    // end.
    EXPECT_EQ(Model(loaded).m_commands[0].p[0].f, PR_POINTLIST);
    Draw(loaded);
    EXPECT_EQ(Draws().size(), 1u);
    Buffer_Delete(buffer);
}

TEST_F(Models3D, DamagedTextsLoadWhatTheyHoldAndNoMore)
{
    C3DModel model;
    // One model serves all the reads, so each result also shows that the commands of the read
    // before are gone.
    auto read = [&](const std::string& text) {
        Model3D_ReadText(&model, reinterpret_cast<const uint8_t*>(text.data()), text.size());
        return model.m_commands.size();
    };
    EXPECT_EQ(read("100\r\n2\r\n2 1 2 3\r\n\r\n14 0 0 0 1 1 1 1 1"), 2u) << "CR LF, and a last line without one";
    // The wall is the second command although an empty line stands before it: empty lines are
    // skipped and do not use up the count.
    EXPECT_EQ(model.m_commands[1].kind, MODEL_WALL);
    EXPECT_EQ(model.m_commands[1].p[7].f, 1);
    EXPECT_EQ(read("101\n1\n2 1 2 3\n"), 0u);
    EXPECT_EQ(read(" 100\n1\n2 1 2 3\n"), 0u) << "the first line is exactly 100";
    EXPECT_EQ(read("100\n-4\n2 1 2 3\n"), 0u);
    EXPECT_EQ(read("100\n1\n2 1 2 3\n2 4 5 6\n"), 1u) << "the count ends the commands";
    // A count far above the lines reserves nothing for it.
    EXPECT_EQ(read("100\n99999999\n3 0 0 0 16777215 1\n"), 1u);
    EXPECT_LT(model.m_commands.capacity(), 64u);
    // 16777215 is 0xFFFFFF, the largest colour. A float holds integers exactly up to 2 to the
    // 24th, so it survives even if it passes through one.
    EXPECT_EQ(model.m_commands[0].p[3].i, 16777215);
    // Numbers stop at the first that does not read; the rest stay 0.
    EXPECT_EQ(read("100\n2\n3 1 x 3\nnonsense\n"), 2u);
    EXPECT_EQ(model.m_commands[0].p[0].f, 1);
    EXPECT_EQ(model.m_commands[0].p[2].f, 0);
    // A line with no readable number still counts as a command, of kind 0 with its numbers at 0.
    EXPECT_EQ(model.m_commands[1].kind, 0);
    EXPECT_EQ(read("100"), 0u);
}

TEST_F(Models3D, FilesStayInsideTheSaveAreaAndTheProgramFolder)
{
    const int32_t model = NewModel();
    AddPrimitive(model, PR_POINTLIST, 1);
    Call("d3d_model_save", {Real(model), Str("../outside.txt")});
    EXPECT_FALSE(std::filesystem::exists(SaveFolder().parent_path() / "outside.txt"));
    EXPECT_EQ(CallReal("d3d_model_load", {Real(model), Str("../outside.txt")}), 0);
    EXPECT_NE(console.text.find("d3d_model_load - unable to find file ../outside.txt\n"), std::string::npos);
    EXPECT_EQ(Model(model).m_commands.size(), 3u) << "a file not found leaves the model as it was";

    // Shipped beside the data file, and a version line that is not 100: found, empty.
    WriteFile(root / "prog" / "shipped.txt", "101\n1\n2 1 2 3\n");
    // The result says that the file was found, not that it held a model. Once a file is found the
    // old commands go, even if the text then gives none, unlike the failed search above.
    EXPECT_EQ(CallReal("d3d_model_load", {Real(model), Str("shipped.txt")}), 1);
    EXPECT_TRUE(Model(model).m_commands.empty());
}

} // namespace
