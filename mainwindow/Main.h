#pragma once
// The main window: the program's home, owner of the member table for the whole
// run. Creating it runs the start-up sequence; closing it writes the settings
// and closes the connection, which ends the program.
#include "stats/Kategoria.h"
#include <QMainWindow>
#include <QPixmap>
#include <QRect>

namespace Db {
enum class Engine;
struct ServerSettings;
}

class DataSet;
struct Folders;
struct TBeall;
class GridModel;
class GridView;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class QToolBar;
class PhotoBox;

class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    static constexpr const char *Verzio = "Vorn V5.0.1.158";

    explicit Tfrm_Main(QWidget *parent = nullptr);
    ~Tfrm_Main() override;

    // The start-up sequence. False when the program must end: the data folder is
    // missing, the database cannot be opened or the login was not completed (the
    // error box has been shown where there is one). Never throws.
    bool Inditas();

    DataSet *ugyfel() const { return m_ugyfel; }
    int tipusSzuro() const { return m_tipusSzuro; }
    QString sorrendMezo() const { return m_sorrendMezo; }
    QLabel *statusPanel(int i) const;
    QAction *parancs(const QString &name) const;  // a command by its name (aUj ...)
    GridView *grid() const { return m_grid; }

    // The member's photo: pictures folder + five-digit key + ".jpg".
    static QString fotoUtvonal(int ugyfel);
    // Where a photo of this size is drawn in the picture area: at its own size,
    // centred, when smaller both ways; otherwise scaled to fit and centred.
    static QRect FotoHely(const QSize &image, const QSize &area);
    // Replaces the photo cel by a copy of forras in one rename; throws VornError
    // and leaves cel as it was when the copy fails.
    static void fotoCsere(const QString &forras, const QString &cel);
    bool fotoLathato() const;  // a photo (not the placeholder) is shown
    // Moves to the member with this key; the current row stays when none has it.
    bool UgyfelPozicional(int ugyfel);

    // List operations behind the commands and controls.
    void Rendez(int column);           // a click on a column title
    bool Keres(const QString &text);   // incremental search in the current order
    void UgrasFul(int tab);            // a jump tab was chosen
    void TipusSzures();                // aSzur
    void UjUgyfel();                   // aUj
    void UgyfelSzerkeszt();            // aSzerkeszt
    void UgyfelTorol();                // aTorol
    void BetumeretValt(int delta);     // aBetuNovel, aBetuCsokkent
    void FotoValaszt();                // a click on the photo
    // Disables the commands the user logged in may not use.
    void JogokAlkalmaz();

protected:
    bool event(QEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void buildActions();
    void buildMenus();
    void buildList();
    QWidget *buildDetail();
    void showPosition();
    QString beallitOlvas();
    // The first start of an installed program: its default data folder holds
    // no database yet, so a new one is made there and the user told where.
    static bool elsoIndulas(const Folders &f, const TBeall &b, Db::Engine motor);
    bool ujAdatmappa(const QString &folder);
    // The start-up from opening the database on (with the password asked, if any); throws.
    bool megnyit(const Db::ServerSettings &kiszolgalo);
    void soronAll();  // after every move: status, photo and fee line
    void tagdijSor();  // the fee status of the current member in the detail panel
    void oszlopSzelessegek();
    void szerkesztoDialog();
    void setSortColumn(int column);

    DataSet *m_ugyfel;
    GridModel *m_model = nullptr;
    GridView *m_grid = nullptr;
    QTabBar *m_fulek = nullptr;
    QLabel *m_cimPanel = nullptr;
    QLineEdit *m_kereso = nullptr;
    PhotoBox *m_foto = nullptr;
    QLabel *m_tagdij = nullptr;
    KorHatarok m_korHatarok;  // the age bounds of the categories, read at the start
    QList<QLabel *> m_panels;
    QList<QLabel *> m_szabadCimkek;  // captions of the free fields 1, 2, 3, 4 and 6
    QMenu *m_gridMenu = nullptr;
    int m_tipusSzuro = -1;
    int m_sortColumn = 1;
    QString m_sorrendMezo = "Ugyfel_nev";
    bool m_elsoMegjelenes = true;
};
