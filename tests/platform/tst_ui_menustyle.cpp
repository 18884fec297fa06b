// The owner-drawn menus: item sizes against the base style, the painting of
// rows and bar items, and that MenuRajzolBeallit reaches every menu of a window.
#include "platform/ui/GridModel.h"
#include "platform/ui/MenuStyle.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QSignalSpy>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QToolButton>

namespace {

// Colours the painters are expected to produce, given as BGR-ordered integers to colorFromBgr.
// Every pixel test compares against them exactly, so a painter's colours and these constants must
// change together.
const QColor Highlight = colorFromBgr(9284318);
const QColor ItemBack = colorFromBgr(14606046);
// Grey frames a highlighted row or bar item and is the ink of disabled text.
const QColor Grey(0x80, 0x80, 0x80);
const QColor SeparatorLine = colorFromBgr(10658466);
// No painter uses this colour, so a pixel that still has it was never touched. barItem relies on
// this to show that a selected bar item leaves its outer two pixels alone.
const QColor Background(255, 0, 255); // what the image holds before painting

// Gives the tests the option the menu itself would hand to its style.
class ProbeMenu : public QMenu {
public:
    using QMenu::initStyleOption;
    using QMenu::QMenu;
};

// Builds a 200x24 row with no check mark, the application palette and the application font.
// Antialiasing is switched off so glyph pixels carry exactly the pen colour and columnsOf can find
// them by equality.
QStyleOptionMenuItem rowOption(const QString &text, QStyleOptionMenuItem::MenuItemType type,
                               QStyle::State state)
{
    QStyleOptionMenuItem o;
    o.rect = QRect(0, 0, 200, 24);
    o.text = text;
    o.menuItemType = type;
    o.checkType = QStyleOptionMenuItem::NotCheckable;
    o.checked = false;
    o.state = state;
    o.palette = QApplication::palette();
    o.font = QApplication::font();
    o.font.setStyleStrategy(QFont::NoAntialias); // pure pen colours to look for
    return o;
}

using Painter = void (*)(QPainter *, const QStyleOptionMenuItem &);

// Paints one option into a new image the size of o.rect, filled with Background first, so every
// pixel the painter leaves alone keeps that colour.
QImage paint(Painter f, const QStyleOptionMenuItem &o)
{
    QImage img(o.rect.size(), QImage::Format_RGB32);
    img.fill(Background);
    QPainter p(&img);
    p.setFont(o.font); // a menu bar paints with its own font
    f(&p, o);
    return img;
}

// Columns [x0, x1] that hold a pixel of colour c.
QPair<int, int> columnsOf(const QImage &img, const QColor &c, int y0 = 0, int y1 = -1)
{
    // The search starts with x0 past the last column and x1 at -1, so a colour that never occurs
    // gives (width, -1). For a 200-wide image with no match the result is (200, -1), which is why
    // the tests use .second == -1 to mean "absent".
    int x0 = img.width(), x1 = -1;
    // A negative y1 means "down to the last row". The row range is inclusive, so (y, y) scans
    // exactly one row.
    if (y1 < 0)
        y1 = img.height() - 1;
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == c) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
    return {x0, x1};
}

// A solid red 16x16 picture. No menu colour is pure red, so its pixels show exactly where the
// picture lands.
QIcon redIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    return QIcon(pm);
}

} // namespace

// Each private slot is one Qt Test function. A slot ending in _data supplies the rows for the slot
// of the same name without that suffix.
class TestMenuStyle : public QObject {
    Q_OBJECT
private slots:
    void itemSizeIsBasePlus50x4_data();
    void itemSizeIsBasePlus50x4();
    void barItemFitsItsCaption();
    void realMenuGrows();
    void reachesEveryMenuOfTheWindow();
    void keyboardReachesTheMenuBar_data();
    void keyboardReachesTheMenuBar();
    void rowBackground_data();
    void rowBackground();
    void separatorIsAThinLine();
    void rowTextAndShortcut_data();
    void rowTextAndShortcut();
    void checkedShowsBulletInsteadOfPicture();
    void pictureMovesWhenHighlighted();
    void barItem_data();
    void barItem();
};

