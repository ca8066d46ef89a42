// The bytecode assembler: text decodes back to the same instruction fields, and a
// data file carrying assembled code loads with its operands patched.
#include "tools/datafile/Assembler.h"

#include "Files/Code/VM.h"
#include "Files/Runner/GameFileFixture.h"
#include "tools/datafile/DataFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace assembler_test {
uint32_t WordAt(const std::vector<uint8_t>& code, uint32_t at)
{
    uint32_t word;
    std::memcpy(&word, code.data() + at, 4);
    return word;
}

TEST(AssemblerTest, TextDecodesToTheSameFields)
{
    datafile::Assembled a = datafile::Assemble(R"(
        top:
        push.i.e -1          ; 16-bit immediate
        pop.v.i global.$hp$[]
        sub.i.v              ; right int32, left variable
        set.d.d le
        shr.l.l unsigned mode=2
        push.v stack.$x$!
        push.v 100005.$y$
        dup.v 0x112
        push.s "hi"
        call.i show_debug_message 1
        bf top
    )");
    struct {
        uint32_t opcode, type1, type2, low;
    } expected[] = {
        {OP_PUSHI, 15, 0, 0xFFFF}, {OP_POP, 5, 2, 0xFFFB},    {OP_SUB, 2, 5, 0},      {OP_SET, 0, 0, 0x200},
        {OP_SHR, 3, 3, 0x8200},    {OP_PUSH, 5, 0, 0},        {OP_PUSH, 5, 0, 5},     {OP_DUP, 5, 0, 0x112},
        {OP_PUSH, 6, 0, 0},        {OP_CALL, 2, 0, 1},        {OP_BF, 0, 0, 0},
    };
    uint32_t at = 0;
    std::vector<uint32_t> offsets;
    for (auto& e : expected) {
        uint32_t word = WordAt(a.bytecode, at);
        offsets.push_back(at);
        EXPECT_EQ(VM_Opcode(word), e.opcode) << at;
        if (!(e.opcode & 0x20)) {
            EXPECT_EQ(VM_Type1(word), e.type1) << at;
            EXPECT_EQ(VM_Type2(word), e.type2) << at;
            EXPECT_EQ(word & 0xFFFF, e.low) << at;
        }
        at += VM_InstructionSize(word);
    }
    EXPECT_EQ(at, a.bytecode.size());
    // The branch goes back to the first word.
    EXPECT_EQ(VM_BranchWords(WordAt(a.bytecode, offsets.back())) * 4, -int32_t(offsets.back()));
    // Reference words: global with an index popped; the stack's kind with bit 28; an id.
    EXPECT_EQ(WordAt(a.bytecode, offsets[1] + 4), 0x20000000u);
    EXPECT_EQ(WordAt(a.bytecode, offsets[5] + 4), 0x90000000u);
    EXPECT_EQ(WordAt(a.bytecode, offsets[6] + 4), 0xE0000000u);
    ASSERT_EQ(a.variables.size(), 3u);
    EXPECT_EQ(a.variables[0].name, "hp");
    EXPECT_EQ(a.variables[0].instanceKind, -5);
    ASSERT_EQ(a.functions.size(), 1u);
    EXPECT_EQ(a.functions[0].offset, offsets[9]);
    ASSERT_EQ(a.strings.size(), 1u);
    EXPECT_EQ(a.strings[0].name, "hi");
    EXPECT_EQ(a.strings[0].offset, offsets[8]);

    EXPECT_THROW(datafile::Assemble("frob.i"), std::invalid_argument);
    EXPECT_THROW(datafile::Assemble("push.v x"), std::invalid_argument);
    EXPECT_THROW(datafile::Assemble("b nowhere"), std::invalid_argument);
}

using gamefile_test::GameFileTest;

const CompiledFunction kTable[] = {
    {"lum_Script_scrHello", gamefile_test::Compiled<0>, gamefile_test::CompiledScript},
    {"lum_Object_objMain_Create_0", gamefile_test::Compiled<1>},
    {"lum_Object_objMain_Step_0", gamefile_test::Compiled<2>},
    {"lum_GlobalScript_init", gamefile_test::Compiled<3>},
    {"lum_GameEnd_0", gamefile_test::Compiled<4>},
    {"lum_Script_asm", gamefile_test::Compiled<0>},
};

TEST_F(GameFileTest, AssembledCodeLoadsWithItsOperandsPatched)
{
    datafile::DataFile df = datafile::DataFile::Minimal();
    uint32_t index = datafile::AddAssembledCode(df, "lum_Script_asm", R"(
        push.v self.$score$
        push.v global.$lives$
        push.s "Hello"
        call.i show_debug_message 1
        push.s "fresh"
    )");
    ASSERT_EQ(index, 5u);
    Link([](CompiledCodeLink* l) {
        l->functions = kTable;
        l->functionCount = 6;
    });
    ASSERT_TRUE(Load(df));
    uint32_t code = CodeAt(index);
    int32_t builtin = -1;
    ASSERT_TRUE(Function_Find("show_debug_message", &builtin));
    // Every reference keeps its flags and carries the variable's id (slot 0 of each scope).
    EXPECT_EQ(Word(code + 4), 0xA0000000u | 100000);
    EXPECT_EQ(Word(code + 12), 0xA0000000u | 100000);
    // The existing string keeps its index; a new one goes to the end of the table.
    EXPECT_STREQ(GameFile_StringAt(Word(code + 20)), "Hello");
    EXPECT_EQ(Word(code + 28), uint32_t(builtin));
    EXPECT_STREQ(GameFile_StringAt(Word(code + 36)), "fresh");

    // The loaded push of a string constant makes a new record each time.
    alignas(16) uint8_t stack[64];
    uint8_t* sp = stack + sizeof stack;
    VMExecFrame frame;
    const uint8_t* push = data.data() + code + 16;
    for (int i = 0; i < 2; i++) sp = g_VMHandlers[0](Word(code + 16), sp, push + 4, &frame);
    CountedString* records[2];
    std::memcpy(records, sp, sizeof records);
    EXPECT_NE(records[0], records[1]);
    for (CountedString* s : records) {
        EXPECT_STREQ(s->text, "Hello");
        EXPECT_EQ(s->refCount, 1);
        s->DecRef();
    }
}

}  // namespace assembler_test
