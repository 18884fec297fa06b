/*
 * Turns the exception being handled into a message (its own message, what(), or a fixed text) and
 * shows it in the error box. runGuarded catches anything its action throws and sends it there.
 */
#include "platform/ui/Guard.h"

#include "foundation/Error.h"
#include "platform/ui/MessageBoxes.h"

#include <QApplication>

void showCurrentException(QWidget *owner)
{
    QString message;
    try {
        throw;
    } catch (const VornError &e) {
        message = e.message();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    } catch (...) {
        message = QStringLiteral("Ismeretlen hiba.");
    }
    HibaUzenet(message, owner ? owner->window() : QApplication::activeWindow());
}

bool runGuarded(QWidget *owner, const std::function<void()> &action)
{
    try {
        action();
        return true;
    } catch (...) {
        showCurrentException(owner);
        return false;
    }
}
