#pragma once
// The application object of both programs. Its notify() is the last net for an
// error no guard caught (see Guard.h): the message is shown in the error box.
#include <QApplication>

class VornApplication : public QApplication {
    Q_OBJECT
public:
    // Loads Qt's Hungarian translations and installs the shared widget behaviour.
    VornApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Installs Qt's own Hungarian texts (qtbase_hu.qm); false when not found.
bool loadHungarianQtTranslations(QCoreApplication *app);
