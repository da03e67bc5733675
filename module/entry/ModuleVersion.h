/* The module file's identity, the one place its values live: the ELF note of this build
   and the version resource of a 32-bit Windows build both take them from here. Plain
   preprocessor definitions, so a resource compiler reads this file too. */
#pragma once

#define ZIR_MODULE_FILE_NAME "ZIrIrida.ymdl"
#define ZIR_FILE_VERSION 18, 0, 1, 1
#define ZIR_FILE_VERSION_TEXT "18.0.1.1"
#define ZIR_PRODUCT_VERSION 18, 0, 0, 0
#define ZIR_PRODUCT_VERSION_TEXT "18.0.0.0"
#define ZIR_COMMENTS "ZIrIrida"
/* Spanish (Colombia), Windows-1252. */
#define ZIR_LANGUAGE 0x240A
#define ZIR_LANGUAGE_TEXT "0x240A"
#define ZIR_CODE_PAGE 1252
#define ZIR_CODE_PAGE_TEXT "1252"
#define ZIR_VERSION_BLOCK "240A04E4"

/* The note that carries the identity in the file: owner name and type. Its description is
   a sequence of NUL-terminated "Key=Value" texts. */
#define ZIR_NOTE_SECTION ".note.yanuva.version"
#define ZIR_NOTE_OWNER "Yanuva"
#define ZIR_NOTE_TYPE 1
