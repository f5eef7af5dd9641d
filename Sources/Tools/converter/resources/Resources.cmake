# The converter's resources, included from the converter's CMakeLists.txt
# (the targets it names are defined there):
#  - the built-in resources, compiled into the program as MorvaneRc; the two
#    report pages are zipped from their sources at build time, and the
#    converter's own report page carries the chart library beside it;
#  - the framework resource pack bin/resources/Frameworks.bin and the reader's
#    table, both written by one build step from res/pack.list.
set(MORVANE_RC_DIR ${CMAKE_CURRENT_LIST_DIR})
set(MORVANE_RC_GEN ${CMAKE_BINARY_DIR}/generated/converter-resources)
set(MORVANE_PACK ${MORVANE_BIN_DIR}/resources/Frameworks.bin)
set(MORVANE_PACK_WORK ${MORVANE_RC_GEN}/pack)
set(MORVANE_PACK_TABLE ${MORVANE_RC_GEN}/FrameworksTable.cpp)

# The chart library and jQuery come from their Debian packages
# (scripts/install-deps.sh), with the packages' copyright files.
find_file(MORVANE_CHARTJS chart.min.js PATHS /usr/share/javascript/chart.js NO_DEFAULT_PATH)
find_file(MORVANE_JQUERY jquery.min.js PATHS /usr/share/javascript/jquery NO_DEFAULT_PATH)
set(MORVANE_CHARTJS_COPYRIGHT /usr/share/doc/libjs-chart.js/copyright)
set(MORVANE_JQUERY_COPYRIGHT /usr/share/doc/libjs-jquery/copyright)
if(NOT MORVANE_CHARTJS OR NOT MORVANE_JQUERY OR NOT EXISTS ${MORVANE_CHARTJS_COPYRIGHT}
   OR NOT EXISTS ${MORVANE_JQUERY_COPYRIGHT})
  message(FATAL_ERROR "The report pages need the Debian packages libjs-chart.js and libjs-jquery: run scripts/install-deps.sh")
endif()

