#pragma once
// The envelope of one member, with the association as sender.
class DataSet;
class QWidget;

// The envelope (160 x 113 mm) of the member ugyfel: printed at once on the
// current printer without a dialog when print is set, else the modal preview.
// A member id that matches no row gives an empty envelope.
void BoritekNyomtat(int ugyfel, bool print, QWidget *owner = nullptr);

// One envelope a row of tagok (an open data set with the member's Ugyfel_nev,
// Cim_irsz, Cim_varos and Cim_cim), each on its own sheet.
void BoritekNyomtat(DataSet &tagok, bool print, QWidget *owner = nullptr);
