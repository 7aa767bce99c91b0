#pragma once
// How assertions and test listings print a QString: quoted UTF-8.
#include <QString>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
