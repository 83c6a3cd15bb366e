#include "run/Export.h"

#include <algorithm>
#include <cstring>

#include "platform/CommaFields.h"
#include "engine/Verdict.h"
#include "platform/Sjis.h"
#include "platform/TextFile.h"
#include "platform/ByteScan.h"
#include "run/ResultRow.h"

namespace norven {
namespace {

constexpr size_t kVerdictField = 9;  // 1-based: the verdict is the ninth field of every row

bool TakesVerdict(int choice, std::string_view verdict) {
  auto is = [&](Verdict v) { return verdict == VerdictText(v); };
  switch (choice) {
    case 1:
      return true;
    case 2:
      return is(Verdict::ConversionError);
    case 3:
      return is(Verdict::Unmatched);
    case 4:
      return is(Verdict::PartlyOk);
    case 5:
      return is(Verdict::Ok);
    case 6:
      return is(Verdict::ConversionError) || is(Verdict::Unmatched);
    default:
      return is(Verdict::ConversionError) || is(Verdict::Unmatched) || is(Verdict::PartlyOk);
  }
}

// Appends the row's first columns fields quoted for export when the choice takes its verdict,
// by splitting it as comma text.
bool AppendSplitRowIfTaken(std::string& out, std::string_view row, int choice, CommaFields& fields,
                           size_t columns) {
  fields.Split(row, columns);
  const std::string_view verdict = fields.size() >= kVerdictField ? fields[kVerdictField - 1] : "";
  if (!TakesVerdict(choice, verdict)) return false;
  const size_t count = std::min(fields.size(), columns);
  for (size_t j = 0; j < count; ++j) {
    if (j > 0) out += ',';
    AppendExportField(out, fields[j]);
  }
  return true;
}

// Where the comma splitting cuts a row that holds no white space, NUL or quote: the field after
// comma verdictComma is the verdict (up to the next comma), and the line ends at comma `columns`
// (else at the end).
struct CommaCuts {
  size_t verdictStart = std::string_view::npos, verdictEnd, cut;
  CommaCuts(std::string_view row, size_t verdictComma, size_t columns)
      : verdictEnd(row.size()), cut(row.size()) {
    if (row.empty()) return;  // memchr wants a pointer even for no bytes
    size_t commas = 0;
    for (size_t i = 0; commas < columns;) {
      const void* comma = std::memchr(row.data() + i, ',', row.size() - i);
      if (comma == nullptr) break;
      i = static_cast<size_t>(static_cast<const char*>(comma) - row.data());
      ++commas;
      if (commas == verdictComma) verdictStart = i + 1;
      if (commas == verdictComma + 1) verdictEnd = i;
      if (commas == columns) cut = i;
      ++i;
    }
  }
};

// The row's export line when the choice takes its verdict.
bool AppendRowIfTaken(std::string& out, std::string_view row, int choice, CommaFields& fields,
                      size_t columns) {
  if (HasSplitSpecialByte(row, false)) return AppendSplitRowIfTaken(out, row, choice, fields, columns);
  // No white space, NUL or quote anywhere (nearly every row): the splitting would cut at commas
  // only and no field needs quotes, so the line is the row up to the comma after its last exported
  // field.
  const CommaCuts cuts(row, kVerdictField - 1, columns);
  const std::string_view verdict =
      cuts.verdictStart == std::string_view::npos
          ? std::string_view()
          : row.substr(cuts.verdictStart, std::min(cuts.cut, cuts.verdictEnd) - cuts.verdictStart);
  if (!TakesVerdict(choice, verdict)) return false;
  out.append(row.substr(0, cuts.cut));
  return true;
}

// The fields after the seven of a row's front, from the rest of the row; see
// AppendRecordExportLine. Splitting front + rest gives the front's seven fields, then what
// splitting rest alone gives: after the front's last comma the splitting goes on as it starts.
bool AppendRestIfTaken(std::string& out, std::string_view exportFront, std::string_view rest,
                       int choice, CommaFields& fields, size_t columns) {
  constexpr size_t kFront = 7;
  constexpr size_t kVerdict = kVerdictField - 1 - kFront;  // 0-based within the rest
  const size_t wanted = columns - kFront;
  if (rest.empty()) {  // the row ends in the front's comma: one more field, empty
    if (!TakesVerdict(choice, {})) return false;
    out.append(exportFront);
    return true;
  }
  if (HasSplitSpecialByte(rest, false)) {
    fields.Split(rest, wanted);
    if (!TakesVerdict(choice, fields.size() > kVerdict ? fields[kVerdict] : std::string_view()))
      return false;
    out.append(exportFront);
    for (size_t j = 0; j < std::min(fields.size(), wanted); ++j) {
      if (j > 0) out += ',';
      AppendExportField(out, fields[j]);
    }
    return true;
  }
  // Only commas cut the rest, and no field of it needs quotes: the line goes on with the rest up
  // to the comma after its last exported field.
  const CommaCuts cuts(rest, kVerdict, wanted);
  const std::string_view verdict =
      cuts.verdictStart == std::string_view::npos
          ? std::string_view()
          : rest.substr(cuts.verdictStart, cuts.verdictEnd - cuts.verdictStart);
  if (!TakesVerdict(choice, verdict)) return false;
  out.append(exportFront).append(rest.substr(0, cuts.cut));
  return true;
}

}  // namespace

const std::vector<std::string>& ExportChoiceItems() {
  static const std::vector<std::string> items = {
      Sjis("［未選択］"),
      Sjis("１．すべて"),
      Sjis("２．「住所変換エラー！」"),
      Sjis("３．「住所アンマッチ！」"),
      Sjis("４．「一部を除きＯＫ！」"),
      Sjis("５．「ＯＫ！」"),
      Sjis("６．上記 ２・３"),
      Sjis("７．上記 ２・３・４"),
  };
  return items;
}

bool ExportChoiceTakes(int choice, const std::string& verdict) {
  return TakesVerdict(choice, verdict);
}

bool AppendExportLine(std::string& out, std::string_view row, int choice, CommaFields& fields,
                      size_t columns) {
  return AppendRowIfTaken(out, row, choice, fields, columns);
}

bool AppendRecordExportLine(std::string& out, std::string_view exportFront,
                            std::string_view outcome, int choice, CommaFields& fields,
                            size_t columns) {
  return AppendRestIfTaken(out, exportFront, outcome, choice, fields, columns);
}

std::string ExportHeaderLine(size_t columns) {
  std::string header;
  for (const auto& title : ResultColumnTitles(columns)) {
    if (!header.empty()) header += ',';
    header += title;
  }
  return header;
}

std::string QuoteExportLine(std::string_view row, size_t columns) {
  std::string out;
  CommaFields fields;
  AppendExportLine(out, row, 1, fields, columns);
  return out;
}

std::string ExportFileName(int n) {
  if (n <= 1) return "ノルヴェンエクスポートファイル.csv";
  return "ノルヴェンエクスポートファイル(" + std::to_string(n) + ").csv";
}

ExportEncoding ExportEncodingFor(const BookText& book) {
  return book.ExportsUtf8() ? ExportEncoding::Utf8WithMark : ExportEncoding::Cp932;
}

std::string_view ExportMark(ExportEncoding encoding) {
  return encoding == ExportEncoding::Utf8WithMark ? ByteOrderMarkFor(TextEncoding::Utf8) : "";
}

std::string EncodeExportText(std::string_view cp932, ExportEncoding encoding,
                             const BookText& book) {
  return encoding == ExportEncoding::Cp932 ? book.ToCp932(cp932) : book.ToUtf8(cp932);
}

}  // namespace norven
