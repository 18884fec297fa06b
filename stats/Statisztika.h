#pragma once
// "Statisztika": the club at a glance for a year. Three tabs ("Taglétszám",
// "Tagdíj", "Fogások"), each with its tables of figures: the one chosen is
// shown as a chart beside its table. From here the chosen figure prints or
// goes to CSV, its chart is saved as a picture, and the whole year prints as
// the report of the general meeting.
#include "platform/ui/EditDialog.h"

#include <memory>
#include <vector>

class DataSet;
class GridView;
class QChartView;
class QListWidget;
class QSpinBox;
class QTabWidget;

class Tfrm_Statisztika : public EditDialog {
    Q_OBJECT
public:
    explicit Tfrm_Statisztika(int ev, QWidget *parent = nullptr);
    ~Tfrm_Statisztika() override;

    int ev() const;
    QSpinBox *evValaszto() const { return m_ev; }
    QTabWidget *lapok() const { return m_lapok; }
    // The figure shown on a tab (an index into Abrak()), and its parts.
    int abraLapon(int lap) const;
    QListWidget *abraLista(int lap) const { return m_listak[size_t(lap)]; }
    QChartView *grafikon(int lap) const { return m_grafikonok[size_t(lap)]; }
    GridView *tablazat(int lap) const { return m_tablak[size_t(lap)]; }
    DataSet *adat(int abra) const { return m_adatok[size_t(abra)].get(); }

    void Nyomtat();    // the figure of the current tab through the output chooser
    void KepMentes();  // its chart as PNG or PDF
    void Jelentes();   // every figure of the year through the output chooser

protected:
    // The charts take the program-wide font size the first show sets.
    void firstShow() override;

private:
    void Megnyit();    // every table of figures of the chosen year
    void Mutat(int lap);
    std::vector<DataSet *> adatok() const;

    QSpinBox *m_ev;
    QTabWidget *m_lapok;
    std::vector<QListWidget *> m_listak;
    std::vector<QChartView *> m_grafikonok;
    std::vector<GridView *> m_tablak;
    std::vector<std::unique_ptr<DataSet>> m_adatok;
};

// "Statisztika": the window over the current year, modal.
void StatisztikaMutat(QWidget *owner = nullptr);
