yanuva_test(report_builder_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ReportBuilderPagingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportBuilderLayoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportBuilderValuesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportTemplateFileTest.cpp
  LIBS yreport Qt6::Gui)
