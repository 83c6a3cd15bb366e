#pragma once

#include <string>

namespace norven {

// Lets the system's own messages (the texts of errno values) follow the user's language, as
// LC_ALL, LC_MESSAGES, LANG and LANGUAGE say, and has them come as UTF-8 whatever the locale's
// character set. Only the messages category changes: character classes and number formats stay
// those of the C locale. Call once at start-up, before any thread starts. (Windows answers in the
// user's language by itself.)
void UseUserLanguageForSystemMessages();

// The system's text for an error code (errno; GetLastError() on Windows), in the user's language
// where the system has one.
std::string SystemErrorTextUtf8(int err);
// The same as cp932 text, for messages built inside the engine.
std::string SystemErrorText(int err);

}  // namespace norven
