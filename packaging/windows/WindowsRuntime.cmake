# What the window program needs beside it on Windows, copied into bin/ so that norven.exe, the
# window tests and the icon tool run from there (under Wine too); packaging/windows/make-dist takes
# the shipped part from there. Qt's DLLs and plug-ins come from the Qt for Windows the build found,
# the MinGW runtime DLLs (which Qt's DLLs use) from the compiler, Qt's Japanese texts from Debian's
# qt6-translations-l10n (they are the same on every system).
get_filename_component(_qt "${Qt6_DIR}/../../.." ABSOLUTE)
set(_bin ${CMAKE_BINARY_DIR}/bin)

set(_runtime_files)  # pairs: source, destination under bin/
foreach(dll Qt6Core Qt6Gui Qt6Widgets Qt6Test)
  list(APPEND _runtime_files ${_qt}/bin/${dll}.dll ${dll}.dll)
endforeach()
# The windows platform for the program, offscreen and minimal for tests and unattended runs.
foreach(plugin platforms/qwindows platforms/qoffscreen platforms/qminimal
               styles/qwindowsvistastyle imageformats/qico)
  list(APPEND _runtime_files ${_qt}/plugins/${plugin}.dll plugins/${plugin}.dll)
endforeach()
foreach(dll libstdc++-6 libgcc_s_seh-1 libwinpthread-1)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}.dll
                  OUTPUT_VARIABLE _file OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(_file "${_file}" ABSOLUTE)
  list(APPEND _runtime_files ${_file} ${dll}.dll)
endforeach()
find_file(NORVEN_QTBASE_JA qtbase_ja.qm PATHS /usr/share/qt6/translations NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
if(NOT NORVEN_QTBASE_JA)
  message(FATAL_ERROR "qtbase_ja.qm not found: install qt6-translations-l10n")
endif()
list(APPEND _runtime_files ${NORVEN_QTBASE_JA} translations/qtbase_ja.qm
                           ${CMAKE_CURRENT_LIST_DIR}/qt.conf qt.conf)

set(_outputs)
set(_commands)
list(LENGTH _runtime_files _count)
math(EXPR _last "${_count} - 1")
foreach(i RANGE 0 ${_last} 2)
  math(EXPR j "${i} + 1")
  list(GET _runtime_files ${i} _from)
  list(GET _runtime_files ${j} _to)
  if(NOT EXISTS ${_from})
    message(FATAL_ERROR "${_from} is missing: the window program cannot run without it")
  endif()
  get_filename_component(_folder ${_bin}/${_to} DIRECTORY)
  add_custom_command(OUTPUT ${_bin}/${_to}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_folder}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${_from} ${_bin}/${_to}
    DEPENDS ${_from} VERBATIM)
  list(APPEND _outputs ${_bin}/${_to})
endforeach()
add_custom_target(norven_windows_runtime ALL DEPENDS ${_outputs})
