#pragma once
// The printer that printing goes to, as the printer set-up leaves it: one for the process, shared
// by the host and every module, as the class library's Printer is.
#include "rtl/SysUtils.h"

#include <cstdint>

enum class TPrinterDuplex : uint8_t { None, LongSide, ShortSide };

struct TPrinterSettings {
    // Empty: the system's default printer.
    String PrinterName;
    // Not empty: the pages go to this PDF file instead of a printer.
    String OutputFileName;
    int Copies = 1;
    bool Grayscale = false;
    TPrinterDuplex Duplex = TPrinterDuplex::None;
    // Set once a printer set-up was accepted.
    bool Chosen = false;

    bool PrintsToFile() const { return !OutputFileName.isEmpty(); }
};

// The current printer; a printer set-up that the user accepts replaces it.
TPrinterSettings& Printer();
