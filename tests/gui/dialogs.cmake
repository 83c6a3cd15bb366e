# Options dialog and About box (Qt Test, offscreen). The dialogs' sources are built here on their
# own, so that these tests do not wait for every other window of the program to build.
add_library(norven_dialogs_under_test STATIC
  ${PROJECT_SOURCE_DIR}/shell/AboutBox.cpp
  ${PROJECT_SOURCE_DIR}/shell/AboutBox.h
  ${PROJECT_SOURCE_DIR}/shell/DialogPlacement.cpp
  ${PROJECT_SOURCE_DIR}/shell/OptionForm.cpp
  ${PROJECT_SOURCE_DIR}/shell/OptionForm.h
  ${PROJECT_SOURCE_DIR}/shell/ProgramIcon.cpp
  ${PROJECT_SOURCE_DIR}/shell/UiFont.cpp
)
target_include_directories(norven_dialogs_under_test PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(norven_dialogs_under_test PUBLIC Qt6::Widgets norven_settings)

foreach(name OptionFormTest AboutBoxTest)
  add_executable(norven_${name} ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/${name}.cpp)
  target_link_libraries(norven_${name} PRIVATE norven_dialogs_under_test norven_test_support
    Qt6::Test)
  add_test(NAME dialogs.${name} COMMAND norven_${name})
  set_tests_properties(dialogs.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endforeach()

# The confirmed choice reaches the engine's next check.
add_executable(norven_MatchSettingTest ${CMAKE_CURRENT_SOURCE_DIR}/dialogs/MatchSettingTest.cpp)
target_link_libraries(norven_MatchSettingTest PRIVATE norven_dialogs_under_test norven_engine
  norven_test_support Qt6::Test)
add_test(NAME dialogs.MatchSettingTest COMMAND norven_MatchSettingTest)
set_tests_properties(dialogs.MatchSettingTest PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