// The rows cover a plain item, one with a mnemonic and a shortcut, a checkable one and a
// separator. Each of the first three carries the red icon.
void TestMenuStyle::itemSizeIsBasePlus50x4_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("separator");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::newRow("plain") << "Bezár" << false << false << QKeySequence();
    QTest::newRow("with shortcut") << "&Töröl" << false << false << QKeySequence("Ctrl+Del");
    QTest::newRow("checkable") << "Szűrés" << false << true << QKeySequence("F6");
    QTest::newRow("separator") << QString() << true << false << QKeySequence();
}

void TestMenuStyle::itemSizeIsBasePlus50x4()
{
    QFETCH(QString, text);
    QFETCH(bool, separator);
    QFETCH(bool, checkable);
    QFETCH(QKeySequence, shortcut);
    // ProbeMenu fills the option exactly as QMenu would for this action, so both styles are
    // measured on the same real input.
    ProbeMenu menu;
    QAction *a = separator ? menu.addSeparator() : menu.addAction(redIcon(), text);
    a->setCheckable(checkable);
    a->setShortcut(shortcut);
    QStyleOptionMenuItem o;
    menu.initStyleOption(&o, a);
    // One contents size, the text's width by the font's height, goes to both styles, so the
    // comparison isolates what MenuStyle adds.
    const QSize contents(menu.fontMetrics().horizontalAdvance(o.text), menu.fontMetrics().height());

    MenuStyle *style = MenuStyle::instance();
    const QSize base = style->baseStyle()->sizeFromContents(QStyle::CT_MenuItem, &o, contents, &menu);
    // Whatever the base style returns, MenuStyle must add exactly 50 pixels of width and 4 of
    // height, for every item kind including the separator.
    QCOMPARE(style->sizeFromContents(QStyle::CT_MenuItem, &o, contents, &menu), base + QSize(50, 4));
}

void TestMenuStyle::barItemFitsItsCaption()
{
    QMainWindow window;
    QMenuBar *bar = window.menuBar();
    QAction *a = bar->addAction(QStringLiteral("&Nyomtatások"));
    // The style is applied before the geometry is read, so the bar lays out with MenuStyle's bar
    // item sizes.
    MenuRajzolBeallit(&window);
    const QRect r = bar->actionGeometry(a);
    const QFontMetrics fm(bar->font());
    // The caption starts at left + 7 and keeps 7 pixels after it.
    QVERIFY2(r.width() >= fm.horizontalAdvance("Nyomtatások") + 14, qPrintable(QString::number(r.width())));
    // The caption starts 3 pixels below the top, so the item needs at least 3 pixels above and 3
    // below the font height.
    QVERIFY(r.height() >= fm.height() + 6);
}

void TestMenuStyle::realMenuGrows()
{
    QWidget window;
    auto *menu = new QMenu(&window);
    QAction *item = menu->addAction(QStringLiteral("Teljes lista (név szerint)"));
    item->setShortcut(QKeySequence("F7"));
    QAction *line = menu->addSeparator();
    menu->addAction(QStringLiteral("Adatlap"));
    // These sizes are taken under the default style, before MenuRajzolBeallit, so the checks below
    // measure only the growth.
    const QSize itemBefore = menu->actionGeometry(item).size();
    const int lineBefore = menu->actionGeometry(line).height();
    const QSize menuBefore = menu->sizeHint();

    MenuRajzolBeallit(&window);
    QCOMPARE(menu->actionGeometry(item).size(), itemBefore + QSize(50, 4));
    QCOMPARE(menu->actionGeometry(line).height(), lineBefore + 4);
    // Three rows each grow 4 pixels, giving 12 in height. All rows share one width, so the menu
    // widens by 50 only once.
    QCOMPARE(menu->sizeHint(), menuBefore + QSize(50, 3 * 4));
}

