#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace
{
/**
 * Qt 6 moved the names of file kinds ("Folder", "Drive", …) from the file dialog to the icon
 * provider, where the zh_TW catalogue has no words for them yet: they are asked of the
 * dialog's words in the catalogue.
 */
class MovedTexts : public QTranslator
{
public:
    MovedTexts(const QTranslator& catalogue, QObject* parent) : QTranslator(parent), m_catalogue(catalogue) {}

    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        const QString text = m_catalogue.translate("QFileDialog", sourceText, disambiguation, n);
        return text.isEmpty() ? m_catalogue.translate("QFileDialog", sourceText, nullptr, n) : text;
    }

private:
    const QTranslator& m_catalogue;
};
} // namespace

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
        QTranslator& loaded = *translator;
        if (!QCoreApplication::installTranslator(translator.release()))
            return false;
        auto moved = std::make_unique<MovedTexts>(loaded, app);
        QCoreApplication::installTranslator(moved.release());
        return true;
    }
    return false;
}
