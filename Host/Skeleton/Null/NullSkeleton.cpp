// Null skeletal-animation kit: every atlas fails to load with one error text, so no
// skeleton data, skeleton or animation state is ever asked of it.
#include "Host/Skeleton/Null/NullSkeleton.h"

namespace Host {

namespace {

class NullSkeletonKit final : public ISkeletonKit {
public:
    const char* Name() const override { return "null"; }
    const char* Error() const override { return m_error; }
    void SetYDown(bool) override {}
    std::unique_ptr<ISkeletonAtlas> CreateAtlas(const char*, size_t, const char*, ISkeletonPageLoader*) override
    {
        m_error = "no skeletal-animation kit in this build";
        return nullptr;
    }
    std::unique_ptr<ISkeletonAtlas> CreateRegionAtlas(const SkeletonAtlasPage&, const char*, float, float, float,
                                                      float, int32_t, int32_t) override
    {
        return nullptr;
    }
    std::unique_ptr<ISkeletonJson> CreateJson(ISkeletonAtlas*) override { return nullptr; }
    std::unique_ptr<ISkeleton> CreateSkeleton(ISkeletonData*) override { return nullptr; }
    std::unique_ptr<ISkeletonAnimationStateData> CreateAnimationStateData(ISkeletonData*) override { return nullptr; }
    std::unique_ptr<ISkeletonAnimationState> CreateAnimationState(ISkeletonAnimationStateData*) override
    {
        return nullptr;
    }
    std::unique_ptr<ISkeletonBounds> CreateBounds() override { return nullptr; }
    std::unique_ptr<ISkeletonClipping> CreateClipping() override { return nullptr; }

private:
    const char* m_error = "";
};

} // namespace

ISkeletonKit* NullSkeleton_Get()
{
    static NullSkeletonKit kit;
    return &kit;
}

} // namespace Host
