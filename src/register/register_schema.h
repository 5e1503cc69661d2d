#pragma once

// The register's schema and its versions. Version 1 held the channels, the
// versions of their routes, the sessions with their tables, values and
// verdicts; version 2 added the table set's name and status to a session and
// the line systems of each route, which the register report groups by.
// Every register keeps its version in register_schema; an older one is
// brought forward step by step, each step one transaction.

#include "register/register_connection.h"

namespace tch::reg {

// Makes the tables of a new register, up to `version` (the current one
// unless a test of the migrations asks for an older one), in one
// transaction.
void CreateSchema(RegisterConnection& connection, int version);

// The version the register holds; refuses a database without the table of
// versions as no register.
int SchemaVersionOf(RegisterConnection& connection);

// Brings a register of an older version up to `version`, each step in one
// transaction.
void MigrateSchema(RegisterConnection& connection, int from, int version);

}  // namespace tch::reg
