#pragma once
// First use of a database: the module's tables and, when they were missing, a small demo data set.
#include "appserver/SqlBackend.h"

// Creates what is missing in one transaction; a database that has the tables is left as it is.
void PrepareGnDatabase(TSqlBackend& db);
// A small PNG picture of one colour with a white band, for the companies' report logos.
QByteArray MakeLogoPicture(uint8_t red, uint8_t green, uint8_t blue);
