/*
 * Stores the match mode as a line of text and recognises it by comparing that line with the three
 * known ones. Read may itself write, so even a caller that only wants the mode can change the
 * disk. Loading a file also sets the encoding that later writes by the same object use.
 */
#include "engine/MatchModeFile.h"

#include <filesystem>
#include <system_error>

#include "platform/PlatformError.h"
#include "platform/Sjis.h"

namespace norven {

// The enum's value is the index, so this order must follow MatchMode. The reference stays valid
// until the program ends.
const std::string& MatchModeLine(MatchMode mode) {
  static const std::string lines[] = {Sjis("住所照合チェック処理：すべての照合を行う"),
                                      Sjis("住所照合チェック処理：都道府県名の照合を省略する"),
                                      Sjis("住所照合チェック処理：照合を行わない")};
  return lines[static_cast<int>(mode)];
}

int MatchModeStartLevel(MatchMode mode) {
  switch (mode) {
    case MatchMode::All:
      return 0;
    case MatchMode::SkipPrefecture:
      return 1;
    case MatchMode::NoMatching:
      return 4;
  }
  return 0;
}

std::filesystem::path SettingsFilePath(const std::filesystem::path& folder) {
  return folder / "data" / "setup.dat";
}

MatchModeFile::MatchModeFile(std::filesystem::path folder)
    : path_(SettingsFilePath(folder)) {}

MatchModeFile MatchModeFile::AtPath(std::filesystem::path settingsFile) {
  MatchModeFile file({});
  file.path_ = std::move(settingsFile);
  return file;
}

MatchMode MatchModeFile::Read() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) {
    // No file: the default is written (in cp932, or in the encoding last read) and used.
    Write(MatchMode::All);
  } else {
    TextFileContent content = LoadTextFile(path_, kSettingsFileLimit);
    lines_ = std::move(content.lines);
    encoding_ = content.encoding;
  }
  // Guards the front() below, which needs a line. After the missing-file branch lines_ holds the
  // line just written, so only a loaded file can fail here.
  if (lines_.empty())
    throw PlatformError(kListIndexError,
                        Sjis("リストのインデックスが範囲を超えています (0)。\"") +
                            PathForDisplay(path_) + Sjis("\" に行がありません。"));
  for (MatchMode mode : {MatchMode::All, MatchMode::SkipPrefecture, MatchMode::NoMatching}) {
    if (lines_.front() == MatchModeLine(mode)) return mode;
  }
  // Any further lines of the file are lost with this rewrite.
  Write(MatchMode::All);
  return MatchMode::All;
}

void MatchModeFile::Write(MatchMode mode) {
  std::vector<std::string> lines{MatchModeLine(mode)};
  SaveTextFile(path_, lines, encoding_);
  // Set only after the save, so a save that throws leaves the previous lines in place.
  lines_ = std::move(lines);
}

}  // namespace norven
