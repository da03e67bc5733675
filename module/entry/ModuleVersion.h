/* The module file's identity, the one place its values live: the ELF note of the module
   file and the host's reading of it both take them from here. */
#pragma once

#define ZIR_FILE_VERSION_TEXT "18.0.1.1"
#define ZIR_PRODUCT_VERSION_TEXT "18.0.0.0"
#define ZIR_COMMENTS "ZIrIrida"
/* Spanish (Colombia), Windows-1252. */
#define ZIR_LANGUAGE_TEXT "0x240A"
#define ZIR_CODE_PAGE_TEXT "1252"

/* The note that carries the identity in the file: owner name and type. Its description is
   a sequence of NUL-terminated "Key=Value" texts. */
#define ZIR_NOTE_SECTION ".note.yanuva.version"
#define ZIR_NOTE_OWNER "Yanuva"
#define ZIR_NOTE_TYPE 1
