#pragma once
// The maintenance program's only window: the data folder's path, the version
// upgrade, the index rebuild and the move to a database server, with their instructions, status and progress.
#include "maintenance/Karbantartas.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

class Tfrm_Upd_Main : public QMainWindow, private Kijelzo {
    Q_OBJECT
public:
    explicit Tfrm_Upd_Main(QWidget *parent = nullptr);

private:
    // The database of Vorn.ini's [Adatbazis] (the folder's file by default),
    // with the server's password asked when it wants one that nobody gave;
    // false, after telling why, when it cannot be used or the user gave up.
    bool adatbazis(Db::ServerSettings &s);
    // Asks for what the move needs (the server of Vorn.ini, its password, a yes) and moves.
    void atteres();
    void kezd(int maximum) override;
    void lep() override;
    void allapot(const QString &szoveg) override;
    void alaphelyzet() override;

    QLineEdit *Edit1;
    QPushButton *Button3;
    QPushButton *Button1;
    QPushButton *Button2;
    QPushButton *Button4;
    QPlainTextEdit *Memo1;
    QLabel *Label2;
    QProgressBar *ProgressBar1;
};
