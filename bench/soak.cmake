# Soak: ten consecutive 1,000,000-record diagnoses in one process (bench/run_soak.sh).
add_executable(soak_runs ${CMAKE_CURRENT_LIST_DIR}/soak_runs.cpp)
target_link_libraries(soak_runs PRIVATE norven_run)
