// External library calls on the test library (tests/support/ExternalLibrary.c) placed in
// the program folder: the external_* builtins' checks and messages, every signature, the
// long calls, texts in and out, the callbacks and their event, where libraries load from
// and what freeing one does.
#include "Files/Function/Function_External.h"
#include "Files/Networking/AsyncEvents.h"
#include "Files/Networking/HttpRequest.h"
#include "Files/Runner/CommandLine.h"
#include "Files/Support/DataStructures.h"
#include "Files/Support/Support_DLLM.h"
#include "support/BuiltinFixture.h"
#include "support/MapTexts.h"
#include "support/ObjectWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace support_dllm_test {

// Scripts use this Windows-style name. DLL_LibraryPath turns it into "libqvtestext.so", the file
// name that SetUp must give the copy in the program folder.
constexpr const char* kLibrary = "qvtestext.dll";
constexpr double kReal = 0, kText = 1; // ty_real, ty_string

// Define and DefineId go through external_define, CallId through external_call, so tests see the
// same ids, answers and reports as a script does. The ids belong to the loaded library: once
// TearDown frees it, none may be carried into another test.
class ExternalCallTest : public BuiltinFixture {
protected:
    void SetUp() override
    {
        BuiltinFixture::SetUp();
        // The copy has to be in place before the first definition, since a definition loads the
        // library from the program folder and answers -1 if it is not there.
        std::filesystem::copy_file(QV_TEST_EXTERNAL_LIBRARY, root / "prog" / "libqvtestext.so");
        Function_RegisterExternalCalls();
    }
    void TearDown() override
    {
        // This flag is global. Left on, it would make the external calls of every later test
        // answer 0.
        g_ExtensionTrace = false;
        DLL_Free(kLibrary);
        DLL_FreeAll();
        BuiltinFixture::TearDown();
    }

    // external_define (library, name, dll_cdecl, result type, n, types...).
    TestValue Define(const std::string& name, double resultType, const std::vector<double>& types,
                     const char* library = kLibrary)
    {
        // Five fixed arguments come first, and the fifth must equal the number of types appended
        // after them. Two types therefore give seven arguments in all, with a count of 2.
        std::vector<TestValue> args = {Str(library), Str(name.c_str()), Real(0), Real(resultType),
                                       Real(double(types.size()))};
        for (double type : types) args.push_back(Real(type));
        return Call("external_define", args);
    }
    // Use this where the definition should succeed, since it expects that nothing was reported.
    // The check does not stop the test, so a refused definition still returns its -1 to the
    // caller. Tests of refusals use Define and take the report themselves.
    double DefineId(const std::string& name, double resultType, const std::vector<double>& types)
    {
        TestValue id = Define(name, resultType, types);
        EXPECT_TRUE(NoReport()) << name;
        return id.real;
    }
    // The arguments are taken by value because the id is inserted in front of them; the caller's
    // vector stays as it was and can be used again.
    TestValue CallId(double id, std::vector<TestValue> args = {})
    {
        args.insert(args.begin(), Real(id));
        return Call("external_call", args);
    }
};

