# The sanitizer build looks for leaks in every test and in the programs the tests start (they
# inherit the environment); what Qt and the libraries below it leak is named in tests/lsan.supp.
set(MERVOK_SANITIZER_TEST_ENV "ASAN_OPTIONS=detect_leaks=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

# mervok_add_qtest(NAME SOURCES ... [LIBS ...] [ENV ...] [TIMEOUT s] [PEER])
# One QtTest executable, registered with CTest and run offscreen. PEER: the program needs an
# outside peer and ends with the code of tests/support/peerskip.h when the peer is missing, which
# CTest reports as not run.
function(mervok_add_qtest name)
    if(MERVOK_FUZZ OR NOT MERVOK_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "PEER" "TIMEOUT" "SOURCES;LIBS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    set(peer)
    if(ARG_PEER)
        set(peer PEER)
    endif()
    mervok_add_qtest_run(${name} TARGET ${name} TIMEOUT "${ARG_TIMEOUT}" ENV ${ARG_ENV} ${peer})
endfunction()

# mervok_add_qtest_run(NAME TARGET program [ARGS ...] [ENV ...] [TIMEOUT s] [PEER])
# A CTest entry that runs a QtTest program of mervok_add_qtest, e.g. one of its test functions
# on its own, with the same environment.
function(mervok_add_qtest_run name)
    if(MERVOK_FUZZ OR NOT MERVOK_BUILD_TESTS)
        return()
    endif()
    cmake_parse_arguments(ARG "PEER" "TARGET;TIMEOUT" "ARGS;ENV" ${ARGN})
    add_test(NAME ${name} COMMAND ${ARG_TARGET} ${ARG_ARGS})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${ARG_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MERVOK_SOURCE_DIR=${PROJECT_SOURCE_DIR};MERVOK_BIN_DIR=${CMAKE_BINARY_DIR}/bin;${MERVOK_SANITIZER_TEST_ENV};${ARG_ENV}")
    if(ARG_PEER)
        set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
    endif()
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(mervok_add_subfolders)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()

# mervok_add_fuzzer(NAME SOURCES ... [LIBS ...] [SECONDS n])
# A libFuzzer target, built only in the Clang fuzz build (-DMERVOK_FUZZ=ON), registered with
# CTest under the label "fuzz" and run for a bounded time.
if(MERVOK_FUZZ AND NOT TARGET mervok_fuzzers)
    add_custom_target(mervok_fuzzers)
endif()
function(mervok_add_fuzzer name)
    if(NOT MERVOK_FUZZ)
        return()
    endif()
    cmake_parse_arguments(ARG "" "SECONDS" "SOURCES;LIBS" ${ARGN})
    if(NOT ARG_SECONDS)
        set(ARG_SECONDS 20)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    add_dependencies(mervok_fuzzers ${name})
    set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${name}-corpus)
    file(MAKE_DIRECTORY ${corpus})
    add_test(NAME ${name} COMMAND ${name} -max_total_time=${ARG_SECONDS} -rss_limit_mb=2048 ${corpus})
    set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600)
endfunction()
