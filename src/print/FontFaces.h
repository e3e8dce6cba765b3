#pragma once

#include "print/PrintPage.h"

#include <QHash>
#include <QString>
#include <memory>

/**
 * One \a Face (constructed from a PrintFont) per font, kept for the life of the object. A page
 * asks for the same font many times in a row, so the last one is answered without a lookup.
 */
template <typename Face>
class FontFaces
{
public:
    Face& face(const PrintFont& font)
    {
        // Mostly the very same font as the last time: its name shares the last one's text.
        if (m_last && font.size == m_lastFont.size && font.bold == m_lastFont.bold &&
            (font.name.constData() == m_lastFont.name.constData() || font.name == m_lastFont.name))
            return *m_last;
        const QString key =
            font.name + QLatin1Char('\x1f') + QString::number(font.size) + (font.bold ? u'B' : u'R');
        auto it = m_faces.find(key);
        if (it == m_faces.end())
            it = m_faces.insert(key, std::make_shared<Face>(font));
        m_lastFont = font;
        m_last = it.value().get();
        return *m_last;
    }

    template <typename Visit>
    void forEach(Visit visit)
    {
        for (auto& face : m_faces)
            visit(*face);
    }

private:
    QHash<QString, std::shared_ptr<Face>> m_faces;
    PrintFont m_lastFont;
    Face* m_last = nullptr;
};
