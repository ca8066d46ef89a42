// The screen and surface rows wait for the surface read-back (Function_SpriteCapture.cpp,
// out of the build until then); their place in the order stays empty.
#include "Files/Sprite/Sprite.h"

void Function_RegisterSpriteCapture() {}
