#pragma once
// The detailed search: members found by a piece of text anywhere in ten of
// their text fields or in their type's name.
#include <QDialog>

class DataSet;
class QLineEdit;
class QPushButton;
class QTabWidget;

class Tfrm_Keres : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Keres(QWidget *parent = nullptr);
    DataSet *Query() const { return m_query; }

    // Runs the search for the text of the search box ("Keres").
    void Kereses();

    // The statement that finds text; the text is upper-cased as the storage's
    // upper() does and written as a literal, its quotes doubled. "%" and "_"
    // keep their LIKE meaning.
    static QString KeresSql(const QString &text);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override; // the result grid's double-click

private:
    DataSet *m_query;
    QTabWidget *PageControl1;
    QLineEdit *Edit1;
    QPushButton *Button1;
    QPushButton *Button3;
};

// Shows the search; the key of the member picked (0 for a null key or an empty
// result), or -1 when cancelled. The dialog's bottom right corner is put on
// owner's.
int ReszletesKereses(QWidget *owner = nullptr);
