# Arrows point down, and each deliverable is built from its own folder.
#
# The shared core (Sources/Libraries/Static) is compiled into every
# deliverable, so it may depend on nothing above it. A core library that
# reaches into a plug-in's or a program's folder, by include path or by link,
# ties every deliverable to that folder's headers and build.
#
# Every other target (libraries, plug-ins, programs and test programs alike)
# belongs to the deliverable whose folder holds its CMakeLists.txt: one
# folder below Sources/Libraries/Dynamic (VQDBManager/<name> for the access
# plug-ins), Sources/Tools (Production/<name>), or Sources/Testing and
# Sources/Rules. Such a target
# - compiles no source of another deliverable's folder (shared test code is
#   a library of Sources/Testing, linked);
# - links no target of another plug-in's or program's folder, but for the
#   shared libraries named in MORVANE_LINKABLE_LIBRARIES, which are built to
#   be linked, and (test programs only: those named *_tests, and the programs
#   of Sources/Testing, such as the fuzz harnesses) the in-process engines
#   named in MORVANE_CONTRACT_LIBRARIES, against which another deliverable's
#   tests check what the two share (a grammar, a command line);
# - includes, itself or through what it links, no folder of another plug-in
#   or program, but for those libraries' own include roots.
# The core and Sources/Testing may be linked and included by anyone. A core
# library compiles only the core's own sources (and those the build writes):
# a plug-in's or a program's source compiled into the core by path would tie
# every deliverable to that folder as an include or a link would.
#
# morvane_check_arrows() walks every target and fails the configuration,
# naming each target and what it reaches. Folders the build writes (under the
# binary tree) and files outside Sources/ belong to no deliverable and pass.
# Call it once, after every add_subdirectory().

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

# Sets OUT_VAR to the deliverable folder (relative to the source tree) that
# PATH lies in, or to "" when it lies in none.
function(_morvane_deliverable PATH OUT_VAR)
  set(found "")
  cmake_path(IS_PREFIX CMAKE_BINARY_DIR "${PATH}" NORMALIZE generated)
  if(NOT generated)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} "${PATH}")
    if(relative MATCHES "^(Sources/Libraries/Static|Sources/Libraries/Dynamic/VQDBManager/[^/]+|Sources/Libraries/Dynamic/[^/]+|Sources/Tools/Production/[^/]+|Sources/Tools/[^/]+|Sources/[^/]+)(/|$)")
      set(found ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${OUT_VAR} "${found}" PARENT_SCOPE)
endfunction()

# Sets OUT_VAR to the non-imported targets that SELF links,
# directly or through the interface of what it links, and the variable a
# third argument names, if one is given, to the Qt libraries among what
# they link (targets only in the folders that looked for Qt).
function(_morvane_linked_targets SELF OUT_VAR)
  set(seen "")
  set(qt "")
  set(pending ${SELF})
  while(pending)
    list(POP_FRONT pending current)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      if("${current}" STREQUAL "${SELF}" OR property STREQUAL "INTERFACE_LINK_LIBRARIES")
        get_target_property(entries ${current} ${property})
      else()
        set(entries "")
      endif()
      if(NOT entries)
        continue()
      endif()
      string(REPLACE "::" "@NS@" entries "${entries}")
      string(REGEX REPLACE "[$<>:,]+" ";" entries "${entries}")
      foreach(entry IN LISTS entries)
        string(REPLACE "@NS@" "::" entry "${entry}")
        if(entry MATCHES "^Qt[0-9]*::")
          list(APPEND qt ${entry})
        endif()
        if(entry STREQUAL "" OR NOT TARGET ${entry})
          continue()
        endif()
        get_target_property(aliased ${entry} ALIASED_TARGET)
        if(aliased)
          set(entry ${aliased})
        endif()
        get_target_property(imported ${entry} IMPORTED)
        if(imported OR entry IN_LIST seen)
          continue()
        endif()
        list(APPEND seen ${entry})
        list(APPEND pending ${entry})
      endforeach()
    endforeach()
  endwhile()
  set(${OUT_VAR} ${seen} PARENT_SCOPE)
  if(ARGC GREATER 2)
    set(${ARGV2} ${qt} PARENT_SCOPE)
  endif()
endfunction()

# Appends to the list named FAULTS each source that the target SELF, of the
# deliverable OWN, compiles from another deliverable's folder.
function(_morvane_check_sources SELF OWN FAULTS)
  set(faults ${${FAULTS}})
  get_target_property(source_dir ${SELF} SOURCE_DIR)
  get_target_property(sources ${SELF} SOURCES)
  if(NOT sources)
    set(sources "")
  endif()
  get_target_property(interface_sources ${SELF} INTERFACE_SOURCES)
  if(interface_sources)
    list(APPEND sources ${interface_sources})
  endif()
  foreach(source IN LISTS sources)
    # Generator expressions are taken apart into the paths they hold
    # ($<BUILD_INTERFACE:/a/b.c>, $<TARGET_OBJECTS:t> names no path).
    string(REGEX REPLACE "\\$<[A-Za-z_]+:([^>]*)>" "\\1" source "${source}")
    if(source STREQUAL "" OR source MATCHES "[$<>]")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE file)
    _morvane_deliverable("${file}" owner)
    if(NOT owner STREQUAL "" AND NOT owner STREQUAL OWN)
      file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} "${file}")
      list(APPEND faults "${SELF} (${OWN}): compiles ${shown} of ${owner}")
    endif()
  endforeach()
  set(${FAULTS} ${faults} PARENT_SCOPE)
