# The template engine's components: the report with its datasets, variables and filters.
yanuva_test(report_frx_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrxReportTest.cpp
  LIBS yreport ydb Qt6::Gui)
