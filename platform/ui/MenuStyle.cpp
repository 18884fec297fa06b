/*
 * Owner-draws menu bar items, drop-down rows and the bar's empty area through one shared
 * QProxyStyle, and switches a window's menus to it. drawControl sends CE_MenuItem to MenuSorRajzol
 * and CE_MenuBarItem to MenuFejRajzol when the option is a QStyleOptionMenuItem. sizeFromContents
 * enlarges items so that the painters' fixed offsets fit. MenuRajzolBeallit puts the instance on
 * every QMenuBar and QMenu under a window and gives each bar a single F10 shortcut. Both painters
 * save and restore the painter, so the pen, brush, font and hints they set do not reach the
 * caller.
 */
#include "platform/ui/MenuStyle.h"

#include "foundation/Seged.h"
#include "platform/ui/GridModel.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QStyleOptionMenuItem>

namespace {

// Built once at static initialisation. Highlight with a Grey frame marks a hot row or bar item,
// and ItemBack fills a row that is not hot.
const QColor Highlight = colorFromBgr(9284318);
const QColor ItemBack = colorFromBgr(14606046);
const QColor Grey(0x80, 0x80, 0x80);  // frames and disabled text
const QColor SeparatorLine = colorFromBgr(10658466);

// A row or bar item counts as hot in either state, so both paint the framed highlight.
bool highlighted(const QStyleOption &o)
{
    return o.state & (QStyle::State_Selected | QStyle::State_Sunken);
}

// Fills r and draws its 1-pixel frame inside it.
void framedFill(QPainter *p, const QRect &r)
{
    p->fillRect(r, Highlight);
    p->setPen(Grey);
    p->setBrush(Qt::NoBrush);
    // With a 1-pixel pen, drawRect covers one pixel more to the right and bottom, so shrinking by
    // one keeps the frame inside r: for a 100×20 rect at (0,0) it covers x 0..99 and y 0..19.
    p->drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace

void MenuSorRajzol(QPainter *p, const QStyleOptionMenuItem &item)
{
    const QRect r = item.rect;
    const bool hot = highlighted(item);
    // Only the icon of a hot row moves one pixel up and left; the text and bullet stay in place.
    const int offset = hot ? -1 : 0;
    p->save();
    if (hot)
        framedFill(p, r);
    else
        p->fillRect(r, ItemBack);

    // A separator is a 1-pixel line at the row's vertical middle, 2 pixels in from each side: a
    // row at top 10 and 9 high gets it at y 14. It has no text, icon or bullet.
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        p->fillRect(QRect(QPoint(r.left() + 2, r.top() + r.height() / 2),
                          QPoint(r.right() - 2, r.top() + r.height() / 2)),
                    SeparatorLine);
        p->restore();
        return;
    }

    const bool enabled = item.state & QStyle::State_Enabled;
    QFont font = item.font;
    font.setFamily(QStringLiteral("Tahoma"));
    p->setFont(font);
    p->setPen(enabled ? item.palette.color(QPalette::Active, QPalette::WindowText) : Grey);
    // Qt hands the shortcut over after a tab.
    const QString text = SzovegTorol(QStringLiteral("&"), item.text);
    // With no tab, indexOf gives -1 and left(-1) gives the whole text, so only the left caption is
    // drawn. With "Open\tCtrl+O", "Open" is drawn on the left and "Ctrl+O" on the right of the
    // same line.
    const int tab = text.indexOf('\t');
    // The text starts 22 pixels in, past the icon or bullet column, and right-aligned text ends 4
    // pixels before the row's right edge.
    const QRect line(r.left() + 22, r.top() + 4, r.width() - 26, r.height() - 4);
    p->drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text.left(tab));
    if (tab >= 0)
        p->drawText(line, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, text.mid(tab + 1));

    // A checked item shows the bullet instead of its icon; an unchecked item shows its icon, if it
    // has one.
    if (item.checkType != QStyleOptionMenuItem::NotCheckable && item.checked) {
        // The round bullet of a checked item, as big as a lower-case letter.
        const QFontMetrics fm(font);
        // The disc's top is set so that its bottom meets the text baseline. For example, ascent 11
        // and x-height 5 give a 5-pixel disc from r.top()+11 to r.top()+15, and r.top()+15 is the
        // baseline of text drawn from r.top()+4.
        const int d = std::max(4, fm.xHeight());
        p->setRenderHint(QPainter::Antialiasing);
        // The disc takes the text pen's colour, so it is grey on a disabled item, and NoPen leaves
        // it without an outline.
        p->setBrush(p->pen().color());
        p->setPen(Qt::NoPen);
        p->drawEllipse(QRect(r.left() + 8, r.top() + 5 + fm.ascent() - d, d, d));
    } else if (!item.icon.isNull()) {
        const QPixmap pm = item.icon.pixmap(16, 16, enabled ? QIcon::Normal : QIcon::Disabled);
        p->drawPixmap(r.left() + 2 + offset, r.top() + 2 + offset, pm);
    }
    p->restore();
}

