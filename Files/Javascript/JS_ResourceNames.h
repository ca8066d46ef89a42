// The object runtime's "resource" global.
#pragma once

// A plain object with one enumerable property per resource of the loaded game (objects,
// sprites, sounds, sound assets, backgrounds, paths, fonts, timelines, scripts, rooms,
// shaders, in that order), its index as a real, stored on the global object as
// "resource". Runs once after the data file's chunks, when the collector is on.
void JS_BuildResourceNameObject();
