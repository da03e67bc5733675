#pragma once
// Calling conventions of the entry points. They matter only to a 32-bit Windows build,
// whose hosts call some entry points with the register convention (first three arguments
// in EAX, EDX, ECX; the compiler of that build spells it __fastcall) and the others with
// the standard one. Everywhere else both are the platform's C convention.

#if defined(_WIN32) && defined(_M_IX86)
#define YOP_REGISTER __fastcall
#define YOP_STANDARD __stdcall
#else
#define YOP_REGISTER
#define YOP_STANDARD
#endif
