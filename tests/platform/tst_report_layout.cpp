// The banded report layout: bands on every page, page breaks, groups and their
// sums, growing memos, multi-column detail, second data sets and the common footer.
#include "foundation/Error.h"
#include "foundation/Formats.h"
#include "platform/db/DataSet.h"
#include "platform/report/ReportLayout.h"
#include "tests/support/TestSupport.h"

#include <QRegularExpression>
#include <QTest>

namespace {

using Change = void (*)(ReportText &);
// Changes of one member of a text each.
const std::vector<std::pair<const char *, Change>> &changes()
{
    // Each entry changes exactly one member of a copy of the base text, and its first element
    // names the data row. Several values sit close to the base text's values: height 4.1000001
    // against 4.1, blue 31 against 30, left 10.5 against about 10.12. A page must still tell these
    // apart from the original.
    static const std::vector<std::pair<const char *, Change>> list{
        {"left", [](ReportText &t) { t.rect.moveLeft(10.5); }},
        {"height", [](ReportText &t) { t.rect.setHeight(4.1000001); }},
        {"text", [](ReportText &t) { t.text = "más"; }},
        {"family", [](ReportText &t) { t.family = "Courier New"; }},
        {"size", [](ReportText &t) { t.size = 8.5; }},
        {"colour", [](ReportText &t) { t.colour = QColor(10, 20, 31); }},
        {"alignment", [](ReportText &t) { t.alignment = Qt::AlignHCenter; }},
        {"band", [](ReportText &t) { t.band = ReportBand::Kind::Detail; }},
        {"row", [](ReportText &t) { t.row = -1; }},
        {"bold", [](ReportText &t) { t.bold = true; }},
        {"italic", [](ReportText &t) { t.italic = true; }},
        {"underline", [](ReportText &t) { t.underline = true; }},
        {"word wrap", [](ReportText &t) { t.wordWrap = true; }},
    };
    // Returned by reference and built once. The data function and the test both index this same
    // list, so the order of the entries is the link between a data row and its change.
    return list;
}

} // namespace

// Each test function gets a fresh data folder from init. It fills the table proba through Db::exec
// and opens a DataSet on it. It then builds a ReportDefinition pointing at that data set, runs
// layoutReport or a ReportLayouter, and checks the text positions in mm on the pages that come
// out.
class tst_ReportLayout : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDataFolder> m_folder;

    // Rows of a small table: csoport (group), nev, kg, megj, ordered by sorsz.
    static void fill(const QList<std::tuple<QString, QString, double, QString>> &rows)
    {
        // The table is created in the current test's data folder. Its sorsz column carries the
        // insertion order, so query() returns the rows in the order of the list given here.
        Db::exec("CREATE TABLE proba (sorsz INTEGER, csoport TEXT, nev TEXT, kg REAL, megj TEXT)");
        // Pre-incremented below, so sorsz runs 1, 2, 3 … in list order.
        int n = 0;
        for (const auto &[csoport, nev, kg, megj] : rows)
            Db::exec("INSERT INTO proba VALUES (?, ?, ?, ?, ?)", {++n, csoport, nev, kg, megj});
    }
    // The caller keeps the unique_ptr alive, because the definitions store only the raw pointer in
    // def.data.
    static std::unique_ptr<DataSet> query()
    {
        // Opened before it is returned, so a layout can read its rows straight away.
        auto ds = std::make_unique<DataSet>();
        ds->setQuery("SELECT sorsz, csoport, nev, kg, megj FROM proba ORDER BY sorsz");
        ds->open();
        return ds;
    }
    // All rows fall in group "A". Row i is named "sor i", has kg = i and an empty memo.
    static void numbered(int count)
    {
        QList<std::tuple<QString, QString, double, QString>> rows;
        for (int i = 1; i <= count; ++i)
            rows.append({"A", QStringLiteral("sor %1").arg(i), i, QString()});
        fill(rows);
    }
    // A4 portrait with a 20 mm page header, a 10 mm footer and 10 mm details.
    static ReportDefinition plain(DataSet *ds)
    {
        // The page-header label sits 1 mm into its band, so with the top margin it lands at 11 mm.
        // The footer prints c.page, which the tests expect to be 1 on the first page.
        ReportDefinition def;
        def.title = "Próba";
        def.data = ds;
        // The header is 20 mm, so the body starts at 30 mm below a 10 mm top margin.
        ReportBand &h = def.addBand(ReportBand::Kind::PageHeader, 20);
        h.add(ReportItem::label({0, 1, 80, 5}, "FEJLÉC"));
        ReportBand &f = def.addBand(ReportBand::Kind::PageFooter, 10);
        f.add(ReportItem::computed({0, 1, 40, 5},
                                   [](const ReportContext &c) { return QString::number(c.page); }));
        // Each detail row is 10 mm, with the name 1 mm below the band's top.
        ReportBand &d = def.addBand(ReportBand::Kind::Detail, 10);
        d.add(ReportItem::fieldItem({0, 1, 60, 5}, "nev"));
        return def;
    }
    // These are the texts of detail bands, in the order the page holds them.
    static std::vector<const ReportText *> details(const ReportPage &p)
    {
        return p.textsOf(ReportBand::Kind::Detail);
    }

