/*
 * Both conversions reach QString through UTF-8; a book's text is decoded by its own BookText,
 * other text by Cp932ToUtf8.
 */
#include "gui/common/QtText.h"

#include "addressbook/BookText.h"
#include "platform/Cp932.h"

namespace norven {

QString FromCp932(std::string_view cp932) {
  return QString::fromStdString(Cp932ToUtf8(cp932));
}

QString FromBookText(const BookText& book, std::string_view cp932) {
  return QString::fromStdString(book.ToUtf8(cp932));
}

}  // namespace norven
