/*
 * Turns the command line into a CheckOptions value or one error message, and holds the usage text.
 * ParseCheckOptions walks the arguments once, splits off inline values, and passes each value to a
 * small parser that answers nullopt for bad text. Rules that involve several options wait until
 * the walk is over, because options may come in any order. Column options are driven by one table,
 * which serves name lookup, the prerequisite rule and the wording of errors.
 */
#include "platform/PathText.h"
#include "cli/CheckOptions.h"

#include <array>
#include <charconv>

namespace norven {
namespace {

// Ties an option name to the entry of the ColumnMap it fills, so a column option is added or
// renamed in the table and not in the parser.
struct ColumnOption {
  const char* name;
  int slot;
  int follows;  // slot that must be chosen first, or -1
};

// The follows entries form chains, such as --address4 to --address3 to --address2 to --address.
// CheckColumns tests one link per row, and together the links forbid a gap anywhere in a chain.
constexpr std::array<ColumnOption, 7> kColumnOptions = {{
    {"--name", kSlotName, -1},
    {"--name2", kSlotName2, kSlotName},
    {"--postal", kSlotPostal, -1},
    {"--address", kSlotAddress1, -1},
    {"--address2", kSlotAddress2, kSlotAddress1},
    {"--address3", kSlotAddress3, kSlotAddress2},
    {"--address4", kSlotAddress4, kSlotAddress3},
}};

// The way back from slot to option name, for error messages. A slot without a table row gives an
// empty string.
const char* SlotOption(int slot) {
  for (const auto& c : kColumnOptions)
    if (c.slot == slot) return c.name;
  return "";
}

// The order is part of the meaning: ParseExportChoice returns the position plus one as the choice
// number, so new names cannot be put in between.
constexpr std::array<const char*, 7> kExportNames = {
    "all", "error", "unmatched", "partial", "ok", "error+unmatched", "error+unmatched+partial"};

// Accepts a whole number from 1 that fills the entire text: "12" gives 12, while "12x" leaves p
// short of end, "-3" and "0" fall below 1, and a number too large for int sets ec. Zero has to be
// refused because the map uses it for a slot with no column.
std::optional<int> ParseColumn(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [p, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || p != end || text.empty() || text[0] == '+' || value < 1)
    return std::nullopt;
  return value;
}

// A name and its number give the same choice: "partial" is at index 3 and yields 4, as does the
// text "4".
std::optional<int> ParseExportChoice(const std::string& text) {
  for (size_t i = 0; i < kExportNames.size(); ++i)
    if (text == kExportNames[i]) return static_cast<int>(i) + 1;
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '7') return text[0] - '0';
  return std::nullopt;
}

std::optional<MatchMode> ParseMode(const std::string& text) {
  if (text == "all") return MatchMode::All;
  if (text == "skip-prefecture") return MatchMode::SkipPrefecture;
  if (text == "none") return MatchMode::NoMatching;
  return std::nullopt;
}

// The column rules, as the main window applies them to its seven rows.
std::string CheckColumns(const ColumnMap& map) {
  if (map[kSlotPostal] == 0) return "--postal is required (the postal code column)";
  // Only the direct predecessor is looked at, so --address3 without --address2 is refused even
  // when --address is given.
  for (const auto& c : kColumnOptions)
    if (c.follows >= 0 && map[c.slot] != 0 && map[c.follows] == 0)
      return std::string(c.name) + " needs " + SlotOption(c.follows);
  for (int later = 1; later < 7; ++later) {
    // Compares each pair of slots once and lets zeros repeat, since they mean no column. With the
    // map {1, 0, 2, 3, 2, 0, 0} the pair later = 4, earlier = 2 shares column 2, and the message
    // names the later slot's option first.
    for (int earlier = 0; earlier < later; ++earlier) {
      if (map[later] != 0 && map[later] == map[earlier])
        return std::string(SlotOption(later)) + " " + std::to_string(map[later]) + " (" +
               SlotOption(earlier) + " " + std::to_string(map[earlier]) +
               "): 選択した列は既に設定済みです！処理を中止して元の状態に戻します。";
    }
  }
  return {};
}

}  // namespace

