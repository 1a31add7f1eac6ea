// The panning cursors and the panning mark, drawn rather than loaded: a
// black outline on a white halo, so that both show on any ground.
#include "grid/Cursors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <map>
#include <vector>

namespace trev {
namespace {

// An arrow head at `distance` pixels from the centre, pointing away from it
// in the direction (dx, dy).
QPolygonF ArrowHead(QPointF centre, double dx, double dy, double distance, double size) {
    const double len = std::hypot(dx, dy);
    dx /= len, dy /= len;
    const QPointF tip = centre + QPointF(dx, dy) * (distance + size);
    const QPointF base = centre + QPointF(dx, dy) * distance;
    const QPointF side(-dy * size, dx * size);
    return QPolygonF({tip, base + side, base - side});
}

void Outlined(QPainter& p, const QPainterPath& path) {
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::black);
    p.drawPath(path);
}

// Ring and centre dot, with arrow heads toward the given directions.
QPixmap Mark(int size, double ring, double arrowAt, double arrow, const std::vector<QPointF>& directions) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    QPainterPath circle;
    circle.addEllipse(centre, ring, ring);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3.0));
    p.drawPath(circle);
    p.setPen(QPen(Qt::black, 1.2));
    p.drawPath(circle);
    QPainterPath heads;
    heads.addEllipse(centre, 1.5, 1.5);
    for (const QPointF& d : directions) heads.addPolygon(ArrowHead(centre, d.x(), d.y(), arrowAt, arrow));
    heads.closeSubpath();
    Outlined(p, heads);
    return pixmap;
}

const std::vector<QPointF> kFour = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

}  // namespace

std::optional<QCursor> ScreenCursor(TCursor number) {
    if (number < crPanning || number > crPanning_SE) return std::nullopt;
    static std::map<TCursor, QCursor> cursors;
    auto it = cursors.find(number);
    if (it == cursors.end()) {
        // 11 none, 12 N, 13 S, 14 W, 15 NW, 16 SW, 17 E, 18 NE, 19 SE.
        const int i = number - crPanning;
        const double dx = i < 3 ? 0 : i < 6 ? -1 : 1;
        const double dy = i % 3 == 1 ? -1 : i % 3 == 2 ? 1 : 0;
        const std::vector<QPointF> directions = i == 0 ? kFour : std::vector<QPointF>{{dx, dy}};
        it = cursors.emplace(number, QCursor(Mark(32, 5.0, 8.0, 5.0, directions), 16, 16)).first;
    }
    return it->second;
}

const QPixmap& PanningBitmap() {
    static const QPixmap bitmap = Mark(32, 10.5, 4.0, 4.0, kFour);
    return bitmap;
}

}  // namespace trev
