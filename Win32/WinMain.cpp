// Program entry.
#include "Win32/Entry.h"

int main(int argc, char** argv) { return WinMain(argc, argv); }
