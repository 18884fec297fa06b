#pragma once
// Commands the user logged in may not use stay visible but disabled, their
// hint saying why.
#include <QString>

class QAction;

// Disables a, its hint (tool tip and status line) followed by the reason.
void refuseCommand(QAction *a, const QString &reason);
