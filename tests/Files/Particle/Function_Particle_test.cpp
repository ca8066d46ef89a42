// The particle builtins through the registry: every builtin given a missing system, type
// or emitter answers its default with only the messages the operations print, the names
// that share one implementation, and a system driven end to end by its builtins.
#include "Files/Particle/Effect.h"
#include "Files/Particle/Function_Particle.h"
#include "tests/Files/Particle/ParticleFixture.h"

#include <cmath>
#include <string>
#include <vector>

namespace function_particle_test {

// Adds the builtin registry to ParticleTest. The registry is shared by the whole process, so it is
// emptied on both sides of a test and holds just what Function_RegisterParticles puts there while
// the test runs.
class ParticleBuiltins : public ParticleTest {
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        Function_FreeAll();
        Function_RegisterParticles();
    }
    void TearDown() override
    {
        Function_FreeAll();
        ParticleTest::TearDown();
    }
    // Goes from name to index to function pointer, which lets two spellings be compared by
    // address. The find is an EXPECT, so an unknown name is reported as a failure by itself; f
    // starts null, and two unknown names could otherwise compare equal.
    static BuiltinFunction Implementation(const char* name)
    {
        int32_t index = -1;
        EXPECT_TRUE(Function_Find(name, &index)) << name;
        const char* found = nullptr;
        BuiltinFunction f = nullptr;
        int32_t count = 0;
        Function_GetByIndex(index, &found, &f, &count);
        return f;
    }
};

// One row is one call: the numbers and texts in args become script values through Arg, and a null
// message means the call must print nothing.
struct MissingCase {
    const char* name;
    std::vector<Arg> args;
    double result; // NaN: undefined
    const char* message;
};

