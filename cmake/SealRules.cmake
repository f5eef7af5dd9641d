# Writes the digest list of an installed rule set: the SHA-256 digest of
# every file below RULES, in the text form of sha256sum ("<digest>  <path>"
# a line, paths below RULES, sorted), to RULES/LIST. The converter compares
# the files of a run's direction with it before it starts, so that a file
# changed after the build, even where its text stays valid, stops the run.
#
#   cmake -DRULES=<folder> -DLIST=<path below it> -P SealRules.cmake
if(NOT RULES OR NOT LIST)
  message(FATAL_ERROR "SealRules.cmake needs RULES and LIST")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${RULES} ${RULES}/*)
list(REMOVE_ITEM files ${LIST})
list(SORT files)
set(text "")
foreach(file IN LISTS files)
  file(SHA256 ${RULES}/${file} digest)
  string(APPEND text "${digest}  ${file}\n")
endforeach()
file(WRITE ${RULES}/${LIST}.tmp "${text}")
file(RENAME ${RULES}/${LIST}.tmp ${RULES}/${LIST})
