target_sources(norven_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProgressForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgressForm.h
  ${CMAKE_CURRENT_LIST_DIR}/ResultForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResultForm.h
)
target_link_libraries(norven_gui PUBLIC norven_run)
