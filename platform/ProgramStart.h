#pragma once

#include <string>
#include <vector>

namespace norven {

// What a program without windows does first. On Linux it may start itself once more with glibc's
// huge-page setting (see ProgramStart.cpp) and has the system's messages follow the user's
// language; on Windows its arguments come from the wide command line, so that a name in any
// script survives whatever the ANSI code page. Returns the arguments after the program's name, as
// UTF-8 (file names through PathFromUtf8).
std::vector<std::string> StartCommandLineProgram(int argc, char** argv);

}  // namespace norven