void TestMenuStyle::reachesEveryMenuOfTheWindow()
{
    QMainWindow window;
    QMenu *klubtagok = window.menuBar()->addMenu(QStringLiteral("Klubtagok"));
    QMenu *sub = klubtagok->addMenu(QStringLiteral("Almenü"));
    // The menus to reach: a menu on the bar, its submenu, a pop-up that is a direct child of the
    // window, and a tool button's menu two levels down.
    auto *popup = new QMenu(&window); // a pop-up menu of the grid
    auto *central = new QWidget(&window);
    window.setCentralWidget(central);
    auto *button = new QToolButton(central);
    auto *buttonMenu = new QMenu(button); // the drop-down of a tool bar button
    button->setMenu(buttonMenu);
    // Unparented, so walking the window's children must not find it. It has to keep the
    // application style.
    QMenu foreign; // belongs to no window

    MenuRajzolBeallit(&window);
    QStyle *style = MenuStyle::instance();
    QCOMPARE(window.menuBar()->style(), style);
    // A native bar is drawn by the platform and would ignore the style, so MenuRajzolBeallit must
    // also turn that off.
    QVERIFY(!window.menuBar()->isNativeMenuBar());
    for (QMenu *m : {klubtagok, sub, popup, buttonMenu})
        QVERIFY2(m->style() == style, qPrintable(m->title()));
    QVERIFY(foreign.style() != style);
    // The window and its other widgets keep their own style. Only the menu bar and the menus get
    // MenuStyle.
    QVERIFY(window.style() != style); // only the menus change
    QVERIFY(button->style() != style);
}

// F10, or Alt pressed and let go alone, takes the keyboard to the menu bar;
// the arrows and Enter then walk it.
void TestMenuStyle::keyboardReachesTheMenuBar_data()
{
    QTest::addColumn<bool>("f10");
    QTest::addColumn<QString>("opened");
    QTest::newRow("F10") << true << "Klubtagok";
    QTest::newRow("Alt alone, then Down") << false << "Klubtagok";
}

