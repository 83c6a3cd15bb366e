target_sources(norven_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/AboutBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AboutBox.h
  ${CMAKE_CURRENT_LIST_DIR}/HelpMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HelpMenu.h
  ${CMAKE_CURRENT_LIST_DIR}/OptionForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OptionForm.h
)
target_link_libraries(norven_gui PUBLIC norven_settings)
