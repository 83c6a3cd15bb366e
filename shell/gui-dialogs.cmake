# Options dialog, About box, Help menu and the program icon.

# Window-free parts of the Help menu (link files, document folders, the opener interface).
add_library(norven_help STATIC
  ${PROJECT_SOURCE_DIR}/platform/DesktopOpener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VariousFilesOpen.cpp
)
target_include_directories(norven_help PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(norven_help PUBLIC norven_platform)

target_sources(norven_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AboutBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutBox.h
  ${CMAKE_CURRENT_LIST_DIR}/DesktopServicesOpener.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DesktopServicesOpener.h
  ${CMAKE_CURRENT_LIST_DIR}/DialogPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DialogPlacement.h
  ${CMAKE_CURRENT_LIST_DIR}/HelpMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/OptionForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionForm.h
  ${CMAKE_CURRENT_LIST_DIR}/ProgramIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramIcon.h
)
target_link_libraries(norven_gui PUBLIC norven_settings norven_help)

# The icon as PNG files for the desktop entry, drawn by the same code the About box uses.
add_executable(norven-icon
  ${CMAKE_CURRENT_LIST_DIR}/ProgramIconTool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgramIcon.cpp
)
target_include_directories(norven-icon PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(norven-icon PRIVATE Qt6::Gui)
set_target_properties(norven-icon PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
set(NORVEN_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(NORVEN_ICON_SIZES 16 32 48 64 128 256)
set(_norven_icon_files)
foreach(size ${NORVEN_ICON_SIZES})
  list(APPEND _norven_icon_files ${NORVEN_ICON_DIR}/${size}x${size}/apps/norven.png)
endforeach()
add_custom_command(
  OUTPUT ${_norven_icon_files}
  COMMAND norven-icon ${NORVEN_ICON_DIR} ${NORVEN_ICON_SIZES}
  DEPENDS norven-icon
  COMMENT "Drawing the program icon"
  VERBATIM)
add_custom_target(norven_icons ALL DEPENDS ${_norven_icon_files})

# The link files lie beside the executable in the build tree too, so that the program started from
# build/bin finds them.
foreach(link 最新版のダウンロード.html 作者のホームページ.html ラグノートのダウンロード.html)
  if(NOT EXISTS ${CMAKE_BINARY_DIR}/bin/${link})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/links/${link} ${CMAKE_BINARY_DIR}/bin/${link} SYMBOLIC)
  endif()
endforeach()

# The results picture of the user manual (scripts/manual-pictures); not installed.
add_executable(norven-results-picture ${CMAKE_CURRENT_LIST_DIR}/ResultsPictureTool.cpp)
target_link_libraries(norven-results-picture PRIVATE norven_gui norven_engine)
set_target_properties(norven-results-picture PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
