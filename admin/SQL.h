#pragma once
// The SQL console: any statement on the data folder's database. A text that
// begins with SELECT shows its rows; anything else runs statement by statement.
#include <QDialog>
#include <functional>

class DataSet;
class QAction;
class QProgressBar;
class QTabWidget;
class QsciScintilla;
class GridModel;
class GridView;

class Tfrm_SQL : public QDialog {
    Q_OBJECT
public:
    // exportRows writes the rows of a result (the delimited-text export).
    Tfrm_SQL(std::function<void(DataSet &)> exportRows, QWidget *parent = nullptr);

    QsciScintilla *editor() const { return SynEdit1; }
    DataSet *result() const { return m_result; }
    QString fileName() const { return m_fileName; }

    void Futtat();                        // runs the selection, or the whole text
    void Megnyit();                       // "Megnyit"
    void Mentes();                        // "Mentés"
    void betolt(const QString &file);     // the file's lines into the editor
    void ment(const QString &file);       // the editor's lines into the file

    void done(int result) override;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QString kijeloles() const;
    bool tranzakcioLezar();
    void lekerdezes(const QString &sql);
    void szkript(const QString &text);
    void eredmenyZar();

    std::function<void(DataSet &)> m_export;
    DataSet *m_result;
    QsciScintilla *SynEdit1;
    GridView *DBGrid1;
    GridModel *m_model;
    QTabWidget *PageControl1;
    QProgressBar *ProgressBar1;
    QAction *m_aExport;
    QString m_fileName;
    bool m_shown = false;
};

// "Szabad lekérdezés": the console, modal.
void SzabadLekerdezes(std::function<void(DataSet &)> exportRows, QWidget *owner = nullptr);
