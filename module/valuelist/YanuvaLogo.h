#pragma once
// The suite's logo as the value-list dialog shows it: a JPEG picture, drawn once.
// Thread rule: user-interface thread only; the returned bytes live for the process.

#include <vector>

const std::vector<unsigned char>& YanuvaLogo();
