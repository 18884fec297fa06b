#pragma once
// Moving a data folder's tables to a database server: every table of the
// embedded file copied into an empty PostgreSQL database, keys and counters
// kept, then checked table by table. The file itself is only read.
#include "maintenance/Karbantartas.h"
#include "platform/db/Server.h"

class QWidget;

// Copies the tables of the data folder utvonal into the empty server database
// cel: the layout's tables, each table's rows in a transaction of its own, the
// counters past every key the file gave, the secondary orders, then the rows
// and the sum of every numeric field compared. A database that is not empty
// is refused untouched; when anything fails, the tables made are dropped, so
// the database is empty again.
void AtteresKiszolgalora(const QString &utvonal, const Db::ServerSettings &cel, Kijelzo &kijelzo, QWidget *owner);
