#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

bool installQtTranslations()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // The locale is named outright: the session's own language (often C or en_US on the
    // head-office machines) must not decide what the clerk reads.
    const QLocale taiwan(QLocale::Chinese, QLocale::TraditionalChineseScript, QLocale::Taiwan);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // "qt" pulls in the module catalogues (qtbase and the others); qtbase alone is the fallback.
    for (const char* catalogue : {"qt", "qtbase"}) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(taiwan, QString::fromLatin1(catalogue), QStringLiteral("_"), folder))
            continue;
        translator->setParent(app);
        return QCoreApplication::installTranslator(translator.release());
    }
    return false;
}
