# Arrows point down: the shared core (Sources/Libraries/Static) is compiled
# into every deliverable, so it may depend on nothing above it. A core library
# that reaches into a plug-in's or a program's folder, by include path or by
# link, ties every deliverable to that folder's headers and build.
#
# morvane_check_arrows() walks every library target defined below
# Sources/Libraries/Static and fails the configuration when its
# INCLUDE_DIRECTORIES, INTERFACE_INCLUDE_DIRECTORIES, LINK_LIBRARIES or
# INTERFACE_LINK_LIBRARIES name a folder below Sources/Libraries/Dynamic or
# Sources/Tools, or a target defined there. Folders the build writes (under
# the binary tree) are not source folders and pass. Call it once, after every
# add_subdirectory().

# Appends to OUT_VAR every build-system target defined in DIR and below.
function(_morvane_collect_targets DIR OUT_VAR)
  get_property(targets DIRECTORY ${DIR} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${DIR} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _morvane_collect_targets(${sub} sub_targets)
    list(APPEND targets ${sub_targets})
  endforeach()
  set(${OUT_VAR} ${targets} PARENT_SCOPE)
endfunction()

# Sets OUT_VAR to TRUE when PATH (absolute and normalised) lies below one of
# the folders the core must not reach.
function(_morvane_is_upper_folder PATH OUT_VAR)
  set(upper FALSE)
  foreach(root ${CMAKE_SOURCE_DIR}/Sources/Libraries/Dynamic ${CMAKE_SOURCE_DIR}/Sources/Tools)
    cmake_path(IS_PREFIX root "${PATH}" NORMALIZE below)
    if(below)
      set(upper TRUE)
    endif()
  endforeach()
  set(${OUT_VAR} ${upper} PARENT_SCOPE)
endfunction()

function(morvane_check_arrows)
  set(static_root ${CMAKE_SOURCE_DIR}/Sources/Libraries/Static)
  _morvane_collect_targets(${CMAKE_SOURCE_DIR} all_targets)
  set(faults "")
  foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY$")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX static_root "${source_dir}" NORMALIZE in_core)
    if(NOT in_core)
      continue()
    endif()
    foreach(property INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(entries ${target} ${property})
      if(NOT entries)
        continue()
      endif()
      foreach(entry IN LISTS entries)
        # Generator expressions are taken apart into the names and paths
        # they hold ($<BUILD_INTERFACE:/a/b>, $<LINK_ONLY:Ns::Lib>), keeping
        # the "::" of namespaced names; the markers CMake records for links
        # made from another folder hold neither.
        string(REPLACE "::" "@NS@" pieces "${entry}")
        string(REGEX REPLACE "[$<>:,]+" ";" pieces "${pieces}")
        foreach(piece IN LISTS pieces)
          string(REPLACE "@NS@" "::" piece "${piece}")
          if(piece STREQUAL "" OR piece MATCHES "^::@")
            continue()
          endif()
          set(named "")
          if(TARGET ${piece})
            get_target_property(aliased ${piece} ALIASED_TARGET)
            if(aliased)
              set(piece ${aliased})
            endif()
            get_target_property(imported ${piece} IMPORTED)
            if(NOT imported)
              get_target_property(named ${piece} SOURCE_DIR)
            endif()
          elseif(NOT property MATCHES "LINK_LIBRARIES" OR IS_ABSOLUTE "${piece}" OR piece MATCHES "/")
            cmake_path(ABSOLUTE_PATH piece BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE named)
          endif()
          if(named STREQUAL "")
            continue()
          endif()
          _morvane_is_upper_folder("${named}" upper)
          if(upper)
            list(APPEND faults "${target}: ${property} names ${piece} (${named})")
          endif()
        endforeach()
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "A library of the shared core (Sources/Libraries/Static) reaches a plug-in's or "
                        "a program's folder; arrows must point down:\n  ${text}")
  endif()
endfunction()
