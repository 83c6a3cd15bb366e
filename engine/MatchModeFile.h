#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/TextFile.h"

namespace norven {

// The one persistent setting: how far a record's address is compared with the official one.
enum class MatchMode { All, SkipPrefecture, NoMatching };

// The settings line of a mode (cp932), e.g. "住所照合チェック処理：すべての照合を行う".
const std::string& MatchModeLine(MatchMode mode);

// Start level of the address matching for a mode: 0, 1, or 4 (no matching).
int MatchModeStartLevel(MatchMode mode);

// folder/data/setup.dat
std::filesystem::path SettingsFilePath(const std::filesystem::path& folder);

// Reads and writes data/setup.dat. One reader object per user of the file (the options dialog, the
// engine): a file it last read with a UTF-8 or UTF-16 mark is rewritten by it in that encoding.
// Failures throw PlatformError for the caller's exception report.
class MatchModeFile {
 public:
  explicit MatchModeFile(std::filesystem::path folder);

  // For a settings file at any path (the command-line tool's data folder).
  static MatchModeFile AtPath(std::filesystem::path settingsFile);

  // A missing file is created with the default line; an unrecognised first line is repaired to it;
  // a file without any line fails with a list index error and is left unchanged.
  MatchMode Read();

  // Replaces the file's whole content (atomically) with the mode's settings line and CR LF.
  void Write(MatchMode mode);

  // The lines as last read or written.
  const std::vector<std::string>& Lines() const { return lines_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::vector<std::string> lines_;
  TextEncoding encoding_ = TextEncoding::Cp932;
};

}  // namespace norven
