#pragma once
// The maintenance program's only window: the data folder's path, the version
// upgrade and the index rebuild, with their instructions, status and progress.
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
    void kezd(int maximum) override;
    void lep() override;
    void allapot(const QString &szoveg) override;
    void alaphelyzet() override;

    QLineEdit *Edit1;
    QPushButton *Button3;
    QPushButton *Button1;
    QPushButton *Button2;
    QPlainTextEdit *Memo1;
    QLabel *Label2;
    QProgressBar *ProgressBar1;
};
