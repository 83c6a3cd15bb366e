#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace norven {

// The settings beyond the match mode. They live in data/settings.dat beside data/setup.dat, which
// keeps only the match mode line that other programs and older copies read.
//
// settings.dat is ASCII text, one `key=value` per line (CR LF written; CR LF, LF or CR read).
// Empty lines and lines starting with '#' are comments. Keys and values:
//   business-codes=on|off   look up codes that KEN_ALL.CSV lacks in JIGYOSYO.CSV (default off)
//   tolerant=on|off         the tolerant address match (default off)
// A missing file means every default. Lines with other keys are kept as they are when the file is
// rewritten, so a newer copy's settings survive a save by an older one. A line without '=', a
// known key given twice or with another value, or a byte outside printable ASCII makes the file
// damaged: reading fails with a message naming the file and line, and the file is left unchanged.
struct ExtraSettings {
  bool businessCodes = false;
  bool tolerant = false;
  std::vector<std::string> otherLines;  // unknown keys and comments, verbatim, in file order

  bool operator==(const ExtraSettings&) const = default;
};

// The file's name in the data folder, and its path there.
inline constexpr const char* kExtraSettingsFileName = "settings.dat";
std::filesystem::path ExtraSettingsPath(const std::filesystem::path& dataFolder);

// Kind of the PlatformError thrown for a damaged file.
inline constexpr const char* kSettingsFormatError = "SettingsFormatError";

// Parses the file's bytes; fileName names the file in the error message (cp932).
ExtraSettings ParseExtraSettings(std::string_view bytes, const std::string& fileName);

// The file's bytes for settings: the known keys first, then the other lines.
std::string FormatExtraSettings(const ExtraSettings& settings);

// Reads and writes dataFolder/settings.dat. Failures throw PlatformError (cp932 message).
class ExtraSettingsFile {
 public:
  explicit ExtraSettingsFile(const std::filesystem::path& dataFolder)
      : path_(ExtraSettingsPath(dataFolder)) {}

  // The defaults when there is no file; reading never writes.
  ExtraSettings Read() const;

  // Replaces the whole file atomically.
  void Write(const ExtraSettings& settings) const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace norven
