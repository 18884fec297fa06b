// A Qt plug-in that the package test loads into the installed Vorn
// (QT_QPA_GENERIC_PLUGINS=vornprobe): it goes through the start as a user
// would, answering each message box with its default button and logging in
// with the default user, and writes what it saw, one line each, to
// $VORN_PROBE_OUT/probe.log. The main window is grabbed to foablak.png and,
// unless VORN_PROBE_KEEP is set, closed, which ends the program.
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGenericPlugin>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

class Probe : public QObject {
public:
    Probe() : m_out(qEnvironmentVariable("VORN_PROBE_OUT"))
    {
        connect(&m_timer, &QTimer::timeout, this, &Probe::look);
        m_timer.start(100);
    }

private:
    void log(const QString &what, QString text)
    {
        QFile f(m_out + "/probe.log");
        if (f.open(QIODevice::Append))
            f.write((what + ": " + text.replace("\r\n", "\n").replace("\n", " / ") + "\n").toUtf8());
    }

    // Each window is answered once, when it is first seen on screen.
    void look()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w->property("vornProbeSeen").toBool())
                continue;
            w->setProperty("vornProbeSeen", true);
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                log("uzenet", box->windowTitle() + " | " + box->text());
                if (box->defaultButton())
                    box->defaultButton()->click();
                else
                    box->accept();
            } else if (auto *user = w->findChild<QLineEdit *>("edtFelhasznalo")) {
                log("belepes", w->windowTitle());
                user->setText("rendszergazda");
                w->findChild<QLineEdit *>("edtJelszo")->setText("vorn");
                w->findChild<QPushButton *>("btnOK")->click();
            } else if (auto *main = qobject_cast<QMainWindow *>(w)) {
                log("foablak", main->windowTitle());
                main->grab().save(m_out + "/foablak.png");
                if (qEnvironmentVariableIsEmpty("VORN_PROBE_KEEP"))
                    QTimer::singleShot(0, main, &QWidget::close);
            } else {
                log("ablak", w->metaObject()->className() + QString(" | ") + w->windowTitle());
            }
        }
    }

    QString m_out;
    QTimer m_timer;
};

} // namespace

class ProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "probe.json")
public:
    QObject *create(const QString &key, const QString &) override
    {
        return key == QLatin1String("vornprobe") ? new Probe : nullptr;
    }
};

#include "probe.moc"
