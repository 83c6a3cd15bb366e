# Engine benchmarks: construction on the real KEN_ALL.CSV, and CheckRecord on records made at run
# time from it. `cmake --build <dir> --target bench_engine` unpacks ../shared/data/ken_all.zip and
# runs both; results go to RESULTS.md by hand.
add_executable(engine_construction ${CMAKE_CURRENT_LIST_DIR}/engine_construction.cpp)
target_link_libraries(engine_construction PRIVATE norven_engine)
add_executable(engine_check ${CMAKE_CURRENT_LIST_DIR}/engine_check.cpp)
target_link_libraries(engine_check PRIVATE norven_engine)

set(NORVEN_ENGINE_BENCH_DIR ${CMAKE_BINARY_DIR}/bench-engine)
add_custom_target(bench_engine
  COMMAND ${CMAKE_COMMAND} -E make_directory ${NORVEN_ENGINE_BENCH_DIR}
  COMMAND ${CMAKE_COMMAND} -E chdir ${NORVEN_ENGINE_BENCH_DIR}
    ${CMAKE_COMMAND} -E tar xf ${PROJECT_SOURCE_DIR}/../shared/data/ken_all.zip
  COMMAND $<TARGET_FILE:engine_construction> ${NORVEN_ENGINE_BENCH_DIR}/KEN_ALL.CSV
  COMMAND $<TARGET_FILE:engine_check> ${NORVEN_ENGINE_BENCH_DIR}/KEN_ALL.CSV
  DEPENDS engine_construction engine_check
  USES_TERMINAL
  COMMENT "Engine construction and CheckRecord on the real postal data")
