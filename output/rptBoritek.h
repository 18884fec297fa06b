#pragma once
// The envelope of one member, with the association as sender.
class QWidget;

#include <QList>

// The envelopes (160 x 113 mm) of the members tagok, one a page in name
// order: printed at once on the current printer without a dialog when print
// is set, else the modal preview. Ids that match no row give one empty envelope.
void BoritekNyomtat(const QList<int> &tagok, bool print, QWidget *owner = nullptr);
// The envelope of the member ugyfel.
inline void BoritekNyomtat(int ugyfel, bool print, QWidget *owner = nullptr)
{
    BoritekNyomtat(QList<int>{ugyfel}, print, owner);
}
