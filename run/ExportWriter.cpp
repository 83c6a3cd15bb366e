/*
 * Turns cp932 export lines into the bytes of a file or of standard output. Rows are gathered into
 * pieces, encoded and handed to a target, with a title that is still due going out ahead of them.
 * Encoding changes no state of the writer, whereas the order of writes is the order of the output.
 * Finish comes last, since it commits the target and a file gets its name only then. A
 * PlatformError from a target's write or commit leaves as ExportWriteError, so callers have one
 * type to catch.
 */
#include "run/ExportWriter.h"

#include <algorithm>
#include <limits>

#include "platform/CommaFields.h"
#include "platform/PathText.h"
#include "platform/PlatformError.h"
#include "platform/Sjis.h"
#include "platform/StandardOutput.h"

namespace norven {

ExportFile::ExportFile(std::unique_ptr<NewFile> file, std::filesystem::path path, int number)
    : file_(std::move(file)), path_(std::move(path)), number_(number) {}

std::unique_ptr<ExportFile> ExportFile::Open(const std::filesystem::path& path, bool replace) {
  std::unique_ptr<NewFile> file;
  try {
    file = replace ? NewFile::Replacing(path) : NewFile::Create(path);
  } catch (const PlatformError& e) {
    throw ExportWriteError(e.what());
  }
  if (!file) return nullptr;
  // The number 0 tells Commit to use exactly this path. The constructor is private, which rules
  // out std::make_unique.
  return std::unique_ptr<ExportFile>(new ExportFile(std::move(file), path, 0));
}

std::unique_ptr<ExportFile> ExportFile::OpenInFolder(const std::filesystem::path& folder) {
  // The first name free now; a name taken by the time the file is complete (another export, a
  // folder, anything) moves on to the next number then.
  for (int n = 1; n < std::numeric_limits<int>::max(); ++n) {
    if (auto file = Open(folder / PathFromUtf8(ExportFileName(n)), false)) {
      // A number above 0 lets Commit move on to later names.
      file->number_ = n;
      return file;
    }
  }
  throw NamesRunOut();
}

ExportWriteError ExportFile::NamesRunOut() {
  return ExportWriteError(Sjis("エクスポートファイルの名前が尽きました。"));
}

void ExportFile::Write(std::string_view bytes) {
  try {
    file_->Write(bytes);
  } catch (const PlatformError& e) {
    throw ExportWriteError(e.what());
  }
}

void ExportFile::Commit() {
  try {
    if (number_ == 0) {
      file_->Commit();
      return;
    }
    const std::filesystem::path folder = path_.parent_path();
    // Starts at the number found on opening: if 2 was free then but is taken now, 3 is tried. The
    // path and number change only after a success, so Path() names the real file.
    for (int n = number_;; ++n) {
      if (file_->CommitAs(folder / PathFromUtf8(ExportFileName(n)))) {
        path_ = folder / PathFromUtf8(ExportFileName(n));
        number_ = n;
        return;
      }
      // Tested before ++n, which would overflow int. This exception is no PlatformError, so the
      // handler below lets it through.
      if (n == std::numeric_limits<int>::max()) throw NamesRunOut();
    }
  } catch (const PlatformError& e) {
    throw ExportWriteError(e.what());
  }
}

void ExportToStandardOutput::Write(std::string_view bytes) {
  try {
    WriteToStandardOutput(bytes);
  } catch (const PlatformError& e) {
    throw ExportWriteError(e.what());
  }
}

ExportWriter::ExportWriter(ExportTarget& target, const BookText& book, ExportForm form)
    : target_(target), book_(book), form_(form), titleDue_(form.title != TitleLine::Omit) {}

ExportEncoding ExportWriter::Encoding() const {
  // Worked out at each call instead of stored, because the book's encoding may still be open when
  // the writer is built.
  return form_.encoding.value_or(ExportEncodingFor(book_));
}

void ExportWriter::Encode(std::string& lines) const {
  const ExportEncoding encoding = Encoding();
  // A cp932 or UTF-16 book's text is plain cp932: its cp932 export is the text as it is.
  if (encoding == ExportEncoding::Cp932 && book_.Encoding() != BookEncoding::Utf8) return;
  lines = EncodeExportText(lines, encoding, book_);
}

void ExportWriter::WriteTitleIfDue() {
  if (!titleDue_) return;
  // Cleared before writing, so a title whose write throws is not tried again.
  titleDue_ = false;
  // The title holds none of the book's own characters: encoded without reading the book's
  // decoding, which the reader may be growing meanwhile.
  const ExportEncoding encoding = Encoding();
  target_.Write(std::string(ExportMark(encoding)) +
                EncodeExportText(ExportHeaderLine(form_.columns) + "\r\n", encoding, BookText()));
}

void ExportWriter::WriteEncoded(std::string_view bytes) {
  WriteTitleIfDue();
  if (!bytes.empty()) target_.Write(bytes);
}

void ExportWriter::Write(std::string_view lines) {
  // Encode works in place, so the caller's view needs a copy.
  std::string bytes(lines);
  Encode(bytes);
  WriteEncoded(bytes);
}

void ExportWriter::Finish() {
  WriteTitleIfDue();
  target_.Commit();
}

void WriteExportRows(const LineTable& resultTable, int choice, ExportWriter& writer) {
  constexpr size_t kPieceBytes = 1 << 20;
  std::string piece;
  // The size is checked only after a line is added; the spare 1024 bytes usually hold that last
  // line without a reallocation.
  piece.reserve(kPieceBytes + 1024);
  CommaFields fields;
  for (size_t r = 1; r < resultTable.size(); ++r) {
    if (!AppendExportLine(piece, resultTable[r], choice, fields, writer.Columns())) continue;
    piece.append("\r\n");
    if (piece.size() >= kPieceBytes) {
      writer.Write(piece);
      piece.clear();
    }
  }
  // The remainder below the piece size. When no row was taken nothing is written here, and the
  // title waits for Finish.
  if (!piece.empty()) writer.Write(piece);
}

}  // namespace norven
