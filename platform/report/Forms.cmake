# The form-based report engine's components, its export filters and the printer set-up.
list(APPEND YREPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/QuickRep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRBand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRChildBand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRPrintable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRDBPrintable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRDBText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRDBImage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRSysData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRShape.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRExportFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRTextFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRHTMLFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QRCSVFilter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPrinter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrinterSetupDialog.cpp)
