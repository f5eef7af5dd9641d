# Build step: packs a folder of sources into a zip archive (deflate members),
# entries named relative to the folder, in sorted order. Run as
#   cmake -DIN=<folder> -DOUT=<zip> -P ZipFolder.cmake
cmake_policy(SET CMP0054 NEW)
file(GLOB_RECURSE files RELATIVE "${IN}" "${IN}/*")
list(SORT files)
if(NOT files)
  message(FATAL_ERROR "ZipFolder: ${IN} holds no files")
endif()
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E tar cf "${OUT}.tmp" --format=zip "--mtime=2024-01-01 00:00:00 UTC" -- ${files}
  WORKING_DIRECTORY "${IN}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}.tmp")
  message(FATAL_ERROR "ZipFolder: packing ${IN} failed (${result})")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
