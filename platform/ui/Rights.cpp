/*
 * Disables a command and adds the reason after a dash to both its tool tip and its status tip.
 */
#include "platform/ui/Rights.h"

#include <QAction>

void refuseCommand(QAction *a, const QString &reason)
{
    a->setEnabled(false);
    const QString hint = a->toolTip() + QStringLiteral(" \u2013 ") + reason;
    a->setToolTip(hint);
    a->setStatusTip(hint);
}