const std::string& CheckUsage() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The text is written by hand: a change to the options, their values or their defaults
  // has to be repeated here.
  static const std::string usage =
      "Usage: norven-check [options] ADDRESS_BOOK.csv   (- reads the book from standard input)\n"
      "Checks every record's postal code and address against KEN_ALL.CSV and writes the export\n"
      "file of the results window.\n"
      "\n"
      "  --data-dir DIR      folder holding KEN_ALL.CSV (or utf_ken_all.csv), JIGYOSYO.CSV,\n"
      "                      setup.dat and settings.dat (default: data/ beside the program)\n"
      "  --header            the first record line holds column names\n"
      "  --postal N          postal code column (required); columns count from 1\n"
      "  --name N  --name2 N  --address N  --address2 N  --address3 N  --address4 N\n"
      "                      the other columns (--name2 needs --name, --address2 needs --address,\n"
      "                      and so on; one column fills one slot only)\n"
      "  --mode all|skip-prefecture|none\n"
      "                      match setting for this run (default: the one in setup.dat; --mode\n"
      "                      never writes setup.dat)\n"
      "  --tolerant[=on|off]\n"
      "                      tolerant match (default: tolerant= in settings.dat, else off): names\n"
      "                      compared after folding (width, blanks, ヶ/ケ, の/之/ノ, old kanji\n"
      "                      forms, kanji numerals), prefecture, 郡 and a designated city's name\n"
      "                      may be left out; the export gets a tenth column, 推定郵便番号, the\n"
      "                      postal codes of the written address\n"
      "  --export all|error|unmatched|partial|ok|error+unmatched|error+unmatched+partial\n"
      "                      which records to write (choices 1-7 of the results window; default\n"
      "                      all)\n"
      "  --output FILE       write the export there (default: standard output); an existing file\n"
      "                      is never replaced unless --force is given\n"
      "  --force             let --output replace an existing file\n"
      "  --business-codes[=on|off]\n"
      "                      look up codes that KEN_ALL.CSV lacks in JIGYOSYO.CSV (default: the\n"
      "                      setting in settings.dat, off when there is none)\n"
      "  --input-encoding auto|cp932|utf-8\n"
      "                      of an address book without a byte-order mark (default auto: UTF-8\n"
      "                      when its first non-ASCII bytes read as UTF-8, else cp932)\n"
      "  --encoding cp932|utf-8\n"
      "                      of the output (default: UTF-8 with a byte-order mark for a book read\n"
      "                      as UTF-8, else cp932, the export file's own)\n"
      "  --jobs N            check with N threads (default: the cores the program may use); the\n"
      "                      output is the same whatever N\n"
      "  --no-title          leave out the export's title line\n"
      "  --title-only        write the title line alone, as a run of a book in --input-encoding\n"
      "                      writes it, and read no address book (with --no-title runs on\n"
      "                      pieces of a book: see README, Very large books)\n"
      "  --quiet             no progress bar or summary\n"
      "  --help              this text\n"
      "\n"
      "Exit status: 0 when the run completed (whatever the verdicts), 1 on a data or file error,\n"
      "2 on a usage error.\n";
  return usage;
}

