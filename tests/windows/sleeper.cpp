// A program that runs until it is killed: the installer test runs it as a program of the install folder
// (adb\adb.exe), whose file is then in use.
#include <windows.h>

int main()
{
    Sleep(INFINITE);
    return 0;
}
