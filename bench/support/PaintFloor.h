// The least a grid can do to paint one screen, the floor of the paint
// benchmarks: each cell's background and its text drawn from a QStaticText
// laid out once beforehand, the same grid lines as the view (one line a row
// and a column, in the grid's pen), and the header cells as the view draws
// them (face, two-tone edges, label). It leaves out what only a real grid
// has to find out while it paints: cell types, fonts, alignment, check
// boxes and buttons, the active cell and the selection.
#pragma once

#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStaticText>
#include <QVarLengthArray>
#include <QWidget>
#include <string>
#include <vector>

#include "gridlib/Spread.h"

namespace trev::bench {

class PaintFloor {
public:
    // The cells in sight of the window `w` shown by `view` (its viewport's
    // font and palette), headers included.
    PaintFloor(gridlib::HWND w, const QWidget* view)
        : font_(view->font()), palette_(view->palette()), size_(view->size()) {
        using namespace gridlib;
        std::int32_t left = 0, top = 0, right = 0, bottom = 0;
        SSGetTopLeftCell(w, &left, &top);
        SSGetBottomRightCell(w, &right, &bottom);
        solid_ = (SSGetGridType(w) & 4) != 0;
        std::vector<std::int32_t> cols{0}, rows{0};
        for (std::int32_t c = left; c <= right; ++c) cols.push_back(c);
        for (std::int32_t r = top; r <= bottom; ++r) rows.push_back(r);
        QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter measure(&probe);
        measure.setFont(font_);
        for (const std::int32_t r : rows)
            for (const std::int32_t c : cols) {
                RECT rc{};
                if (!SSGetCellRect(w, c, r, &rc)) continue;
                const QRect rect(QPoint(rc.left, rc.top), QPoint(rc.right - 1, rc.bottom - 1));
                QString text;
                if (r == 0 && c == 0)
                    text.clear();
                else if (r == 0 || c == 0)
                    text = QString::number(r == 0 ? c : r);
                else {
                    std::string data(static_cast<std::size_t>(std::max(SSGetDataLen(w, c, r), 0)) + 1, '\0');
                    data.resize(static_cast<std::size_t>(std::max(SSGetData(w, c, r, data.data()), 0)));
                    text = QString::fromUtf8(data.data(), static_cast<qsizetype>(data.size()));
                }
                QStaticText line(text);
                line.setTextFormat(Qt::PlainText);
                line.prepare(QTransform(), font_);
                const int height = measure.fontMetrics().height();
                const QPoint at(rect.left() + 2, rect.top() + 1 + (rect.height() - 3 - height) / 2);
                cells_.push_back({rect, at, std::move(line), r == 0 || c == 0});
                if (c > 0 && r > 0 && c == cols.back()) hlines_.append(QLine(0, rect.bottom(), rect.right(), rect.bottom()));
                if (c > 0 && r == rows.back()) vlines_.append(QLine(rect.right(), 0, rect.right(), rect.bottom()));
                right_ = std::max(right_, rect.right() + 1);
                bottom_ = std::max(bottom_, rect.bottom() + 1);
            }
    }

    void Paint(QImage& image) const {
        QPainter p(&image);
        p.setFont(font_);
        const QColor base = palette_.color(QPalette::Base), face = palette_.color(QPalette::Button),
                     text = palette_.color(QPalette::Text), light = palette_.color(QPalette::Light),
                     dark = palette_.color(QPalette::Mid);
        p.fillRect(QRect(right_, 0, std::max(size_.width() - right_, 0), size_.height()), palette_.color(QPalette::Dark));
        p.fillRect(QRect(0, bottom_, right_, std::max(size_.height() - bottom_, 0)), palette_.color(QPalette::Dark));
        for (const Cell& cell : cells_) {
            p.fillRect(cell.rect, cell.header ? face : base);
            if (cell.header) {
                p.setPen(light);
                p.drawLine(cell.rect.topLeft(), cell.rect.topRight());
                p.drawLine(cell.rect.topLeft(), cell.rect.bottomLeft());
                p.setPen(dark);
                p.drawLine(cell.rect.bottomLeft(), cell.rect.bottomRight());
                p.drawLine(cell.rect.topRight(), cell.rect.bottomRight());
            }
            p.setPen(text);
            p.drawStaticText(cell.at, cell.line);
        }
        p.setPen(QPen(dark, 1, solid_ ? Qt::SolidLine : Qt::DotLine));
        p.drawLines(hlines_.data(), static_cast<int>(hlines_.size()));
        p.drawLines(vlines_.data(), static_cast<int>(vlines_.size()));
    }

    std::size_t Cells() const { return cells_.size(); }

private:
    struct Cell {
        QRect rect;
        QPoint at;
        QStaticText line;
        bool header;
    };
    QFont font_;
    QPalette palette_;
    QSize size_;
    bool solid_ = false;
    std::vector<Cell> cells_;
    QVarLengthArray<QLine, 256> hlines_, vlines_;
    int right_ = 0, bottom_ = 0;
};

}  // namespace trev::bench
