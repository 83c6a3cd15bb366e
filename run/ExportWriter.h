#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "addressbook/BookText.h"
#include "platform/NewFile.h"
#include "run/Export.h"
#include "run/ResultRow.h"

namespace norven {

// A failure to write an export (cp932 message naming the file or standard output). Nothing is
// left under the export's name.
class ExportWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where an export's bytes go: a file that appears only when complete, or a stream.
class ExportTarget {
 public:
  virtual ~ExportTarget() = default;
  // Both throw ExportWriteError.
  virtual void Write(std::string_view bytes) = 0;
  virtual void Commit() = 0;
};

// A new file at path that gets its name only when complete (NewFile): never replacing anything, or
// with replace renamed over an existing regular file. Open returns nullptr when the name is taken
// and replace is false.
class ExportFile : public ExportTarget {
 public:
  static std::unique_ptr<ExportFile> Open(const std::filesystem::path& path, bool replace);
  // A new file in folder under the first free export name (ExportFileName), or the next free one
  // if that is taken by the time the file is complete.
  static std::unique_ptr<ExportFile> OpenInFolder(const std::filesystem::path& folder);

  // The name the file has (after Commit) or is meant to have.
  const std::filesystem::path& Path() const { return path_; }
  void Write(std::string_view bytes) override;
  void Commit() override;

 private:
  ExportFile(std::unique_ptr<NewFile> file, std::filesystem::path path, int number);
  static ExportWriteError NamesRunOut();
  std::unique_ptr<NewFile> file_;
  std::filesystem::path path_;
  int number_;  // the export name's number (ExportFileName) in a folder, or 0 for a given name
};

// Standard output, written as the export is made.
class ExportToStandardOutput : public ExportTarget {
 public:
  void Write(std::string_view bytes) override;
  void Commit() override {}
};

// How an export is written: its columns, its title line and its encoding.
struct ExportForm {
  size_t columns = kResultColumns;
  TitleLine title = TitleLine::Include;
  std::optional<ExportEncoding> encoding;  // nullopt: the book's (ExportEncodingFor)
};

// The one writer of every export, the results window's and norven-check's: the title line (after
// the byte-order mark of a UTF-8 export with a mark), then the export lines, in the export's
// encoding, to a target. The title goes out with the first lines or at Finish, so a run that
// stops before its first lines writes nothing at all.
class ExportWriter {
 public:
  // book: the decoding of the book whose rows are exported; its encoding may be decided only
  // once its first piece is read, which is before anything is encoded.
  ExportWriter(ExportTarget& target, const BookText& book, ExportForm form);
  // The writer keeps book: it must outlive the writer, never a temporary.
  ExportWriter(ExportTarget& target, BookText&& book, ExportForm form) = delete;

  size_t Columns() const { return form_.columns; }

  // Export lines (cp932, as the rows hold them) into the file's bytes, in place. Any thread may
  // encode while the book is not being decoded.
  void Encode(std::string& lines) const;
  // Bytes made by Encode, in order.
  void WriteEncoded(std::string_view bytes);
  // Export lines as they are made (cp932): Encode, then WriteEncoded.
  void Write(std::string_view lines);
  // The title when still due, then the target's Commit.
  void Finish();

 private:
  ExportEncoding Encoding() const;
  void WriteTitleIfDue();

  ExportTarget& target_;
  const BookText& book_;
  ExportForm form_;
  bool titleDue_;
};

// The export lines of a result table (lines 1 on) that the choice takes, each followed by CR LF,
// handed to writer in pieces of about a megabyte.
void WriteExportRows(const LineTable& resultTable, int choice, ExportWriter& writer);

}  // namespace norven
