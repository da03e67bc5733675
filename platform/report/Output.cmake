# The painter, the outputs (PDF, JPEG, printer) and the preview window.
list(APPEND YREPORT_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ReportPainter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPrintPictureCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPdfMetadata.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreparedReportFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPaper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MillimetreSpinBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPageSetupDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPageSetup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewSearch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewQuestions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewQuickExport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewTextEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewGlyphs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPreviewWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportPreview.cpp)
