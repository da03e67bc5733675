# The template engine's components: dataset wrappers, the report and its export filters.
list(APPEND YREPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/FrxDBDataset.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrxJPEGExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrxPDFExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrxReport.cpp)
