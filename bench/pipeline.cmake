# The pipeline benchmark: address books generated from the real postal data at run time, timed end
# to end with norven-check (bench/run_pipeline_bench.sh), and a phase breakdown of one run.
add_executable(pipeline_phases ${CMAKE_CURRENT_LIST_DIR}/pipeline_phases.cpp)
target_link_libraries(pipeline_phases PRIVATE norven_run)

add_custom_target(bench_pipeline
  COMMAND ${CMAKE_CURRENT_LIST_DIR}/run_pipeline_bench.sh
    $<TARGET_FILE:norven-check> $<TARGET_FILE:pipeline_phases>
    ${PROJECT_SOURCE_DIR}/../shared/data/ken_all.zip ${CMAKE_BINARY_DIR}/bench-pipeline
  DEPENDS norven-check pipeline_phases
  USES_TERMINAL
  COMMENT "norven-check on generated address books of 100,000 and 1,000,000 records")
