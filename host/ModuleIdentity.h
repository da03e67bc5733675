#pragma once
// The module file's identity (file and product version, comments, language, code page),
// read from the ELF note the module carries, straight from the file on disk: the module
// exports nothing but its entry points.
// Thread rule: any thread (reads a file, keeps no state).

#include <string>
#include <utility>
#include <vector>

// "Key=Value" pairs in the order the note holds them. Raises Exception
// "No se puede leer la identidad del módulo: <path>" when the file cannot be read, is no
// 64-bit ELF file, or carries no identity note.
std::vector<std::pair<std::string, std::string>> ReadModuleIdentity(const std::string& path);
