# Shared helpers for the project's targets.
include(GoogleTest)

# quillon_tool(<name> [OUTPUT_DIR <dir>] SOURCES ... LIBS ...)
# A converter program: built as <dir>/<name>.exe (default Tools/), as the
# window's command lines name it.
function(quillon_tool name)
  cmake_parse_arguments(T "" "OUTPUT_DIR" "SOURCES;LIBS" ${ARGN})
  if(NOT T_OUTPUT_DIR)
    set(T_OUTPUT_DIR ${QUILLON_TOOLS_DIR})
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  # GuardedMain.h, the entry every tool shares.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tools)
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME ${name} SUFFIX ".exe"
    RUNTIME_OUTPUT_DIRECTORY ${T_OUTPUT_DIR})
  if(T_OUTPUT_DIR STREQUAL QUILLON_TOOLS_DIR)
    install(TARGETS ${name} RUNTIME DESTINATION Tools)
  else()
    install(TARGETS ${name} RUNTIME DESTINATION .)
  endif()
endfunction()

# quillon_test(<name> SOURCES ... LIBS ... [LABELS <label>])
# A GoogleTest program registered with CTest, case by case.
function(quillon_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Every test may use the shared temporary folders and file helpers (tests/support).
  target_link_libraries(${name} PRIVATE ${T_LIBS} quillon_test_files GTest::gtest GTest::gmock
    GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QUILLON_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QUILLON_BINARY_DIR="${PROJECT_BINARY_DIR}"
    QUILLON_CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus")
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILLON_TEST_BIN_DIR})
  # Discovery keeps one label per test program.
  set(label "")
  if(T_LABELS)
    list(GET T_LABELS 0 label)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${QUILLON_TEST_BIN_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${label}")
endfunction()

# quillon_fuzz(<name> SOURCES ... LIBS ... SEEDS ... [ITERATIONS n] [SECONDS s])
# A fuzz target run by CTest for a fixed number of mutations (see tests/fuzz/README.md).
function(quillon_fuzz name)
  cmake_parse_arguments(F "" "ITERATIONS;SECONDS" "SOURCES;LIBS;SEEDS" ${ARGN})
  # Every target mutates with the shared dictionary of hostile values.
  set(dict ${PROJECT_SOURCE_DIR}/tests/fuzz/hostile.dict)
  if(NOT F_ITERATIONS)
    set(F_ITERATIONS 3000)
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 45)
  endif()
  add_executable(${name} ${F_SOURCES} ${PROJECT_SOURCE_DIR}/tests/fuzz/FuzzDriver.cpp)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILLON_TEST_BIN_DIR}/fuzz)
  add_test(NAME ${name}
    COMMAND ${name} --iterations ${F_ITERATIONS} --seconds ${F_SECONDS} --dict ${dict} ${F_SEEDS}
    WORKING_DIRECTORY ${QUILLON_TEST_BIN_DIR}/fuzz)
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
