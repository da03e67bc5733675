# The painter's, the outputs' and the preview's tests. Page images of the PDF are kept under
# test-artefacts for a look by eye.
yanuva_test(report_output_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ReportOutputTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewToolsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewToolBarTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportPageSetupDialogTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewQuickExportTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PreparedReportFileTest.cpp
  LIBS yreport Qt6::Widgets Qt6::PrintSupport Qt6::Test)
target_compile_definitions(report_output_tests PRIVATE
  YANUVA_TEST_ARTEFACTS="${CMAKE_BINARY_DIR}/test-artefacts")
