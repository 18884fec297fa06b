/*
 * One session is shared per run, and the host name is shortened to fit the log field.
 */
#include "platform/db/Session.h"

#include "foundation/Schema.h"

#include <QSysInfo>

Session &session()
{
    static Session s;
    return s;
}

QString workstationName()
{
    return QSysInfo::machineHostName().left(Schema::width("naplo", "gep"));
}
