// Program entry of the game: the runtime's entry with the compiled game linked in.
#include "Files/Code/CodeLink.h"
#include "Win32/Entry.h"
#include "game/Game.h"

int main(int argc, char** argv)
{
    Code_SetCompiledCodeProvider(Game_FillLink);
    return WinMain(argc, argv);
}