void MenuFejRajzol(QPainter *p, const QStyleOptionMenuItem &item)
{
    const QRect r = item.rect;
    p->save();
    // The hot frame is inset 2 pixels on each side. An idle item fills its whole rect with the
    // button brush, the same brush drawControl uses for the bar's empty area.
    if (highlighted(item))
        framedFill(p, r.adjusted(2, 2, -2, -2));
    else
        p->fillRect(r, item.palette.button());
    p->setPen(item.palette.color(QPalette::ButtonText));
    p->drawText(QRect(r.left() + 7, r.top() + 3, r.width() - 7, r.height() - 3),
                Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                SzovegTorol(QStringLiteral("&"), item.text));
    p->restore();
}

QSize MenuSorMeret(const QSize &base)
{
    // Each CT_MenuItem, separators included, gets 50 pixels more width and 4 more height than the
    // base style gives: 120×18 becomes 170×22.
    return base + QSize(50, 4);
}

MenuStyle::MenuStyle()
{
    setObjectName(QStringLiteral("MenuStyle"));
}

MenuStyle *MenuStyle::instance()
{
    // QPointer turns null if the style is deleted along with its parent qApp, so a later call
    // builds a fresh instance instead of returning a dangling pointer.
    static QPointer<MenuStyle> style;
    if (!style) {
        style = new MenuStyle;
        style->setParent(qApp);
    }
    return style;
}

void MenuStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                            const QWidget *widget) const
{
    // For an option that is not a menu item, the cast gives null, and only CE_MenuBarEmptyArea is
    // handled here.
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (item && element == CE_MenuItem)
        MenuSorRajzol(painter, *item);
    else if (item && element == CE_MenuBarItem)
        MenuFejRajzol(painter, *item);
    else if (element ==
             CE_MenuBarEmptyArea) // the bar's rest in the colour of its items, without the base's rule
        painter->fillRect(option->rect, option->palette.button());
    else
        QProxyStyle::drawControl(element, option, painter, widget);
}

QSize MenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                  const QWidget *widget) const
{
    const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
    if (type == CT_MenuItem)
        return MenuSorMeret(base);
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (type == CT_MenuBarItem && item) {
        // Room for the caption MenuFejRajzol paints from (7, 3), with as much after it.
        const QString text = SzovegTorol(QStringLiteral("&"), item->text);
        // expandedTo keeps the base size where it is larger. A caption 40 pixels wide in a
        // 13-pixel-high font asks for at least 54×19.
        return base.expandedTo(
            QSize(item->fontMetrics.horizontalAdvance(text) + 14, item->fontMetrics.height() + 6));
    }
    return base;
}

int MenuStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                         QStyleHintReturn *returnData) const
{
    if (hint == SH_MenuBar_AltKeyNavigation)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void MenuRajzolBeallit(QWidget *window)
{
    MenuStyle *style = MenuStyle::instance();
    for (QMenuBar *bar : window->findChildren<QMenuBar *>()) {
        // A native bar would not be painted through this style, so every bar is kept a widget.
        bar->setNativeMenuBar(false);
        bar->setStyle(style);
        // The windows call this at every show; a second F10 of the window
        // would make the key ambiguous, and neither would act.
        if (bar->findChild<QShortcut *>(QStringLiteral("F10"), Qt::FindDirectChildrenOnly))
            continue;
        auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), bar);
        f10->setObjectName(QStringLiteral("F10"));
        // The first visible, enabled action becomes active, and keyboard navigation starts there;
        // a bar with none ignores F10. bar is the connection's context object, so the connection
        // ends with the bar.
        QObject::connect(f10, &QShortcut::activated, bar, [bar] {
            const QList<QAction *> menus = bar->actions();
            const auto first = std::find_if(menus.begin(), menus.end(),
                                            [](QAction *a) { return a->isVisible() && a->isEnabled(); });
            if (first != menus.end())
                bar->setActiveAction(*first);
        });
    }
    // setStyle on a bar does not carry over to its menus, so every QMenu found under the window is
    // set separately.
    for (QMenu *menu : window->findChildren<QMenu *>())
        menu->setStyle(style);
}