void TestMenuStyle::keyboardReachesTheMenuBar()
{
    QFETCH(bool, f10);
    QFETCH(QString, opened);
    QMainWindow window;
    QMenu *hidden = window.menuBar()->addMenu(QStringLiteral("Rejtett"));
    // The first menu is hidden, so the keyboard has to skip it. Klubtagok is the first visible
    // menu and the one expected to open.
    hidden->menuAction()->setVisible(false);
    QMenu *klubtagok = window.menuBar()->addMenu(QStringLiteral("Klubtagok"));
    klubtagok->addAction(QStringLiteral("Új sor"));
    QMenu *rendszer = window.menuBar()->addMenu(QStringLiteral("Rendszer"));
    QAction *beallitasok = rendszer->addAction(QStringLiteral("Beállítások"));
    // The line edit holds the focus while the keys are sent. The last check uses it to prove that
    // no key leaked into it.
    auto *field = new QLineEdit(&window);
    window.setCentralWidget(field);
    // As the windows do at every show: the second time adds nothing.
    MenuRajzolBeallit(&window);
    MenuRajzolBeallit(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    field->setFocus();
    if (f10) {
        QTest::keyClick(field, Qt::Key_F10);
    } else {
        // Alt is pressed and released with nothing in between. This should only make Klubtagok the
        // bar's active action, and Down then opens it.
        QTest::keyPress(field, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(field, Qt::Key_Alt);
        // QTRY waits, because the bar's state changes through the event loop and not during the
        // key call.
        QTRY_COMPARE(window.menuBar()->activeAction(), klubtagok->menuAction());
        QTest::keyClick(window.menuBar(), Qt::Key_Down);
    }
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(qobject_cast<QMenu *>(QApplication::activePopupWidget())->title(), opened);
    // Right from the open popup must close it and open the next visible menu, Rendszer.
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right); // on to the next menu
    QTRY_COMPARE(QApplication::activePopupWidget(), rendszer);
    QSignalSpy chosen(beallitasok, &QAction::triggered);
    // Return in the open Rendszer menu must trigger its only item exactly once.
    QTest::keyClick(rendszer, Qt::Key_Return);
    QCOMPARE(chosen.count(), 1);
    QVERIFY(field->text().isEmpty()); // no key went into the field
}

void TestMenuStyle::rowBackground_data()
{
    // The state travels as an int because QStyle::State is a QFlags type. rowBackground turns it
    // back with QStyle::State(state).
    QTest::addColumn<int>("state");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("edge");
    const int on = QStyle::State_Enabled;
    QTest::newRow("normal") << on << ItemBack << ItemBack;
    QTest::newRow("selected") << (on | int(QStyle::State_Selected)) << Highlight << Grey;
    QTest::newRow("pressed") << (on | int(QStyle::State_Selected | QStyle::State_Sunken)) << Highlight
                             << Grey;
    // A disabled row, without State_Enabled, paints its background exactly like a normal one.
    QTest::newRow("disabled") << int(QStyle::State_None) << ItemBack << ItemBack;
}

void TestMenuStyle::rowBackground()
{
    QFETCH(int, state);
    QFETCH(QColor, fill);
    QFETCH(QColor, edge);
    const QImage img =
        paint(MenuSorRajzol, rowOption("Új sor", QStyleOptionMenuItem::Normal, QStyle::State(state)));
    // The corners and the midpoints of the one-pixel border. For a selected row the border is Grey
    // and the inside is Highlight; for a normal or disabled row both are ItemBack.
    for (const QPoint pt : {QPoint(0, 0), QPoint(199, 23), QPoint(100, 0), QPoint(0, 12), QPoint(199, 12)})
        QCOMPARE(img.pixelColor(pt), edge);
    for (const QPoint pt : {QPoint(1, 1), QPoint(198, 22), QPoint(150, 12)})
        QCOMPARE(img.pixelColor(pt), fill);
}

void TestMenuStyle::separatorIsAThinLine()
{
    QStyleOptionMenuItem o = rowOption("-", QStyleOptionMenuItem::Separator, QStyle::State_Enabled);
    // A 120x9 separator row, with an odd height so the middle row is unambiguous.
    o.rect = QRect(0, 0, 120, 9);
    const QImage img = paint(MenuSorRajzol, o);
    // 0 + 9 / 2 = 4 in integer division.
    const int mid = 4; // top + half the height, rounded down
    // The line runs from x = 2 to x = 117, which is 119 - 2. So it keeps 2 pixels clear at each
    // end of the 120-pixel row.
    QCOMPARE(columnsOf(img, SeparatorLine), qMakePair(2, 117));
    QCOMPARE(columnsOf(img, SeparatorLine, mid, mid), qMakePair(2, 117));
    // Every row except the middle one has no line pixel, so the line is exactly one pixel thick.
    for (int y = 0; y < img.height(); ++y)
        if (y != mid)
            QCOMPARE(columnsOf(img, SeparatorLine, y, y).second, -1);
    // Nothing else: no text, no frame.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            QVERIFY(img.pixelColor(x, y) == ItemBack || img.pixelColor(x, y) == SeparatorLine);
}

void TestMenuStyle::rowTextAndShortcut_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("selected");
    QTest::newRow("enabled") << true << false;
    QTest::newRow("enabled, selected") << true << true;
    QTest::newRow("disabled") << false << false;
}