# The report pages, staged with the libraries and zipped whole.
foreach(page ReportForWizzard ReportFornQuillet)
  file(GLOB_RECURSE page_files CONFIGURE_DEPENDS ${MORVANE_RC_DIR}/res/Reports/${page}/*)
  add_custom_command(
    OUTPUT ${MORVANE_RC_GEN}/${page}.zip
    COMMAND ${CMAKE_COMMAND} -DIN=${MORVANE_RC_DIR}/res/Reports/${page} -DSTAGE=${MORVANE_RC_GEN}/pages/${page}
            -DOUT=${MORVANE_RC_GEN}/${page}.zip -DCHART=${MORVANE_CHARTJS} -DCHART_COPYRIGHT=${MORVANE_CHARTJS_COPYRIGHT}
            -DJQUERY=${MORVANE_JQUERY} -DJQUERY_COPYRIGHT=${MORVANE_JQUERY_COPYRIGHT}
            -P ${MORVANE_RC_DIR}/cmake/StageReportPage.cmake
    DEPENDS ${page_files} ${MORVANE_RC_DIR}/cmake/StageReportPage.cmake ${MORVANE_RC_DIR}/cmake/ZipFolder.cmake
            ${MORVANE_CHARTJS} ${MORVANE_JQUERY} ${MORVANE_CHARTJS_COPYRIGHT} ${MORVANE_JQUERY_COPYRIGHT}
    COMMENT "Zipping the report page ${page}"
    VERBATIM)
endforeach()

# number | name | source
set(MORVANE_RC_TABLE
  "1|res/xslt/Common.xslt|res/xslt/Common.xslt"
  "2|res/xslt/CommonMatch.xslt|res/xslt/CommonMatch.xslt"
  "3|res/xslt/GetTableColumnType.xslt|res/xslt/GetTableColumnType.xslt"
  "4|res/xslt/TypeMapping.xslt|res/xslt/TypeMapping.xslt"
  "5|res/xslt/TraceTableInfo.xslt|res/xslt/TraceTableInfo.xslt"
  "6|res/xslt/VQDBErrorInfoParse.xslt|res/xslt/VQDBErrorInfoParse.xslt"
  "7|res/xslt/GenerateDDL.xslt|res/xslt/GenerateDDL.xslt"
  "8|res/xslt/Reporting.xslt|res/xslt/Reporting.xslt"
  "9|res/xslt/objectlist.xslt|res/xslt/objectlist.xslt"
  "10|res/xslt/ResolveDataType.xslt|res/xslt/ResolveDataType.xslt"
  "11|res/xslt/selectonlytable.xslt|res/xslt/selectonlytable.xslt"
  "12|res/xslt/FindExportedColumn.xslt|res/xslt/FindExportedColumn.xslt"
  "13|res/xslt/LostSpace.xslt|res/xslt/LostSpace.xslt"
  "14|res/xslt/InsertTargetDBTypeMapping.xslt|res/xslt/InsertTargetDBTypeMapping.xslt"
  "15|res/xslt/BuildStatReport.xslt|res/xslt/BuildStatReport.xslt"
  "16|res/xslt/ReplicationControlReader.xslt|res/xslt/ReplicationControlReader.xslt"
  "17|res/xslt/report.xslt|res/xslt/report.xslt"
  "18|res/Reports/assessment_stylesheet.css|res/Reports/assessment_stylesheet.css"
  "19|res/config/targets/DB2.def|res/config/targets/DB2.def"
  "20|res/config/targets/Informix.def|res/config/targets/Informix.def"
  "21|res/config/targets/MSSQL.def|res/config/targets/MSSQL.def"
  "22|res/config/targets/Oracle.def|res/config/targets/Oracle.def"
  "23|res/config/targets/SybaseASE.def|res/config/targets/SybaseASE.def"
  "24|res/Reports/ReportForWizzard|${MORVANE_RC_GEN}/ReportForWizzard.zip"
  "25|res/Reports/ReportFornQuillet|${MORVANE_RC_GEN}/ReportFornQuillet.zip"
  "26|res/Reports/chart.min.js|${MORVANE_CHARTJS}"
  "27|res/Reports/chart.min.js.copyright|${MORVANE_CHARTJS_COPYRIGHT}")

# The pack's built members: the MySQL time-zone tables, from the system's
# zone files (tzdata) by the MariaDB client's converter.
set(MORVANE_PACK_BUILT ${MORVANE_RC_GEN}/built)
find_program(MORVANE_TZINFO_TO_SQL mariadb-tzinfo-to-sql)
if(NOT MORVANE_TZINFO_TO_SQL OR NOT IS_DIRECTORY /usr/share/zoneinfo)
  message(FATAL_ERROR "The time-zone tables need mariadb-tzinfo-to-sql (mariadb-client) and tzdata: run scripts/install-deps.sh")
endif()
add_custom_command(
  OUTPUT ${MORVANE_PACK_BUILT}/timezone_posix.sql
  COMMAND ${CMAKE_COMMAND} -DTOOL=${MORVANE_TZINFO_TO_SQL} -DZONES=/usr/share/zoneinfo
          -DOUT=${MORVANE_PACK_BUILT}/timezone_posix.sql -P ${MORVANE_RC_DIR}/cmake/TimeZoneTables.cmake
  DEPENDS ${MORVANE_RC_DIR}/cmake/TimeZoneTables.cmake ${MORVANE_TZINFO_TO_SQL}
  COMMENT "Writing the MySQL time-zone tables"
  VERBATIM)

# The pack and its table.
file(GLOB_RECURSE pack_sources CONFIGURE_DEPENDS ${MORVANE_RC_DIR}/res/LUA/* ${MORVANE_RC_DIR}/res/Frameworks/*)
add_custom_command(
  OUTPUT ${MORVANE_PACK} ${MORVANE_PACK_TABLE}
  COMMAND ${CMAKE_COMMAND} -DLIST=${MORVANE_RC_DIR}/res/pack.list -DSOURCES=${MORVANE_RC_DIR}/res
          -DWORK=${MORVANE_PACK_WORK} -DBUILT=${MORVANE_PACK_BUILT} -DPACK=${MORVANE_PACK} -DTABLE=${MORVANE_PACK_TABLE}
          -P ${MORVANE_RC_DIR}/cmake/BuildPack.cmake
  DEPENDS ${MORVANE_RC_DIR}/res/pack.list ${pack_sources} ${MORVANE_RC_DIR}/cmake/BuildPack.cmake
          ${MORVANE_RC_DIR}/cmake/ZipFolder.cmake ${MORVANE_PACK_BUILT}/timezone_posix.sql
  COMMENT "Writing the framework resource pack Frameworks.bin"
  VERBATIM)

# Gives a converter target the built-in resources and the pack's table.
function(morvane_converter_resources target)
  foreach(row IN LISTS MORVANE_RC_TABLE)
    string(REPLACE "|" ";" fields "${row}")
    list(GET fields 0 id)
    list(GET fields 1 name)
    list(GET fields 2 source)
    if(NOT IS_ABSOLUTE "${source}")
      set(source ${MORVANE_RC_DIR}/${source})
    endif()
    morvane_add_resource(${target} MorvaneRc ${id} "${name}" ${source})
  endforeach()
  target_sources(${target} PRIVATE ${MORVANE_PACK_TABLE})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC PkgConfig::MINIZIP)
endfunction()

find_package(PkgConfig REQUIRED)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)

morvane_converter_resources(MorvaneCore)
if(TARGET Morvane_tests)
  target_compile_definitions(Morvane_tests PRIVATE
    MORVANE_RC_SOURCE_DIR="${MORVANE_RC_DIR}"
    MORVANE_RC_GEN_DIR="${MORVANE_RC_GEN}"
    MORVANE_CHARTJS_PATH="${MORVANE_CHARTJS}"
    MORVANE_PACK_PATH="${MORVANE_PACK}")
endif()
