#pragma once
// The data sheet of one member followed by the member's payments of a period.
#include <QDate>

class QWidget;

// Shows the data sheet of the member ugyfel with the payments dated from tol to
// ig (both included) in the modal preview; a member without payments in the
// period gets an empty payment section with the total 0.
void AdatlapFizNyomtat(int ugyfel, const QDate &tol, const QDate &ig, QWidget *owner = nullptr);