private slots:
    // A new TestDataFolder for every test function and every data row. It is released in cleanup,
    // so one test's tables do not carry over into the next.
    void init() { m_folder = std::make_unique<TestDataFolder>(); }
    void cleanup() { m_folder.reset(); }

    // Each row pairs layout units with the mm value expected for them.
    void layoutUnits_data()
    {
        QTest::addColumn<double>("units");
        QTest::addColumn<double>("mm");
        QTest::newRow("portrait width") << 575.0 << 190.2;
        QTest::newRow("landscape width") << 838.0 << 277.2;
        QTest::newRow("caption top") << 72.0 << 23.8;
        QTest::newRow("cell height") << 13.0 << 4.3;
        QTest::newRow("gap") << 4.0 << 1.3;
    }
    void layoutUnits()
    {
        QFETCH(double, units);
        QFETCH(double, mm);
        // The tolerance of 0.05 accepts a value that rounds to the one decimal given. On failure,
        // the converted value is printed.
        QVERIFY2(qAbs(layoutUnitsToMm(units) - mm) < 0.05,
                 qPrintable(QString::number(layoutUnitsToMm(units))));
    }

    // 60 rows of 10 mm on 277 mm within the margins, less a 20 mm header and a
    // 10 mm footer: 24 rows a page, so three pages; header and footer on each.
    void headerAndFooterOnEveryPage()
    {
        // 60 rows of 10 mm at 24 a page: pages of 24, 24 and 12.
        numbered(60);
        auto ds = query();
        // The cursor is set away from the first row, so the final check can show the layout left
        // it where it was.
        ds->moveTo(7);
        const ReportDocument doc = layoutReport(plain(ds.get()));
        QCOMPARE(doc.pageCount(), 3);
        QStringList rows;
        for (int p = 0; p < doc.pageCount(); ++p) {
            // Every page is checked, the last one included.
            const ReportPage &page = doc.pages[size_t(p)];
            const ReportText *head = page.find("FEJLÉC");
            QVERIFY(head);
            // 10 mm top margin + 1 mm label offset.
            QCOMPARE(head->rect.top(), 11.0);
            const auto foot = page.textsOf(ReportBand::Kind::PageFooter);
            QCOMPARE(foot.size(), size_t(1));
            QCOMPARE(foot[0]->text, QString::number(p + 1));
            // The footer band starts at 297 − 10 (bottom margin) − 10 (band height) = 277, and its
            // item is 1 mm lower, at 278.
            QCOMPARE(foot[0]->rect.top(), 297.0 - 10 - 10 + 1);
            for (const ReportText *t : details(page)) {
                // The body starts at 30 mm (10 margin + 20 header). Details sit 1 mm lower still.
                QVERIFY(t->rect.top() >= 30.0);
                // The item top, less its 1 mm offset, plus the 10 mm band gives the band's bottom.
                // That bottom must not pass 277, where the footer begins.
                QVERIFY(t->rect.top() - 1 + 10 <= 277.0 + 1e-9); // the band ends above the footer
                rows << t->text;
            }
        }
        // 60 − 24 − 24 = 12 rows are left for the third page.
        QCOMPARE(details(doc.pages[0]).size(), size_t(24));
        QCOMPARE(details(doc.pages[2]).size(), size_t(12));
        QCOMPARE(rows.size(), 60);
        // Collected page by page, the names must run from sor 1 to sor 60, with none lost or
        // printed twice at a page break.
        for (int i = 0; i < 60; ++i)
            QCOMPARE(rows[i], QStringLiteral("sor %1").arg(i + 1));
        QCOMPARE(ds->currentRow(), 7); // the layout does not move the data set
    }

    void emptyDataSetGivesHeaderAndFooter()
    {
        // The table is created with no rows.
        fill({});
        auto ds = query();
        ReportDefinition def = plain(ds.get());
        // The summary still prints, and with no rows its sum reads "0".
        ReportBand &s = def.addBand(ReportBand::Kind::Summary, 8);
        s.add(ReportItem::sum({0, 1, 30, 5}, "kg"));
        // A group header needs a row to give a key, so with no rows it never prints.
        ReportBand &g = def.addBand(ReportBand::Kind::GroupHeader, 8);
        g.groupKey = [](const ReportContext &c) { return c.value("csoport"); };
        g.add(ReportItem::label({0, 1, 30, 5}, "CSOPORT"));
        const ReportDocument doc = layoutReport(def);
        QCOMPARE(doc.pageCount(), 1);
        QVERIFY(doc.pages[0].find("FEJLÉC"));
        // "1" is the page footer's page number.
        QVERIFY(doc.pages[0].find("1"));
        QVERIFY(details(doc.pages[0]).empty());
        QVERIFY(!doc.pages[0].find("CSOPORT"));
        QCOMPARE(doc.pages[0].textsOf(ReportBand::Kind::Summary)[0]->text, QStringLiteral("0"));
    }

    // Groups A (1, 2), B (3), C (4, 5, 6): each footer totals its own group,
    // the summary all rows, a detail sum is the running total.
    void groupSumsResetPerGroup()
    {
        // Three groups of kg values: A 1+2 = 3, B 3.5, C 4+5+6 = 15, and 21.5 in all.
        fill({{"A", "a1", 1, {}},
              {"A", "a2", 2, {}},
              {"B", "b1", 3.5, {}},
              {"C", "c1", 4, {}},
              {"C", "c2", 5, {}},
              {"C", "c3", 6, {}}});
        auto ds = query();
        ReportDefinition def = plain(ds.get());
        ReportBand &d = *def.band(ReportBand::Kind::Detail);
        // This sum sits in the detail band, so it prints after each row as a total that is never
        // reset.
        d.add(ReportItem::sum({100, 1, 30, 5}, "kg"));
        // A change in csoport opens a new group and starts a new group-footer sum.
        ReportBand &gh = def.addBand(ReportBand::Kind::GroupHeader, 8);
        gh.groupKey = [](const ReportContext &c) { return c.value("csoport"); };
        gh.add(ReportItem::fieldItem({0, 1, 30, 5}, "csoport"));
        ReportBand &gf = def.addBand(ReportBand::Kind::GroupFooter, 8);
        gf.add(ReportItem::sum({0, 1, 30, 5}, "kg"));
        ReportBand &s = def.addBand(ReportBand::Kind::Summary, 8);
        s.add(ReportItem::sum({0, 1, 30, 5}, "kg"));
        const ReportDocument doc = layoutReport(def);
        QCOMPARE(doc.pageCount(), 1);
        QStringList order;
        // Texts come in the order they were added, and the page header and footer are left out
        // here.
        for (const ReportText &t : doc.pages[0].texts())
            if (t.band != ReportBand::Kind::PageHeader && t.band != ReportBand::Kind::PageFooter)
                order << t.text;
        // Per group: the key, then each name with its running sum, then the footer sum. B gives
        // "b1", "6,5" (running) and then "3,5" (its own). Decimals are written with a comma.
        QCOMPARE(order, (QStringList{"A", "a1", "1", "a2", "3", "3", "B", "b1", "6,5", "3,5", "C", "c1",
                                     "10,5", "c2", "15,5", "c3", "21,5", "15", "21,5"}));
        // Each band starts where the previous one ended.
        QCOMPARE(doc.pages[0].find("A")->rect.top(), 10.0 + 20 + 1);
        // a1 starts below the 8 mm group header: 30 + 8 + 1 = 39.
        QCOMPARE(doc.pages[0].find("a1")->rect.top(), 10.0 + 20 + 8 + 1);
        // B comes after A's header (8), two rows (10 + 10) and A's footer (8): 30 + 36 + 1 = 67.
        QCOMPARE(doc.pages[0].find("B")->rect.top(), 10.0 + 20 + 8 + 10 + 10 + 8 + 1);
    }

    // A page keeps a text's look once for every text that has it: a text reads
    // back as added, and one that differs in any member keeps its own look.
    void textsReadBackAsAdded_data()
    {
        // One data row per change, named after the member it changes.
        QTest::addColumn<int>("change");
        for (size_t i = 0; i < changes().size(); ++i)
            QTest::newRow(changes()[i].first) << int(i);
    }
    void textsReadBackAsAdded()
    {
        QFETCH(int, change);
        // The base text sets every member that a change touches, except the flags, which stay as
        // ReportText defaults them.
        ReportText a;
        a.rect = QRectF(10.123456789, 20.5, 30.25, 4.1);
        a.text = "Árvíztűrő tükörfúrógép";
        a.family = "Arial";
        a.size = 8;
        a.colour = QColor(10, 20, 30);
        a.alignment = Qt::AlignRight;
        a.band = ReportBand::Kind::GroupFooter;
        a.row = 7;
        // b is a copy with exactly one member changed.
        ReportText b = a;
        changes()[size_t(change)].second(b);
        ReportPage page;
        // The order a, b, a checks that the look shared by both copies of a does not take on b's
        // change in between.
        page.addText(a);
        page.addText(b);
        page.addText(a);
        // Every member is compared exactly, doubles included. A look stored with any rounding
        // would fail the height change of 0.0000001.
        const auto same = [](const ReportText &x, const ReportText &y) {
            return x.rect.x() == y.rect.x() && x.rect.y() == y.rect.y() && x.rect.width() == y.rect.width() &&
                   x.rect.height() == y.rect.height() && x.text == y.text && x.family == y.family &&
                   x.size == y.size && x.colour == y.colour && x.alignment == y.alignment &&
                   x.band == y.band && x.row == y.row && x.bold == y.bold && x.italic == y.italic &&
                   x.underline == y.underline && x.wordWrap == y.wordWrap;
        };
        QCOMPARE(page.textCount(), 3);
        QVERIFY(same(page.text(0), a));
        QVERIFY(same(page.text(1), b));
        QVERIFY(same(page.text(2), a));
        // This shows the change really took effect, so the row is not passing on two equal texts.
        QVERIFY(!same(page.text(1), a));
    }

    // A long list keeps a handful of looks, not one a text.
    void longListSharesItsStyles()
    {
        QList<std::tuple<QString, QString, double, QString>> data;
        // 500 rows of 0.25 mm steps in kg.
        for (int i = 1; i <= 500; ++i)
            data.append({"A", QStringLiteral("sor %1").arg(i), i * 0.25, QString()});
        fill(data);
        auto ds = query();
        ReportDefinition def = plain(ds.get());
        // A running sum beside each name gives two detail texts a row.
        def.band(ReportBand::Kind::Detail)->add(ReportItem::sum({100, 1, 30, 5}, "kg"));
        const ReportDocument doc = layoutReport(def);
        int texts = 0;
        for (const ReportPage &p : doc.pages)
            texts += p.textCount();
        // 500 names plus 500 sums, besides the headers and footers.
        QVERIFY(texts > 1000);
        // doc.styles is shared by all pages. However many texts there are, the few distinct looks
        // must stay at 10 or fewer.
        QVERIFY2(doc.styles->count() <= 10, qPrintable(QString::number(doc.styles->count())));
    }

    // Laid out a few rows at a time, as the preview does while it is shown, a
    // grouped report with sums over several pages is the same, item by item,
    // as laid out at once; every page but the last is final as it goes.
    // Stepped over the rows read at once, or over a query that reads its rows
    // as the steps want them (sums taken on as the rows come), keeping them
    // all or only those the layout still prints (the count of the summary
    // still of every row; the sums also without a running sum in the detail,
    // which reads every row's value as it is printed).
    void stepwiseLayoutIsTheSame_data()
    {
        // rows is how many rows each step() may lay out.
        QTest::addColumn<int>("rows");
        // unread means the stepped layout reads a data set opened with openUnread instead of the
        // one already read.
        QTest::addColumn<bool>("unread");
        // letGo picks Keep::WantedRows over Keep::AllRows for that data set.
        QTest::addColumn<bool>("letGo");
        // running adds a running sum to the detail band. Without it, only the footers and the
        // summary sum.
        QTest::addColumn<bool>("running");
        QTest::newRow("one row") << 1 << false << false << true;
        QTest::newRow("seven rows") << 7 << false << false << true;
        QTest::newRow("a hundred rows") << 100 << false << false << true;
        QTest::newRow("one row, read as laid out") << 1 << true << false << true;
        QTest::newRow("seven rows, read as laid out") << 7 << true << false << true;
        QTest::newRow("a hundred rows, read as laid out") << 100 << true << false << true;
        QTest::newRow("one row, read once") << 1 << true << true << true;
        QTest::newRow("seven rows, read once") << 7 << true << true << true;
        QTest::newRow("a hundred rows, read once") << 100 << true << true << true;
        QTest::newRow("seven rows, read once, sums in the footers only") << 7 << true << true << false;
        QTest::newRow("a hundred rows, read once, sums in the footers only") << 100 << true << true << false;
    }
    void stepwiseLayoutIsTheSame()
    {
        QFETCH(int, rows);
        QFETCH(bool, unread);
        QFETCH(bool, letGo);
        QFETCH(bool, running);
        QList<std::tuple<QString, QString, double, QString>> data;
        // The group letter is 'A' + (i² mod 97) / 10, which gives A to J. It changes often and
        // unevenly, for example i=1 gives A, i=4 (16) gives B and i=10 (100 mod 97 = 3) gives A
        // again, so there are many small groups.
        for (int i = 1; i <= 200; ++i)
            data.append(
                {QString(QChar('A' + i * i % 97 / 10)), QStringLiteral("sor %1").arg(i), i * 0.5, QString()});
        fill(data);
        auto ds = query();
        ReportDefinition def = plain(ds.get());
        if (running)
            def.band(ReportBand::Kind::Detail)->add(ReportItem::sum({100, 1, 30, 5}, "kg"));
        ReportBand &gh = def.addBand(ReportBand::Kind::GroupHeader, 8);
        gh.groupKey = [](const ReportContext &c) { return c.value("csoport"); };
        // Setting keepWithNext makes page breaks depend on the group headers as well.
        gh.keepWithNext = true;
        gh.add(ReportItem::fieldItem({0, 1, 30, 5}, "csoport"));
        def.addBand(ReportBand::Kind::GroupFooter, 8).add(ReportItem::sum({0, 1, 30, 5}, "kg"));
        ReportBand &summary = def.addBand(ReportBand::Kind::Summary, 8);
        summary.add(ReportItem::sum({0, 1, 30, 5}, "kg"));
        // The second summary item prints the data set's recordCount. Read at the end, this is 200,
        // which the check below looks for.
        summary.add(ReportItem::computed(
            {40, 1, 30, 5}, [](const ReportContext &c) { return QString::number(c.data->recordCount()); }));
        // The reference layout, done in one call over the fully read data set.
        const ReportDocument whole = layoutReport(def);
        QVERIFY(whole.pageCount() > 5);
        QVERIFY(whole.pages.back().find("200"));

        // Two pages match when their texts and lines agree in number, wording, rectangle and line
        // geometry. Looks are not compared.
        auto same = [](const ReportPage &a, const ReportPage &b) {
            if (a.texts().size() != b.texts().size() || a.lines.size() != b.lines.size())
                return false;
            for (size_t i = 0; i < a.texts().size(); ++i)
                if (a.texts()[i].text != b.texts()[i].text || a.texts()[i].rect != b.texts()[i].rect)
                    return false;
            for (size_t i = 0; i < a.lines.size(); ++i)
                if (a.lines[i].line != b.lines[i].line)
                    return false;
            return true;
        };
        // Only used when unread. def.data is pointed at it, so the layouter reads rows only as it
        // asks for them.
        DataSet reading;
        if (unread) {
            reading.setQuery("SELECT sorsz, csoport, nev, kg, megj FROM proba ORDER BY sorsz");
            reading.openUnread(letGo ? DataSet::Keep::WantedRows : DataSet::Keep::AllRows);
            def.data = &reading;
        }
        // The rows the data set still gives values of.
        const auto kept = [&reading] {
            // Counts rows whose sorsz still reads as non-null. With Keep::WantedRows, rows the
            // data set has let go read back as null here.
            int n = 0;
            for (int r = 0; r < reading.recordCount(); ++r)
                n += !reading.valueAt(r, "sorsz").isNull();
            return n;
        };
        // The layouter copies or reads def now, with def.data already switched when unread.
        ReportLayouter layouter(def);
        // Pages below this index have been compared already, so each page is checked once.
        int checked = 0; // pages seen final while the layout went on
        int steps = 0;
        // step() lays out up to `rows` rows a call and returns false once there is nothing more to
        // do.
        while (layouter.step(rows)) {
            const ReportDocument &part = layouter.document();
            // No more rows read than the steps laid out; read once, only a
            // few kept ahead of the row laid out, never half of them.
            if (unread)
                QVERIFY2(reading.recordCount() <= ++steps * rows + 1,
                         qPrintable(QString::number(reading.recordCount())));
            // Held rows stay under 100, never as many as half of the 200.
            if (letGo)
                QVERIFY2(kept() < 100, qPrintable(QString::number(kept())));
            // Every page but the last of the partial document must already equal the reference
            // page, since later steps only add to the last page or after it.
            for (; checked < part.pageCount() - 1; ++checked)
                QVERIFY2(same(part.pages[size_t(checked)], whole.pages[size_t(checked)]),
                         qPrintable(QString::number(checked + 1)));
        }
        // Once finished, a further step does nothing and returns false.
        QVERIFY(layouter.finished());
        QVERIFY(!layouter.step(rows));
        // At least one page was compared while the layout was still going on, not only at the end.
        QVERIFY(checked > 0);
        if (unread)
            QCOMPARE(reading.recordCount(), 200);
        if (unread) // read once, the last row is kept for the summary
            QCOMPARE(kept(), letGo ? 1 : 200);
        // The stepped result must match the reference page for page, the last page included.
        const ReportDocument stepped = layouter.take();
        QCOMPARE(stepped.pageCount(), whole.pageCount());
        for (int p = 0; p < whole.pageCount(); ++p)
            QVERIFY2(same(stepped.pages[size_t(p)], whole.pages[size_t(p)]),
                     qPrintable(QString::number(p + 1)));
    }

    // A group going on to the next page has its repeated header (a table's
    // column captions) printed again at the top of that page, above its
    // rows; a header not marked so prints once.
    void repeatedGroupHeaderOnEveryPageOfItsGroup()
    {
        QList<std::tuple<QString, QString, double, QString>> rows;
        // Two groups of 30 rows, named A1…A30 and B1…B30.
        for (const QString &g : {"A", "B"})
            for (int i = 1; i <= 30; ++i)
                rows.append({g, g + QString::number(i), i, QString()});
        fill(rows);
        auto ds = query();
        ReportDefinition def = plain(ds.get());
        // Both group levels are keyed on csoport. Level 0 (8 mm) is the group's title and prints
        // once. Level 1 (6 mm) is the column captions and is marked to repeat.
        for (int level : {0, 1}) {
            ReportBand &gh = def.addBand(ReportBand::Kind::GroupHeader, level == 0 ? 8 : 6);
            gh.groupLevel = level;
            gh.keepWithNext = true;
            gh.repeat = level == 1;
            gh.groupKey = [](const ReportContext &c) { return c.value("csoport"); };
            const QString felirat = level == 0 ? "csoport " : "oszlopok ";
            gh.add(ReportItem::computed({0, 1, 60, 4}, [felirat](const ReportContext &c) {
                return felirat + c.value("csoport").toString();
            }));
        }
        // An empty 8 mm footer still takes room at the end of each group.
        def.addBand(ReportBand::Kind::GroupFooter, 8);
        const ReportDocument doc = layoutReport(def);
        // The body is 247 mm (30 to 277). Page 1: 8 + 6 + 23 rows = 244. Page 2: 6 + 7 rows + 8
        // (A's footer) + 8 + 6 + 14 rows = 238. Page 3 takes B15–B30.
        QCOMPARE(doc.pageCount(), 3);  // A1-A23 | A24-A30, B1-B14 | B15-B30

        int cimek = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const ReportPage &page = doc.pages[size_t(p)];
            const auto fejek = page.textsOf(ReportBand::Kind::GroupHeader);
            for (const QString &g : {"A", "B"}) {
                // The topmost detail of group g on this page, or null when g has no rows here.
                const ReportText *elso = nullptr;
                for (const ReportText *t : details(page))
                    if (t->text.startsWith(g) && (!elso || t->rect.top() < elso->rect.top()))
                        elso = t;
                int oszlopok = 0;
                for (const ReportText *t : fejek) {
                    // Titles are counted over all pages, to show each is printed only once.
                    cimek += t->text == "csoport " + g;
                    if (t->text != "oszlopok " + g)
                        continue;
                    ++oszlopok;
                    QVERIFY2(elso && t->rect.top() < elso->rect.top(), qPrintable(QString::number(p + 1) + g));
                    QVERIFY(t->rect.top() >= 30.0);  // below the page header
                }
                // A group's captions appear once on each page holding its rows, and not on pages
                // without them.
                QCOMPARE(oszlopok, elso ? 1 : 0);
            }
        }
        QCOMPARE(cimek, 2);  // the group's title, once a group
        // A page going on with a group starts with its captions.
        const ReportText *folytatas = doc.pages[1].find("oszlopok A");
        QVERIFY(folytatas);
        // 30 mm body top + 1 mm item offset. A24 then follows 6 mm lower, below the repeated 6 mm
        // captions.
        QCOMPARE(folytatas->rect.top(), 31.0);
        QCOMPARE(doc.pages[1].find("A24")->rect.top(), 31.0 + 6);
    }

    // The sums of the second group level close before the first level's.
    void nestedGroupsCloseInnerFirst()
    {
        // Rows (A, x, 1), (A, y, 2), (B, y, 4). Level 0 is keyed on csoport, level 1 on nev.
        fill({{"A", "x", 1, {}}, {"A", "y", 2, {}}, {"B", "y", 4, {}}});
        auto ds = query();
        ReportDefinition def = plain(ds.get());
        // With the details hidden, only the group bands print.
        def.band(ReportBand::Kind::Detail)->visible = false;
        for (int level : {0, 1}) {
            ReportBand &gh = def.addBand(ReportBand::Kind::GroupHeader, 5);
            gh.groupLevel = level;
            const QString field = level == 0 ? "csoport" : "nev";
            gh.groupKey = [field](const ReportContext &c) { return c.value(field); };
            ReportBand &gf = def.addBand(ReportBand::Kind::GroupFooter, 5);
            gf.groupLevel = level;
            // The footer names the level and the nev of the closing group's last row, so the order
            // of closing can be read off the page.
            gf.add(ReportItem::computed({0, 0, 50, 4}, [level](const ReportContext &c) {
                return QStringLiteral("L%1:").arg(level) + c.value("nev").toString();
            }));
            gf.add(ReportItem::sum({60, 0, 20, 4}, "kg"));
        }
        const ReportDocument doc = layoutReport(def);
        QStringList order;
        for (const ReportText *t : doc.pages[0].textsOf(ReportBand::Kind::GroupFooter))
            order << t->text;
        // Row 3 keeps nev y but changes csoport. The inner group still closes ("L1:y", 2) before
        // the outer one ("L0:y", 3). At the end, both close over the last row: 4 and 4.
        QCOMPARE(order, (QStringList{"L1:x", "1", "L1:y", "2", "L0:y", "3", "L1:y", "4", "L0:y", "4"}));
    }

    // A memo that needs five lines grows its detail band: the next row starts
    // below the memo, and the band's bottom rule moves with it.
    void growingMemoMovesFollowingBand()
    {
        // Forty copies of the phrase, far more than one 80 mm line.
        const QString longText = QStringList(40, QStringLiteral("hosszú megjegyzés")).join(' ');
        fill({{"A", "első", 1, longText}, {"A", "második", 2, "rövid"}, {"A", "harmadik", 3, QString()}});
        auto ds = query();
        ReportDefinition def = plain(ds.get());
        ReportBand &d = *def.band(ReportBand::Kind::Detail);
        // A 1 mm rule at the bottom of every detail band.
        d.bottomRule = 1;
        // 2 mm into the band and 80 mm wide. On the page this is 10 mm of margin further right.
        ReportItem &memo = d.add(ReportItem::fieldItem({70, 2, 80, 4}, "megj"));
        memo.grow = true;
        const ReportDocument doc = layoutReport(def);
        const ReportPage &p = doc.pages[0];
        const ReportText *memoText = p.find(longText);
        QVERIFY(memoText);
        // A growing memo is word-wrapped, so its height must be measured with wrapping on.
        QVERIFY(memoText->wordWrap);
        const double need = textHeightMm(longText, memoText->font(), 80, true);
        // The memo must need more than four wrapped lines, or the band would not grow.
        QVERIFY2(need > 4 * textHeightMm("x", memoText->font(), 80, true), qPrintable(QString::number(need)));
        // The box takes exactly the height the wrapped text needs.
        QCOMPARE(memoText->rect.height(), need);
        // Name tops are 1 mm below their band's top, so subtracting 1 gives the band top.
        const double firstTop = p.find("első")->rect.top() - 1;
        const double secondTop = p.find("második")->rect.top() - 1;
        // The first band grows to its memo's offset plus the memo's height, 2 + need, which is
        // more than the band's own 10 mm.
        QCOMPARE(secondTop, firstTop + 2 + need);
        // Short memos keep the band's own height.
        QCOMPARE(p.find("harmadik")->rect.top() - 1, secondTop + 10);
        int rulesAtSecondTop = 0;
        for (const ReportLine &l : p.lines)
            if (l.band == ReportBand::Kind::Detail && qAbs(l.line.y1() + l.width / 2 - secondTop) < 1e-6)
                ++rulesAtSecondTop;
        QCOMPARE(rulesAtSecondTop, 1);
    }

    // Numbered words, a line break after every `paragraph` words (0: none).
    static QString words(int count, int paragraph)
    {
        // For example, words(5, 2) gives "szó1 szó2\nszó3 szó4\nszó5".
        QString s;
        for (int i = 1; i <= count; ++i) {
            // A line break comes before word i when i − 1 is a multiple of paragraph, and a space
            // otherwise.
            if (i > 1)
                s += paragraph > 0 && (i - 1) % paragraph == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
            s += QStringLiteral("szó%1").arg(i);
        }
        return s;
    }
    static QStringList wordList(const QString &text)
    {
        // Splitting on any whitespace lets pieces cut at line breaks be compared word by word with
        // the whole text.
        return text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    }
    // `before` rows of 10 mm, a row whose memo wraps into `words` words at
    // memoTop in an 80 mm box, and the row "utána".
    static ReportDefinition memoReport(DataSet *ds, double memoTop)
    {
        ReportDefinition def = plain(ds);
        ReportBand &d = *def.band(ReportBand::Kind::Detail);
        // Each row's band ends with a 1 mm rule, which the split tests count.
        d.bottomRule = 1;
        ReportItem &memo = d.add(ReportItem::fieldItem({70, memoTop, 80, 4}, "megj"));
        // Growing also lets the memo run on across pages.
        memo.grow = true;
        return def;
    }
    static void memoRows(int before, const QString &memo)
    {
        // The memo row is 0-based row `before`, so a text's row field identifies its pieces.
        QList<std::tuple<QString, QString, double, QString>> rows;
        for (int i = 1; i <= before; ++i)
            rows.append({"A", QStringLiteral("sor %1").arg(i), i, QString()});
        // Named "hosszú", the memo row's other item must print only once.
        rows.append({"A", "hosszú", 0, memo});
        rows.append({"A", "utána", 0, QString()});
        fill(rows);
    }

    // A memo of some 300 lines goes on from page to page, cut between whole
    // lines; on A4 with a 20 mm header and a 10 mm footer, the bottom margin
    // leaving `room` below the rows before it. A first part needs the band's
    // own 10 mm and one line of the memo, else it starts a fresh page.
    void longMemoSplitsAcrossPages_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<double>("room");
        QTest::addColumn<double>("memoTop");
        QTest::addColumn<int>("paragraph");
        QTest::addColumn<bool>("freshPage");
        // With no rows before, the memo starts on a full 247 mm body.
        QTest::newRow("first row") << 0 << 247.0 << 2.0 << 0 << false;
        QTest::newRow("after ten rows, paragraphs") << 10 << 147.0 << 2.0 << 25 << false;
        // 7 mm is less than the band's 10 mm, so the memo row starts on page 2.
        QTest::newRow("7 mm left: less than the band") << 24 << 7.0 << 2.0 << 0 << true;
        // With the memo 9 mm down, 12 mm holds no full line below it, so it goes to a fresh page.
        // 14 mm does hold one.
        QTest::newRow("12 mm left: less than a line at 9 mm") << 18 << 12.0 << 9.0 << 0 << true;
        QTest::newRow("14 mm left: a line at 9 mm fits") << 18 << 14.0 << 9.0 << 40 << false;
    }
    void longMemoSplitsAcrossPages()
    {
        QFETCH(int, before);
        QFETCH(double, room);
        QFETCH(double, memoTop);
        QFETCH(int, paragraph);
        QFETCH(bool, freshPage);
        // 2000 words, optionally broken into paragraphs, enough to span many pages.
        const QString text = words(2000, paragraph);
        memoRows(before, text);
        auto ds = query();
        ReportDefinition def = memoReport(ds.get(), memoTop);
        // The memo field sets no font, so it takes the report's base family and size.
        ReportText probe; // the memo's font: the report's base font
        probe.family = def.fontFamily;
        probe.size = def.fontSize;
        const QFont font = probe.font();
        // The height of one wrapped line, used to judge how full each page is.
        const double line = textHeightMm("x", font, 80, true);
        // An empty memo keeps its 4 mm box, or one line when that is higher.
        const double rowHeight = std::max(10.0, memoTop + std::max(4.0, textHeightMm({}, font, 80, true)));
        const double bodyTop = 10 + 20;
        // The body ends `room` mm below the rows before the memo.
        const double bodyBottom = bodyTop + before * rowHeight + room;
        // The bottom margin is set so the 10 mm footer sits just below bodyBottom. For the first
        // row: 297 − 10 − 277 = 10.
        def.margins.setBottom(297 - 10 - bodyBottom);
        const ReportDocument doc = layoutReport(def);

        // The text needs more than 280 lines, so it must be split.
        QVERIFY2(textHeightMm(text, font, 80, true) / line > 280, qPrintable(QString::number(line)));

        struct Piece {
            int page;
            const ReportText *text;
        };
        std::vector<Piece> pieces;
        int nameCount = 0;
        int namePage = -1;
        int rules = 0;
        for (int p = 0; p < doc.pageCount(); ++p) {
            const ReportPage &page = doc.pages[size_t(p)];
            QVERIFY(page.find("FEJLÉC"));
            const auto foot = page.textsOf(ReportBand::Kind::PageFooter);
            QCOMPARE(foot.size(), size_t(1));
            QCOMPARE(foot[0]->text, QString::number(p + 1));
            QCOMPARE(foot[0]->rect.top(), bodyBottom + 1);
            // The memo's pieces and all other detail texts lie in the body, each box tall enough
            // for its own text.
            for (const ReportText *t : details(page)) {
                // Within the body, and the box holds all lines of its text.
                QVERIFY2(t->rect.top() >= bodyTop - 1e-9 && t->rect.bottom() <= bodyBottom + 1e-9,
                         qPrintable(QStringLiteral("page %1: %2").arg(p + 1).arg(t->rect.bottom())));
                QVERIFY(textHeightMm(t->text, t->font(), t->rect.width(), t->wordWrap) <=
                        t->rect.height() + 1e-9);
                // Memo pieces are the memo row's texts at x = 80, which is 70 plus the 10 mm
                // margin.
                if (t->row == before && t->rect.left() == 80)
                    pieces.push_back({p, t});
                if (t->text == "hosszú") {
                    ++nameCount;
                    namePage = p;
                }
            }
            for (const ReportLine &l : page.lines)
                rules += l.band == ReportBand::Kind::Detail;
        }
        QVERIFY(pieces.size() >= 5);
        QStringList joined;
        // The pieces together must give back every word in order, none dropped or repeated at a
        // cut.
        for (const Piece &piece : pieces)
            joined << wordList(piece.text->text);
        QCOMPARE(joined, wordList(text));

        const int firstPage = freshPage ? 1 : 0;
        // The name prints once, on the memo's first page.
        QCOMPARE(nameCount, 1); // the band's other items print once, on its first part
        QCOMPARE(namePage, firstPage);
        // The first piece sits memoTop below the band's top: at the body top on a fresh page, or
        // after the rows before.
        QCOMPARE(pieces[0].text->rect.top(), (freshPage ? bodyTop : bodyTop + before * rowHeight) + memoTop);
        for (size_t i = 0; i < pieces.size(); ++i) {
            // Each following piece is on the next page.
            QCOMPARE(pieces[i].page, firstPage + int(i));
            if (i > 0)
                QCOMPARE(pieces[i].text->rect.top(), bodyTop);
            if (i + 1 < pieces.size()) // each page is filled to within a line
                QVERIFY(bodyBottom - pieces[i].text->rect.bottom() < line);
        }
        // The next row and the band's one bottom rule follow the last part.
        const Piece &last = pieces.back();
        const ReportPage &lastPage = doc.pages[size_t(last.page)];
        // The last piece is on the document's last page.
        QCOMPARE(doc.pageCount(), last.page + 1);
        const ReportText *next = lastPage.find("utána");
        QVERIFY(next);
        // "utána" starts its band where the last piece ends.
        QCOMPARE(next->rect.top() - 1, last.text->rect.bottom());
        // One rule per row before, one for the memo's row and one for "utána".
        QCOMPARE(rules, before + 2);
        int rulesAtEnd = 0;
        for (const ReportLine &l : lastPage.lines)
            rulesAtEnd += qAbs(l.line.y1() + l.width / 2 - last.text->rect.bottom()) < 1e-6;
        QCOMPARE(rulesAtEnd, 1);
    }

    // A memo that fits the page body stays whole, moving to a new page when
    // the rest of the page is too short.
    void memoThatFitsIsNotSplit_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("page");
        // 30 words fit on the first page.
        QTest::newRow("short") << 0 << 30 << 0;
        // 20 rows fill 200 mm, leaving 47 mm, too little for 250 words. The memo goes whole to
        // page 2.
        QTest::newRow("half a page, after twenty rows") << 20 << 250 << 1;
    }
    void memoThatFitsIsNotSplit()
    {
        QFETCH(int, before);
        QFETCH(int, count);
        QFETCH(int, page);
        const QString text = words(count, 0);
        memoRows(before, text);
        auto ds = query();
        const ReportDocument doc = layoutReport(memoReport(ds.get(), 2));
        QCOMPARE(doc.pageCount(), page + 1);
        const ReportPage &p = doc.pages[size_t(page)];
        const ReportText *memo = p.find(text);
        QVERIFY(memo);
        const double need = textHeightMm(text, memo->font(), 80, true);
        // The band top is 30 + 10·before on the first page, and the body top on the next.
        const double top = page == 0 ? 30 + 10 * before : 30;
        // x = 10 mm margin + 70.
        QCOMPARE(memo->rect, QRectF(80, top + 2, 80, need));
        QCOMPARE(p.find("hosszú")->rect.top() - 1, top);
        // The following row comes after the larger of the band's 10 mm and 2 + need.
        QCOMPARE(p.find("utána")->rect.top() - 1, top + std::max(10.0, 2 + need));
    }

    void rowHeightPerRow()
    {
        numbered(3);
        auto ds = query();
        ReportDefinition def = plain(ds.get());
        // The height is asked per row: c.row 0, 1, 2 gives 5, 10 and 15 mm.
        def.band(ReportBand::Kind::Detail)->rowHeight = [](const ReportContext &c) {
            return 5.0 * (c.row + 1);
        };
        const ReportDocument doc = layoutReport(def);
        const auto d = details(doc.pages[0]);
        // The gap between rows is the earlier row's height, so 5 then 10.
        QCOMPARE(d[1]->rect.top() - d[0]->rect.top(), 5.0);
        QCOMPARE(d[2]->rect.top() - d[1]->rect.top(), 10.0);
    }

    // Seven labels in three columns of 63.33 mm: across each row first, then down.
    void multiColumnFillsAcrossFirst()
    {
        numbered(7);
        auto ds = query();
        ReportDefinition def;
        def.data = ds.get();
        // The margins are left, top, right, bottom. The 200 mm between the left and right margins
        // is split into three columns.
        def.margins = {5, 8, 5, 8};
        ReportBand &d = def.addBand(ReportBand::Kind::Detail, 38.1);
        // Rows fill left to right across the three columns before moving down one band.
        d.columns = 3;
        d.add(ReportItem::fieldItem({2.6, 2.6, 50, 5}, "nev"));
        const ReportDocument doc = layoutReport(def);
        const auto t = details(doc.pages[0]);
        QCOMPARE(t.size(), size_t(7));
        const double w = 200.0 / 3;
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(t[size_t(i)]->text, QStringLiteral("sor %1").arg(i + 1));
            // Row i goes to column i % 3 and band i / 3. For i = 4: left 5 + 66.67 + 2.6 ≈ 74.27,
            // top 8 + 38.1 + 2.6 = 48.7.
            QCOMPARE(t[size_t(i)]->rect.left(), 5 + (i % 3) * w + 2.6);
            QCOMPARE(t[size_t(i)]->rect.top(), 8 + (i / 3) * 38.1 + 2.6);
        }
    }

    // 7 rows of 38.1 mm fit a 281 mm body; three columns give 21 a page.
    void multiColumnBreaksPages()
    {
        // 297 − 8 − 8 = 281 mm holds 7 bands of 38.1 mm (266.7), not 8. Three columns give 21 rows
        // a page.
        numbered(25);
        auto ds = query();
        ReportDefinition def;
        def.data = ds.get();
        def.margins = {5, 8, 5, 8};
        ReportBand &d = def.addBand(ReportBand::Kind::Detail, 38.1);
        d.columns = 3;
        d.add(ReportItem::fieldItem({0, 0, 50, 5}, "nev"));
        const ReportDocument doc = layoutReport(def);
        QCOMPARE(doc.pageCount(), 2);
        QCOMPARE(details(doc.pages[0]).size(), size_t(21));
        QCOMPARE(details(doc.pages[1])[0]->text, QStringLiteral("sor 22"));
        // Row 22 starts page 2 at the top-left corner of the body.
        QCOMPARE(details(doc.pages[1])[0]->rect.topLeft(), QPointF(5, 8));
    }

    void itemsOptions()
    {
        fill({{"A", "Kiss Béla", 1234.5, {}}, {"B", "Nagy Éva", 2, {}}});
        auto ds = query();
        // The filter leaves only the group B row, "Nagy Éva".
        ds->setFilter("csoport='B'");
        DataSet owner;
        owner.setTable("tulajdonos");
        Db::exec("INSERT INTO tulajdonos (tulajdonos, varos) VALUES ('Horgász Egyesület', 'Vác')");
        owner.open();
        ReportDefinition def;
        def.data = ds.get();
        // A second data set, reached by the name "tul" through sourceField.
        def.sources.insert("tul", &owner);
        ReportBand &d = def.addBand(ReportBand::Kind::Detail, 10);
        d.add(ReportItem::fieldItem({0, 0, 50, 5}, "nev"));
        ReportItem &hidden = d.add(ReportItem::label({0, 5, 50, 5}, "REJTETT"));
        // A hidden item prints no text at all.
        hidden.visible = false;
        ReportItem &kg = d.add(ReportItem::fieldItem({60, 0, 30, 5}, "kg", {}, Qt::AlignRight));
        // The formatter gets the raw value, so 2 is written "2.00 kg".
        kg.format = [](const QVariant &v) { return QStringLiteral("%1 kg").arg(v.toDouble(), 0, 'f', 2); };
        // The first row of the named source is printed on every detail row.
        d.add(ReportItem::sourceField({100, 0, 50, 5}, "tul", "tulajdonos"));
        ReportItem &centred = d.add(ReportItem::label({10, 5, 20, 0}, "közép", {}, Qt::AlignHCenter));
        // Aligned to the band, the item spans the band's whole width from the left margin (10 to
        // 200), not its own x and width. Its height of 0 becomes one line.
        centred.alignToBand = true;
        ReportFont big;
        big.family = "Arial";
        big.size = 16;
        big.bold = true;
        ReportItem &sized = d.add(ReportItem::label({0, 20, 1, 5}, "Cím szöveg", big));
        // With autoSize, the width is measured from the text in its own font, replacing the 1 mm
        // given.
        sized.autoSize = true;
        const ReportDocument doc = layoutReport(def);
        const ReportPage &p = doc.pages[0];
        // The texts in item order, with the hidden label missing.
        QCOMPARE(p.textList(),
                 (QStringList{"Nagy Éva", "2.00 kg", "Horgász Egyesület", "közép", "Cím szöveg"}));
        QCOMPARE(p.texts()[1].alignment, Qt::Alignment(Qt::AlignRight));
        const ReportText *c = p.find("közép");
        QCOMPARE(c->rect.left(), 10.0);
        QCOMPARE(c->rect.width(), 190.0);
        QVERIFY(c->rect.height() > 3 && c->rect.height() < 6); // one line of 10 pt
        const ReportText *s = p.find("Cím szöveg");
        QCOMPARE(s->size, 16.0);
        QVERIFY(s->bold);
        QCOMPARE(s->rect.width(), textWidthMm("Cím szöveg", s->font()));
        QVERIFY(s->rect.width() > 20 && s->rect.width() < 50);
    }

    void unknownFieldIsReported()
    {
        numbered(1);
        auto ds = query();
        ReportDefinition def = plain(ds.get());
        def.band(ReportBand::Kind::Detail)->add(ReportItem::fieldItem({0, 0, 10, 5}, "nincsilyen"));
        // A field absent from the query makes the layout throw, not print.
        QVERIFY_THROWS_EXCEPTION(VornError, layoutReport(def));
    }

    void commonFooter()
    {
        numbered(1);
        auto ds = query();
        ReportDefinition def;
        def.data = ds.get();
        def.title = "Egyesületi tagok listája";
        def.identifier = "qrUgyfel";
        def.productLine = "VORN V1.x";
        def.printedAt = QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3));
        // Adds a page-footer band built from the title, identifier, product line and print time.
        addCommonPageFooter(def, "www.vorn.example");
        const ReportDocument doc = layoutReport(def);
        const auto foot = doc.pages[0].textsOf(ReportBand::Kind::PageFooter);
        struct Expect {
            QString text;
            double top;
            Qt::Alignment alignment;
        };
        // A 14.6 mm footer band on the 10 mm bottom margin.
        const double bandTop = 297 - 10 - 14.6;
        // Three lines at 1.3, 5.3 and 9.3 mm into the band: left, right and centred columns.
        const QList<Expect> expected{{"VORN V1.x", 1.3, Qt::AlignLeft},
                                     {"oldal: 1", 9.3, Qt::AlignLeft},
                                     {Formats::dateTime(def.printedAt), 1.3, Qt::AlignRight},
                                     {"Egyesületi tagok listája", 5.3, Qt::AlignRight},
                                     {"qrUgyfel", 9.3, Qt::AlignRight},
                                     {"www.vorn.example", 9.3, Qt::AlignHCenter}};
        QCOMPARE(foot.size(), size_t(expected.size()));
        QCOMPARE(Formats::dateTime(def.printedAt), QStringLiteral("2026. 03. 05. 9:07:03"));
        for (const Expect &e : expected) {
            const ReportText *t = doc.pages[0].find(e.text);
            QVERIFY2(t, qPrintable(e.text));
            QCOMPARE(t->rect.top(), bandTop + e.top);
            QCOMPARE(t->alignment, e.alignment);
            QCOMPARE(t->size, 8.0);
            QCOMPARE(t->family, QStringLiteral("Courier New"));
            if (e.alignment != Qt::AlignLeft)
                QCOMPARE(t->rect.right(), 200.0);
        }
        // The thin silver rule opens the footer.
        bool rule = false;
        // The rule lies at the band's top, silver, and spans the full 190 mm printable width.
        for (const ReportLine &l : doc.pages[0].lines)
            rule |= l.band == ReportBand::Kind::PageFooter && qAbs(l.line.y1() - bandTop) < 0.2 &&
                    l.colour == QColor(192, 192, 192) && l.line.dx() == 190;
        QVERIFY(rule);
    }

    void landscapeAndCustomPaper()
    {
        ReportDefinition def;
        def.landscape = true;
        // In landscape, the A4 width and height are swapped, and 297 − 10 − 10 = 277 mm is
        // printable.
        QCOMPARE(def.pageSize(), QSizeF(297, 210));
        QCOMPARE(def.printableWidth(), 277.0);
        def.landscape = false;
        // A custom paper size is used as given when not landscape.
        def.paperSize = {160, 113};
        def.addBand(ReportBand::Kind::Detail, 92.3).add(ReportItem::label({60.9, 43.7, 74.4, 5}, "név"));
        const ReportDocument doc = layoutReport(def);
        QCOMPARE(doc.pageCount(), 1);
        QCOMPARE(doc.pageSize, QSizeF(160, 113));
        // Band-relative (60.9, 43.7) moves by the 10 mm left and top margins to (70.9, 53.7).
        QCOMPARE(doc.pages[0].find("név")->rect, QRectF(70.9, 53.7, 74.4, 5));
    }
};

QTEST_MAIN(tst_ReportLayout)
#include "tst_report_layout.moc"
