# Helpers that keep the per-folder CMake files short.
#
# Sources are found by globbing, so adding a file to a library needs no edit
# here. Conventions:
#   *_test.cpp          a unit test, compiled into the folder's test program
#   testing/ folders    test-only support code, compiled into the test program
#   fixtures/ folders   test data, never compiled

# Collects the non-test C and C++ sources below DIR into OUT.
function(morvane_collect_sources OUT DIR)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${DIR}/*.cpp ${DIR}/*.c)
  list(FILTER srcs EXCLUDE REGEX "_test\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "/(testing|fixtures)/")
  set(${OUT} ${srcs} PARENT_SCOPE)
endfunction()

# morvane_static_library(NAME DIR dir [LINKS libs...])
# A part of the shared core: a static archive of position-independent code,
# compiled with hidden visibility, with DIR as its public include root.
function(morvane_static_library NAME)
  cmake_parse_arguments(ARG "" "DIR" "LINKS" ${ARGN})
  morvane_collect_sources(srcs ${ARG_DIR})
  if(srcs)
    add_library(${NAME} STATIC ${srcs})
    target_include_directories(${NAME} PUBLIC ${ARG_DIR})
    target_link_libraries(${NAME} PUBLIC ${ARG_LINKS})
  else()
    # Headers only so far.
    add_library(${NAME} INTERFACE)
    target_include_directories(${NAME} INTERFACE ${ARG_DIR})
    target_link_libraries(${NAME} INTERFACE ${ARG_LINKS})
  endif()
endfunction()

# Drops from the list named OUT every file below one of the folders given.
function(morvane_exclude_folders OUT)
  set(files ${${OUT}})
  foreach(folder ${ARGN})
    list(FILTER files EXCLUDE REGEX "^${folder}/")
  endforeach()
  set(${OUT} ${files} PARENT_SCOPE)
endfunction()

# morvane_shared_library(NAME DIR dir [INCLUDE dir] [LINKS libs...] [EXCLUDE folders...]
#                        [ENTRY folders...])
# A deliverable shared library or plug-in, built as lib${NAME}.so into the
# common output folder. Symbols of the static core it links stay private.
# INCLUDE names the folder of the headers it offers those that link it (a
# library built to be linked); its other headers, in DIR, are its own.
# Without it DIR is the include root of the library and of what links it.
# EXCLUDE names sub-folders of DIR that build targets of their own.
#
# Each source is compiled once, into object libraries that the library and
# its test programs link alike (an object library, not an archive: the
# library exports what its sources mark, and nothing of a static archive
# survives -Wl,--exclude-libs): ${NAME}Objects holds the sources but those
# of the ENTRY sub-folders (the creation objects a loader finds), which form
# ${NAME}Entry. A test program links ${NAME}Objects, and ${NAME}Entry when it
# reaches the creation objects too; target settings that the sources need
# (include folders, resources) go on the object library that compiles them.
function(morvane_shared_library NAME)
  cmake_parse_arguments(ARG "" "DIR;INCLUDE" "LINKS;EXCLUDE;ENTRY" ${ARGN})
  morvane_collect_sources(srcs ${ARG_DIR})
  morvane_exclude_folders(srcs ${ARG_EXCLUDE})
  set(entry_srcs ${srcs})
  morvane_exclude_folders(srcs ${ARG_ENTRY})
  if(srcs)
    list(REMOVE_ITEM entry_srcs ${srcs})
  endif()
  add_library(${NAME} SHARED)
  foreach(part IN ITEMS Objects Entry)
    if(part STREQUAL "Objects")
      set(part_srcs ${srcs})
    else()
      set(part_srcs ${entry_srcs})
    endif()
    if(NOT part_srcs)
      continue()
    endif()
    add_library(${NAME}${part} OBJECT ${part_srcs})
    target_include_directories(${NAME}${part} PUBLIC ${ARG_INCLUDE} ${ARG_DIR})
    target_link_libraries(${NAME}${part} PUBLIC ${ARG_LINKS})
    target_link_libraries(${NAME} PRIVATE ${NAME}${part})
  endforeach()
  if(TARGET ${NAME}Objects AND TARGET ${NAME}Entry)
    target_link_libraries(${NAME}Entry PUBLIC ${NAME}Objects)
  endif()
  if(ARG_INCLUDE)
    target_include_directories(${NAME} PUBLIC ${ARG_INCLUDE})
  else()
    target_include_directories(${NAME} PUBLIC ${ARG_DIR})
  endif()
  target_link_libraries(${NAME} PUBLIC ${ARG_LINKS})
  # In the fuzz tree the sanitizers' runtimes and the coverage callbacks
  # are linked into the harness that loads the library (clang links them
  # into programs only): there they stay undefined until it is loaded.
  if(MORVANE_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_link_options(${NAME} PRIVATE -Wl,--exclude-libs,ALL)
  else()
    target_link_options(${NAME} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
  endif()
endfunction()

# morvane_program(NAME DIR dir [LINKS libs...])
function(morvane_program NAME)
  cmake_parse_arguments(ARG "" "DIR" "LINKS" ${ARGN})
  morvane_collect_sources(srcs ${ARG_DIR})
  add_executable(${NAME} ${srcs})
  target_include_directories(${NAME} PRIVATE ${ARG_DIR})
  target_link_libraries(${NAME} PRIVATE ${ARG_LINKS})
endfunction()

# Links the sanitizers' default settings (MorvaneSanitizerDefaults) into
# every program of a sanitized tree. A test or script that starts a program
# sets ASAN_OPTIONS whole for the keys it needs; the settings compiled into
# the program still hold beneath it. Call it once, after every
# add_subdirectory().
function(morvane_sanitizer_defaults)
  if(NOT TARGET MorvaneSanitizerDefaults)
    return()
  endif()
  _morvane_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_link_libraries(${target} PRIVATE MorvaneSanitizerDefaults)
    endif()
  endforeach()
endfunction()

# The sanitizers' settings of every test ctest runs, each test a process of
# its own. Any error stops the test. The leak check at exit is left to the
# whole-program runs (scripts/whole-programs.sh), which run every test with
# it: the tracer LeakSanitizer starts at each exit to stop the threads can
# crash by itself now and then ("Tracer caught signal 11"), and across the
# thousands of processes of a ctest run that fails a test that had passed.
set(MORVANE_TEST_ENVIRONMENT
  "ASAN_OPTIONS=detect_leaks=0:halt_on_error=1;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")

# morvane_tests(NAME DIR dir [LINKS libs...] [EXCLUDE folders...])
# One GoogleTest program from every *_test.cpp and testing/ source below DIR,
# built into the output folder (so that it finds plug-ins beside it) and
# registered with CTest test by test. MORVANE_FIXTURES_DIR names DIR/fixtures.
function(morvane_tests NAME)
  if(NOT MORVANE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "DIR" "LINKS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${ARG_DIR}/*_test.cpp)
  file(GLOB_RECURSE support CONFIGURE_DEPENDS ${ARG_DIR}/*/testing/*.cpp ${ARG_DIR}/testing/*.cpp)
  morvane_exclude_folders(tests ${ARG_EXCLUDE})
  morvane_exclude_folders(support ${ARG_EXCLUDE})
  if(NOT tests)
    return()
  endif()
  add_executable(${NAME} ${tests} ${support})
  target_link_libraries(${NAME} PRIVATE ${ARG_LINKS} MorvaneTestSupport GTest::gmock GTest::gtest_main)
  target_compile_definitions(${NAME} PRIVATE
    MORVANE_FIXTURES_DIR="${ARG_DIR}/fixtures"
    MORVANE_BIN_DIR="${MORVANE_BIN_DIR}")
  gtest_discover_tests(${NAME}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES
      ENVIRONMENT "${MORVANE_TEST_ENVIRONMENT}"
      TIMEOUT 600)
endfunction()
# The tests of a plug-in whose inner parts they reach: TESTS links the
# plug-in's objects, every source of DIR but the creation object
# (plugin/export), and is built after the plug-in PLUGIN, which the tests
# load by path for the whole flow.
function(morvane_plugin_inner_tests TESTS PLUGIN DIR)
  if(NOT TARGET ${TESTS})
    return()
  endif()
  target_link_libraries(${TESTS} PRIVATE ${PLUGIN}Objects)
  add_dependencies(${TESTS} ${PLUGIN})
endfunction()

# A test grammar of flex and bison sources: bison and flex write the C
# sources of SOURCES/<NAME>Parser.y and SOURCES/<NAME>Lexer.l into OUT, and
# the grammar table writer (the parser's) turns them into the grammar folder
# MODULE; the target stands for the folder (built with ALL when asked).
# LABEL names the grammar in the build's messages.
function(morvane_test_grammar TARGET)
  cmake_parse_arguments(ARG "ALL" "NAME;SOURCES;OUT;MODULE;LABEL" "" ${ARGN})
  find_program(FLEX_PROGRAM flex REQUIRED)
  find_program(BISON_PROGRAM bison REQUIRED)
  file(MAKE_DIRECTORY ${ARG_OUT})
  set(parser ${ARG_OUT}/${ARG_NAME}Parser)
  set(lexer ${ARG_OUT}/${ARG_NAME}Lexer)
  add_custom_command(
    OUTPUT ${parser}.c ${parser}.h
    COMMAND ${BISON_PROGRAM} -Wall -Werror --defines=${parser}.h -o ${parser}.c ${ARG_SOURCES}/${ARG_NAME}Parser.y
    DEPENDS ${ARG_SOURCES}/${ARG_NAME}Parser.y
    COMMENT "bison: ${ARG_LABEL}")
  add_custom_command(
    OUTPUT ${lexer}.c ${lexer}.h
    COMMAND ${FLEX_PROGRAM} -C --header-file=${lexer}.h -o ${lexer}.c ${ARG_SOURCES}/${ARG_NAME}Lexer.l
    DEPENDS ${ARG_SOURCES}/${ARG_NAME}Lexer.l
    COMMENT "flex: ${ARG_LABEL}")
  add_custom_command(
    OUTPUT ${ARG_OUT}/grammar.stamp
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ARG_MODULE}
    COMMAND GrammarTableWriter ${lexer}.c ${lexer}.h ${parser}.c ${parser}.h ${ARG_MODULE}
    COMMAND ${CMAKE_COMMAND} -E touch ${ARG_OUT}/grammar.stamp
    DEPENDS GrammarTableWriter ${lexer}.c ${lexer}.h ${parser}.c ${parser}.h
    COMMENT "grammar table writer: ${ARG_MODULE}")
  if(ARG_ALL)
    add_custom_target(${TARGET} ALL DEPENDS ${ARG_OUT}/grammar.stamp)
  else()
    add_custom_target(${TARGET} DEPENDS ${ARG_OUT}/grammar.stamp)
  endif()
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/MorvaneResources.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/MorvaneConversionTests.cmake)

# The headers every test source reads (GoogleTest and the standard library)
# are parsed once per build tree, into a precompiled header that the test
# programs share, instead of once per test source: parsing them took a
# quarter to a third of compiling a typical test source. GCC only uses a
# precompiled header made with the options and macros of the compilation
# that reads it, so there is one per set of options: the programs compiled
# as position-independent executables, and those of the Qt GUI, whose
# libraries make them position-independent code (-fPIC). It is made by a
# library of its own, which defines no macro of a test program's (fixture
# folders and the like differ from one program to the next; a macro it
# defined would have to be defined the same way in each).
#
# The test sources (*_test.cpp and testing/ folders) of the test programs
# read it, and are compiled with line tables and function names but no
# variables (-g1): AddressSanitizer's and UndefinedBehaviorSanitizer's
# reports still name the function, file and line of every frame (and the
# variable a stack access overflows), for a tenth less compile time. The
# other sources of a test program (generated resources, a test grammar's C
# sources) and every production source keep the flags they had.
#
# ccache caches compilations that read a precompiled header only with the
# sloppiness its manual asks for (pch_defines, time_macros): the test
# programs' compilations are launched with it added to the configured one,
# and with ccache's cache of file hashes (inode_cache), without which every
# hit hashed the whole precompiled header (a hundred megabytes) again and a
# rebuild from the cache took four times as long.
# GCC only (clang's precompiled headers check the macros more strictly);
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON compiles without them.
set(MORVANE_TEST_HEADERS
  <gtest/gtest.h>
  <algorithm> <array> <atomic> <cctype> <cerrno> <chrono> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring>
  <deque> <filesystem> <fstream> <functional> <list> <map> <memory> <mutex> <optional> <set> <sstream>
  <stdexcept> <string> <string_view> <thread> <unordered_map> <utility> <vector>)

# Gives every test program (an executable named *_tests) the shared
# precompiled header of its set of options, and its test sources -g1.
# Call it once, after every add_subdirectory().
function(morvane_share_test_headers)
  if(NOT MORVANE_TESTS OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR CMAKE_DISABLE_PRECOMPILE_HEADERS)
    return()
  endif()
  _morvane_collect_targets(${CMAKE_SOURCE_DIR} targets)
  set(programs "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND target MATCHES "_tests$")
      list(APPEND programs ${target})
    endif()
  endforeach()
  if(NOT programs)
    return()
  endif()

  # The launcher of the compilations that read a precompiled header.
  set(launcher "")
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    find_program(MORVANE_ENV_PROGRAM env REQUIRED)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER_LAUNCHER} --get-config sloppiness
                    OUTPUT_VARIABLE sloppiness OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE " " "" sloppiness "${sloppiness}")
    string(REPLACE "," ";" sloppiness "${sloppiness}")
    list(APPEND sloppiness pch_defines time_macros)
    list(REMOVE_DUPLICATES sloppiness)
    list(REMOVE_ITEM sloppiness "")
    list(JOIN sloppiness "," sloppiness)
    set(launcher ${MORVANE_ENV_PROGRAM} CCACHE_SLOPPINESS=${sloppiness} CCACHE_INODECACHE=true
                 ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()

  set(main ${CMAKE_BINARY_DIR}/generated/test-headers/TestHeaders.cpp)
  file(CONFIGURE OUTPUT ${main} CONTENT "// The source of the library that makes the test programs' precompiled header.\n")
  # Each header in a generator expression of its own: the list is read by
  # C++ compilations only (a test grammar's C sources read none of it).
  set(headers_cxx "")
  foreach(header IN LISTS MORVANE_TEST_HEADERS)
    list(APPEND headers_cxx "$<$<COMPILE_LANGUAGE:CXX>:${header}>")
  endforeach()
  foreach(program IN LISTS programs)
    _morvane_linked_targets(${program} linked qt)
    if(qt)
      # Qt makes the programs that link it position-independent code
      # (-fPIC, its macros are not read by these headers).
      set(headers MorvaneTestHeadersPic)
    else()
      set(headers MorvaneTestHeaders)
    endif()
    if(NOT TARGET ${headers})
      add_library(${headers} OBJECT ${main})
      if(headers STREQUAL "MorvaneTestHeaders")
        # Compiled as the executables are (-fPIE), not as a library (-fPIC).
        set_target_properties(${headers} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
        target_compile_options(${headers} PRIVATE -fPIE)
      endif()
      target_link_libraries(${headers} PRIVATE GTest::gtest)
      target_precompile_headers(${headers} PRIVATE ${headers_cxx})
      target_compile_options(${headers} PRIVATE -g1)
      if(launcher)
        set_target_properties(${headers} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
      endif()
    endif()

    target_precompile_headers(${program} REUSE_FROM ${headers})
    if(launcher)
      set_target_properties(${program} PROPERTIES CXX_COMPILER_LAUNCHER "${launcher}")
    endif()
    get_target_property(sources ${program} SOURCES)
    get_target_property(source_dir ${program} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "[$<>]")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE file)
      if(file MATCHES "_test\\.cpp$" OR file MATCHES "/testing/[^/]+\\.cpp$")
        set_property(SOURCE ${file} TARGET_DIRECTORY ${program} APPEND PROPERTY COMPILE_OPTIONS -g1)
      else()
        set_property(SOURCE ${file} TARGET_DIRECTORY ${program} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
  endforeach()
endfunction()