void TestMenuStyle::rowTextAndShortcut()
{
    QFETCH(bool, enabled);
    QFETCH(bool, selected);
    QStyle::State state = enabled ? QStyle::State_Enabled : QStyle::State_None;
    if (selected)
        state |= QStyle::State_Selected;
    // The tab separates the caption from the shortcut, which is drawn at the right. The "&" marks
    // the mnemonic.
    const QStyleOptionMenuItem o = rowOption("&Töröl\tCtrl+Del", QStyleOptionMenuItem::Normal, state);
    const QImage img = paint(MenuSorRajzol, o);
    // Enabled text uses the palette's active WindowText, whether the row is selected or not.
    // Disabled text is Grey.
    const QColor ink = enabled ? o.palette.color(QPalette::Active, QPalette::WindowText) : Grey;
    const QColor other = enabled ? Grey : o.palette.color(QPalette::Active, QPalette::WindowText);

    // Text from left + 22 (its first letter's side bearing aside), shortcut
    // ending 4 pixels before the right edge, both from top + 4 on.
    const auto [x0, x1] = columnsOf(img, ink, 4, 23);
    // The range 22 to 24 allows for the left side bearing of the first glyph.
    QVERIFY2(x0 >= 22 && x0 <= 24, qPrintable(QString::number(x0)));
    // The right edge is column 199. With 4 pixels kept clear, the last ink column lies between 193
    // and 195.
    QVERIFY2(x1 >= 199 - 6 && x1 <= 199 - 4, qPrintable(QString::number(x1)));
    // There is no ink in rows 0 to 3, so text starts 4 pixels below the top.
    QCOMPARE(columnsOf(img, ink, 0, 3).second, -1);
    // Caption and shortcut both painted, apart; the "&" is not painted at all.
    QFont f = o.font;
    f.setFamily("Tahoma");
    const QFontMetrics fm(f);
    // The span from x0 to x1 must exceed both widths together, measured in Tahoma. This shows that
    // the caption and the shortcut are painted apart, not run together.
    QVERIFY(x1 - x0 > fm.horizontalAdvance("Töröl") + fm.horizontalAdvance("Ctrl+Del"));
    QStyleOptionMenuItem plain = o;
    plain.text = "Töröl\tCtrl+Del";
    // Removing the "&" gives an identical image. So the "&" is neither drawn nor turned into an
    // underline.
    QCOMPARE(img, paint(MenuSorRajzol, plain));
    // When the row is selected, its Grey frame would match the Grey ink or the other colour, so
    // this check runs only for unselected rows.
    if (!selected) // the text colour is the only ink, nothing in the other grey or black
        QCOMPARE(columnsOf(img, other, 4, 20).second, -1);
}

void TestMenuStyle::checkedShowsBulletInsteadOfPicture()
{
    QStyleOptionMenuItem o = rowOption("Szűrés", QStyleOptionMenuItem::Normal, QStyle::State_Enabled);
    o.icon = redIcon();
    // The item is checkable (NonExclusive). Unchecked, its picture fills columns 2 to 17, which is
    // 16 pixels from left + 2.
    o.checkType = QStyleOptionMenuItem::NonExclusive;

    const QImage unchecked = paint(MenuSorRajzol, o);
    QCOMPARE(columnsOf(unchecked, Qt::red), qMakePair(2, 17));

    o.checked = true;
    const QImage checked = paint(MenuSorRajzol, o);
    // Once checked, no red is left: the bullet replaces the picture.
    QCOMPARE(columnsOf(checked, Qt::red).second, -1);
    // A round bullet in the text colour (its edge smoothed) from left + 8,
    // below top + 5, before the text.
    QRect bullet;
    // The bounding box of every non-background pixel in the left 20 columns. Text starts at column
    // 22, so the box holds only the bullet.
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 20; ++x)
            if (checked.pixelColor(x, y) != ItemBack)
                bullet |= QRect(x, y, 1, 1);
    QCOMPARE(bullet.left(), 8);
    QVERIFY2(bullet.top() >= 5 && bullet.bottom() < 20, qPrintable(QString::number(bullet.top())));
    // The bullet is at least 4 pixels wide and round, meaning its width and height differ by at
    // most one.
    QVERIFY2(bullet.width() >= 4 && qAbs(bullet.width() - bullet.height()) <= 1,
             qPrintable(QString::number(bullet.width())));
    const QColor ink = o.palette.color(QPalette::Active, QPalette::WindowText);
    // The bullet's centre is pure ink. Only its edge is smoothed.
    QCOMPARE(checked.pixelColor(bullet.center()), ink);
}

