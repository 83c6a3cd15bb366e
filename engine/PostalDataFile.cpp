/*
 * Picks the postal data file of a folder and tells how its text is encoded, going by file names
 * and the first bytes. ChoosePostalData tests the two names in order of preference and sniffs the
 * file it settles on; IsUtf8WithoutMark asks the same question of a single file. A byte-order mark
 * outranks the UTF-8 test in both.
 */
#include "engine/PostalDataFile.h"

#include <fstream>

#include "platform/Sjis.h"
#include "platform/TextFile.h"
#include "platform/Utf8.h"

namespace norven {
namespace {

bool Exists(const std::filesystem::path& path) {
  // With the error code, a check that fails counts as an absent file instead of throwing.
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

struct Head {
  bool marked = false;  // a byte-order mark: the line reader converts such a file itself
  bool utf8 = false;    // UTF-8 of non-ASCII text
};

Head Sniff(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(64 * 1024, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // A short or unreadable file yields fewer bytes than asked for; without this cut the zero
  // padding would be judged as text.
  head.resize(static_cast<size_t>(in.gcount()));
  return {ByteOrderMarkOf(head).length > 0, LooksLikeUtf8(head, in.eof())};
}

}  // namespace

bool IsUtf8WithoutMark(const std::filesystem::path& file) {
  const Head head = Sniff(file);
  return !head.marked && head.utf8;
}

std::string BothEditionsMessage() {
  return Sjis("data フォルダに KEN_ALL.CSV と utf_ken_all.csv の両方があるため、KEN_ALL.CSV を使います。");
}

PostalDataSource ChoosePostalData(const std::filesystem::path& dataFolder) {
  const std::filesystem::path cp932 = dataFolder / kPostalDataName;
  const std::filesystem::path utf8 = dataFolder / kUtf8PostalDataName;
  if (Exists(cp932)) {
    const Head head = Sniff(cp932);
    PostalDataSource source{cp932, !head.marked && head.utf8 ? PostalEdition::Utf8
                                                             : PostalEdition::Cp932, {}};
    if (Exists(utf8))
      source.note = std::string("both ") + kPostalDataName + " and " + kUtf8PostalDataName +
                    " are in " + dataFolder.string() + ": " + kPostalDataName + " is used";
    return source;
  }
  if (Exists(utf8))  // UTF-8 by its name, whatever its first bytes look like
    return {utf8, Sniff(utf8).marked ? PostalEdition::Cp932 : PostalEdition::Utf8, {}};
  return {cp932, PostalEdition::Cp932, {}};
}

}  // namespace norven
