# Install-time step: writes the desktop entry with the final paths of the installed program.
# Expects NORVEN_DESKTOP_TEMPLATE; uses CMAKE_INSTALL_PREFIX and DESTDIR as the install gives them.

set(_bin "${CMAKE_INSTALL_PREFIX}/bin")
set(_icon "${CMAKE_INSTALL_PREFIX}/share/icons/hicolor/256x256/apps/norven.png")

# Values of string keys escape the backslash; Exec quotes its argument and escapes what the
# desktop entry format reserves inside quotes, and doubles '%' (field codes).
function(_norven_string_value out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  string(REPLACE "\t" "\\t" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(_norven_exec_value out program)
  string(REPLACE "\\" "\\\\" program "${program}")
  string(REPLACE "\"" "\\\"" program "${program}")
  string(REPLACE "`" "\\`" program "${program}")
  string(REPLACE "$" "\\$" program "${program}")
  string(REPLACE "%" "%%" program "${program}")
  _norven_string_value(program "\"${program}\"")
  set(${out} "${program}" PARENT_SCOPE)
endfunction()

_norven_exec_value(NORVEN_DESKTOP_EXEC "${_bin}/norven")
_norven_string_value(NORVEN_DESKTOP_PATH "${_bin}")
_norven_string_value(NORVEN_DESKTOP_ICON "${_icon}")

set(_entry "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/applications/norven.desktop")
configure_file("${NORVEN_DESKTOP_TEMPLATE}" "${_entry}" @ONLY)
message(STATUS "Installing: ${_entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_entry}")
