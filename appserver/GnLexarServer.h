#pragma once
// The module's remote data module: its providers over the module's tables and the method
// BuscarPathProgramaArreglo, on SQLite or PostgreSQL as the connection says.
#include "appserver/GnLexarServerId.h"
#include "db/AppServer.h"

// GnLexarServerProgID and GnLexarServerGUID as strings.
String GnLexarProgId();
String GnLexarClassGuid();

// Protocol "sqlite" (Server = the database file, ":memory:" for one in memory), the empty protocol
// (the file leyario.sqlite in the user's data folder) or "postgresql" (Server = host[:port],
// Alias = the database, User and Password = its login). A new database gets the tables and a
// demo data set. Raises EDatabaseError when the database cannot be opened.
std::shared_ptr<IAppServer> CreateGnLexarServer(const TServerConnectParams& params);

// $XDG_DATA_HOME/yelvan/leyario.sqlite, else ~/.local/share/yelvan/leyario.sqlite.
String GnDefaultDatabaseFile();

// Registers the class in the process's server registry.
extern "C" void DllRegisterServer(void);
