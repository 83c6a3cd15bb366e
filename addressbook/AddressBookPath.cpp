#include "addressbook/AddressBookPath.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace norven {

std::string_view PathExtension(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = last.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : last.substr(dot);
}

AddressBookPath ClassifyAddressBookPath(const std::filesystem::path& path) {
  if (path.empty()) return AddressBookPath::Empty;
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status)) return AddressBookPath::Missing;
  if (std::filesystem::is_directory(status)) return AddressBookPath::Folder;
  const std::string_view extension = PathExtension(path.native());
  if (extension != ".csv" && extension != ".CSV") return AddressBookPath::OtherExtension;
  return AddressBookPath::CsvFile;
}

bool ProbeAddressBook(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  const bool usable = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
  ::close(fd);
  return usable;
}

}  // namespace norven
