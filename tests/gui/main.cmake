# The main window, its message boxes and start-up (Qt Test, offscreen).
add_executable(norven_main_window_tests
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowTests.h
  ${CMAKE_CURRENT_LIST_DIR}/MainWindowTestsMain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QtMessageSinkTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StartupTest.cpp
)
target_link_libraries(norven_main_window_tests PRIVATE norven_gui norven_test_support Qt6::Test)
add_test(NAME norven_main_window_tests COMMAND norven_main_window_tests)
set_tests_properties(norven_main_window_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
