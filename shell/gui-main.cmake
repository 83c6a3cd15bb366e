# Start-up and the main window.
target_sources(norven_gui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Application.h
  ${CMAKE_CURRENT_LIST_DIR}/MainForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainForm.h
  ${CMAKE_CURRENT_LIST_DIR}/QtMessageSink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtMessageSink.h
  ${CMAKE_CURRENT_LIST_DIR}/ToolBarPictures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolBarPictures.h
  ${CMAKE_CURRENT_LIST_DIR}/WindowSnapshots.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowSnapshots.h
)
target_link_libraries(norven_gui PUBLIC norven_intake)

# The program, in bin/ beside data/ and help/.
add_executable(norven ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(norven PRIVATE norven_gui)
