#pragma once
// Every user-facing text of the preview window's tools and of the page set-up dialog, in
// one place. The tools' tool tips are their texts with the shortcut's native name added.
// Thread rule: constants.

namespace previewtexts {

inline constexpr const char* kPrint = "Imprimir";
inline constexpr const char* kOpen = "Abrir";
inline constexpr const char* kSave = "Guardar";
inline constexpr const char* kExport = "Exportar";
inline constexpr const char* kExportPdf = "Exportar a PDF";
inline constexpr const char* kExportJpeg = "Exportar a JPEG";
inline constexpr const char* kQuickExport = "Exportación rápida";
inline constexpr const char* kZoomIn = "Acercar";
inline constexpr const char* kZoomOut = "Alejar";
inline constexpr const char* kZoom100 = "100 %";
inline constexpr const char* kPageWidth = "Ajustar al ancho";
inline constexpr const char* kWholePage = "Página completa";
inline constexpr const char* kFindPlaceholder = "Buscar";
inline constexpr const char* kFindNext = "Buscar siguiente";
inline constexpr const char* kOutline = "Mostrar esquema";
inline constexpr const char* kPageSetup = "Configurar página";
inline constexpr const char* kTools = "Herramientas";
inline constexpr const char* kSearch = "Buscar…";
inline constexpr const char* kEdit = "Editar";
inline constexpr const char* kFirst = "Primera página";
inline constexpr const char* kPrior = "Página anterior";
inline constexpr const char* kNext = "Página siguiente";
inline constexpr const char* kLast = "Última página";
inline constexpr const char* kClose = "Cerrar";
inline constexpr const char* kPage = "Página";      // before the page number
inline constexpr const char* kPageCount = "de %1";  // after it: the number of pages
inline constexpr const char* kOutlineEntry = "Página %1";
inline constexpr const char* kPageNumberHint = "Número de la página mostrada";

// The page set-up dialog.
inline constexpr const char* kPageSetupTitle = "Configurar página";
inline constexpr const char* kPaper = "Papel";
inline constexpr const char* kPaperSize = "&Tamaño:";
inline constexpr const char* kLetter = "Carta";
inline constexpr const char* kLegal = "Oficio";
inline constexpr const char* kA4 = "A4";
inline constexpr const char* kOrientation = "Orientación";
inline constexpr const char* kPortrait = "&Vertical";
inline constexpr const char* kLandscape = "&Horizontal";
inline constexpr const char* kMargins = "Márgenes (mm)";
inline constexpr const char* kMarginLeft = "&Izquierdo:";
inline constexpr const char* kMarginTop = "&Superior:";
inline constexpr const char* kMarginRight = "&Derecho:";
inline constexpr const char* kMarginBottom = "I&nferior:";
inline constexpr const char* kMarginsTooWide =
    "Los márgenes dejan menos de 5 cm de papel para el informe: redúzcalos.";

}  // namespace previewtexts
