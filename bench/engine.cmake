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

# The tolerant match: `cmake --build <dir> --target bench_tolerant` writes a book of written
# variants of real places (bench/gen_written_variants.py), times strict and tolerant checks on it
# and counts verdicts and suggested codes of norven-check's exports (bench/run_tolerant_bench.sh).
add_executable(tolerant_check ${CMAKE_CURRENT_LIST_DIR}/tolerant_check.cpp)
# Checks of one record each come from the tests' reference.
target_sources(tolerant_check PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/SingleRunProgram.cpp)
target_link_libraries(tolerant_check PRIVATE norven_engine)
add_custom_target(bench_tolerant
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_tolerant_bench.sh ${CMAKE_BINARY_DIR}
  DEPENDS tolerant_check norven-check
  USES_TERMINAL
  COMMENT "Strict and tolerant match on written variants of real places")
