# The template engine's components: the report with its datasets, variables and filters,
# and the page set-up its builds, preview, exports and print follow.
yanuva_test(report_frx_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrxReportTest.cpp ${CMAKE_CURRENT_LIST_DIR}/FrxPageSetupTest.cpp
  LIBS yreport ydb Qt6::Widgets Qt6::PrintSupport)
