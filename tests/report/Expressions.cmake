# The report expressions' tests.
yanuva_test(report_expression_tests SOURCES ${CMAKE_CURRENT_LIST_DIR}/ReportExpressionTest.cpp LIBS yreport)
