/*
 * Builds the application object, installing Qt's Hungarian texts and the shared widget behaviour,
 * and catches exceptions that escape event handlers so they reach the error box.
 */
#include "platform/ui/Application.h"

#include "platform/ui/Guard.h"
#include "platform/ui/WidgetBehaviour.h"

#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

bool loadHungarianQtTranslations(QCoreApplication *app)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_hu"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // A failed load returned above with the translator freed by unique_ptr; once loaded, the
    // application becomes its parent and owner.
    translator->setParent(app);
    return app->installTranslator(translator.release());
}

VornApplication::VornApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    loadHungarianQtTranslations(this);
    installWidgetBehaviour();
}

bool VornApplication::notify(QObject *receiver, QEvent *event)
{
    // The last net: handlers run inside the guard, so nothing should arrive here.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException(nullptr);
    }
    return false;
}