TEST_F(ParticleBuiltins, MissingSystemsTypesAndEmittersAnswerTheirDefaults)
{
    // One real system and one real type exist, so a row that pairs a real handle with a missing
    // one shows which of the two was refused.
    MakeSystemAndType();
    const double none = std::nan("");
    // The tables were emptied in SetUp and hold one system and one type now, so 7 names no system,
    // no type and no emitter.
    const int32_t s = system, t = type, missing = 7;
    // Rules worth noting in the rows: the colour form of particle creation reports under the name
    // part_particles_create, a burst on a missing emitter is silent while a stream reports, and
    // the stream's emitter message has no exclamation mark although its system message has one.
    // The layer builtins answer -1 and the exists and count builtins 0.
    const MissingCase cases[] = {
        {"part_type_exists", {missing}, 0, nullptr},
        {"part_type_destroy", {missing}, none, nullptr},
        {"part_type_clear", {missing}, none, nullptr},
        {"part_type_shape", {missing, 3}, none, nullptr},
        {"part_type_sprite", {missing, 0, 1, 0, 0}, none, nullptr},
        {"part_type_size", {missing, 1, 2, 0, 0}, none, nullptr},
        {"part_type_scale", {missing, 1, 2}, none, nullptr},
        {"part_type_life", {missing, 1, 2}, none, nullptr},
        {"part_type_step", {missing, 1, t}, none, nullptr},
        {"part_type_death", {missing, 1, t}, none, nullptr},
        {"part_type_speed", {missing, 1, 2, 0, 0}, none, nullptr},
        {"part_type_direction", {missing, 1, 2, 0, 0}, none, nullptr},
        {"part_type_orientation", {missing, 1, 2, 0, 0, true}, none, nullptr},
        {"part_type_gravity", {missing, 1, 2}, none, nullptr},
        {"part_type_colour_mix", {missing, 1, 2}, none, nullptr},
        {"part_type_color_rgb", {missing, 1, 2, 3, 4, 5, 6}, none, nullptr},
        {"part_type_colour_hsv", {missing, 1, 2, 3, 4, 5, 6}, none, nullptr},
        {"part_type_color1", {missing, 1}, none, nullptr},
        {"part_type_colour2", {missing, 1, 2}, none, nullptr},
        {"part_type_color", {missing, 1, 2, 3}, none, nullptr},
        {"part_type_alpha1", {missing, 1}, none, nullptr},
        {"part_type_alpha2", {missing, 1, 0}, none, nullptr},
        {"part_type_alpha", {missing, 1, 0, 1}, none, nullptr},
        {"part_type_blend", {missing, true}, none, nullptr},
        {"part_system_exists", {missing}, 0, nullptr},
        {"part_system_destroy", {missing}, none, nullptr},
        {"part_system_clear", {missing}, none, nullptr},
        {"part_system_draw_order", {missing, false}, none, nullptr},
        {"part_system_depth", {missing, 10}, none, nullptr},
        {"part_system_position", {missing, 1, 2}, none, nullptr},
        {"part_system_automatic_update", {missing, false}, none, nullptr},
        {"part_system_automatic_draw", {missing, false}, none, nullptr},
        {"part_system_update", {missing}, none, nullptr},
        {"part_system_drawit", {missing}, none, nullptr},
        {"part_system_get_layer", {missing}, -1, nullptr},
        {"part_system_layer", {missing, 0}, -1, nullptr},
        {"part_system_create_layer", {"nowhere"}, -1, nullptr},
        {"part_particles_create", {missing, 0, 0, t, 1}, none,
         "part_particles_create :: particle system does not exist!"},
        {"part_particles_create", {s, 0, 0, missing, 1}, none,
         "part_particles_create :: particle type does not exist!"},
        {"part_particles_create_colour", {missing, 0, 0, t, 255, 1}, none,
         "part_particles_create :: particle system does not exist!"},
        {"part_particles_clear", {missing}, none, nullptr},
        {"part_particles_count", {missing}, 0, nullptr},
        {"part_emitter_create", {missing}, -1, nullptr},
        {"part_emitter_destroy", {s, missing}, none, nullptr},
        {"part_emitter_destroy_all", {missing}, none, nullptr},
        {"part_emitter_exists", {s, missing}, 0, nullptr},
        {"part_emitter_exists", {missing, 0}, 0, nullptr},
        {"part_emitter_clear", {s, missing}, none, nullptr},
        {"part_emitter_region", {s, missing, 0, 1, 0, 1, 0, 0}, none, nullptr},
        {"part_emitter_burst", {s, missing, t, 5}, none, nullptr},
        {"part_emitter_burst", {missing, 0, t, 5}, none, nullptr},
        {"part_emitter_stream", {s, missing, t, 1}, none, "part_emitter_stream :: specified emitter does not exist"},
        {"part_emitter_stream", {missing, 0, t, 1}, none, "part_emitter_stream :: particle system does not exist!"},
    };
    for (const MissingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each row, because the text is compared whole and would otherwise still hold
        // the previous row's message.
        console->text.clear();
        TestValue r = Call(c.name, c.args);
        // NaN is not equal to itself, so an undefined answer has to be picked out with isnan and
        // checked by the value's kind.
        if (std::isnan(c.result)) EXPECT_EQ(ScriptValue_Kind(&r), VALUE_UNDEFINED);
        else EXPECT_EQ(r.real, c.result);
        EXPECT_EQ(console->text, c.message ? c.message : "");
        // The messages above are plain console text; none of these calls may also raise the error
        // state.
        EXPECT_FALSE(Error_GetOccurred());
    }
    // Nothing leaked from the rows into the real objects: no particle was made in the live system,
    // its type was not destroyed, and no further system came into being.
    EXPECT_EQ(Particle_CountParticles(system), 0);
    EXPECT_TRUE(Particle_TypeExists(type));
    EXPECT_EQ(ParticleSystem_CountLive(), 1);
}

