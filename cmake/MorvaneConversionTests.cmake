# The folder where the tests of the extension functions, the translator and
# the converter run: ${CMAKE_BINARY_DIR}/conversion-tests.
#
# It stands for the programs' folder of an installation. The test programs
# are built into it, the plug-ins they load are linked beside them, and its
# Grammar/ and rules/ folders are filled from the tests' fixtures and from
# the grammar builds of the tests. Nothing there reaches bin/, so a test
# grammar under a real module name (PostgreSQL, Oracle ...) never stands in
# for a real one beside the deliverables.
#
#   morvane_conversion_tests(<test target> [PLUGINS <targets>...])
#       builds the test program into the folder (it finds the libraries it
#       links in bin/) and links each plug-in beside it
#   morvane_conversion_test_data(<test target> <folder in the test folder> <fixture folder>)
#       copies a fixture folder there, again whenever one of its files changes
#
# Grammar tables built for the tests go to ${MORVANE_CONVERSION_TEST_DIR}/Grammar/<module>.
set(MORVANE_CONVERSION_TEST_DIR ${CMAKE_BINARY_DIR}/conversion-tests)

function(morvane_conversion_tests target)
  if(NOT TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "PLUGINS" ${ARGN})
  file(MAKE_DIRECTORY ${MORVANE_CONVERSION_TEST_DIR})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${MORVANE_CONVERSION_TEST_DIR}
    BUILD_RPATH "$ORIGIN;${MORVANE_BIN_DIR}")
  target_compile_definitions(${target} PRIVATE MORVANE_CONVERSION_TEST_DIR="${MORVANE_CONVERSION_TEST_DIR}")
  foreach(plugin IN LISTS ARG_PLUGINS)
    add_dependencies(${target} ${plugin})
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E create_symlink $<TARGET_FILE:${plugin}>
              ${MORVANE_CONVERSION_TEST_DIR}/$<TARGET_FILE_NAME:${plugin}>
      VERBATIM)
  endforeach()
endfunction()

function(morvane_conversion_test_data target dest source)
  if(NOT TARGET ${target})
    return()
  endif()
  get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${source}/*)
  string(MAKE_C_IDENTIFIER "${target}_${dest}" id)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${id}.stamp)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${MORVANE_CONVERSION_TEST_DIR}/${dest}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${source} ${MORVANE_CONVERSION_TEST_DIR}/${dest}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${files}
    COMMENT "conversion tests: ${dest}"
    VERBATIM)
  add_custom_target(${id} DEPENDS ${stamp})
  add_dependencies(${target} ${id})
  # Several test programs fill the same folder (rules/ above all): their
  # copies run one after the other, in the order they were declared, since
  # two copies into one folder at once can fail each other.
  string(MAKE_C_IDENTIFIER "${dest}" dest_id)
  get_property(earlier GLOBAL PROPERTY MORVANE_CONVERSION_TEST_DATA_${dest_id})
  if(earlier)
    add_dependencies(${id} ${earlier})
  endif()
  set_property(GLOBAL APPEND PROPERTY MORVANE_CONVERSION_TEST_DATA_${dest_id} ${id})
endfunction()
