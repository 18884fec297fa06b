#pragma once
// A report laid out into pages of positioned primitives, in millimetres from
// the top-left corner of the paper. The painter draws them; tests read them.
#include "platform/report/ReportDefinition.h"

#include <QFont>
#include <QHash>
#include <QLineF>
#include <QStringList>

#include <deque>
#include <memory>

// One text of a page as painters and tests read it.
struct ReportText {
    QRectF rect; // mm on the paper; the text is clipped at it
    QString text;
    QString family;
    double size = 10;                // points
    QColor colour = QColor(0, 0, 0); // black, made inline
    Qt::Alignment alignment = Qt::AlignLeft;
    ReportBand::Kind band = ReportBand::Kind::Detail; // the band that printed it
    int row = -1;                                     // the data row it belongs to, -1 when none
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool wordWrap = false;

    QFont font() const; // the font at its point size
    int flags() const;  // the QPainter::drawText flags: alignment, top, word wrap
};

// What texts share: their look, band, and box but for its top (the texts of
// an item of a band stand in one column). A document keeps each once and its
// pages name them by number, so a text of a long list takes a few dozen bytes.
struct ReportTextStyle {
    QString family;
    double size = 10;
    QColor colour = QColor(0, 0, 0);
    Qt::Alignment alignment = Qt::AlignLeft;
    ReportBand::Kind band = ReportBand::Kind::Detail;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool wordWrap = false;
    double left = 0; // mm, of the text's box
    double width = 0;
    double height = 0;
};

class ReportStyles {
public:
    // The number of style, the same for styles equal in every member.
    quint32 intern(const ReportTextStyle &style);
    const ReportTextStyle &at(quint32 index) const { return m_styles[index]; }
    int count() const { return int(m_styles.size()); }

private:
    std::deque<ReportTextStyle> m_styles;
    QHash<QByteArray, quint32> m_index;
};

struct ReportLine {
    QLineF line;         // mm on the paper
    double width = 0.26; // mm
    QColor colour = Qt::black;
    ReportBand::Kind band = ReportBand::Kind::Detail;
};

struct ReportPicture {
    QRectF rect; // mm on the paper
    QImage image;
};

// A page: its texts as a style number, a place and UTF-8 bytes in one buffer
// of the page, decoded when painted.
class ReportPage {
public:
    // The pages of a document share the styles; a page made alone has its own.
    explicit ReportPage(std::shared_ptr<ReportStyles> styles = {});

    std::vector<ReportLine> lines;
    std::vector<ReportPicture> pictures;

    int textCount() const { return int(m_items.size()); }
    ReportText text(int index) const;
    void addText(const ReportText &text);
    // A text of a style of the page's styles, its box's top at top.
    void addText(quint32 style, double top, int row, const QString &text);
    void reserve(int texts, qsizetype bytes);
    qsizetype textBytes() const { return m_bytes.size(); }
    // Gives back the room kept for texts still to come.
    void squeeze();

    // Every text decoded, in printing order (kept until a text is added), for
    // looking texts up.
    const std::vector<ReportText> &texts() const;
    QStringList textList() const;
    // The first text equal to text, or nullptr.
    const ReportText *find(const QString &text) const;
    // The texts printed by bands of a kind.
    std::vector<const ReportText *> textsOf(ReportBand::Kind band) const;

private:
    struct Item {
        double top; // mm, of its box
        quint32 style;
        qint32 row;
        quint32 at; // its bytes in m_bytes
        quint32 length;
    };
    std::shared_ptr<ReportStyles> m_styles;
    std::vector<Item> m_items;
    QByteArray m_bytes;
    mutable std::vector<ReportText> m_decoded;
};

struct ReportDocument {
    QString title;
    QSizeF pageSize{210, 297}; // mm as printed (turned when landscape)
    bool landscape = false;
    QSizeF paperSize{210, 297}; // the paper of the definition, portrait
    QMarginsF margins{10, 10, 10, 10};
    std::shared_ptr<ReportStyles> styles = std::make_shared<ReportStyles>(); // of every page's texts
    std::vector<ReportPage> pages;

    int pageCount() const { return int(pages.size()); }
};

// Lays a report out some data rows at a time, so that a window can show the
// first pages while the rest is laid out. Every page of document() but the
// last is final; the whole document is once step() gives false. A query
// opened with DataSet::openUnread() is read as far as each step needs. The
// definition and its data set must outlive it. The constructor and step()
// throw VornError as layoutReport does.
class ReportLayouter {
public:
    explicit ReportLayouter(const ReportDefinition &def);
    ~ReportLayouter();
    // Lays out up to rows more data rows, and the end of the report after the
    // last; false once the document is complete.
    bool step(int rows);
    bool finished() const;
    const ReportDocument &document() const;
    // The document, moved out once finished.
    ReportDocument take();

private:
    struct Run;
    std::unique_ptr<Run> m_run;
};

// Lays the report out. Reads the data set (which must be open, when given) from
// its first to its last row without moving its current row. Throws VornError
// for a field that the data set does not have.
ReportDocument layoutReport(const ReportDefinition &def);

// The height in mm that text needs in a box width mm wide with the font,
// wrapped when wrap is set; the same measure the layout uses.
double textHeightMm(const QString &text, const QFont &font, double width, bool wrap);
double textWidthMm(const QString &text, const QFont &font);
