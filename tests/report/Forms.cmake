# The form-based report's components, its export filters and the printer set-up dialog.
yanuva_test(report_forms_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/QuickRepTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QuickRepFiltersTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrinterSetupDialogTest.cpp
  LIBS yreport ydb Qt6::Widgets Qt6::PrintSupport)
