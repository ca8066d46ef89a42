// The bullets' world for tests and benchmarks: the stand-in with targets of the tests'
// own (an enemy, a breakable wall, a plain wall, a shootable thing, each a 16 x 16 box
// from its top left corner, and a 2 x 2 bullet sprite centred on its origin), and the
// game's table with the parents' defaults standing in while those events are placeholders.
#pragma once

#include "Files/Code/Code.h"
#include "Files/Code/CodeLink.h"
#include "GameNames.h"
#include "game/Game.h"
#include "support/StandInFile.h"

#include <string_view>
#include <vector>

struct BulletWorld {
    int32_t enemy, breakable, wall, thing, bulletSprite;
    std::string path;

    static const BulletWorld& Get()
    {
        static const BulletWorld built = Build();
        return built;
    }

    // The game's table with the stand-ins of the parents' Create events.
    static void Provide(CompiledCodeLink* link)
    {
        static std::vector<CompiledFunction> table;
        Game_FillLink(link);
        table.assign(link->functions, link->functions + link->functionCount);
        for (CompiledFunction& f : table) {
            if (f.function != kit::PlaceholderEvent) continue;
            for (const StandIn& s : kStandIns)
                if (std::string_view(f.name) == s.entry) f.function = s.function;
        }
        link->functions = table.data();
    }

private:
    static void BulletDefaults(CInstance* s, CInstance* o)
    {
        kit::EventFrame frame("test_parentPBullet_Create_0", s, o);
        using namespace game;
        self.allSet = 0;
        self.hitWallFx = 101;
        self.bdmg = 0;
        self.bSpeed = 0;
        self.bDir = 0;
        self.bBounce = 0;
        self.bConsistent = 0;
        self.bWave = 0;
        self.bRange = 0;
        self.bExplode = 0;
        self.hitMemCount = 0;
        self.hitMem[0] = -1;
        self.hitIgnore = 0;
        self.xsp = 0;
        self.ysp = 0;
    }
    static void EnemyDefaults(CInstance* s, CInstance* o)
    {
        kit::EventFrame frame("test_subparentEnemy_Create_0", s, o);
        using namespace game;
        event_inherited();
        self.ehp = 1;
        self.xsp = 0;
        self.ysp = 0;
        self.money = 1;
        self.takenImpact = 0;
        self.hitAngle = 0;
        self.timefieldImmune = 0;
        self.damageStun = 0;
        self.inWater = 0;
        self.bulletImmune = 0;
        self.bulletThrough = 0;
        self.hit = 0;
        self.stomped = 0;
        self.hitStun = 0;
        self.hitDir = 0;
        self.hitDmg = 0;
        self.grounded = 0;
        self.active = 0;
    }
    static void ThingDefaults(CInstance* s, CInstance* o)
    {
        kit::EventFrame frame("test_parentShootableThing_Create_0", s, o);
        game::self.objHp = 1;
    }
    static void BreakableDefaults(CInstance* s, CInstance* o)
    {
        kit::EventFrame frame("test_subparentShootableWall_Create_0", s, o);
        game::self.wallHp = 5;
    }

    struct StandIn {
        const char* entry;
        CompiledEventFunction function;
    };
    static constexpr StandIn kStandIns[] = {
        {"lum_Object_parentPBullet_Create_0", BulletDefaults},
        {"lum_Object_subparentEnemy_Create_0", EnemyDefaults},
        {"lum_Object_parentShootableThing_Create_0", ThingDefaults},
        {"lum_Object_subparentShootableWall_Create_0", BreakableDefaults},
    };

    static BulletWorld Build()
    {
        datafile::DataFile df;
        std::string errors;
        if (!BuildStandIn(true, &df, &errors)) Fail(errors);
        const auto addSprite = [&df](int32_t size, int32_t origin) {
            datafile::Sprite s;
            s.name = "sprBulletTest" + std::to_string(df.sprites.size());
            s.width = s.height = size;
            s.right = s.bottom = size - 1;
            s.xOrigin = s.yOrigin = origin;
            s.frames = {-1};
            df.sprites.push_back(s);
            return int32_t(df.sprites.size() - 1);
        };
        const auto addObject = [&df](const char* name, int32_t parent, int32_t sprite) {
            datafile::Object o;
            o.name = name;
            o.parent = parent;
            o.sprite = sprite;
            df.objects.push_back(o);
            return int32_t(df.objects.size() - 1);
        };
        const int32_t tile = addSprite(16, 0);
        BulletWorld w;
        w.bulletSprite = addSprite(2, 1);
        w.enemy = addObject("testEnemy", game::subparentEnemy, tile);
        w.breakable = addObject("testBreakable", game::subparentShootableWall, tile);
        w.wall = addObject("testWall", game::subparentSolidWall, tile);
        w.thing = addObject("testThing", game::parentShootableThing, tile);
        static const Folder folder;
        w.path = WriteDataFile(df, folder.path);
        if (w.path.empty()) Fail("cannot write " + folder.path.string());
        return w;
    }
    [[noreturn]] static void Fail(const std::string& why)
    {
        std::fprintf(stderr, "the stand-in with the bullets' targets: %s\n", why.c_str());
        std::abort();
    }
    struct Folder {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("qv_bullet_world_" + std::to_string(getpid()));
        ~Folder() { std::filesystem::remove_all(path); }
    };
};
