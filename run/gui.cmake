target_sources(norven_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProgressForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressForm.h
  ${CMAKE_CURRENT_LIST_DIR}/ResultCellDelegate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultCellDelegate.h
  ${CMAKE_CURRENT_LIST_DIR}/ResultForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultForm.h
  ${CMAKE_CURRENT_LIST_DIR}/ResultTableModel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultTableModel.h
  ${CMAKE_CURRENT_LIST_DIR}/ResultWindowSizing.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultWindowSizing.h
)
target_link_libraries(norven_gui PUBLIC norven_run)