// Each row of the builtin layer's table: the definition checks with their messages, and
// the calls that DLL_Call refuses.
TEST_F(ExternalCallTest, DefinitionsAndCallsAreCheckedAsTheBuiltinsSay)
{
    struct Case {
        const char* what;
        std::vector<TestValue> args;
        const char* message;
    };
    std::vector<TestValue> seventeen = {Str(kLibrary), Str("sum16"), Real(0), Real(0), Real(17)};
    // 22 is the 5 fixed arguments plus 17 types. The list agrees with its own count, so the limit
    // of 16 is the only rule it breaks.
    seventeen.resize(22, Real(0));
    const std::vector<Case> cases = {
        {"n = 2 with 6 arguments", {Str(kLibrary), Str("sig_111"), Real(0), Real(0), Real(2), Real(0)},
         "Wrong number of arguments to external_define()"},
        {"fewer than 5 arguments", {Str(kLibrary), Str("sig_1")}, "Wrong number of arguments to external_define()"},
        {"n = 17", seventeen, "DLL functions can have at most 16 arguments"},
        {"n = 5 with a text",
         {Str(kLibrary), Str("sum16"), Real(0), Real(0), Real(5), Real(0), Real(0), Real(kText), Real(0), Real(0)},
         "DLL functions with more than 4 arguments cannot have string arguments"},
        {"a missing export", {Str(kLibrary), Str("no_such_export"), Real(0), Real(0), Real(0)},
         "Error defining an external function."},
        {"a missing library", {Str("nowhere.dll"), Str("sig_1"), Real(0), Real(0), Real(0)},
         "Error defining an external function."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every refusal answers -1 and leaves one message to take. The reports must be taken here,
        // or the NoReport checks further down would fail on them.
        EXPECT_EQ(Call("external_define", c.args).real, -1);
        EXPECT_TRUE(TakeReport(c.message));
    }

    // Four texts are allowed, and a type of 2 is a real.
    EXPECT_GE(DefineId("sig_22222", kText, {kText, kText, kText, kText}), 0);
    // The function multiplies each argument by its place, so 3 and 4 give 3 * 1 + 4 * 2 = 11.
    // Swapped arguments would give 10 and be noticed.
    const double twice = DefineId("sig_111", kReal, {2, 2});
    EXPECT_EQ(CallId(twice, {Real(3), Real(4)}).real, 3 + 2 * 4);

    // A negative id comes back as -1 from external_call, while the refused calls below answer 0.
    // None of them reports anything, which the last line of the test checks.
    EXPECT_EQ(CallId(-3).real, -1);
    EXPECT_EQ(CallId(twice, {Real(3), Real(4), Real(5)}).real, 0) << "one argument too many";
    const double three = DefineId("sig_1111", kReal, {kReal, kReal, kReal});
    // Two arguments for a three-argument definition. The 0 means the function did not run: with 1
    // and 2 at their places the sum would have been at least 5.
    EXPECT_EQ(Call("external_call2", {Real(three), Real(1), Real(2)}).real, 0);
    EXPECT_EQ(Call("external_call1", {Real(-1), Real(1)}).real, 0) << "a numbered call passes -1 on";
    EXPECT_EQ(Call("external_call3", {Real(three), Real(1), Real(2), Real(3)}).real, 1 + 4 + 9);
    EXPECT_EQ(CallId(99, {Real(1)}).real, 0) << "an id nothing defined";
    EXPECT_TRUE(NoReport());
}

// The numbered definitions read only their fixed arguments.
TEST_F(ExternalCallTest, NumberedDefinitionsTakeTheirTypesInPlace)
{
    // Unlike external_define, this form has no calling convention and no count: the two argument
    // types follow the name and the result type comes last. Here that is a real, a text and a text
    // result, so 8 and "xy" come back as "n8,sxy,".
    const double text = Call("external_define2", {Str(kLibrary), Str("sig_212"), Real(kReal), Real(kText),
                                                  Real(kText)}).real;
    ASSERT_GE(text, 0);
    TestValue both = Call("external_call2", {Real(text), Real(8), Str("xy")});
    EXPECT_STREQ(ScriptValue_GetStringText(&both), "n8,sxy,");
    // The five-argument form is given a single type and no argument types, as all five arguments
    // are reals. Five ones weighted by place make 1 + 2 + 3 + 4 + 5 = 15.
    const double reals = Call("external_define5", {Str(kLibrary), Str("sum5"), Real(kReal)}).real;
    ASSERT_GE(reals, 0);
    EXPECT_EQ(Call("external_call5", {Real(reals), Real(1), Real(1), Real(1), Real(1), Real(1)}).real, 15);
    EXPECT_TRUE(NoReport());
}

// Every signature code of up to four arguments, each argument at its place.
TEST_F(ExternalCallTest, EveryShortSignatureGetsItsArgumentsInOrder)
{
    // The values all differ, and the texts have lengths 1 to 4, so an argument that lands at the
    // wrong place changes the text result. The reals are exact in binary and print briefly with
    // %g.
    const double numbers[] = {1.5, 2.25, -3, 40};
    const char* const texts[] = {"a", "bb", "ccc", "dddd"};
    int32_t signatures = 0;
    for (int32_t count = 0; count <= 4; count++) {
        // Bit i of the mask makes argument i a text. With no arguments the loop still runs once,
        // for the functions that take nothing.
        for (int32_t mask = 0; mask < (1 << count); mask++) {
            for (double resultType : {kReal, kText}) {
                std::string code = resultType == kText ? "2" : "1";
                std::vector<double> types;
                std::vector<TestValue> args;
                std::string expectedText;
                double expectedSum = 0;
                for (int32_t i = 0; i < count; i++) {
                    const bool isText = (mask >> i) & 1;
                    // Digits are put in front, so the name reads from the last argument back to
                    // the first and ends with the result. Take count 2, mask 2 and a real result:
                    // "1" becomes "11" for the real 1.5, then "211" for the text "bb". The
                    // expected sum is 1 * 1.5 + 2 * 2 = 5.5, a text counting as its length.
                    code.insert(code.begin(), isText ? '2' : '1');
                    types.push_back(isText ? kText : kReal);
                    if (isText) {
                        args.push_back(Str(texts[i]));
                        expectedText += std::string("s") + texts[i] + ",";
                        expectedSum += (i + 1) * double(std::strlen(texts[i]));
                    } else {
                        args.push_back(Real(numbers[i]));
                        char part[32];
                        std::snprintf(part, sizeof part, "n%g,", numbers[i]);
                        expectedText += part;
                        expectedSum += (i + 1) * numbers[i];
                    }
                }
                SCOPED_TRACE("sig_" + code);
                const double id = DefineId("sig_" + code, resultType, types);
                ASSERT_GE(id, 0);
                TestValue result = CallId(id, args);
                if (resultType == kText) {
                    ASSERT_EQ(ScriptValue_Kind(&result), VALUE_STRING);
                    EXPECT_EQ(ScriptValue_GetStringText(&result), expectedText);
                } else {
                    ASSERT_EQ(ScriptValue_Kind(&result), VALUE_REAL);
                    EXPECT_DOUBLE_EQ(result.real, expectedSum);
                }
                signatures++;
            }
        }
    }
    // Up to four arguments give 1 + 2 + 4 + 8 + 16 = 31 combinations, each with two result types.
    // The count shows that no combination was skipped.
    EXPECT_EQ(signatures, 62);
}

TEST_F(ExternalCallTest, SixteenRealsReachTheFunction)
{
    // More than four arguments are allowed only when all are reals. Each value equals its place,
    // so the sum is 1 + 4 + ... + 256 = 1496.
    const double id = DefineId("sum16", kReal, std::vector<double>(16, kReal));
    std::vector<TestValue> args;
    double expected = 0;
    for (int32_t i = 1; i <= 16; i++) {
        args.push_back(Real(i));
        expected += i * i;
    }
    EXPECT_EQ(CallId(id, args).real, expected);
    args.pop_back();
    EXPECT_EQ(CallId(id, args).real, 0) << "fifteen of sixteen";
    // One argument was popped above, so this adds two and makes seventeen, one more than the
    // definition takes.
    args.resize(17, Real(1));
    EXPECT_EQ(CallId(id, args).real, 0) << "seventeen";
}

// Texts go as copies that live for the call; a text result is copied, null as "".
TEST_F(ExternalCallTest, TextsAreCopiedBothWays)
{
    const double none = DefineId("null_text", kText, {});
    TestValue empty = CallId(none);
    // The kind matters as much as the text: a call that was not made answers a real 0, so a string
    // shows that the function ran and returned null.
    ASSERT_EQ(ScriptValue_Kind(&empty), VALUE_STRING);
    EXPECT_STREQ(ScriptValue_GetStringText(&empty), "");

    TestValue kept = Str("keep me");
    // The second value is passed so that, if the two share their characters, a write by the
    // library into the original would show up in the first.
    TestValue shared = kept;
    const double scribble = DefineId("scribble", kReal, {kText});
    EXPECT_EQ(CallId(scribble, {shared}).real, 7);
    EXPECT_STREQ(ScriptValue_GetStringText(&kept), "keep me") << "the library wrote over a copy";

    // A pointer goes as itself; a number or undefined for a text makes no call.
    char bytes[] = "zz";
    const double echo = DefineId("sig_22", kText, {kText});
    TestValue pointed = CallId(echo, {Ptr(bytes)});
    EXPECT_STREQ(ScriptValue_GetStringText(&pointed), "szz,");
    // The definition promises a text, yet the answer is a real 0. That is how a caller can tell a
    // refused argument from an empty text result.
    for (TestValue wrong : {Real(5), TestValue()}) {
        TestValue result = CallId(echo, {wrong});
        EXPECT_EQ(ScriptValue_Kind(&result), VALUE_REAL);
        EXPECT_EQ(result.real, 0);
    }
}

// "-ext": every call answers real 0 at once.
TEST_F(ExternalCallTest, TheExtSwitchMakesEveryCallAnswerZero)
{
    const double echo = DefineId("sig_22", kText, {kText});
    // Set after the definition, so the id is a good one and the 0 can come only from the switch;
    // without it the answer would be the text "sx,".
    g_ExtensionTrace = true;
    TestValue result = CallId(echo, {Str("x")});
    EXPECT_EQ(ScriptValue_Kind(&result), VALUE_REAL);
    EXPECT_EQ(result.real, 0);
}

// Only a file name of the program folder loads: a ".dll" name as its "lib<name>.so", never
// from the save folder, never through a folder part.
TEST_F(ExternalCallTest, LibrariesLoadFromTheProgramFolderByFileNameOnly)
{
    EXPECT_EQ(DLL_LibraryPath(kLibrary), (root / "prog" / "libqvtestext.so").string());
    EXPECT_EQ(DLL_LibraryPath("libqvtestext.so"), DLL_LibraryPath(kLibrary));
    // The ending is matched in either case, but the rest of the name keeps its own. No file of
    // this name was copied, so the path is worked out without looking for the file.
    EXPECT_EQ(DLL_LibraryPath("QVTESTEXT.DLL"), (root / "prog" / "libQVTESTEXT.so").string());
    // The backslash counts as a folder separator too. That entry leads back to the program folder,
    // so it is refused for its form and not because the library cannot be found.
    for (const char* refused : {"", ".", "..", "sub/qvtestext.dll", "..\\prog\\qvtestext.dll",
                                "/usr/lib/x86_64-linux-gnu/libm.so.6"}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(DLL_LibraryPath(refused), "");
        EXPECT_EQ(Define("sig_1", kReal, {}, refused).real, -1);
        EXPECT_TRUE(TakeReport("Error defining an external function."));
    }
    EXPECT_GE(DefineId("sig_1", kReal, {}), 0);

    // A library in the save folder is not looked at.
    std::filesystem::create_directories(SaveFolder());
    // The copy is a working library under the very name that "saved.dll" maps to, so the failure
    // below can come only from the folder it lies in.
    std::filesystem::copy_file(root / "prog" / "libqvtestext.so", SaveFolder() / "libsaved.so");
    EXPECT_EQ(Define("sig_1", kReal, {}, "saved.dll").real, -1);
    EXPECT_TRUE(TakeReport("Error defining an external function."));
    EXPECT_NE(console.text.find("LoadLibraryA failed with error code 2\n"), std::string::npos) << console.text;
}

// Two definitions share the library's one load; after external_free both call nothing
// until a definition loads it again.
TEST_F(ExternalCallTest, FreeingALibraryStopsEveryDefinitionOfIt)
{
    const double one = DefineId("sig_11", kReal, {kReal});
    const double two = DefineId("RegisterCallbacks", kReal, {kReal, kReal, kReal, kReal});
    const double count = DefineId("registrations", kReal, {});
    // Defining "RegisterCallbacks" already registered once, without a call. A separate load for
    // this third definition would have its own counter and answer 0.
    EXPECT_EQ(CallId(count).real, 1) << "one load: the library's state is shared";
    EXPECT_EQ(CallId(one, {Real(6)}).real, 6);
    Call("external_free", {Str(kLibrary)});
    EXPECT_EQ(CallId(one, {Real(6)}).real, 0);
    EXPECT_EQ(CallId(two, {Real(0), Real(0), Real(0), Real(0)}).real, 0);
    // This definition loads the library again with its counter back at 0, and "RegisterCallbacks"
    // is not defined this time. Ids from before the free are not revived, so a script has to
    // define its functions anew.
    const double again = DefineId("registrations", kReal, {});
    EXPECT_EQ(CallId(again).real, 0) << "loaded afresh";
    EXPECT_EQ(CallId(one, {Real(6)}).real, 0) << "the old definitions stay freed";
}

// "RegisterCallbacks" gets the four callbacks at its definition; what the library posts
// through them from its own thread arrives through the pump as an Async event.
TEST_F(ExternalCallTest, CallbacksPostAnEventThatThePumpDelivers)
{
    ObjectWorld world;
    ASSERT_TRUE(world.Load({ObjectWorld::Obj("objListener", -1, {datafile::Event{7, 70, 1}})}));
    world.Create(0);
    std::vector<std::map<std::string, std::string>> seen;
    // The map is turned into plain strings while the event runs, so the checks after the pump do
    // not depend on the map still being there.
    world.onCall = [&](int, CInstance*, CInstance*) { seen.push_back(MapTexts(g_AsyncLoadMapId)); };

    // The definition alone hands over the callbacks: its id is dropped and the function is never
    // called, yet registrations answers 1 on the next line.
    DefineId("RegisterCallbacks", kReal, {});
    EXPECT_EQ(CallId(DefineId("registrations", kReal, {})).real, 1);
    // The second number, 70, is also the second field of the listener's event. The first, 7,
    // returns as "value" in the map.
    EXPECT_EQ(CallId(DefineId("post_event", kReal, {kReal, kReal}), {Real(7), Real(70)}).real, 1);
    Async_PumpEvents();
    ASSERT_EQ(seen.size(), 1u);
    // MapTexts puts quotes around texts and leaves numbers bare, so this also checks that "value"
    // arrived as a number.
    EXPECT_EQ(seen[0], (std::map<std::string, std::string>{{"from", "'qvtestext'"}, {"value", "7"}, {"kind", "'posted'"}}));
    HTTP_FreeRequests();
    DS_FreeAll();
}

} // namespace support_dllm_test
