// A program that never ends by itself, whatever it is given: it stands in for a program that hangs.

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    Sleep(INFINITE);
    return 0;
}
