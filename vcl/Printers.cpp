/*
 * Holds the shared printer settings, created on the first call.
 */
#include "vcl/Printers.h"

TPrinterSettings& Printer()
{
    static TPrinterSettings printer;
    return printer;
}
