/*
 * Turns the settings file's bytes into an ExtraSettings and back. Parsing goes line by line and
 * the first bad line ends it with an exception, so a caller gets either complete settings or none.
 * Both known keys share one path through a pair of pointers, one to the setting and one to its
 * "already seen" flag.
 */
#include "engine/ExtraSettings.h"

#include <filesystem>
#include <system_error>

#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"

namespace norven {
namespace {

constexpr std::string_view kBusinessCodes = "business-codes";
constexpr std::string_view kTolerant = "tolerant";

// As this never returns, the parser needs no else after a check: past the test of eq, for
// instance, eq is a real position. fileName enters the message unconverted, so it must already be
// cp932.
[[noreturn]] void Damaged(const std::string& fileName, size_t lineNumber, std::string_view why) {
  throw PlatformError(kSettingsFormatError,
                      Sjis("設定ファイル \"") + fileName + Sjis("\" の ") +
                          std::to_string(lineNumber) + Sjis(" 行目が壊れています（") + Sjis(why) +
                          Sjis("）。ファイルを削除するか直してください。"));
}

bool PrintableAscii(std::string_view line) {
  for (char c : line) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b > 0x7E) return false;
  }
  return true;
}

bool WellFormedKey(std::string_view key) {
  if (key.empty()) return false;
  for (char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

}  // namespace

std::filesystem::path ExtraSettingsPath(const std::filesystem::path& dataFolder) {
  return dataFolder / kExtraSettingsFileName;
}

ExtraSettings ParseExtraSettings(std::string_view bytes, const std::string& fileName) {
  ExtraSettings settings;
  bool seenBusiness = false, seenTolerant = false;
  const std::vector<std::string> lines = SplitTextLines(bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const size_t number = i + 1;
    // Tested before comments are set aside, so a comment holding Japanese text or a tab damages
    // the file too.
    if (!PrintableAscii(line)) Damaged(fileName, number, "ASCII 以外の文字があります");
    if (line.empty() || line.front() == '#') {
      settings.otherLines.push_back(line);
      continue;
    }
    // The first '=' splits the line: `tolerant=on=off` has the value `on=off` and is refused
    // below. Nothing is trimmed, so `tolerant = on` fails already at its key, which ends in a
    // space.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) Damaged(fileName, number, "「キー=値」の形ではありません");
    const std::string_view key = std::string_view(line).substr(0, eq);
    const std::string_view value = std::string_view(line).substr(eq + 1);
    if (!WellFormedKey(key)) Damaged(fileName, number, "キーは英小文字・数字・- だけです");
    bool* target = nullptr;
    bool* seen = nullptr;
    if (key == kBusinessCodes) {
      target = &settings.businessCodes;
      seen = &seenBusiness;
    } else if (key == kTolerant) {
      target = &settings.tolerant;
      seen = &seenTolerant;
    } else {
      // Unknown keys may repeat and hold any printable value.
      settings.otherLines.push_back(line);
      continue;
    }
    if (*seen) Damaged(fileName, number, "同じキーが二度あります");
    if (value != "on" && value != "off") Damaged(fileName, number, "値は on か off です");
    *seen = true;
    *target = value == "on";
  }
  return settings;
}

std::string FormatExtraSettings(const ExtraSettings& settings) {
  std::string text;
  auto put = [&text](std::string_view key, bool on) {
    text.append(key).append(on ? "=on" : "=off").append("\r\n");
  };
  // Both keys are written even at their defaults, and comments that stood above them end up below.
  put(kBusinessCodes, settings.businessCodes);
  put(kTolerant, settings.tolerant);
  for (const auto& line : settings.otherLines) text.append(line).append("\r\n");
  return text;
}

ExtraSettings ExtraSettingsFile::Read() const {
  std::error_code ec;
  // Only a definite not_found gives the defaults; after any other status, such as a folder that
  // may not be searched, the read is still attempted.
  if (std::filesystem::status(path_, ec).type() == std::filesystem::file_type::not_found) return {};
  return ParseExtraSettings(ReadFileBytes(path_, kSettingsFileLimit), PathForDisplay(path_));
}

void ExtraSettingsFile::Write(const ExtraSettings& settings) const {
  WriteFileAtomically(path_, FormatExtraSettings(settings));
}

}  // namespace norven
