# Writes OUTPUT, a C++ source whose function FUNCTION returns the text of INPUT as a raw
# string literal. Run as `cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=... -DHEADER=... -P`.
file(READ ${INPUT} text)
string(FIND "${text}" ")embedded\"" clash)
if(NOT clash EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds the raw string's closing mark )embedded\"")
endif()
file(WRITE ${OUTPUT}.tmp
  "// Generated from ${INPUT}; do not edit.\n#include \"${HEADER}\"\n\n"
  "const char* ${FUNCTION}() noexcept {\n  return R\"embedded(${text})embedded\";\n}\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
