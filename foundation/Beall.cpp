/*
 * Holds the one settings record of the run and moves it to and from the settings file. Beall
 * returns a function-local static, so every caller shares a single record that is created on first
 * use. BeallitasOlvas reads each key with the record's own initial value as the fallback.
 * BeallitasIr writes the keys back, taking the window geometry from the rectangle it is given
 * rather than from the record.
 */
#include "foundation/Beall.h"

#include "foundation/IniFile.h"

#include <QFileInfo>

namespace {
const QString Alapertek = QStringLiteral("Alapertek");
const QString Tulaj = QStringLiteral("Tulajdonos");
} // namespace

TBeall &Beall()
{
    static TBeall instance;
    return instance;
}

void BeallitasOlvas(TBeall &b, const Folders &f)
{
    const TBeall def;  // the defaults are the record's initial values
    IniFile ini(f.settingsFile);
    b.SorrendSzin = ini.intValue(Alapertek, QStringLiteral("SorrendSzin"), def.SorrendSzin);
    b.AlapVaros = ini.value(Alapertek, QStringLiteral("AlapVaros"), def.AlapVaros);
    b.TeljesKep = ini.boolValue(Alapertek, QStringLiteral("TeljesKep"), def.TeljesKep);
    b.Tulajdonos = ini.value(Tulaj, QStringLiteral("Tulajdonos"), def.Tulajdonos);
    b.TulCim = ini.value(Tulaj, QStringLiteral("TulCim"), def.TulCim);
    b.TulTel = ini.value(Tulaj, QStringLiteral("TulTel"), def.TulTel);
    b.Bal = ini.intValue(Alapertek, QStringLiteral("Bal"), def.Bal);
    b.Felul = ini.intValue(Alapertek, QStringLiteral("Felul"), def.Felul);
    b.Magas = ini.intValue(Alapertek, QStringLiteral("Magas"), def.Magas);
    b.Szeles = ini.intValue(Alapertek, QStringLiteral("Szeles"), def.Szeles);
    // Utvonal is read without a fallback. If it is empty, Utvonal itself becomes the default
    // folder and is written back at close.
    b.Utvonal = ini.value(Alapertek, QStringLiteral("Utvonal"));
    if (b.Utvonal.isEmpty())
        b.Utvonal = f.defaultDataFolder();
    b.Betumeret = ini.intValue(Alapertek, QStringLiteral("Betumeret"), def.Betumeret);
    // A folder that is set but not a directory only changes Adatmappa; Utvonal keeps the stored
    // path.
    b.Adatmappa = QFileInfo(b.Utvonal).isDir() ? b.Utvonal : f.defaultDataFolder();
}

bool BeallitasIr(const TBeall &b, const Folders &f, const QRect &mainWindow)
{
    IniFile ini(f.settingsFile);
    ini.setInt(Alapertek, QStringLiteral("SorrendSzin"), b.SorrendSzin);
    ini.setBool(Alapertek, QStringLiteral("TeljesKep"), b.TeljesKep);
    ini.setValue(Tulaj, QStringLiteral("Tulajdonos"), b.Tulajdonos);
    ini.setValue(Tulaj, QStringLiteral("TulCim"), b.TulCim);
    ini.setValue(Tulaj, QStringLiteral("TulTel"), b.TulTel);
    ini.setValue(Alapertek, QStringLiteral("Utvonal"), b.Utvonal);
    ini.setValue(Alapertek, QStringLiteral("AlapVaros"), b.AlapVaros);
    ini.setInt(Alapertek, QStringLiteral("Betumeret"), b.Betumeret);
    // Bal, Felul, Magas and Szeles in the record are ignored here; the window rectangle supplies
    // them.
    ini.setInt(Alapertek, QStringLiteral("Bal"), mainWindow.x());
    ini.setInt(Alapertek, QStringLiteral("Felul"), mainWindow.y());
    ini.setInt(Alapertek, QStringLiteral("Magas"), mainWindow.height());
    ini.setInt(Alapertek, QStringLiteral("Szeles"), mainWindow.width());
    // Returns the result of the save, so the caller learns when the file could not be written.
    return ini.save();
}
