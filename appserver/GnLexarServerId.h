#pragma once
// What a client names the module's remote data module by in the server registry. The ProgID is
// also the name of the server's library in lib/appservers. Constants only: the module's code
// names its server without linking the server library.

inline constexpr char16_t GnLexarServerGUID[] = u"{003DB173-F48A-4118-A521-A604F39BD1BE}";
inline constexpr char16_t GnLexarServerProgID[] = u"YGnLexar.YGnLexarDmr";
