# Helpers that every folder uses to declare its targets.

set(WXN8_WARNINGS -Wall -Wextra -Wnon-virtual-dtor -Woverloaded-virtual -Werror)
set(WXN8_QT_DEFINES QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_CAST_FROM_BYTEARRAY
    QT_USE_QSTRINGBUILDER)

function(wxn8_setup_target target)
    target_compile_options(${target} PRIVATE ${WXN8_WARNINGS})
    target_compile_definitions(${target} PRIVATE ${WXN8_QT_DEFINES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    if(WXN8_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# One precompiled header for all libraries and one for all tests, each built once by a target of its own with the
# same flags as the targets that reuse it.
add_library(wxn8_pch_library OBJECT ${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeader.cpp)
wxn8_setup_target(wxn8_pch_library)
set_target_properties(wxn8_pch_library PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_compile_definitions(wxn8_pch_library PRIVATE QT_NO_CAST_FROM_ASCII)
target_link_libraries(wxn8_pch_library PRIVATE Qt6::Core)
target_precompile_headers(wxn8_pch_library PRIVATE <QtCore/QString> <QtCore/QVariant> <QtCore/QObject>)

# Test code is built without optimisation: the code under test keeps the build's own, the tests' own code only
# calls it, and compiles in about a fifth less time than at -O1.
set(WXN8_TEST_OPTIMIZATION -O0)
# Unity builds: the files of one target compile a batch at a time as one unit, so their common headers are parsed
# once per batch. File-local names (anonymous namespaces, statics) must therefore be unique within a target.
option(WXN8_UNITY "Compile each library's and test program's files a batch at a time" ON)
set(WXN8_UNITY_BATCH 12 CACHE STRING "Test files per unit when WXN8_UNITY is on (0: the whole program)")
set(WXN8_UNITY_LIBRARY_BATCH 8 CACHE STRING "Library files per unit when WXN8_UNITY is on (0: the whole library)")

add_library(wxn8_pch_test OBJECT ${CMAKE_CURRENT_LIST_DIR}/PrecompiledHeader.cpp)
wxn8_setup_target(wxn8_pch_test)
target_compile_options(wxn8_pch_test PRIVATE ${WXN8_TEST_OPTIMIZATION})
target_link_libraries(wxn8_pch_test PRIVATE Qt6::Core GTest::gtest GTest::gmock)
target_precompile_headers(wxn8_pch_test PRIVATE <gtest/gtest.h> <QtCore/QString> <QtCore/QVariant>)

# Release builds libraries and programs at -O2; the libraries that the speed targets' benchmarks measure (and the
# variant code under the script engine) keep the build's -O3.
set(WXN8_SPEED_LIBRARIES platform_com platform_xml platform_sheet platform_sheet_io platform_sheet_grid
    platform_script WXN8_PlanData common)
set(WXN8_CODE_OPTIMIZATION $<$<CONFIG:Release>:-O2>)

# wxn8_add_library(NAME SOURCES ... [LINKS ...] [PRIVATE_LINKS ...] [STATIC])
function(wxn8_add_library name)
    cmake_parse_arguments(ARG "STATIC" "" "SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
    if(ARG_STATIC)
        add_library(${name} STATIC ${ARG_SOURCES})
        set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    else()
        add_library(${name} SHARED ${ARG_SOURCES})
        # Calls within a library bind to its own functions at link time, so the loader looks up only the symbols
        # that cross libraries: the program starts with about half as many lookups. Data (type info, meta
        # objects) stays shared across libraries.
        target_link_options(${name} PRIVATE -Wl,--no-undefined -Wl,-Bsymbolic-functions -Wl,-O1)
    endif()
    wxn8_setup_target(${name})
    if(NOT name IN_LIST WXN8_SPEED_LIBRARIES)
        target_compile_options(${name} PRIVATE ${WXN8_CODE_OPTIMIZATION})
    endif()
    # Library code spells every literal out (QStringLiteral, u""_s); tests may use plain literals.
    target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII)
    target_link_libraries(${name} PUBLIC ${ARG_LINKS} PRIVATE ${ARG_PRIVATE_LINKS})
    target_precompile_headers(${name} REUSE_FROM wxn8_pch_library)
    if(WXN8_UNITY)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WXN8_UNITY_LIBRARY_BATCH})
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# wxn8_add_executable(NAME SOURCES ... [LINKS ...])
function(wxn8_add_executable name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    wxn8_setup_target(${name})
    target_compile_options(${name} PRIVATE ${WXN8_CODE_OPTIMIZATION})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS})
endfunction()

# wxn8_add_test(NAME SOURCES ... [LINKS ...] [GUI] [SHARDS n] [COST seconds] [ENVIRONMENT VAR=value ...])
# Fixtures are found through WXN8_FIXTURES_DIR, the tests/fixtures folder beside the sources. A test program runs as
# SHARDS ctest entries (default 1), each one process that runs every SHARDS-th test with gtest's sharding, so a
# program pays its start (Qt, a browser engine) once per entry and no entry grows long. A failing entry prints the
# names of its failing tests. COST, the program's seconds when run whole, lets ctest start the longest entries
# first on a fresh build tree that has no timings yet.
function(wxn8_add_test name)
    cmake_parse_arguments(ARG "GUI" "SHARDS;COST" "SOURCES;LINKS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    wxn8_setup_target(${name})
    target_compile_options(${name} PRIVATE ${WXN8_TEST_OPTIMIZATION})
    if(ARG_GUI)
        set(main wxn8_gui_test_main)
    else()
        set(main wxn8_test_main)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} ${main} GTest::gtest GTest::gmock)
    target_compile_definitions(${name} PRIVATE
        WXN8_FIXTURES_DIR="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
        WXN8_BINARY_DIR="${PROJECT_BINARY_DIR}")
    target_precompile_headers(${name} REUSE_FROM wxn8_pch_test)
    # Test files of one program compile a few at a time in one unit, parsing their common headers once; their
    # fixtures derive from file-local types, which gcc would otherwise flag once the file is included.
    if(WXN8_UNITY)
        set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WXN8_UNITY_BATCH})
        target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
    set(environment "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1" ${ARG_ENVIRONMENT})
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    if(NOT ARG_COST)
        set(ARG_COST 1)
    endif()
    math(EXPR cost "${ARG_COST} / ${ARG_SHARDS} + 1")
    if(ARG_SHARDS EQUAL 1)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" COST ${cost})
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(entry "${name}:${number}/${ARG_SHARDS}")
        add_test(NAME ${entry} COMMAND ${name})
        set_tests_properties(${entry} PROPERTIES
            ENVIRONMENT "${environment};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
            COST ${cost})
    endforeach()
