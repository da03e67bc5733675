#include "platform/rtl/SystemErrorText.h"

#include <cerrno>
#include <cstring>

namespace {

struct ErrorText {
  int number;
  const char* text;
};

constexpr ErrorText kTexts[] = {
    {ENOENT, "no existe"},
    {EACCES, "permiso denegado"},
    {EPERM, "operación no permitida"},
    {EISDIR, "es una carpeta"},
    {ENOTDIR, "una parte de la ruta no es una carpeta"},
    {EROFS, "el sistema de archivos es de solo lectura"},
    {ENOSPC, "no queda espacio en el disco"},
    {EDQUOT, "se agotó la cuota de disco"},
    {ENAMETOOLONG, "la ruta es demasiado larga"},
    {ELOOP, "demasiados enlaces simbólicos"},
    {EMFILE, "el proceso tiene demasiados archivos abiertos"},
    {ENFILE, "el sistema tiene demasiados archivos abiertos"},
    {EIO, "error de entrada y salida del disco"},
    {ECONNREFUSED, "conexión rechazada"},
    {ETIMEDOUT, "se agotó el tiempo de espera"},
    {ENETUNREACH, "la red no es alcanzable"},
    {EHOSTUNREACH, "el equipo no es alcanzable"},
    {EADDRINUSE, "la dirección ya está en uso"},
    {EADDRNOTAVAIL, "la dirección no está disponible en este equipo"},
};

}  // namespace

std::string SystemErrorText(int errorNumber) {
  for (const ErrorText& entry : kTexts)
    if (entry.number == errorNumber) return entry.text;
  char buffer[256];
  // The GNU strerror_r returns its text, in `buffer` or a static string.
  return strerror_r(errorNumber, buffer, sizeof buffer);
}
