#pragma once

#include <string_view>

namespace norven {

enum class ConsoleStream { Output, Error };

// Writes UTF-8 text to standard output or standard error: to a Windows console as characters
// (its code page would garble the bytes), anywhere else as the bytes themselves.
void WriteText(ConsoleStream stream, std::string_view utf8);

// Whether the stream goes to a terminal (a console on Windows), where a progress bar may be drawn.
bool IsTerminal(ConsoleStream stream);

}  // namespace norven
