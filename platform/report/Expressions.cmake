# The expressions inside report texts: scanning, evaluation and value formatting.
list(APPEND YREPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ReportExpression.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportExpressionFormat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportExpressionFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportExpressionParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportExpressionScanner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportExpressionValues.cpp)
