/*
 * Runs the database connection test under a wait cursor and asks for a missing password in a small
 * fixed-size dialog. The dialog holds a reference to the caller's settings. OK builds a copy that
 * carries the typed password and tests it through testConnectionWaiting. Only when that test
 * succeeds does the password go back into the referenced settings and the dialog accept.
 * askDatabasePassword runs the dialog modally and reports whether it was accepted.
 */
#include "platform/ui/ServerConnection.h"

#include "platform/db/Server.h"
#include "platform/ui/EditDialog.h"
#include "platform/ui/Guard.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QString testConnectionWaiting(const Db::ServerSettings &s)
{
    // The wait cursor covers the whole blocking call. An empty result means the connection worked,
    // which is what the dialog's OK checks.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString result = Db::testConnection(s);
    QApplication::restoreOverrideCursor();
    return result;
}

namespace {

class DatabasePasswordDialog : public EditDialog {
public:
    // m_s refers to the caller's settings, which must outlive the dialog; askDatabasePassword
    // keeps both alive across exec().
    DatabasePasswordDialog(Db::ServerSettings &s, QWidget *parent)
        : EditDialog(QStringLiteral("frm_AdatbazisJelszo"), parent), m_s(s)
    {
        setWindowTitle(QStringLiteral("Adatbázis jelszó"));
        setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
        setFixedSize(300, 164);
        setFont(QFont(QStringLiteral("Tahoma"), 8));

        // One arg() call, so a % in a name is never taken for a place holder.
        auto *kiszolgalo = new QLabel(QStringLiteral("Kiszolgáló: %1, port %2\nAdatbázis: %3\nFelhasználó: %4")
                                          .arg(s.kiszolgalo.isEmpty() ? QStringLiteral("helyi gép") : s.kiszolgalo,
                                               QString::number(s.port), s.adatbazis, s.felhasznalo),
                                      this);
        kiszolgalo->setObjectName(QStringLiteral("lblKiszolgalo"));
        kiszolgalo->setWordWrap(true); // a long host name or socket folder takes a line more
        kiszolgalo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        kiszolgalo->setGeometry(16, 8, 268, 64);
        m_jelszo = addControl<QLineEdit>(QStringLiteral("edJelszo"), QStringLiteral("jelszó"), {16, 92, 268, 21});
        m_jelszo->setEchoMode(QLineEdit::Password);
        auto *ok = addButton(QStringLiteral("btnOK"), QStringLiteral("OK"), {128, 128, 75, 25});
        auto *megsem = addButton(QStringLiteral("btnMegsem"), QStringLiteral("Mégsem"), {209, 128, 75, 25});
        setTabOrder({m_jelszo, ok, megsem});
        m_jelszo->setFocus();
        connect(ok, &QPushButton::clicked, this, guarded(this, [this] { rendben(); }));
        connect(megsem, &QPushButton::clicked, this, &QDialog::reject);
        enableDialogBehaviour(this);
    }

private:
    // A password the server refuses never counts as given.
    void rendben()
    {
        // The test runs on a copy, so a refused password never reaches m_s, and cancelling
        // afterwards leaves the caller's settings as they were.
        Db::ServerSettings probe = m_s;
        probe.jelszo = m_jelszo->text();
        const QString hiba = testConnectionWaiting(probe);
        if (!hiba.isEmpty()) {
            HibaUzenet(QStringLiteral("Nem sikerült kapcsolódni az adatbázishoz:\r\n") + hiba, this);
            // Focus goes back to the box with its text selected, so the next typing replaces the
            // refused password.
            m_jelszo->setFocus();
            m_jelszo->selectAll();
            return;
        }
        m_s.jelszo = probe.jelszo;
        accept();
    }

    Db::ServerSettings &m_s;
    QLineEdit *m_jelszo;
};

} // namespace

bool askDatabasePassword(Db::ServerSettings &s, QWidget *owner)
{
    DatabasePasswordDialog dlg(s, owner);
    return dlg.exec() == QDialog::Accepted;
}
