/*
 * Cuts the text at its first two semicolons; without a second, length -1 takes the rest as date.
 */
#include "module/entry/ClientVersion.h"

ClientVersion SplitClientVersion(const UnicodeString& text) {
  const int first = text.indexOf(u";");
  if (first < 0) return {text, UnicodeString()};
  const int second = text.indexOf(u";", first + 1);
  const int dateLength = second < 0 ? -1 : second - first - 1;
  return {text.substr(0, first), text.substr(first + 1, dateLength)};
}
