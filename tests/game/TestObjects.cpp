// Writes the stand-in with the tests' own objects (tests/support/StandInFile.h) into the
// folder it is given: the game tests' build does it once for all their processes.
#include "support/StandInFile.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv_test_objects <folder>\n");
        return 2;
    }
    TestObjects::Write(argv[1]);
    return 0;
}
