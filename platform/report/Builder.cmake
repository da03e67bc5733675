# The report builder: template files and the filling of templates with data.
list(APPEND YREPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/BandLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportBuildContext.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportBuildPager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportBuilder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportTemplateFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportTextMeasure.cpp)
