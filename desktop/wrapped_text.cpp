/*
 * Works paragraph by paragraph, replacing one plain space in each long enough.
 */
#include "desktop/wrapped_text.h"

#include <QStringList>

QString without_stub_lines(const QString& text) {
    QStringList paragraphs = text.split(u'\n');
    for (QString& paragraph : paragraphs) {
        if (paragraph.trimmed().count(u' ') < 2)
            continue;
        // Trailing blanks are skipped: in "a b c " the space before "c" is replaced.
        qsizetype end = paragraph.size();
        while (end > 0 && paragraph[end - 1].isSpace())
            --end;
        paragraph[paragraph.lastIndexOf(u' ', end - 1)] = QChar(0x00a0);
    }
    return paragraphs.join(u'\n');
}
