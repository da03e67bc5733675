// The module identity as an ELF note, readable with `readelf -n` and `readelf -p`, and by
// the host's --version straight from the file (the module exports nothing for it).

#include "module/entry/ModuleVersion.h"

#define ZIR_STR2(x) #x
#define ZIR_STR(x) ZIR_STR2(x)

asm(".pushsection " ZIR_NOTE_SECTION ",\"a\",@note\n"
    ".balign 4\n"
    ".long 2f - 1f\n"
    ".long 4f - 3f\n"
    ".long " ZIR_STR(ZIR_NOTE_TYPE) "\n"
    "1: .asciz \"" ZIR_NOTE_OWNER "\"\n"
    "2: .balign 4\n"
    "3: .asciz \"FileVersion=" ZIR_FILE_VERSION_TEXT "\"\n"
    ".asciz \"ProductVersion=" ZIR_PRODUCT_VERSION_TEXT "\"\n"
    ".asciz \"Comments=" ZIR_COMMENTS "\"\n"
    ".asciz \"Language=" ZIR_LANGUAGE_TEXT "\"\n"
    ".asciz \"CodePage=" ZIR_CODE_PAGE_TEXT "\"\n"
    "4: .balign 4\n"
    ".popsection\n");
