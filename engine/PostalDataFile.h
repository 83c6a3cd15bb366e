#pragma once

#include <filesystem>
#include <string>

namespace norven {

// Which edition of Japan Post's postal data a data folder holds.
enum class PostalEdition {
  Cp932,  // KEN_ALL.CSV as Japan Post distributes it (or any file with a byte-order mark)
  Utf8,   // the UTF-8 edition utf_ken_all.csv, or a KEN_ALL.CSV converted to UTF-8 (no mark)
};

struct PostalDataSource {
  std::filesystem::path file;
  PostalEdition edition = PostalEdition::Cp932;
  std::string note;  // UTF-8; when both editions are there, which one is used; else empty
};

inline constexpr const char* kPostalDataName = "KEN_ALL.CSV";
inline constexpr const char* kUtf8PostalDataName = "utf_ken_all.csv";

// KEN_ALL.CSV when it is there (UTF-8 when its first 64 KiB, without a mark, read as UTF-8 of
// Japanese text), else utf_ken_all.csv when that is there, else KEN_ALL.CSV (whose absence the
// reading then reports as always). Reads at most the first 64 KiB.
PostalDataSource ChoosePostalData(const std::filesystem::path& dataFolder);

// Whether a file of Japan Post's (KEN_ALL.CSV, JIGYOSYO.CSV) is UTF-8 without a byte-order mark:
// its first 64 KiB read as UTF-8 of Japanese text (cp932 Japanese never does). Files with a mark
// are converted by the line reader itself.
bool IsUtf8WithoutMark(const std::filesystem::path& file);

// The window's message when both editions are there (cp932).
std::string BothEditionsMessage();

}  // namespace norven
