#pragma once
// Reads a fuzzer's bytes as the values a harness needs. Texts are UTF-8 with every character
// kept (a leading byte-order mark included); bytes that are no UTF-8 read as U+FFFD, so a text
// never holds half a surrogate pair, as no typed or pasted text does.
#include "rtl/SysUtils.h"

#include <QStringDecoder>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

class TFuzzInput {
public:
    TFuzzInput(const uint8_t* data, size_t size)
        : FData(data)
        , FSize(size)
    {
    }

    bool Empty() const { return FPos >= FSize; }
    uint8_t Byte() { return Empty() ? 0 : FData[FPos++]; }
    template <class T> T Number()
    {
        T value {};
        uint8_t bytes[sizeof(T)] = {};
        for (uint8_t& b : bytes)
            b = Byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    // A text of as many bytes as the next byte says (fewer at the end of the input).
    String Text() { return Utf8(Take(Byte())); }
    // As many bytes as the next byte says.
    QByteArray Bytes() { return Take(Byte()); }
    // The rest of the input as one text.
    String Rest() { return Utf8(Take(FSize - FPos)); }
    QByteArray RestBytes() { return Take(FSize - FPos); }

    static String Utf8(const QByteArray& bytes)
    {
        QStringDecoder decoder(
            QStringDecoder::Utf8, QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
        return decoder(bytes);
    }

private:
    QByteArray Take(size_t count)
    {
        count = std::min(count, FSize - std::min(FPos, FSize));
        QByteArray bytes(reinterpret_cast<const char*>(FData + FPos), qsizetype(count));
        FPos += count;
        return bytes;
    }
    const uint8_t* FData;
    size_t FSize;
    size_t FPos = 0;
};

// A broken property: says which and stops the run, so that libFuzzer keeps the input.
#define FUZZ_CHECK(condition, what)                                                                                    \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            std::fprintf(stderr, "property broken: %s\n  %s\n", #condition, QString(what).toUtf8().constData());       \
            std::abort();                                                                                              \
        }                                                                                                              \
    } while (0)

inline String Shown(const String& s)
{
    String out;
    for (QChar c : s)
        out += c.unicode() < 32 || c.unicode() > 126 ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar(u'0'))
                                                     : String(c);
    return u'"' + out + u'"';
}
