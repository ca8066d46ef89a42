// SPRT entries of skeletal sprites for the test kit (support/SkeletonKit.h): a body with
// the kit's skeleton and atlas texts and embedded PNG pages, written by the data-file writer.
#pragma once

#include "tools/datafile/DataFile.h"

#include <string>
#include <vector>

// A page image of one colour (red, green, blue, alpha bytes from the high one).
inline datafile::SkeletonPage SkeletonPngPage(uint32_t width, uint32_t height, uint32_t rgba)
{
    std::vector<uint8_t> pixels;
    for (uint32_t i = 0; i < width * height; i++)
        for (int k = 0; k < 4; k++) pixels.push_back(uint8_t(rgba >> (24 - 8 * k)));
    return {width, height, datafile::PngImage(width, height, pixels)};
}

// Extended entry of kind 2 with the playback speed and type of the version-2 header.
inline datafile::Sprite SkeletalSpriteEntry(const std::string& name, const datafile::SkeletonBody& body,
                                            float speed = 30, uint32_t speedType = 0, int32_t collisionKind = 1)
{
    datafile::Sprite s;
    s.name = name;
    s.extended = true;
    s.kind = 2;
    s.playbackSpeed = speed;
    s.playbackSpeedType = speedType;
    s.collisionKind = collisionKind;
    s.skeleton = body;
    return s;
}

// The skeleton most tests pose: a root and an arm bone; the body region (8 x 8 around
// the root), the hand region on the arm (10, 5) in the additive slot, the hit box from
// -3.7 to 10.4 across and -2 to 2 down, and an empty slot; a 2-second walk with two
// events and a 1-second idle.
inline datafile::SkeletonBody StandardSkeleton(uint32_t version = 2)
{
    datafile::SkeletonBody body;
    body.version = version;
    body.json = "bone root - 0 0 0 0 1 1\n"
                "bone arm root 6 10 5 0 1 1\n"
                "slot body root body\n"
                "slot hand arm hand additive\n"
                "slot hit root hitbox\n"
                "slot empty root -\n"
                "colour body 1 0.5 0 1\n"
                "skin default\n"
                "region body body 0 0 8 8\n"
                "region hand hand 0 0 4 4\n"
                "box hit hitbox -3.7 -2 -3.7 2 10.4 2 10.4 -2\n"
                "skin gold\n"
                "region body body 0 0 16 16\n"
                "animation walk 2\n"
                "animation idle 1\n"
                "event walk 0.5 step 7 1.5 left\n"
                "event walk 1.5 step 8 2.5 -\n"
                "eventdefault step quiet\n";
    body.atlas = "page skin.png\n"
                 "region body 0 0 8 8\n"
                 "region hand 8 0 4 4\n";
    body.pages = {SkeletonPngPage(16, 16, 0xFFFFFFFF)};
    return body;
}
