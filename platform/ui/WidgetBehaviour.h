#pragma once
// Behaviour every window shares, done once by application-wide event filters
// instead of code repeated per dialog.
//
// Every window: a mouse-wheel turn is one Up arrow key (turn away from the user)
// or one Down arrow key (towards the user, or a zero turn) for the focus widget,
// so grids move their current row by one. A date picker is one stop of the Tab
// chain (Tab and Shift+Tab leave it at once); Left and Right select its
// previous or next section, which typed digits replace.
//
// While a statement waits for another workstation (up to the storage's busy
// timeout), the wait cursor and the status text "Várakozás egy másik
// munkaállomásra ..." (lblVarakozas, at the foot of the active window) show
// it, and the windows keep painting; user input waits until the statement ends.
//
// Dialogs that call enableDialogBehaviour:
// - the focused line edit, date or spin box, memo and drop-down list gets the background
//   FocusColor and gets its previous palette back when it loses the focus;
// - Enter moves the focus to the next control as Tab does, except in memos
//   (new line) and grids; Enter on a focused push or tool button presses that
//   button, not the dialog's default one, unless the button passes Enter on.
#include <QColor>

class QWidget;

inline const QColor FocusColor(166, 202, 240);

// Installs the filters on the application; later calls do nothing.
void installWidgetBehaviour();
// Opts window (a dialog) in to focus colouring and, unless enterMoves is
// false, Enter-as-Tab.
void enableDialogBehaviour(QWidget *window, bool enterMoves = true);
// Enter on this button moves the focus on as on an edit; Space still presses it.
// For a button inside the Enter walk that opens another window (a chooser), so
// walking a dialog with Enter does not open that window on the way to OK.
void passEnterOn(QWidget *button);
