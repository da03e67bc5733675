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

# The preview and the page set-up dialog on screen, saved as PNG files for a look by eye, in
# a program with its own QApplication. Run offscreen, and again (suffix .x11) on the private X
# server that YANUVA_TEST_DISPLAY names; those runs share one display, so they take turns.
add_executable(report_screens_tests
  ${CMAKE_CURRENT_LIST_DIR}/ReportScreensTest.cpp ${PROJECT_SOURCE_DIR}/tests/host/EndToEndMain.cpp)
target_link_libraries(report_screens_tests PRIVATE
  yreport yanuva_test_support Qt6::Widgets Qt6::Test GTest::gtest)
yanuva_warnings(report_screens_tests)
target_compile_definitions(report_screens_tests PRIVATE
  YANUVA_TEST_ARTEFACTS="${CMAKE_BINARY_DIR}/test-artefacts")
gtest_discover_tests(report_screens_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
gtest_discover_tests(report_screens_tests DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_SUFFIX .x11
  PROPERTIES ENVIRONMENT "YANUVA_E2E_PLATFORM=xcb" RESOURCE_LOCK yanuva_x_display)
