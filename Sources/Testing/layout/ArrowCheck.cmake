# Configures the small tree of fixtures/arrows once per case: the tree
# without a wrong-way arrow must configure, each wrong-way arrow must stop
# the configuration with the target and what it reaches named.
#   cmake -DMORVANE_ARROW_CHECK=<module> -DWORK_DIR=<scratch folder> -P ArrowCheck.cmake
cmake_minimum_required(VERSION 3.25)
set(fixture ${CMAKE_CURRENT_LIST_DIR}/fixtures/arrows)
set(cases
  "none|"
  "relative_include|Core: INCLUDE_DIRECTORIES names .*/Sources/Libraries/Dynamic/plugin"
  "generator_expression_include|Core: INTERFACE_INCLUDE_DIRECTORIES names .*/Sources/Tools/program/include"
  "link_through_alias|Core: LINK_LIBRARIES names ProgramCore"
  "interface_library_link|CoreHeaders: INTERFACE_LINK_LIBRARIES names ProgramCore"
  "link_from_other_folder|Core: LINK_LIBRARIES names Plugin"
  "plugin_links_plugin|Other \\(Sources/Libraries/Dynamic/other\\): links Plugin of Sources/Libraries/Dynamic/plugin"
  "plugin_includes_plugin|Other \\(Sources/Libraries/Dynamic/other\\): includes Sources/Libraries/Dynamic/plugin of"
  "program_compiles_plugin_source|Program_tests \\(Sources/Tools/program\\): compiles Sources/Libraries/Dynamic/plugin/plugin.c"
  "program_links_engine|Program \\(Sources/Tools/program\\): links PluginEngine of Sources/Libraries/Dynamic/plugin"
  "program_links_plugin_through_library|Program \\(Sources/Tools/program\\): links Plugin of"
  "core_compiles_plugin_source|Core \\(Sources/Libraries/Static\\): compiles Sources/Libraries/Dynamic/plugin/plugin.c of Sources/Libraries/Dynamic/plugin"
  "core_compiles_program_source_in_expression|Core \\(Sources/Libraries/Static\\): compiles Sources/Tools/program/program.c of Sources/Tools/program"
  "testing_library_links_engine|TestSupport \\(Sources/Testing\\): links PluginEngine of Sources/Libraries/Dynamic/plugin")
set(failures "")
foreach(entry IN LISTS cases)
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 case)
  list(LENGTH entry n)
  set(expected "")
  if(n GREATER 1)
    list(GET entry 1 expected)
  endif()
  set(build ${WORK_DIR}/${case})
  file(REMOVE_RECURSE ${build})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${fixture} -B ${build} -DCASE=${case} -DMORVANE_ARROW_CHECK=${MORVANE_ARROW_CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # CMake wraps long lines of its messages; the names are matched unwrapped.
  string(REGEX REPLACE "[ \n]+" " " text "${out}${err}")
  if(expected STREQUAL "")
    if(NOT rc EQUAL 0)
      list(APPEND failures "${case}: the tree without a wrong-way arrow failed to configure:\n${err}")
    endif()
  elseif(rc EQUAL 0)
    list(APPEND failures "${case}: configured although a target reaches a folder it must not")
  elseif(NOT text MATCHES "${expected}")
    list(APPEND failures "${case}: failed without naming \"${expected}\":\n${err}")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
