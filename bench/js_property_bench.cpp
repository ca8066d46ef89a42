// An own-property read of the object runtime by name, through the hook lookup and the
// default get hook, against a plain read of the same slot by its id, measured in turns
// within one run: the ratio is what finding the hook and the name's id costs.
#include "Files/Code/ScriptObject.h"
#include "Files/Code/Value.h"
#include "Files/Javascript/JS_Object.h"
#include "Files/Variable/Variable.h"
#include "bench/SameRun.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {
constexpr int kProperties = 16;
constexpr int kPasses = 256;

struct Fixture {
    Fixture()
    {
        Variable_InitNameTables(0, 64, 0);
        ScriptValue value;
        JS_NewPlainObject(&value);
        object = value.obj;
        for (int i = 0; i < kProperties; i++) {
            names.push_back("property" + std::to_string(i));
            ScriptValue number;
            number.real = i;
            number.flags = JS_ATTRIBUTES;
            number.kind = VALUE_REAL;
            JS_DefineOwnProperty(object, names.back().c_str(), &number, false);
            ids.push_back(Variable_FindSlotIdForName(object, names.back().c_str()));
        }
    }
    ~Fixture()
    {
        GC_DisposeObject(object, false);
        Variable_InitNameTables(0, 0, 0);
    }
    double ByName() const
    {
        double sum = 0;
        for (int pass = 0; pass < kPasses; pass++)
            for (const std::string& name : names) {
                ScriptValue out;
                JS_GetPropertyValue(object, &out, name.c_str());
                sum += out.real;
                ScriptValue_Release(&out);
            }
        return sum;
    }
    double BySlot() const
    {
        double sum = 0;
        for (int pass = 0; pass < kPasses; pass++)
            for (int32_t id : ids) {
                ScriptValue out;
                Op_CopyValue(&out, object->GetVariableSlot(id));
                sum += out.real;
                ScriptValue_Release(&out);
            }
        return sum;
    }
    ZBObjectBase* object;
    std::vector<std::string> names;
    std::vector<int32_t> ids;
};

void BM_OwnPropertyReadRatio(benchmark::State& state)
{
    Fixture f;
    SameRunFastest fastest;
    for (auto _ : state) {
        fastest = SameRun_Fastest(
            200, [&] { benchmark::DoNotOptimize(f.ByName()); }, [&] { benchmark::DoNotOptimize(f.BySlot()); });
        state.SetIterationTime(fastest.first * 1e-9);
    }
    const double reads = double(kPasses) * kProperties;
    SameRun_Count(state, fastest, "hook_ns", "slot_ns", 1.0 / reads);
}
BENCHMARK(BM_OwnPropertyReadRatio)->UseManualTime()->Iterations(3);
} // namespace