void TestMenuStyle::pictureMovesWhenHighlighted()
{
    QStyleOptionMenuItem o = rowOption("Új sor", QStyleOptionMenuItem::Normal, QStyle::State_Enabled);
    o.icon = redIcon();
    // Unselected, the picture starts at (2, 2) and its first pixel inside the edge, (1, 1), stays
    // ItemBack.
    QCOMPARE(paint(MenuSorRajzol, o).pixelColor(2, 2), QColor(Qt::red));
    QCOMPARE(paint(MenuSorRajzol, o).pixelColor(1, 1), ItemBack);
    o.state |= QStyle::State_Selected;
    const QImage hot = paint(MenuSorRajzol, o);
    // Selected, the picture moves one pixel up and left to (1, 1). Its old last pixel (17, 17)
    // then shows Highlight, and the corner (0, 0) is the Grey frame.
    QCOMPARE(hot.pixelColor(1, 1), QColor(Qt::red));
    QCOMPARE(hot.pixelColor(17, 17), Highlight);
    QCOMPARE(hot.pixelColor(0, 0), Grey);
}

void TestMenuStyle::barItem_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("normal") << false;
    QTest::newRow("selected") << true;
}

void TestMenuStyle::barItem()
{
    QFETCH(bool, selected);
    QStyleOptionMenuItem o = rowOption("&Klubtagok", QStyleOptionMenuItem::Normal,
                                       selected ? QStyle::State_Enabled | QStyle::State_Selected
                                                : QStyle::State(QStyle::State_Enabled));
    o.rect = QRect(0, 0, 80, 22);
    // MenuFejRajzol paints bar items with the palette's Button and ButtonText, not the row
    // colours.
    const QImage img = paint(MenuFejRajzol, o);
    const QColor face = o.palette.color(QPalette::Button);
    if (selected) {
        // Selected, the two outer rings stay Background. A one-pixel Grey frame follows at inset 2
        // (up to 77,19 in the 80x22 rect), then Highlight from inset 3.
        QCOMPARE(img.pixelColor(1, 1), Background); // the outer two pixels stay as they were
        QCOMPARE(img.pixelColor(78, 20), Background);
        QCOMPARE(img.pixelColor(2, 2), Grey);
        QCOMPARE(img.pixelColor(77, 19), Grey);
        QCOMPARE(img.pixelColor(3, 3), Highlight);
        QCOMPARE(img.pixelColor(76, 18), Highlight);
    } else {
        // Unselected, the whole rect down to its corner (79, 21) is filled with the button face.
        QCOMPARE(img.pixelColor(0, 0), face);
        QCOMPARE(img.pixelColor(79, 21), face);
    }
    // The caption without "&" from (left + 7, top + 3).
    const QColor ink = o.palette.color(QPalette::ButtonText);
    const auto [x0, x1] = columnsOf(img, ink);
    // The caption starts at 7 to 9, allowing for the first glyph's side bearing.
    QVERIFY2(x0 >= 7 && x0 <= 9, qPrintable(QString::number(x0)));
    QFont f = o.font;
    // The painted width is no wider than "Klubtagok" itself, so the "&" takes no space.
    QVERIFY(x1 - x0 + 1 <= QFontMetrics(f).horizontalAdvance("Klubtagok"));
    // There is no ink in rows 0 to 2, so the caption starts 3 pixels below the top.
    QCOMPARE(columnsOf(img, ink, 0, 2).second, -1);
}

QTEST_MAIN(TestMenuStyle)
#include "tst_ui_menustyle.moc"