// Stops at the first problem, in argument order. The options may then be half filled, so a caller
// has to look at error before using them.
ParsedOptions ParseCheckOptions(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  CheckOptions& o = parsed.options;
  std::vector<std::string> seen;
  bool haveBook = false;
  // Returns a copy of parsed with the message set, so each check can report and leave in one
  // statement.
  auto fail = [&](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };

  for (size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    // A lone "-" is too short to be an option and so becomes the book, the name that
    // RunCheckCommand takes for standard input.
    const bool isOption = arg.size() > 1 && arg[0] == '-' && arg != "--";
    if (arg == "--") {  // everything after is the address book
      // Advances the outer index and uses up all remaining arguments, so a book whose name starts
      // with a dash can be given after "--".
      for (++i; i < args.size(); ++i) {
        if (haveBook) return fail("more than one address book: " + args[i]);
        o.book = PathFromUtf8(args[i]);
        haveBook = true;
      }
      break;
    }
    if (!isOption) {
      if (haveBook) return fail("more than one address book: " + arg);
      o.book = PathFromUtf8(arg);
      haveBook = true;
      continue;
    }
    std::optional<std::string> inlineValue;
    // Splits at the first '=' only, so --output=a=b gives the value "a=b". From here on arg is the
    // bare name, which the comparisons and the duplicate check rely on. Arguments with a single
    // dash are not split.
    if (const size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      inlineValue = arg.substr(eq + 1);
      arg.resize(eq);
    }
    // Sets a switch that takes no value, and answers false without touching it when one was
    // attached, as in --quiet=yes.
    auto flag = [&](bool& target) -> bool {
      if (inlineValue) return false;
      target = true;
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      if (!flag(o.help)) return fail(arg + " takes no value");
      continue;
    }
    if (arg == "--business-codes" || arg == "--tolerant") {
      std::optional<bool>& target = arg == "--business-codes" ? o.businessCodes : o.tolerant;
      if (target) return fail(arg + " is given more than once");
      // The value counts only when attached with '='. In "--tolerant off" the word off is not
      // consumed here and is read as the address book. Leaving the option out keeps the optional
      // empty, which is distinct from off.
      if (!inlineValue || *inlineValue == "on") {
        target = true;
      } else if (*inlineValue == "off") {
        target = false;
      } else {
        return fail(arg + "=" + *inlineValue + ": on or off expected");
      }
      continue;
    }
    if (arg == "--no-title" || arg == "--title-only") {
      bool given = false;
      if (!flag(given)) return fail(arg + " takes no value");
      const TitleLine title = arg == "--no-title" ? TitleLine::Omit : TitleLine::Only;
      // Repeating the same title option is accepted; only the two different ones clash, in either
      // order.
      if (o.title != TitleLine::Include && o.title != title)
        return fail("--no-title and --title-only exclude each other");
      o.title = title;
      continue;
    }
    if (arg == "--header" || arg == "--quiet" || arg == "--force") {
      bool& target = arg == "--header" ? o.header : arg == "--quiet" ? o.quiet : o.force;
      if (!flag(target)) return fail(arg + " takes no value");
      continue;
    }

    // Options with a value.
    const ColumnOption* column = nullptr;
    for (const auto& c : kColumnOptions)
      if (arg == c.name) column = &c;
    // Unknown names are refused before a value is fetched, so a mistyped last option is reported
    // as unknown and not as lacking a value.
    if (column == nullptr && arg != "--data-dir" && arg != "--mode" && arg != "--export" &&
        arg != "--output" && arg != "--encoding" && arg != "--input-encoding" &&
        arg != "--jobs")
      return fail("unknown option " + arg);
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else {
      if (i + 1 >= args.size()) return fail(arg + " needs a value");
      // Takes the next argument whatever it looks like: "--output --force" names a file "--force"
      // and does not set the switch.
      value = args[++i];
    }
    // Compares bare names, so --postal=3 followed by --postal 4 is caught too. Switches never
    // reach this list.
    for (const auto& s : seen)
      if (s == arg) return fail(arg + " is given more than once");
    seen.push_back(arg);

    if (column != nullptr) {
      const auto n = ParseColumn(value);
      if (!n) return fail(arg + " " + value + ": a column number from 1 is expected");
      o.map[column->slot] = *n;
    } else if (arg == "--jobs") {
      // Shares the column parser because the lower bound is the same. A count of 0 cannot be asked
      // for; RunCheckCommand reads 0 as the number of usable cores.
      const auto n = ParseColumn(value);
      if (!n || *n > 1024) return fail("--jobs " + value + ": a number from 1 to 1024 is expected");
      o.jobs = static_cast<size_t>(*n);
    } else if (arg == "--data-dir") {
      if (value.empty()) return fail("--data-dir needs a folder");
      o.dataDir = PathFromUtf8(value);
    } else if (arg == "--mode") {
      o.mode = ParseMode(value);
      if (!o.mode) return fail("--mode " + value + ": all, skip-prefecture or none expected");
    } else if (arg == "--export") {
      const auto choice = ParseExportChoice(value);
      if (!choice)
        return fail("--export " + value +
                    ": all, error, unmatched, partial, ok, error+unmatched or "
                    "error+unmatched+partial expected");
      o.exportChoice = *choice;
    } else if (arg == "--output") {
      if (value.empty()) return fail("--output needs a file name");
      o.output = PathFromUtf8(value);
    } else if (arg == "--encoding") {
      if (value == "cp932") {
        o.encoding = OutputEncoding::Cp932;
      } else if (value == "utf-8" || value == "utf8") {
        o.encoding = OutputEncoding::Utf8;
      } else {
        return fail("--encoding " + value + ": cp932 or utf-8 expected");
      }
    } else if (arg == "--input-encoding") {
      if (value == "auto") {
        o.inputEncoding = InputEncoding::Auto;
      } else if (value == "cp932") {
        o.inputEncoding = InputEncoding::Cp932;
      } else if (value == "utf-8" || value == "utf8") {
        o.inputEncoding = InputEncoding::Utf8;
      } else {
        return fail("--input-encoding " + value + ": auto, cp932 or utf-8 expected");
      }
    }
  }

  // Help needs neither a book nor a postal column, so it leaves before those checks, but errors
  // found during the walk still come first.
  if (o.help) return parsed;
  // Writing the title alone involves no records, so the book, --force and column rules below are
  // not applied.
  if (o.title == TitleLine::Only) {
    if (haveBook) return fail("--title-only reads no address book");
    return parsed;
  }
  if (!haveBook) return fail("no address book given");
  // An empty argument counts as a book in the loop and is refused here with its own message.
  if (o.book.empty()) return fail("the address book path is empty");
  if (o.force && !o.output) return fail("--force needs --output");
  if (std::string rule = CheckColumns(o.map); !rule.empty()) return fail(rule);
  return parsed;
}

}  // namespace norven
