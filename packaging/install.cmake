# What `cmake --install BUILD --prefix P` puts where. The program works in the folder that holds
# it, so P/bin is that folder: the executables, data/, help/ and the link files of the Help menu.
# P/share holds the desktop entry and the icon, so the program starts from the desktop menu.

foreach(program norven norven-check)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION bin)
  endif()
endforeach()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/help/ DESTINATION bin/help)
install(FILES
  ${PROJECT_SOURCE_DIR}/links/最新版のダウンロード.html
  ${PROJECT_SOURCE_DIR}/links/作者のホームページ.html
  ${PROJECT_SOURCE_DIR}/links/ラグノートのダウンロード.html
  DESTINATION bin)

# data/ always exists; the postal data goes along only when it was fetched into the source tree.
# The developer's own setup.dat stays behind, and an installed one is never overwritten.
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/data\")")
install(FILES ${PROJECT_SOURCE_DIR}/data/KEN_ALL.CSV DESTINATION bin/data OPTIONAL)

if(TARGET norven_icons)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor/ DESTINATION share/icons/hicolor)
  install(CODE "set(NORVEN_DESKTOP_TEMPLATE \"${CMAKE_CURRENT_LIST_DIR}/norven.desktop.in\")")
  install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/WriteDesktopEntry.cmake)
endif()
