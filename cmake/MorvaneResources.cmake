# Built-in resources: data files compiled into a deliverable as byte arrays
# and read back through a generated resource manager.
#
# Adding a resource is one call in the CMakeLists.txt of the folder that
# owns the data file:
#
#   morvane_add_resource(<target> <namespace> <id> <name> <file>)
#
#   <target>     the library or program that carries the data (a static core
#                library carries it into every deliverable that links it)
#   <namespace>  the C++ namespace of the resource manager, for example
#                VQDBCommonHelpersLibRc
#   <id>         the resource's number, unique within the namespace
#   <name>       the resource's name, e.g. "res/Options/options.xml"
#   <file>       the data file (relative to the current source folder)
#
# For example, core/CMakeLists.txt:
#
#   morvane_add_resource(VQCore VQDBCommonHelpersLibRc 1
#                        "res/Options/options.xml" options/res/Options/options.xml)
#
# and in C++:
#
#   #include "resources/VQDBCommonHelpersLibRc/ResourceManager.h"
#   std::string xml = VQDBCommonHelpersLibRc::ResourceManager::getInstance()
#                         .getResource("res/Options/options.xml");
#
# Call it in the folder whose CMakeLists.txt defines the target (the build
# step that converts the file belongs to that folder). The data file is
# converted at build time, so editing it rebuilds the target. Every call of one namespace on one target adds a row to the same
# table; the table itself is written once the folder's CMakeLists.txt is
# done. The target must link VQEnvironment (for the table look-up).

set(MORVANE_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR}/../Sources/Libraries/Static/VQEnvironment/src/runtime/resources)
get_filename_component(MORVANE_RESOURCES_DIR ${MORVANE_RESOURCES_DIR} ABSOLUTE)

function(morvane_add_resource target namespace id name file)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    message(FATAL_ERROR "morvane_add_resource: ${target} has no sources of its own to carry resource '${name}'")
  endif()
  if(NOT id MATCHES "^[0-9]+$")
    message(FATAL_ERROR "morvane_add_resource: the id of '${name}' must be a number, not '${id}'")
  endif()
  if(name MATCHES "[\"\\\\]")
    message(FATAL_ERROR "morvane_add_resource: the name '${name}' may hold neither quotation marks nor backslashes")
  endif()
  get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "::" "_" ns_id "${namespace}")
  set(gen ${CMAKE_BINARY_DIR}/generated/resources)
  set(key MORVANE_RESOURCES_${target}_${ns_id})

  get_property(rows GLOBAL PROPERTY ${key})
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 other_id)
    list(GET fields 1 other_name)
    if(other_id EQUAL id OR other_name STREQUAL name)
      message(FATAL_ERROR "morvane_add_resource: ${namespace} on ${target} already has resource ${other_id} '${other_name}'")
    endif()
  endforeach()

  set(data_cpp ${gen}/${target}/${ns_id}/Resource${id}.cpp)
  add_custom_command(
    OUTPUT ${data_cpp}
    COMMAND ${CMAKE_COMMAND} -DIN=${file} -DOUT=${data_cpp} -DNAMESPACE=${namespace} -DID=${id}
            -DNAME=${name} -P ${MORVANE_RESOURCES_DIR}/EmbedResource.cmake
    DEPENDS ${file} ${MORVANE_RESOURCES_DIR}/EmbedResource.cmake
    COMMENT "Embedding ${name}"
    VERBATIM)
  target_sources(${target} PRIVATE ${data_cpp})

  if(NOT rows)
    set(NAMESPACE ${namespace})
    configure_file(${MORVANE_RESOURCES_DIR}/ResourceManager.h.in
                   ${gen}/${target}/include/resources/${ns_id}/ResourceManager.h @ONLY)
    target_include_directories(${target} PUBLIC ${gen}/${target}/include)
    target_sources(${target} PRIVATE ${gen}/${target}/${ns_id}/ResourceTable.cpp)
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL _morvane_write_resource_table [[${target}]] [[${namespace}]])")
  endif()
  set_property(GLOBAL APPEND PROPERTY ${key} "${id}|${name}")
endfunction()

# morvane_resource_reader(<target> <namespace>)
#
# A target whose sources read resources of <namespace> that it does not
# carry (an object library compiled once for several programs): it gets the
# namespace's manager header and no table, and each program that links its
# objects carries the table, with the resources that program holds, by
# morvane_add_resource.
function(morvane_resource_reader target namespace)
  string(REPLACE "::" "_" ns_id "${namespace}")
  set(NAMESPACE ${namespace})
  set(include ${CMAKE_BINARY_DIR}/generated/resources/${target}/include)
  configure_file(${MORVANE_RESOURCES_DIR}/ResourceManager.h.in ${include}/resources/${ns_id}/ResourceManager.h @ONLY)
  target_include_directories(${target} PRIVATE ${include})
endfunction()

# Writes the table of one namespace on one target, once all its rows are
# known.
function(_morvane_write_resource_table target namespace)
  string(REPLACE "::" "_" ns_id "${namespace}")
  get_property(rows GLOBAL PROPERTY MORVANE_RESOURCES_${target}_${ns_id})
  set(declarations "")
  set(entries "")
  foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 id)
    list(GET fields 1 name)
    string(APPEND declarations "extern const Vqe::Resources::Entry kEntry${id};\n")
    string(APPEND entries "    &ResourceData::kEntry${id},\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/resources/${target}/${ns_id}/ResourceTable.cpp
       CONTENT [=[
// Generated by morvane_add_resource; do not edit.
#include "resources/@ns_id@/ResourceManager.h"

#include "runtime/resources/ResourceTable.h"

#include <cstddef>
#include <iterator>

namespace @namespace@ {

namespace ResourceData {
@declarations@} // namespace ResourceData

namespace {

const Vqe::Resources::Entry* const kTable[] = {
@entries@};

} // namespace

ResourceManager& ResourceManager::getInstance()
{
    static ResourceManager instance;
    return instance;
}

std::string ResourceManager::getResource(std::string_view name) const
{
    return Vqe::Resources::Find(kTable, std::size(kTable), name);
}

std::string ResourceManager::getResource(unsigned int id) const
{
    return Vqe::Resources::Find(kTable, std::size(kTable), id);
}

} // namespace @namespace@
]=] @ONLY)
endfunction()
