#include "platform/report/ReportLayout.h"

#include "foundation/Error.h"
#include "foundation/Formats.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FieldText.h"

#include <QFontMetricsF>
#include <unordered_map>
#include <QHash>
#include <QTextLayout>
#include <algorithm>
#include <limits>
#include <map>

namespace {

using Kind = ReportBand::Kind;

// Text is measured at printer resolution, where the pages are painted.
constexpr double MeasureDpi = 1200;

// The rows of a query read at a time, ahead of the one laid out.
constexpr int ReadAhead = 64;

QImage &measureDevice()
{
    static QImage image = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        const int dpm = int(MeasureDpi / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return image;
}

double pxToMm(double px)
{
    return px * 25.4 / MeasureDpi;
}
double mmToPx(double mm)
{
    return mm * MeasureDpi / 25.4;
}

int textFlags(Qt::Alignment alignment, bool wrap)
{
    return int(alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop | (wrap ? Qt::TextWordWrap : 0);
}

QString defaultText(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return Formats::reportDate(v.toDate());
    return fieldText(v);
}

// The faces the report designs were drawn with, where they are missing, by a
// face of about their widths (fontconfig would take a wider one for Tahoma).
QFont makeFont(const QString &family, double size, bool bold, bool italic, bool underline)
{
    QFont f;
    static const QHash<QString, QString> standIn{
        {QStringLiteral("tahoma"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("arial rounded mt bold"), QStringLiteral("Liberation Sans")},
    };
    const QString alt = standIn.value(family.toLower());
    if (!alt.isEmpty())
        f.setFamilies({family, alt});
    else
        f.setFamily(family);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

double lineHeightMm(const QFont &f)
{
    return pxToMm(QFontMetricsF(f, &measureDevice()).height());
}

// Where the lines start that text wraps into in a box width mm wide.
std::vector<int> lineStarts(const QString &text, const QFont &font, double width)
{
    QString s = text;
    s.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(s, font, &measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine l = layout.createLine(); l.isValid(); l = layout.createLine()) {
        l.setLineWidth(mmToPx(width));
        starts.push_back(l.textStart());
    }
    layout.endLayout();
    return starts;
}

// The leading whole lines of text, wrapped in a box width mm wide, that fit
// in height mm, and the rest; at least one line when atLeastOne.
std::pair<QString, QString> cutLines(const QString &text, const QFont &font, double width, double height,
                                     bool atLeastOne)
{
    if (textHeightMm(text, font, width, true) <= height + 1e-9)
        return {text, {}};
    const std::vector<int> starts = lineStarts(text, font, width);
    const int n = int(starts.size());
    if (n < 2)
        return atLeastOne ? std::pair{text, QString()} : std::pair{QString(), text};
    auto head = [&](int lines) {
        QString h = text.left(starts[size_t(lines)]);
        while (!h.isEmpty() && h.back().isSpace())
            h.chop(1);
        return h;
    };
    // The most lines (fewer than all) whose height fits; measured as painted.
    int lo = 0;
    int hi = n - 1;
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (textHeightMm(head(mid), font, width, true) <= height + 1e-9)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo == 0 && atLeastOne)
        lo = 1;
    return {head(lo), text.mid(starts[size_t(lo)])};
}

class Layout {
public:
    explicit Layout(const ReportDefinition &def) : m_def(def)
    {
        m_doc.title = def.title;
        m_doc.pageSize = def.pageSize();
        m_doc.landscape = def.landscape;
        m_doc.paperSize = def.paperSize;
        m_doc.margins = def.margins;
        m_ctx.report = &def;
        m_ctx.data = def.data;
        m_ctx.printed = def.printedAt.isValid() ? def.printedAt : QDateTime::currentDateTime();
        for (const ReportBand &b : def.bands) {
            if (!b.visible)
                continue;
            switch (b.kind) {
            case Kind::PageHeader:
                if (!m_pageHeader)
                    m_pageHeader = &b;
                break;
            case Kind::PageFooter:
                if (!m_pageFooter)
                    m_pageFooter = &b;
                break;
            case Kind::Detail:
                if (!m_detail) {
                    m_detail = &b;
                    m_skip = b.columns > 1 ? std::max(0, b.skipCells) : 0;
                }
                break;
            case Kind::Summary:
                if (!m_summary)
                    m_summary = &b;
                break;
            case Kind::GroupHeader:
                m_groupHeaders.push_back(&b);
                break;
            case Kind::GroupFooter:
                m_groupFooters[b.groupLevel] = &b;
                break;
            }
        }
        std::stable_sort(
            m_groupHeaders.begin(), m_groupHeaders.end(),
            [](const ReportBand *a, const ReportBand *b) { return a->groupLevel < b->groupLevel; });
        m_top = def.margins.top();
        m_bottom = m_doc.pageSize.height() - def.margins.bottom();
        if (m_pageFooter)
            m_bottom -= m_pageFooter->height;
    }

    // Reads what the layout needs; throws VornError as layoutReport does.
    void begin()
    {
        DataSet *ds = m_def.data;
        if (ds && !ds->isOpen())
            throw VornError(QStringLiteral("A jelentés adatai nincsenek megnyitva."));
        checkFields();
        // A query still reading its rows gives them as the layout goes on (the
        // first for the first page header); the values of a table's rows are
        // read in one pass.
        m_more = ds && readTo(1);
        if (ds && !m_more)
            ds->fetchAll();
        m_rows = ds ? ds->recordCount() : 1;
        // The fields summed, taken on as the rows are laid out.
        for (const ReportBand &b : m_def.bands) {
            if (!b.visible)
                continue;
            for (const Resolved &r : itemsOf(b))
                if (r.item->kind == ReportItem::Kind::Sum && r.field >= 0 &&
                    std::find(m_sumFields.begin(), m_sumFields.end(), r.field) == m_sumFields.end())
                    m_sumFields.push_back(r.field);
        }
        startPage(m_rows > 0 ? 0 : -1);
        m_keys.assign(m_groupHeaders.size(), QVariant());
        m_groupBase.assign(m_groupHeaders.size(), std::vector<double>(m_sumFields.size(), 0.0));
    }

    // Lays out up to count more rows, and the end of the report after the
    // last; false once the document is complete.
    bool step(int count)
    {
        if (m_done)
            return false;
        DataSet *ds = m_def.data;
        const size_t levels = m_groupHeaders.size();
        const int want = int(std::min<qint64>(qint64(m_next) + count, std::numeric_limits<int>::max()));
        for (; m_next < want; ++m_next) {
            if (m_next >= m_rows && m_more) {
                // A few rows at a time: the rows laid out are let go of below.
                m_more = readTo(int(std::min<qint64>(want, qint64(m_next) + ReadAhead)));
                m_rows = ds->recordCount();
            }
            if (m_next >= m_rows)
                break;
            const int r = m_next;
            m_ctx.row = ds ? r : -1;
            size_t changed = levels;
            for (size_t l = 0; l < levels; ++l) {
                const QVariant k =
                    m_groupHeaders[l]->groupKey ? m_groupHeaders[l]->groupKey(m_ctx) : QVariant();
                if (changed == levels && (r == 0 || k != m_keys[l]))
                    changed = l;
                m_keys[l] = k;
            }
            // The groups that end are closed before their footers.
            m_open = changed;
            if (r > 0 && changed < levels) {
                // The footers of the groups that end, as of the previous row.
                m_ctx.row = ds ? r - 1 : -1;
                for (size_t l = levels; l-- > changed;)
                    groupFooter(int(l), r - 1);
                m_ctx.row = ds ? r : -1;
            }
            for (size_t l = changed; l < levels; ++l)
                m_groupBase[l] = totalsBefore(r);
            keepHeadersWithRow(changed);
            for (size_t l = changed; l < levels; ++l) {
                place(*m_groupHeaders[l]);
                m_open = l + 1;
            }
            if (m_detail && (!m_detail->printIf || m_detail->printIf(m_ctx)))
                place(*m_detail, r);
            // The next rows' footers need this row and the last one printed.
            if (ds)
                letGoBefore(m_lastRow >= 0 ? std::min(r, m_lastRow) : r);
        }
        if (m_next < m_rows || m_more)
            return true;
        m_open = 0;
        if (m_rows > 0) {
            m_ctx.row = ds ? m_rows - 1 : -1;
            for (size_t l = levels; l-- > 0;)
                groupFooter(int(l), m_rows - 1);
        }
        if (m_summary) {
            const std::vector<double> none(m_sumFields.size(), 0.0);
            m_sumBase = &none;
            m_sumTo = m_rows - 1;
            place(*m_summary);
            m_sumBase = nullptr;
        }
        finishPage();
        m_doc.pages.back().squeeze();
        m_done = true;
        return false;
    }

    bool done() const { return m_done; }
    const ReportDocument &document() const { return m_doc; }
    ReportDocument take() { return std::move(m_doc); }

private:
    // Has the data set read its rows up to upTo; false once it has read all.
    bool readTo(int upTo)
    {
        DataSet *ds = m_def.data;
        return ds->fetchMore(std::max(0, upTo - ds->recordCount()));
    }

    void checkFields() const
    {
        for (const ReportBand &b : m_def.bands)
            for (const ReportItem &it : b.items) {
                if (!it.visible || (it.kind != ReportItem::Kind::Field && it.kind != ReportItem::Kind::Sum))
                    continue;
                const DataSet *ds =
                    it.source.isEmpty() ? m_def.data : m_def.sources.value(it.source, nullptr);
                if (!it.source.isEmpty() && !ds)
                    throw VornError(
                        QStringLiteral("A jelentés nem ismeri a(z) %1 adatforrást.").arg(it.source));
                if (ds && ds->fieldIndex(it.field) < 0)
                    throw VornError(QStringLiteral("A jelentés adataiban nincs %1 mező.").arg(it.field));
            }
    }

    // Starts a new page when the group headers from level `from` on would fit
    // but the row after them would not, and one of them asks to keep with it.
    void keepHeadersWithRow(size_t from)
    {
        bool keep = false;
        double need = 0;
        for (size_t l = from; l < m_groupHeaders.size(); ++l) {
            keep = keep || m_groupHeaders[l]->keepWithNext;
            need += bandHeight(*m_groupHeaders[l], m_def.printableWidth());
        }
        if (!keep || !m_detail || m_detail->columns > 1)
            return;
        closeLine();
        need += bandHeight(*m_detail, m_def.printableWidth());
        if (m_y + need > m_bottom + 1e-9 && m_y > m_bodyTop + 1e-9)
            newPage();
    }

    void groupFooter(int level, int lastRow)
    {
        auto it = m_groupFooters.find(level);
        if (it == m_groupFooters.end())
            return;
        m_sumBase = &m_groupBase[size_t(level)];
        m_sumTo = lastRow;
        place(*it->second);
        m_sumBase = nullptr;
    }

    void startPage(int row)
    {
        // A page takes about as many items as the one before, which is final.
        int texts = 0;
        qsizetype bytes = 0;
        size_t lines = 0;
        if (!m_doc.pages.empty()) {
            ReportPage &before = m_doc.pages.back();
            before.squeeze();
            texts = before.textCount();
            bytes = before.textBytes();
            lines = before.lines.size();
        }
        m_doc.pages.emplace_back(m_doc.styles);
        m_doc.pages.back().reserve(texts, bytes);
        m_doc.pages.back().lines.reserve(lines);
        m_ctx.page = int(m_doc.pages.size());
        m_y = m_top;
        m_column = 0;
        if (m_pageHeader) {
            const int keep = m_ctx.row;
            m_ctx.row = row;
            const double h = bandHeight(*m_pageHeader, m_def.printableWidth());
            emitBand(*m_pageHeader, m_def.margins.left(), m_y, m_def.printableWidth(), h);
            m_y += h;
            m_ctx.row = keep;
        }
        m_bodyTop = m_y;
    }

    void finishPage()
    {
        closeLine();
        if (!m_pageFooter)
            return;
        const double h = m_pageFooter->height;
        emitBand(*m_pageFooter, m_def.margins.left(), m_doc.pageSize.height() - m_def.margins.bottom() - h,
                 m_def.printableWidth(), h);
    }

    void newPage()
    {
        const int row = m_ctx.row;
        // The footer of the full page shows the last row printed on it.
        m_ctx.row = m_lastRow;
        finishPage();
        startPage(row);
        m_ctx.row = row;
        for (size_t l = 0; l < m_open; ++l) {
            const ReportBand &b = *m_groupHeaders[l];
            if (!b.repeat)
                continue;
            const double h = bandHeight(b, m_def.printableWidth());
            emitBand(b, m_def.margins.left(), m_y, m_def.printableWidth(), h);
            m_y += h;
        }
        m_bodyTop = m_y;
    }

    void closeLine()
    {
        if (m_column > 0) {
            m_y = m_lineTop + m_lineHeight;
            m_column = 0;
        }
    }

    // A new page when a band h high does not fit at the running position.
    void makeRoom(bool multi, double h)
    {
        const double top = multi && m_column > 0 ? m_lineTop : m_y;
        if (top + h > m_bottom + 1e-9 && top > m_bodyTop + 1e-9) {
            if (multi && m_column > 0)
                closeLine();
            newPage();
        }
    }

    // The next cell of a multi-column band, its items printed when print is set.
    void cell(const ReportBand &b, double width, double h, bool print)
    {
        makeRoom(true, h);
        if (m_column == 0) {
            m_lineTop = m_y;
            m_lineHeight = 0;
        }
        if (print)
            emitBand(b, m_def.margins.left() + m_column * width, m_lineTop, width, h);
        m_lineHeight = std::max(m_lineHeight, h);
        if (++m_column == b.columns)
            closeLine();
    }

    // Places a band at the running position, on a new page when it does not fit.
    void place(const ReportBand &b, int row = -1)
    {
        const bool multi = b.kind == Kind::Detail && b.columns > 1;
        if (!multi)
            closeLine();
        const double width = multi ? m_def.printableWidth() / b.columns : m_def.printableWidth();
        const double h = bandHeight(b, width);
        if (!multi && h > m_bottom - m_bodyTop + 1e-9 && placeSplit(b, width, row))
            return;
        if (multi) {
            for (; m_skip > 0; --m_skip)
                cell(b, width, h, false);
            cell(b, width, h, true);
        } else {
            makeRoom(false, h);
            emitBand(b, m_def.margins.left(), m_y, width, h);
            m_y += h;
        }
        if (row >= 0)
            m_lastRow = m_def.data ? row : -1;
    }

    // A band whose growing texts make it taller than the page body goes on in
    // parts, page after page: the texts are cut between whole lines and go on
    // at the top of the next body; the other items print on the first part and
    // the bottom rule closes the last. False, placing nothing, when the band
    // cannot be cut so.
    bool placeSplit(const ReportBand &b, double width, int row)
    {
        struct Growing {
            const Resolved *item;
            QString rest; // the lines still to print
            QRectF box;   // in the band, as for the whole text
        };
        std::vector<Growing> growing;
        double fixed = b.rowHeight ? b.rowHeight(m_ctx) : b.height; // the first part's least height
        for (const Resolved &r : itemsOf(b)) {
            if (!r.text) {
                fixed = std::max(fixed, r.item->rect.bottom());
                continue;
            }
            const QString text = textOf(r);
            if (r.item->grow && !text.isEmpty())
                growing.push_back({&r, text, boxOf(r, text, width)});
            else
                fixed = std::max(fixed, boxOf(r, text, width).bottom());
        }
        if (growing.empty() || fixed > m_bottom - m_bodyTop + 1e-9)
            return false;

        const double x = m_def.margins.left();
        // Too little room left here (not one line of each text): a fresh page.
        bool fits = m_y + fixed <= m_bottom + 1e-9;
        for (const Growing &g : growing)
            fits = fits && !cutLines(g.rest, g.item->font, g.box.width(), m_bottom - m_y - g.box.top(), false)
                                .first.isEmpty();
        if (!fits && m_y > m_bodyTop + 1e-9)
            newPage();

        const int textRow = m_ctx.row;
        bool first = true;
        for (;;) {
            const double top = m_y;
            double bottom = top;
            if (first) {
                emitBand(b, x, top, width, fixed, false);
                bottom = top + fixed;
            }
            bool more = false;
            for (Growing &g : growing) {
                if (g.rest.isEmpty())
                    continue;
                QRectF box = g.box.translated(x, first ? top : top - g.box.top());
                auto [piece, rest] =
                    cutLines(g.rest, g.item->font, box.width(), m_bottom - box.top(), !first);
                if (!piece.isEmpty()) {
                    // Whole on the first part, the text keeps its box; a piece is as high as its lines.
                    if (!(first && rest.isEmpty()))
                        box.setHeight(textHeightMm(piece, g.item->font, box.width(), true));
                    emitText(*g.item, piece, box, b.kind, textRow);
                    bottom = std::max(bottom, box.bottom());
                }
                g.rest = rest;
                more = more || !rest.isEmpty();
            }
            if (!more) {
                m_y = bottom;
                break;
            }
            if (row >= 0)
                m_lastRow = m_def.data ? row : -1;
            newPage();
            first = false;
        }
        if (b.bottomRule > 0) {
            const double dy = b.bottomRule * MmPerPixel / 2;
            addLine(x, m_y - dy, x + width, m_y - dy, b.bottomRule, b.ruleColour, b.kind);
        }
        if (row >= 0)
            m_lastRow = m_def.data ? row : -1;
        return true;
    }

    // What an item needs from the definition and the data set, resolved once a
    // layout: making a font and loading its metrics cost more than the rest of
    // a row, and a field is found by its name once instead of for every value.
    struct Resolved {
        const ReportItem *item;
        bool text = false; // a label, field, computed text or sum
        QFont font;
        QString family;
        double lineHeight = 0;
        double labelWidth = 0; // of a label sized to its text
        int field = -1;        // a field or sum of the report's data set: the field's index
        mutable ReportTextStyle style;  // of its texts, with the box of the last one
        mutable qint64 styleIndex = -1; // that style's number, -1 before the first text
    };
    // The visible items of a band, in their order.
    const std::vector<Resolved> &itemsOf(const ReportBand &b)
    {
        const auto found = m_items.find(&b);
        if (found != m_items.end())
            return found->second;
        std::vector<Resolved> items;
        for (const ReportItem &it : b.items) {
            if (!it.visible)
                continue;
            using K = ReportItem::Kind;
            Resolved r{&it};
            r.text =
                it.kind == K::Label || it.kind == K::Field || it.kind == K::Computed || it.kind == K::Sum;
            if (r.text) {
                r.family = it.font.family.isEmpty() ? m_def.fontFamily : it.font.family;
                r.font = makeFont(r.family, it.font.size > 0 ? it.font.size : m_def.fontSize, it.font.bold,
                                  it.font.italic, it.font.underline);
                r.lineHeight = lineHeightMm(r.font);
                r.style.family = r.family;
                r.style.size = r.font.pointSizeF();
                r.style.bold = it.font.bold;
                r.style.italic = it.font.italic;
                r.style.underline = it.font.underline;
                r.style.colour = it.font.colour;
                r.style.alignment = it.alignment & Qt::AlignHorizontal_Mask;
                r.style.wordWrap = it.wordWrap || it.grow;
                if (it.kind == K::Label && it.autoSize)
                    r.labelWidth = textWidthMm(it.text, r.font);
            }
            if ((it.kind == K::Field && it.source.isEmpty()) || it.kind == K::Sum)
                r.field = m_def.data ? m_def.data->fieldIndex(it.field) : -1;
            items.push_back(std::move(r));
        }
        return m_items.emplace(&b, std::move(items)).first->second;
    }

    // The totals of the summed fields over the rows up to each row, taken on
    // from the rows read up to row (a page header may sum the row it comes
    // before) and kept for the rows still printed.
    void takeTotalsTo(int row)
    {
        const size_t n = m_sumFields.size();
        if (n == 0)
            return;
        for (int next = m_totalsFirst + int(m_totals.size() / n); next <= row; ++next)
            for (size_t i = 0; i < n; ++i) {
                const QVariant v = m_def.data->valueAt(next, m_sumFields[i]);
                const double before = m_totals.size() >= n ? m_totals[m_totals.size() - n] : 0.0;
                m_totals.push_back(before + (v.isNull() ? 0.0 : v.toDouble()));
            }
    }
    std::vector<double> totalsBefore(int row)
    {
        const size_t n = m_sumFields.size();
        if (row == 0 || n == 0)
            return std::vector<double>(n, 0.0);
        takeTotalsTo(row - 1);
        const auto at = m_totals.begin() + std::ptrdiff_t(size_t(row - 1 - m_totalsFirst) * n);
        return std::vector<double>(at, at + std::ptrdiff_t(n));
    }

    // The rows before row are printed no more: the data set may forget them,
    // and their totals go but for the last.
    void letGoBefore(int row)
    {
        takeTotalsTo(row - 1);
        m_def.data->letGoBefore(row);
        for (; m_totalsFirst < row - 1 && !m_totals.empty(); ++m_totalsFirst)
            m_totals.erase(m_totals.begin(), m_totals.begin() + std::ptrdiff_t(m_sumFields.size()));
    }

    // The total of field over a footer's rows (m_sumBase, m_sumTo), or running
    // up to the row being printed.
    double sumOf(int field)
    {
        const auto at = std::find(m_sumFields.begin(), m_sumFields.end(), field);
        const int to = std::min(m_sumBase ? m_sumTo : m_ctx.row, m_def.data ? m_def.data->recordCount() - 1 : -1);
        if (at == m_sumFields.end() || to < 0)
            return 0;
        takeTotalsTo(to);
        const size_t i = size_t(at - m_sumFields.begin());
        return m_totals[size_t(to - m_totalsFirst) * m_sumFields.size() + i] - (m_sumBase ? (*m_sumBase)[i] : 0.0);
    }

    QString textOf(const Resolved &r)
    {
        using K = ReportItem::Kind;
        const ReportItem &it = *r.item;
        switch (it.kind) {
        case K::Label:
            return it.text;
        case K::Computed:
            return it.compute ? it.compute(m_ctx) : QString();
        case K::Field: {
            const QVariant v = !it.source.isEmpty()           ? m_ctx.sourceValue(it.source, it.field)
                               : m_ctx.data && m_ctx.row >= 0 ? m_ctx.data->valueAt(m_ctx.row, r.field)
                                                              : QVariant();
            return it.format ? it.format(v) : defaultText(v);
        }
        case K::Sum: {
            const double s = sumOf(r.field);
            return it.format ? it.format(QVariant(s)) : Formats::general(s);
        }
        default:
            return {};
        }
    }

    // The item's box in mm relative to its band, text and font resolved.
    QRectF boxOf(const Resolved &item, const QString &text, double bandWidth) const
    {
        const ReportItem &it = *item.item;
        QRectF r = it.rect;
        if (it.alignToBand) {
            r.setLeft(0);
            r.setWidth(bandWidth);
        }
        if (item.text) {
            if (it.autoSize)
                r.setWidth(it.kind == ReportItem::Kind::Label ? item.labelWidth
                                                              : textWidthMm(text, item.font));
            if (r.height() <= 0)
                r.setHeight(item.lineHeight);
            if (it.grow)
                r.setHeight(std::max(r.height(), textHeightMm(text, item.font, r.width(), true)));
        }
        return r;
    }

    double bandHeight(const ReportBand &b, double width)
    {
        double h = b.rowHeight ? b.rowHeight(m_ctx) : b.height;
        for (const Resolved &r : itemsOf(b)) {
            if (!r.item->grow || !r.text)
                continue;
            h = std::max(h, boxOf(r, textOf(r), width).bottom());
        }
        return h;
    }

    void addLine(double x1, double y1, double x2, double y2, double pixels, const QColor &c, Kind band)
    {
        ReportLine l;
        l.line = QLineF(x1, y1, x2, y2);
        l.width = pixels * MmPerPixel;
        l.colour = c;
        l.band = band;
        m_doc.pages.back().lines.push_back(l);
    }

    void emitText(const Resolved &r, const QString &text, const QRectF &rect, Kind band, int row)
    {
        // Most texts of an item have its last box: its style is taken again.
        ReportTextStyle &s = r.style;
        if (r.styleIndex < 0 || s.left != rect.left() || s.width != rect.width() ||
            s.height != rect.height() || s.band != band) {
            s.left = rect.left();
            s.width = rect.width();
            s.height = rect.height();
            s.band = band;
            r.styleIndex = qint64(m_doc.styles->intern(s));
        }
        const bool rowless = band == Kind::PageHeader || band == Kind::PageFooter || band == Kind::Summary;
        m_doc.pages.back().addText(quint32(r.styleIndex), rect.top(), rowless ? -1 : row, text);
    }

    // Emits the band's items at (x, y); without whole, its growing texts and
    // bottom rule are left to the caller.
    void emitBand(const ReportBand &b, double x, double y, double width, double height, bool whole = true)
    {
        ReportPage &page = m_doc.pages.back();
        for (const Resolved &r : itemsOf(b)) {
            const ReportItem &it = *r.item;
            using K = ReportItem::Kind;
            if (r.text) {
                QString text = textOf(r);
                if (!whole && it.grow && !text.isEmpty())
                    continue;
                const QRectF box = boxOf(r, text, width).translated(x, y);
                emitText(r, text, box, b.kind, m_ctx.row);
            } else if (it.kind == K::Rule) {
                const double w = it.alignToBand ? width : it.rect.width();
                const double left = it.alignToBand ? 0 : it.rect.left();
                const double dy = it.lineWidth * MmPerPixel / 2;
                addLine(x + left, y + it.rect.top() + dy, x + left + w, y + it.rect.top() + dy, it.lineWidth,
                        it.colour, b.kind);
            } else if (it.kind == K::Rectangle) {
                QRectF r = it.rect;
                if (it.alignToBand) {
                    r.setLeft(0);
                    r.setWidth(width);
                }
                r.translate(x, y);
                const double dy = it.lineWidth * MmPerPixel / 2;
                addLine(r.left(), r.top() + dy, r.right(), r.top() + dy, it.lineWidth, it.colour, b.kind);
                addLine(r.left(), r.bottom() - dy, r.right(), r.bottom() - dy, it.lineWidth, it.colour,
                        b.kind);
            } else if (it.kind == K::Picture) {
                page.pictures.push_back({it.rect.translated(x, y), it.computePicture ? it.computePicture(m_ctx) : it.picture});
            }
        }
        if (b.topRule > 0) {
            const double dy = b.topRule * MmPerPixel / 2;
            addLine(x, y + dy, x + width, y + dy, b.topRule, b.ruleColour, b.kind);
        }
        if (b.bottomRule > 0 && whole) {
            const double dy = b.bottomRule * MmPerPixel / 2;
            addLine(x, y + height - dy, x + width, y + height - dy, b.bottomRule, b.ruleColour, b.kind);
        }
    }

    const ReportDefinition &m_def;
    ReportDocument m_doc;
    ReportContext m_ctx;
    const ReportBand *m_pageHeader = nullptr;
    const ReportBand *m_pageFooter = nullptr;
    const ReportBand *m_detail = nullptr;
    const ReportBand *m_summary = nullptr;
    std::vector<const ReportBand *> m_groupHeaders;
    std::map<int, const ReportBand *> m_groupFooters;
    std::vector<std::vector<double>> m_groupBase; // per level: the totals before the group's first row
    std::vector<QVariant> m_keys; // the group keys of the row before
    size_t m_open = 0;            // the group levels whose headers stand and whose groups go on
    int m_rows = 0;
    int m_next = 0;      // the next row to lay out
    bool m_more = false; // the data set has rows still to read
    bool m_done = false;
    std::vector<int> m_sumFields; // the fields of the sums, by index in the data set
    // Their totals after each row from m_totalsFirst on, the fields of a row together.
    std::deque<double> m_totals;
    int m_totalsFirst = 0;
    const std::vector<double> *m_sumBase = nullptr; // a footer's sums: the totals before its rows
    int m_sumTo = -1;                               // and its last row
    int m_lastRow = -1;
    double m_top = 0;
    double m_bottom = 0;
    double m_bodyTop = 0;
    double m_y = 0;
    int m_column = 0;
    int m_skip = 0; // cells of the multi-column detail still to leave empty
    double m_lineTop = 0;
    double m_lineHeight = 0;
    std::unordered_map<const ReportBand *, std::vector<Resolved>> m_items;
};

} // namespace

QFont ReportText::font() const
{
    return makeFont(family, size, bold, italic, underline);
}

int ReportText::flags() const
{
    return textFlags(alignment, wordWrap);
}

quint32 ReportStyles::intern(const ReportTextStyle &style)
{
    // Equal styles give equal keys: the members' exact bits.
    QByteArray key = style.family.toUtf8();
    const auto add = [&key](const auto &v) { key.append(reinterpret_cast<const char *>(&v), sizeof v); };
    add(style.size);
    add(style.colour.rgba64());
    add(int(style.alignment));
    add(int(style.band));
    add(style.left);
    add(style.width);
    add(style.height);
    add(quint8(style.bold | style.italic << 1 | style.underline << 2 | style.wordWrap << 3));
    const auto found = m_index.constFind(key);
    if (found != m_index.constEnd())
        return *found;
    m_styles.push_back(style);
    return m_index.insert(key, quint32(m_styles.size() - 1)).value();
}

ReportPage::ReportPage(std::shared_ptr<ReportStyles> styles)
    : m_styles(styles ? std::move(styles) : std::make_shared<ReportStyles>())
{
}

ReportText ReportPage::text(int index) const
{
    const Item &i = m_items[size_t(index)];
    const ReportTextStyle &s = m_styles->at(i.style);
    ReportText t;
    t.rect = QRectF(s.left, i.top, s.width, s.height);
    t.text = QString::fromUtf8(m_bytes.constData() + i.at, i.length);
    t.family = s.family;
    t.size = s.size;
    t.colour = s.colour;
    t.alignment = s.alignment;
    t.band = s.band;
    t.row = i.row;
    t.bold = s.bold;
    t.italic = s.italic;
    t.underline = s.underline;
    t.wordWrap = s.wordWrap;
    return t;
}

void ReportPage::addText(const ReportText &t)
{
    ReportTextStyle s;
    s.family = t.family;
    s.size = t.size;
    s.colour = t.colour;
    s.alignment = t.alignment;
    s.band = t.band;
    s.bold = t.bold;
    s.italic = t.italic;
    s.underline = t.underline;
    s.wordWrap = t.wordWrap;
    s.left = t.rect.left();
    s.width = t.rect.width();
    s.height = t.rect.height();
    addText(m_styles->intern(s), t.rect.top(), t.row, t.text);
}

void ReportPage::addText(quint32 style, double top, int row, const QString &text)
{
    const qsizetype from = m_bytes.size();
    m_bytes += text.toUtf8();
    m_items.push_back({top, style, row, quint32(from), quint32(m_bytes.size() - from)});
    m_decoded.clear();
}

void ReportPage::reserve(int texts, qsizetype bytes)
{
    m_items.reserve(size_t(texts));
    m_bytes.reserve(bytes);
}

void ReportPage::squeeze()
{
    m_items.shrink_to_fit();
    m_bytes.squeeze();
}

const std::vector<ReportText> &ReportPage::texts() const
{
    if (m_decoded.size() != m_items.size()) {
        m_decoded.clear();
        for (int i = 0; i < textCount(); ++i)
            m_decoded.push_back(text(i));
    }
    return m_decoded;
}

QStringList ReportPage::textList() const
{
    QStringList l;
    for (const ReportText &t : texts())
        l << t.text;
    return l;
}

const ReportText *ReportPage::find(const QString &text) const
{
    for (const ReportText &t : texts())
        if (t.text == text)
            return &t;
    return nullptr;
}

std::vector<const ReportText *> ReportPage::textsOf(ReportBand::Kind band) const
{
    std::vector<const ReportText *> l;
    for (const ReportText &t : texts())
        if (t.band == band)
            l.push_back(&t);
    return l;
}

double textHeightMm(const QString &text, const QFont &font, double width, bool wrap)
{
    const QFontMetricsF fm(font, &measureDevice());
    if (text.isEmpty())
        return pxToMm(fm.height());
    const QRectF r = fm.boundingRect(QRectF(0, 0, mmToPx(width), 1e7), textFlags(Qt::AlignLeft, wrap), text);
    return pxToMm(r.height());
}

double textWidthMm(const QString &text, const QFont &font)
{
    const QFontMetricsF fm(font, &measureDevice());
    // A hair more than the advance, so the painted text is never clipped.
    return pxToMm(fm.horizontalAdvance(text)) + 0.2;
}

struct ReportLayouter::Run {
    explicit Run(const ReportDefinition &def) : layout(def) {}
    Layout layout;
};

ReportLayouter::ReportLayouter(const ReportDefinition &def) : m_run(std::make_unique<Run>(def))
{
    m_run->layout.begin();
}

ReportLayouter::~ReportLayouter() = default;

bool ReportLayouter::step(int rows)
{
    return m_run->layout.step(rows);
}

bool ReportLayouter::finished() const
{
    return m_run->layout.done();
}

const ReportDocument &ReportLayouter::document() const
{
    return m_run->layout.document();
}

ReportDocument ReportLayouter::take()
{
    return m_run->layout.take();
}

ReportDocument layoutReport(const ReportDefinition &def)
{
    ReportLayouter layouter(def);
    while (layouter.step(std::numeric_limits<int>::max()))
        ;
    return layouter.take();
}
