/*
 * Returns the UTF-8 text unchanged when its width in the font fits the pixel width; otherwise
 * returns Qt's middle-elided form, converted back to UTF-8.
 */
#include "platform/TextFit.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace trev {

std::string FitTextMiddle(std::string_view text, int width, const QFont& font) {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QFontMetrics metrics(font);
    if (metrics.horizontalAdvance(s) <= width) return std::string(text);
    return metrics.elidedText(s, Qt::ElideMiddle, width).toStdString();
}

}  // namespace trev
