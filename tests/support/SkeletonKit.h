// A skeletal-animation kit for tests: bones, slots, skins, animations with durations and
// keyed events, region, mesh and bounding-box attachments, y down throughout. Its skeleton
// and atlas texts are lines of words:
//
//   atlas:    page <file>                      (its texture made by the runtime's loader)
//             region <name> <x> <y> <w> <h>    (on the last page)
//   skeleton: bone <name> <parent|-> <length> <x> <y> <rotation> <scaleX> <scaleY>
//             slot <name> <bone> <attachment|-> [normal|additive|multiply|screen]
//             colour <slot> <r> <g> <b> <a>    dark <slot> <r> <g> <b> <a>
//             skin <name>                      (the skin "default" is the default skin)
//             region <slot> <name> <x> <y> <w> <h>   (centred on (x, y); needs the atlas region)
//             box <slot> <name> <x> <y> ...    mesh <slot> <name> <region> <n> (<x> <y> <u> <v>)*n <count> <i>*count
//             animation <name> <seconds>       event <animation> <time> <name> <int> <float> <text|->
//             eventdefault <name> <text>
// Attachments follow the last skin line. A region's corners and a mesh's triangles go
// clockwise on screen, a box's corners the other way.
#pragma once

#include "Host/Skeleton/Skeleton.h"

#include <string>

class SkeletonTestKit final : public Host::ISkeletonKit {
public:
    SkeletonTestKit() = default;
    const char* Name() const override { return "test"; }
    const char* Error() const override { return m_error.c_str(); }
    void SetYDown(bool yDown) override { m_yDown = yDown; }
    std::unique_ptr<Host::ISkeletonAtlas> CreateAtlas(const char* text, size_t length, const char* directory,
                                                      Host::ISkeletonPageLoader* loader) override;
    std::unique_ptr<Host::ISkeletonAtlas> CreateRegionAtlas(const Host::SkeletonAtlasPage& page, const char* region,
                                                            float u, float v, float u2, float v2, int32_t width,
                                                            int32_t height) override;
    std::unique_ptr<Host::ISkeletonJson> CreateJson(Host::ISkeletonAtlas* atlas) override;
    std::unique_ptr<Host::ISkeleton> CreateSkeleton(Host::ISkeletonData* data) override;
    std::unique_ptr<Host::ISkeletonAnimationStateData> CreateAnimationStateData(Host::ISkeletonData* data) override;
    std::unique_ptr<Host::ISkeletonAnimationState> CreateAnimationState(Host::ISkeletonAnimationStateData* data) override;
    std::unique_ptr<Host::ISkeletonBounds> CreateBounds() override;
    std::unique_ptr<Host::ISkeletonClipping> CreateClipping() override { return nullptr; }

    void SetError(const std::string& error) { m_error = error; }
    bool YDown() const { return m_yDown; }

    // Animation states applied to their skeletons, over all of them.
    int32_t applies = 0;

private:
    std::string m_error;
    bool m_yDown = false;
};

// Puts the kit in place for a scope.
class UseSkeletonTestKit {
public:
    UseSkeletonTestKit() { Host::Skeleton_SetBackEnd(&kit); }
    ~UseSkeletonTestKit() { Host::Skeleton_SetBackEnd(nullptr); }
    UseSkeletonTestKit(const UseSkeletonTestKit&) = delete;
    UseSkeletonTestKit& operator=(const UseSkeletonTestKit&) = delete;
    SkeletonTestKit kit;
};
