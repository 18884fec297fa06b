#pragma once
// The import window: members in from delimited text or a spreadsheet, with the
// columns mapped to member fields, a preview of every row as it would be
// stored with its problems marked, and the accepted rows written in one go.
#include "members/TagImport.h"
#include "platform/ui/EditDialog.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QStringListModel;
class QTableView;
class QTableWidget;

namespace TagImport {
class PreviewModel;
}

class Tfrm_Importalas : public EditDialog {
    Q_OBJECT
public:
    explicit Tfrm_Importalas(QWidget *parent = nullptr);
    ~Tfrm_Importalas() override;

    // Reads the file with the detected delimiter and code page (text) or its
    // first sheet, and proposes the mapping; throws VornError when unreadable.
    void openFile(const QString &path);
    void importStart(); // "Importálás indítása"
    const TagImport::Plan *plan() const { return m_plan.get(); }

    void reject() override; // not while the rows are being written

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void readFile();          // the file again, with the chosen reading
    void fillMapping();       // the mapping table from the rows read
    void buildPlan();         // the preview from the mapping
    void planChanged();       // the problems list and the counts
    std::vector<int> mapping() const;
    void rememberMapping() const;
    void applyRemembered(std::vector<int> &mapping) const;
    QString columnKey(int column) const;
    void setAction(bool selectedOnly);
    void showProblem(const QModelIndex &index);
    void report(const TagImport::Result &result);

    QString m_path;
    QByteArray m_bytes; // of a text file
    TableFile::Rows m_rows;
    std::unique_ptr<TagImport::Plan> m_plan;
    std::unique_ptr<TagImport::PreviewModel> m_model;
    std::vector<std::pair<int, int>> m_problemCells; // row, grid column of each line of the list
    bool m_running = false;
    bool m_stop = false;

    QLabel *m_file;
    QComboBox *cbHatarolo;
    QComboBox *cbKodlap;
    QComboBox *cbMunkalap;
    QCheckBox *chkFejlec;
    QCheckBox *chkUjTipus;
    QTableWidget *m_mapping;
    QTableView *m_grid;
    QListView *m_problems;
    QStringListModel *m_problemList;
    QLabel *m_counts;
    QComboBox *cbIsmetlodo;
    QPushButton *btnKijeloltre;
    QPushButton *btnMindre;
    QProgressBar *m_progress;
    QPushButton *btnIndit;
    QPushButton *btnLeallit;
    QPushButton *btnBezar;
};

// "Importálás" of the member list: asks for the file, then shows the window;
// a cancelled file dialog shows nothing. True when members were stored.
bool TagImportalas(QWidget *owner = nullptr);
