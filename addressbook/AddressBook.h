#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/BookText.h"
#include "platform/LineTable.h"

namespace norven {

// A book's record lines (cp932) and how its text was decoded (for the export and the display).
struct LoadedBook {
  LineTable lines;
  BookText text;
};

// Reads an address book into record lines: decoded to cp932 in the encoding DetectBookEncoding
// gives for its bytes, line breaks inside quoted fields removed, empty lines dropped, each line
// rewritten so that comma-text splitting yields its CSV fields. Throws PlatformError when the file
// cannot be read.
LoadedBook ReadAddressBook(const std::filesystem::path& path, InputEncoding wanted);

// Cuts decoded text (whole physical lines, as a BookReader piece holds them) into its record
// lines, in order. Reuses its scratch space from one call to the next. A record line handed over
// is valid until the next one, or as long as text when it lies within text (a line that needed
// no change: most do).
class RecordLineCutter {
 public:
  void Cut(std::string_view text, const std::function<void(std::string_view recordLine)>& onLine);

  // The same, except that a plain line is handed over as it is with plain true instead of being
  // rewritten: one without quotes and without bytes below 0x20, whose record line's fields are
  // its comma-separated parts (CommaFields::SplitAtCommas), white space kept. Nearly every line
  // is plain, and its fields are then found without writing its record line and splitting that.
  void CutMarkingPlain(std::string_view text,
                       const std::function<void(std::string_view line, bool plain)>& onLine);

 private:
  template <bool kMarkPlain, class OnLine>
  void CutLines(std::string_view text, OnLine onLine);

  std::string scratch_, value_, line_;
  std::vector<std::string_view> items_;
};

// Whole-text normalisation: text with every physical line followed by CR LF -> record lines, each
// followed by CR LF.
std::string NormaliseCsvText(std::string_view text);

// One physical line (no line break) -> its record line.
std::string NormaliseCsvLine(std::string_view line);

}  // namespace norven
