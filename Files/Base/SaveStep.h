// The step that puts a section of a saved game in place once every section has been read,
// so that a damaged snapshot changes nothing; empty when the section was refused. Headers
// that return one declare `struct SaveStep;` and leave this include to their callers.
#pragma once

#include <functional>

struct SaveStep : std::function<void()> {
    using std::function<void()>::function;
};