TEST_F(ParticleBuiltins, SpellingsOfOneBuiltinShareItsImplementation)
{
    // The first name of a group is the one the others are compared with. A name without a number
    // is the three-value form, so part_type_color belongs with part_type_color3.
    const std::vector<std::vector<const char*>> groups = {
        {"part_type_color3", "part_type_color", "part_type_colour3", "part_type_colour"},
        {"part_type_color1", "part_type_colour1"},
        {"part_type_color2", "part_type_colour2"},
        {"part_type_color_mix", "part_type_colour_mix"},
        {"part_type_color_rgb", "part_type_colour_rgb"},
        {"part_type_color_hsv", "part_type_colour_hsv"},
        {"part_type_alpha3", "part_type_alpha"},
        {"part_particles_create_color", "part_particles_create_colour"},
    };
    for (const auto& group : groups)
        for (const char* name : group) EXPECT_EQ(Implementation(name), Implementation(group[0])) << name;
    // Equal pointers do not tell which form is shared, so one call shows it: the values after the
    // type index land in colours[0] to colours[2], and the mode becomes 2.
    type = Particle_CreateType();
    Call("part_type_color", {type, 1, 2, 3});
    EXPECT_EQ(T(type).colourMode, 2);
    EXPECT_EQ(T(type).colours[2], 3u);
}

TEST_F(ParticleBuiltins, ASystemDrivenByItsBuiltins)
{
    // Handles come back as script reals and are cut to integers for use as indices.
    const int32_t s = int32_t(Call("part_system_create").real);
    const int32_t t = int32_t(Call("part_type_create").real);
    EXPECT_EQ(Call("part_system_exists", {s}).real, 1);
    EXPECT_EQ(Call("part_type_exists", {t}).real, 1);
    Call("part_type_life", {t, 3, 3});
    Call("part_type_speed", {t, 2, 2, 0, 0});
    Call("part_particles_create", {s, 0, 0, t, 4});
    const int32_t e = int32_t(Call("part_emitter_create", {s}).real);
    // The four bounds are x from 10 to 20 and y from 10 to 20, followed by the shape and the
    // distribution.
    Call("part_emitter_region", {s, e, 10, 20, 10, 20, 1, 0});
    Call("part_emitter_burst", {s, e, t, 6});
    // Four made directly and six from the burst.
    EXPECT_EQ(Call("part_particles_count", {s}).real, 10);
    // A stream makes nothing when it is set; its particles come with the updates.
    Call("part_emitter_stream", {s, e, t, 1});
    Call("part_system_update", {s});
    EXPECT_EQ(Call("part_particles_count", {s}).real, 11);
    // The first particle was born at x 0 and has moved once at speed 2 in the default direction,
    // to the right.
    EXPECT_FLOAT_EQ(Particle_GetSystem(s)->particles.x[0], 2);
    Call("part_system_update", {s});
    Call("part_system_update", {s});
    // The count runs 10, 11, 12 and then 3: the third update ends the first ten and adds the third
    // streamed particle. The oldest streamed one has an age of 2 by then, one short of its life.
    EXPECT_EQ(Call("part_particles_count", {s}).real, 3) << "the first ten lived three steps";
    Call("part_particles_clear", {s});
    EXPECT_EQ(Call("part_particles_count", {s}).real, 0);

    Call("effect_create_above", {EFFECT_RING, 0, 0, 0, 0});
    Call("effect_create_below", {EFFECT_STAR, 0, 0, 0, 0});
    // The flag of Effect_GetSystem is true for the system below and false for the one above; each
    // effect put one particle into its own system.
    EXPECT_EQ(Particle_CountParticles(Effect_GetSystem(false)), 1);
    EXPECT_EQ(Particle_CountParticles(Effect_GetSystem(true)), 1);
    TestValue cleared = Call("effect_clear");
    EXPECT_EQ(ScriptValue_Kind(&cleared), VALUE_UNDEFINED);
    EXPECT_EQ(Particle_CountParticles(Effect_GetSystem(false)), 0);
    Call("part_system_destroy", {s});
    EXPECT_EQ(Call("part_system_exists", {s}).real, 0);
    // Not one call of the whole run printed a message.
    EXPECT_TRUE(console->text.empty());
}

} // namespace
