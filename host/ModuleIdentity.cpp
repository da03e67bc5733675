/*
 * Reads the key=value pairs that a module file carries in an ELF note, treating the file as bytes
 * and not loading it as a library. The path goes from the ELF header to the section headers, to
 * the note section with the wanted name, to the note with the right type and owner, and last to
 * the pairs in its description. The helpers return views into the file buffer, which must outlive
 * them. They report any mismatch as nothing, and ReadModuleIdentity turns that into one Exception
 * naming the path.
 */
#include "host/ModuleIdentity.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "module/entry/ModuleVersion.h"
#include "platform/rtl/Exceptions.h"

namespace {

using Bytes = std::vector<char>;

// A copy of a T at `offset`, or nothing when it does not lie inside the file.
template <class T>
std::optional<T> readAt(const Bytes& file, uint64_t offset) {
  // The offset is compared first so that the subtraction cannot wrap; adding sizeof(T) to a huge
  // offset could. The bytes are copied because an offset read from the file need not be aligned
  // for T.
  if (offset > file.size() || file.size() - offset < sizeof(T)) return std::nullopt;
  T value;
  std::memcpy(&value, file.data() + offset, sizeof(T));
  return value;
}

bool inside(const Bytes& file, uint64_t offset, uint64_t size) {
  // For a file of 100 bytes, offset 90 and size 20 fail, as 20 is more than the 10 left.
  return offset <= file.size() && size <= file.size() - offset;
}

// Rounds up to a multiple of 4, the padding of a note's name and description: 5 gives 8, and 8
// stays 8.
uint64_t aligned4(uint64_t n) { return (n + 3) & ~uint64_t{3}; }

std::optional<std::string_view> noteDescription(const Bytes& file, const Elf64_Shdr& section) {
  if (!inside(file, section.sh_offset, section.sh_size)) return std::nullopt;
  uint64_t at = section.sh_offset;
  const uint64_t end = section.sh_offset + section.sh_size;
  // The subtraction relies on at never passing end, which the size check below keeps for each
  // step. The section lies inside the file, so the header read here always succeeds.
  while (end - at >= sizeof(Elf64_Nhdr)) {
    const auto header = readAt<Elf64_Nhdr>(file, at);
    at += sizeof(Elf64_Nhdr);
    const uint64_t nameEnd = at + aligned4(header->n_namesz);
    if (nameEnd > end || aligned4(header->n_descsz) > end - nameEnd) return std::nullopt;
    const std::string_view name(file.data() + at, header->n_namesz);
    // The sizeof counts the owner's closing NUL, as the name size of an ELF note does.
    if (header->n_type == ZIR_NOTE_TYPE &&
        name == std::string_view(ZIR_NOTE_OWNER, sizeof ZIR_NOTE_OWNER)) {
      return std::string_view(file.data() + nameEnd, header->n_descsz);
    }
    at = nameEnd + aligned4(header->n_descsz);
  }
  return std::nullopt;
}

std::optional<std::string_view> findIdentity(const Bytes& file) {
  const auto elf = readAt<Elf64_Ehdr>(file, 0);
  // Section headers are found below by steps of sizeof(Elf64_Shdr), so a file that states another
  // entry size is turned down.
  if (!elf || std::memcmp(elf->e_ident, ELFMAG, SELFMAG) != 0 ||
      elf->e_ident[EI_CLASS] != ELFCLASS64 || elf->e_shentsize != sizeof(Elf64_Shdr)) {
    return std::nullopt;
  }
  const auto names =
      readAt<Elf64_Shdr>(file, elf->e_shoff + uint64_t{elf->e_shstrndx} * sizeof(Elf64_Shdr));
  if (!names || !inside(file, names->sh_offset, names->sh_size)) return std::nullopt;
  const std::string_view wanted = ZIR_NOTE_SECTION;
  for (uint64_t i = 0; i < elf->e_shnum; ++i) {
    const auto section = readAt<Elf64_Shdr>(file, elf->e_shoff + i * sizeof(Elf64_Shdr));
    if (!section) return std::nullopt;
    // A name offset at or past the end of the name table is skipped; otherwise the room computed
    // below would wrap.
    if (section->sh_type != SHT_NOTE || section->sh_name >= names->sh_size) continue;
    const char* name = file.data() + names->sh_offset + section->sh_name;
    // The search for the NUL stops at the table's end, in case the last name has none.
    const size_t room = names->sh_size - section->sh_name;
    if (std::string_view(name, strnlen(name, room)) != wanted) continue;
    // The first section of that name decides: if it lacks the note, later sections are not tried.
    return noteDescription(file, *section);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> ReadModuleIdentity(const std::string& path) {
  const UnicodeString failure =
      UnicodeString::fromUtf8("No se puede leer la identidad del módulo: " + path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw Exception(failure);
  const Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::optional<std::string_view> description = findIdentity(file);
  if (!description) throw Exception(failure);

  std::vector<std::pair<std::string, std::string>> pairs;
  std::string_view rest = *description;
  while (!rest.empty()) {
    const size_t nul = rest.find('\0');
    // Without a NUL, find gives npos and substr takes all that is left, so the last entry needs no
    // terminator.
    const std::string_view entry = rest.substr(0, nul);
    rest = nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1);
    // Repeated or trailing NULs give empty entries, which are not an error.
    if (entry.empty()) continue;
    // The first equals sign splits: "a=b=c" gives "a" and "b=c".
    const size_t equals = entry.find('=');
    if (equals == std::string_view::npos) throw Exception(failure);
    pairs.emplace_back(std::string(entry.substr(0, equals)), std::string(entry.substr(equals + 1)));
  }
  // A caller therefore gets at least one pair.
  if (pairs.empty()) throw Exception(failure);
  return pairs;
}