endfunction()

# wxn8_add_benchmark(NAME SOURCES ... [LINKS ...] [DEFINITIONS ...] [APP]); built, never run by the suite. APP gives
# the program the shared main that makes an application object first (testsupport/BenchMain.cpp).
function(wxn8_add_benchmark name)
    if(NOT WXN8_BENCHMARKS)
        return()
    endif()
    cmake_parse_arguments(ARG "APP" "" "SOURCES;LINKS;DEFINITIONS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    wxn8_setup_target(${name})
    target_link_libraries(${name} PRIVATE ${ARG_LINKS} benchmark::benchmark)
    if(ARG_APP)
        target_link_libraries(${name} PRIVATE wxn8_bench_main)
    endif()
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINITIONS})
endfunction()

# wxn8_copy_resources(TARGET FILES ...): copies a deliverable's resource files (App.xml, App-en-us.xml,
# App.xmlc...) from its source folder into its build folder, beside the binary, where the lookup finds them.
function(wxn8_copy_resources target)
    cmake_parse_arguments(ARG "" "" "FILES" ${ARGN})
    set(copies)
    foreach(file IN LISTS ARG_FILES)
        get_filename_component(name ${file} NAME)
        add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${name}
            COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/${file}
                    ${CMAKE_CURRENT_BINARY_DIR}/${name}
            DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${file})
        list(APPEND copies ${CMAKE_CURRENT_BINARY_DIR}/${name})
    endforeach()
    add_custom_target(${target}_resources ALL DEPENDS ${copies})
    add_dependencies(${target} ${target}_resources)
endfunction()

# What Chromium needs to run as root and without a GPU, for tests that start a browser engine.
set(WXN8_WEBENGINE_TEST_ENVIRONMENT
    "QTWEBENGINE_DISABLE_SANDBOX=1"
    "QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu --no-sandbox"
    "QT_QUICK_BACKEND=software")

# $<LINK_LIBRARY:BY_NAME,lib>: a library whose classes callers create only by name, linked even though no symbol
# of it is referenced (the linker would drop it, and its classes would never be registered).
set(CMAKE_LINK_LIBRARY_USING_BY_NAME "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_BY_NAME_SUPPORTED TRUE)

include(GoogleTest)
