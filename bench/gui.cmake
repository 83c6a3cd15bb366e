# The window run benchmark: a run from Continue to the results shown on the offscreen platform,
# against norven-check on the same generated address book (bench/run_gui_bench.sh).
if(NORVEN_BUILD_GUI)
  add_executable(gui_run_bench ${CMAKE_CURRENT_LIST_DIR}/gui_run_bench.cpp)
  target_link_libraries(gui_run_bench PRIVATE norven_gui)

  add_custom_target(bench_gui
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_gui_bench.sh
      $<TARGET_FILE:norven-check> $<TARGET_FILE:gui_run_bench>
      ${PROJECT_SOURCE_DIR}/../shared/data/ken_all.zip ${CMAKE_BINARY_DIR}/bench-gui 100000
    DEPENDS norven-check gui_run_bench
    USES_TERMINAL
    COMMENT "The window run and norven-check on a generated address book of 100,000 records")
endif()