endfunction()

# Appends to the list named FAULTS what the target SELF, of the deliverable OWN,
# reaches of other deliverables' folders.
function(_morvane_check_target SELF OWN FAULTS)
  set(faults ${${FAULTS}})
  get_target_property(source_dir ${SELF} SOURCE_DIR)
  set(open_libraries ${MORVANE_LINKABLE_LIBRARIES})
  get_target_property(type ${SELF} TYPE)
  if(SELF MATCHES "_tests$" OR (OWN STREQUAL "Sources/Testing" AND type STREQUAL "EXECUTABLE"))
    list(APPEND open_libraries ${MORVANE_CONTRACT_LIBRARIES})
  endif()
  set(open_roots "")
  foreach(library IN LISTS open_libraries)
    if(TARGET ${library})
      get_target_property(roots ${library} INTERFACE_INCLUDE_DIRECTORIES)
      if(roots)
        list(APPEND open_roots ${roots})
      endif()
    endif()
  endforeach()
  _morvane_check_sources(${SELF} ${OWN} faults)
  # Links.
  _morvane_linked_targets(${SELF} linked)
  set(include_sources ${SELF})
  foreach(library IN LISTS linked)
    get_target_property(library_dir ${library} SOURCE_DIR)
    _morvane_deliverable("${library_dir}" owner)
    if(owner STREQUAL "" OR owner STREQUAL OWN OR owner MATCHES "^Sources/(Libraries/Static|Testing)$"
       OR library IN_LIST open_libraries)
      list(APPEND include_sources ${library})
      continue()
    endif()
    list(APPEND faults "${SELF} (${OWN}): links ${library} of ${owner}")
  endforeach()
  # Include folders, its own and those of what it links.
  foreach(holder IN LISTS include_sources)
    if("${holder}" STREQUAL "${SELF}")
      set(properties INCLUDE_DIRECTORIES INTERFACE_INCLUDE_DIRECTORIES)
    else()
      set(properties INTERFACE_INCLUDE_DIRECTORIES)
    endif()
    get_target_property(holder_dir ${holder} SOURCE_DIR)
    foreach(property IN LISTS properties)
      get_target_property(entries ${holder} ${property})
      if(NOT entries)
        continue()
      endif()
      string(REGEX REPLACE "\\$<[A-Z_]+:([^>]*)>" "\\1" entries "${entries}")
      foreach(entry IN LISTS entries)
        if(entry STREQUAL "" OR entry MATCHES "[$<>]")
          continue()
        endif()
        cmake_path(ABSOLUTE_PATH entry BASE_DIRECTORY ${holder_dir} NORMALIZE OUTPUT_VARIABLE folder)
        string(REGEX REPLACE "/$" "" folder "${folder}")
        _morvane_deliverable("${folder}" owner)
        if(owner STREQUAL "" OR owner STREQUAL OWN OR owner MATCHES "^Sources/(Libraries/Static|Testing)$"
           OR folder IN_LIST open_roots)
          continue()
        endif()
        file(RELATIVE_PATH shown ${CMAKE_SOURCE_DIR} "${folder}")
        if("${holder}" STREQUAL "${SELF}")
          list(APPEND faults "${SELF} (${OWN}): includes ${shown} of ${owner}")
        else()
          list(APPEND faults "${SELF} (${OWN}): includes ${shown} of ${owner} through ${holder}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${FAULTS} ${faults} PARENT_SCOPE)
endfunction()

function(morvane_check_arrows)
  set(static_root ${CMAKE_SOURCE_DIR}/Sources/Libraries/Static)
  _morvane_collect_targets(${CMAKE_SOURCE_DIR} all_targets)
  set(faults "")
  foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    get_target_property(imported ${target} IMPORTED)
    if(imported OR NOT type MATCHES "^((STATIC|SHARED|MODULE|OBJECT|INTERFACE)_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(source_dir ${target} SOURCE_DIR)
    cmake_path(IS_PREFIX static_root "${source_dir}" NORMALIZE in_core)
    if(NOT in_core)
      _morvane_deliverable("${source_dir}" own)
      if(NOT own STREQUAL "")
        _morvane_check_target(${target} ${own} faults)
      endif()
      continue()
    endif()
    _morvane_check_sources(${target} Sources/Libraries/Static faults)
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
    message(FATAL_ERROR "A target reaches a folder it must not: the shared core (Sources/Libraries/Static) "
                        "nothing above it, every other target nothing of another deliverable's folder but "
                        "the shared libraries built to be linked (${MORVANE_LINKABLE_LIBRARIES}):\n  ${text}")
  endif()
endfunction()
