# The progress and results windows (Qt Test on the offscreen platform) and the results window's
# sizing rule (GoogleTest).
foreach(name ProgressFormTest ResultFormTest)
  add_executable(norven_${name} run/${name}.cpp run/RunFixture.cpp run/RunFixture.h)
  target_link_libraries(norven_${name} PRIVATE norven_gui Qt6::Test norven_test_support)
  add_test(NAME ${name} COMMAND norven_${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endforeach()
norven_add_tests(norven_result_sizing_tests run/ResultWindowSizingTest.cpp LIBS norven_gui)
