#include "programarguments.h"

#ifdef _WIN32
#include "win32/commandline.h"
#endif

std::vector<std::string> programArguments(int argc, char **argv)
{
#ifdef _WIN32
    // argv holds the arguments in the ANSI code page there, which loses what it cannot represent.
    static_cast<void>(argc);
    static_cast<void>(argv);
    return win32::CommandLineArgumentsUtf8();
#else
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return arguments;
#endif
}
