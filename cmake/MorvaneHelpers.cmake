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
  target_link_options(${NAME} PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
endfunction()

# morvane_program(NAME DIR dir [LINKS libs...])
function(morvane_program NAME)
  cmake_parse_arguments(ARG "" "DIR" "LINKS" ${ARGN})
  morvane_collect_sources(srcs ${ARG_DIR})
  add_executable(${NAME} ${srcs})
  target_include_directories(${NAME} PRIVATE ${ARG_DIR})
  target_link_libraries(${NAME} PRIVATE ${ARG_LINKS})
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
