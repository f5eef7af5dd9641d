# Build step: writes the MySQL time-zone tables (the SQL that loads
# mysql.time_zone*) from the system's zone files with the MariaDB client's
# converter, so the generated time-zone script knows every zone the system
# knows. Its warnings about files that hold no zone go to the build log. Run as
#   cmake -DTOOL=<mariadb-tzinfo-to-sql> -DZONES=<zoneinfo folder> -DOUT=<sql> -P TimeZoneTables.cmake
cmake_policy(SET CMP0054 NEW)
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(COMMAND "${TOOL}" "${ZONES}" OUTPUT_FILE "${OUT}.tmp" ERROR_VARIABLE warnings RESULT_VARIABLE result)
if(EXISTS "${OUT}.tmp")
  file(SIZE "${OUT}.tmp" size)
else()
  set(size 0)
endif()
if(NOT result EQUAL 0 OR size EQUAL 0)
  file(REMOVE "${OUT}.tmp")
  message(FATAL_ERROR "TimeZoneTables: ${TOOL} ${ZONES} failed (${result}): ${warnings}")
endif()
file(RENAME "${OUT}.tmp" "${OUT}")
