# Test, fuzz and benchmark helpers shared by every folder.
enable_testing()
find_package(GTest REQUIRED)
include(GoogleTest)

set(QUORVEX_TEST_DATA_DIR ${PROJECT_SOURCE_DIR}/testdata)
set(QUORVEX_SHARED_FIXTURES_DIR ${PROJECT_SOURCE_DIR}/../shared/fixtures)

# Labels say what a test needs beyond the program itself, so that a developer can leave the
# slow kinds out (ctest -LE 'gui|device|e2e|bench|fuzz' runs the fast tests alone):
#   gui     windows on Qt's offscreen platform
#   device  a sound server, a message bus or a capture device of the test's own
#   e2e     whole programs or installed trees, run as a user runs them
#   bench   a benchmark run under CTest (none today: quorvex_add_benchmark programs run by hand)
#   fuzz    libFuzzer targets for a bounded time (sanitizer preset)

# quorvex_add_gtest(name SOURCES … [LIBS …] [LABELS …])
# A GoogleTest program; each test case becomes one CTest test (listed when CTest runs, so the
# build never runs the program).
function(quorvex_add_gtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QUORVEX_TEST_DATA_DIR="${QUORVEX_TEST_DATA_DIR}"
    QUORVEX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # A test program's own sources are glue around the libraries under test, which stay built as
  # the preset says. Unoptimised they compile in less than half the time (GoogleTest's and Qt's
  # templates are most of the work) and run no slower that anyone notices.
  target_compile_options(${name} PRIVATE -O0)
  set(labels)
  if(T_LABELS)
    set(labels LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${labels})
endfunction()

# quorvex_add_fuzzer(name SOURCES … [LIBS …] [CORPUS dir] [SECONDS n]
#                    [SEED_SCRIPT script GENERATED_SEEDS file… [SEED_INPUTS file…]])
# A libFuzzer target, built only in the fuzzing preset. CTest runs it for a bounded time over
# its seed corpus (copied to the build tree so the committed seeds never change). Seeds too
# large to commit are made by SEED_SCRIPT (run with cmake -P, given OUT, the fuzzer's own
# corpus folder, and INPUTS, the SEED_INPUTS) whenever one of GENERATED_SEEDS is missing.
function(quorvex_add_fuzzer name)
  if(NOT QUORVEX_FUZZ)
    return()
  endif()
  cmake_parse_arguments(F "" "CORPUS;SECONDS;SEED_SCRIPT" "SOURCES;LIBS;GENERATED_SEEDS;SEED_INPUTS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 30)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
  set(seed_args)
  if(F_CORPUS)
    set(seed_args ${F_CORPUS})
  endif()
  add_test(NAME fuzz.${name}
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
            $<TARGET_FILE:${name}> -max_total_time=${F_SECONDS} -rss_limit_mb=2048
            -timeout=10 -print_final_stats=1 ${work} ${seed_args})
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT ${F_SECONDS}0)
  file(MAKE_DIRECTORY ${work})
  if(F_SEED_SCRIPT)
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/${F_SEED_SCRIPT})
    set(inputs)
    foreach(input IN LISTS F_SEED_INPUTS)
      list(APPEND inputs ${CMAKE_CURRENT_SOURCE_DIR}/${input})
    endforeach()
    list(TRANSFORM F_GENERATED_SEEDS PREPEND ${work}/ OUTPUT_VARIABLE seeds)
    string(REPLACE ";" "$<SEMICOLON>" inputs_arg "${inputs}")
    add_custom_command(OUTPUT ${seeds}
      COMMAND ${CMAKE_COMMAND} -DOUT=${work} "-DINPUTS=${inputs_arg}" -P ${script}
      DEPENDS ${script} ${inputs}
      VERBATIM)
    add_custom_target(${name}_seeds DEPENDS ${seeds})
    add_dependencies(${name} ${name}_seeds)
  endif()
endfunction()

# quorvex_add_benchmark(name SOURCES … [LIBS …]): a Google Benchmark program, never run by CTest.
function(quorvex_add_benchmark name)
  if(NOT QUORVEX_BENCHMARKS OR QUORVEX_SANITIZE)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
