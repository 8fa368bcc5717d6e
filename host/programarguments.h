#pragma once

#include <string>
#include <vector>

// The arguments after the program's name, as UTF-8, in order: on Windows from the process's UTF-16
// command line, elsewhere from argv as it is (the bytes a UTF-8 system passed).
std::vector<std::string> programArguments(int argc, char **argv);
