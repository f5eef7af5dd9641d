# Build step: copies a report page's sources into a staging folder, puts the
# chart library and jQuery that Debian packages (libjs-chart.js,
# libjs-jquery) beside them under the names the pages load, each with its
# copyright file, and zips the staging folder. The libraries stay out of the
# repository; the installed packages are the one source of their bytes. Run as
#   cmake -DIN=<page folder> -DSTAGE=<folder> -DOUT=<zip>
#         -DCHART=<chart.min.js> -DCHART_COPYRIGHT=<file>
#         -DJQUERY=<jquery.min.js> -DJQUERY_COPYRIGHT=<file> -P StageReportPage.cmake
cmake_policy(SET CMP0054 NEW)
foreach(input IN ITEMS IN CHART CHART_COPYRIGHT JQUERY JQUERY_COPYRIGHT)
  if(NOT EXISTS "${${input}}")
    message(FATAL_ERROR "StageReportPage: ${input} '${${input}}' does not exist (scripts/install-deps.sh installs the libraries)")
  endif()
endforeach()
file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
file(COPY "${IN}/" DESTINATION "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}/chartjs")
configure_file("${CHART}" "${STAGE}/chartjs/Chart.min.js" COPYONLY)
configure_file("${CHART_COPYRIGHT}" "${STAGE}/chartjs/Chart.js.copyright" COPYONLY)
configure_file("${JQUERY}" "${STAGE}/chartjs/jquery-3.7.0.min.js" COPYONLY)
configure_file("${JQUERY_COPYRIGHT}" "${STAGE}/chartjs/jquery.copyright" COPYONLY)
execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${STAGE} -DOUT=${OUT} -P ${CMAKE_CURRENT_LIST_DIR}/ZipFolder.cmake
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "StageReportPage: zipping ${STAGE} failed")
endif()
