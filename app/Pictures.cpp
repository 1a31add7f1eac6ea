/*
 * Draws each of the main window's pictures with QPainter onto a transparent pixmap of fixed size
 * and returns it. Transparent gives every picture a cleared canvas. Appareil draws one device
 * (case, blade, contact mark) and Eclair a fault bolt, and ImageFonction stacks two devices on one
 * conductor, then adds a mark chosen by the function index. The four colour constants keep the
 * strokes the same across pictures, and no other state is shared, so the functions can be called
 * in any order.
 */
#include "app/Pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace trev {

namespace {

// A new QPixmap's contents are undefined, so this fill is what keeps the corners outside the
// rounded shapes see-through.
QPixmap Transparent(int w, int h) {
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

// The conductor strokes, the closed blade, the open blade, and the case outline; the case colour
// is also used for the switch blade and the brackets.
const QColor kConducteur(0x33, 0x3B, 0x48);
const QColor kFerme(0x2E, 0x8B, 0x57);
const QColor kOuvert(0xC2, 0x39, 0x36);
const QColor kBoitier(0x5B, 0x7F, 0xB5);

// A protective device drawn on the vertical conductor at x: its case from
// top to top + 60, a blade closed or open, and a breaker's cross or a
// switch's ring at the fixed contact.
void Appareil(QPainter& p, double x, double top, bool ouvert, bool interrupteur, const QColor& couleur) {
    // The case is 44 wide and centred on x. With x = 40 it spans 18 to 62, which leaves the strip
    // from 66 to 88 free for the marks.
    const QRectF boitier(x - 22, top, 44, 60);
    QLinearGradient g(boitier.topLeft(), boitier.bottomRight());
    g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    g.setColorAt(1, QColor(0xDD, 0xE6, 0xF2));
    p.setPen(QPen(kBoitier, 1.5));
    p.setBrush(g);
    p.drawRoundedRect(boitier, 5, 5);

    // The contacts sit 14 and 46 below top, and the conductor stops at each of them, leaving a
    // 32-unit gap for the blade. For example, top = 34 gives contacts at 48 and 80.
    const double haut = top + 14, bas = top + 46;
    p.setPen(QPen(kConducteur, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(x, top), QPointF(x, haut));
    p.drawLine(QPointF(x, bas), QPointF(x, top + 60));
    // Blade from the lower contact; open, it leans away.
    p.setPen(QPen(couleur, 2.5, Qt::SolidLine, Qt::RoundCap));
    // An open blade ends 14 to the right and 4 below the upper contact. A closed blade ends 4 to
    // the right at the contact's own height.
    if (ouvert)
        p.drawLine(QPointF(x, bas), QPointF(x + 14, haut + 4));
    else
        p.drawLine(QPointF(x, bas), QPointF(x + 4, haut));
    p.setPen(QPen(kConducteur, 2, Qt::SolidLine, Qt::RoundCap));
    // The switch ring is filled white so that it covers the blade's tip. The breaker's cross is 8
    // by 8, centred on the upper contact.
    if (interrupteur) {
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(x, haut), 3.0, 3.0);
    } else {
        p.drawLine(QPointF(x - 4, haut - 4), QPointF(x + 4, haut + 4));
        p.drawLine(QPointF(x - 4, haut + 4), QPointF(x + 4, haut - 4));
    }
}

void Eclair(QPainter& p, QPointF o) {
    QPolygonF z;
    // The six points run down about 24 from o and span x from o.x - 1 to o.x + 12. At (66, 180)
    // the bolt covers x 65 to 78 and y 180 to 204.
    z << o << QPointF(o.x() + 10, o.y() + 10) << QPointF(o.x() + 4, o.y() + 11) << QPointF(o.x() + 12, o.y() + 24)
      << QPointF(o.x() - 1, o.y() + 12) << QPointF(o.x() + 5, o.y() + 11);
    p.setPen(QPen(QColor(0xB8, 0x6E, 0x00), 1));
    p.setBrush(QColor(0xF5, 0xB4, 0x00));
    p.drawPolygon(z);
}

}  // namespace

QPixmap ImageFonction(int index) {
    // The canvas keeps its 96 by 226 size even for a rejected index, so callers always get a
    // picture of the same size.
    QPixmap pm = Transparent(96, 226);
    if (index < 0 || index > 2) return pm;
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fond(0, 0, 0, 226);
    fond.setColorAt(0, QColor(0xFF, 0xFF, 0xFF, 230));
    fond.setColorAt(1, QColor(0xE4, 0xEC, 0xF7, 230));
    p.setPen(QPen(QColor(0x9A, 0xB0, 0xCF), 1));
    p.setBrush(fond);
    // The 0.5 offset puts the 1-pixel pen on pixel centres, and 95 by 225 keeps the stroke inside
    // the pixmap.
    p.drawRoundedRect(QRectF(0.5, 0.5, 95, 225), 8, 8);

    // The conductor sits left of the centre so that the marks fit on the right.
    const double x = 40;
    // Supply at the top, load at the bottom.
    p.setPen(QPen(kConducteur, 2.5, Qt::SolidLine, Qt::RoundCap));
    // The segments fill the gaps between the devices: 12 to 34 down to the upper case (34 to 94),
    // 94 to 128 down to the lower case (128 to 188), then 188 to 206 down to the load ring at 212.
    p.drawLine(QPointF(x - 14, 12), QPointF(x + 14, 12));
    p.drawLine(QPointF(x, 12), QPointF(x, 34));
    p.drawLine(QPointF(x, 94), QPointF(x, 128));
    p.drawLine(QPointF(x, 188), QPointF(x, 206));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(x, 212), 6.0, 6.0);

    switch (index) {
    case 0:  // association: the upstream breaker backs the downstream one
        Appareil(p, x, 34, false, false, kFerme);
        Appareil(p, x, 128, false, false, kFerme);
        p.setPen(QPen(kBoitier, 2.5, Qt::SolidLine, Qt::RoundCap));
        // The bracket at x 80 runs from 44 to 178, spanning both devices, and its tick at 111
        // marks the middle.
        p.drawLine(QPointF(70, 44), QPointF(80, 44));
        p.drawLine(QPointF(80, 44), QPointF(80, 178));
        p.drawLine(QPointF(70, 178), QPointF(80, 178));
        p.drawLine(QPointF(80, 111), QPointF(88, 111));
        break;
    case 1:  // selectivity: only the downstream breaker opens on the fault
        Appareil(p, x, 34, false, false, kFerme);
        Appareil(p, x, 128, true, false, kOuvert);
        // The bolt sits beside the bottom of the lower, open device.
        Eclair(p, QPointF(66, 180));
        break;
    default:  // coordination: a breaker upstream of a switch
        Appareil(p, x, 34, false, false, kFerme);
        Appareil(p, x, 128, false, true, kBoitier);
        p.setPen(QPen(kOuvert, 2, Qt::DashLine, Qt::RoundCap));
        // The dashed bracket joins the middles of the two cases: 64 for the upper case (34 to 94)
        // and 158 for the lower one (128 to 188).
        p.drawLine(QPointF(70, 64), QPointF(82, 64));
        p.drawLine(QPointF(82, 64), QPointF(82, 158));
        p.drawLine(QPointF(70, 158), QPointF(82, 158));
        break;
    }
    return pm;
}

QPixmap GlypheFiche() {
    QPixmap pm = Transparent(16, 16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    // The cut from (10.5, 1.5) to (13.5, 4.5) makes the page's folded corner. The half-pixel
    // coordinates keep the 1-pixel edges crisp.
    page.moveTo(3.5, 1.5);
    page.lineTo(10.5, 1.5);
    page.lineTo(13.5, 4.5);
    page.lineTo(13.5, 14.5);
    page.lineTo(3.5, 14.5);
    page.closeSubpath();
    p.setPen(QPen(QColor(0x4A, 0x5A, 0x70), 1));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.setPen(QPen(kBoitier, 1));
    // Four text lines, at y 6.5 to 12.5.
    for (int y : {6, 8, 10, 12}) p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
    return pm;
}

QPixmap GlypheMenu() {
    QPixmap pm = Transparent(16, 16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x33, 0x3B, 0x48), 2, Qt::SolidLine, Qt::RoundCap));
    for (int y : {4, 8, 12}) p.drawLine(QPointF(3, y), QPointF(13, y));
    return pm;
}

QPixmap GlypheDossier() {
    QPixmap pm = Transparent(16, 16);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath d;
    // The step from (6.5, 3.5) to (8, 5.5) forms the folder's tab.
    d.moveTo(1.5, 3.5);
    d.lineTo(6.5, 3.5);
    d.lineTo(8, 5.5);
    d.lineTo(14.5, 5.5);
    d.lineTo(14.5, 13.5);
    d.lineTo(1.5, 13.5);
    d.closeSubpath();
    p.setPen(QPen(QColor(0xA0, 0x78, 0x20), 1));
    p.setBrush(QColor(0xF2, 0xC8, 0x5B));
    p.drawPath(d);
    return pm;
}

QPixmap ImageLogo() {
    QPixmap pm = Transparent(89, 31);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // A stylised pair of devices and three rising bars.
    QLinearGradient g(0, 0, 0, 31);
    g.setColorAt(0, QColor(0x5B, 0x7F, 0xB5));
    g.setColorAt(1, QColor(0x15, 0x42, 0x8B));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 3, 25, 25), 6, 6);
    p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13.5, 7), QPointF(13.5, 12));
    p.drawLine(QPointF(13.5, 19), QPointF(13.5, 24));
    p.drawLine(QPointF(13.5, 19), QPointF(17.5, 12.5));
    p.setPen(Qt::NoPen);
    // The bar heights are 8, 15 and 22, all standing on y = 28. They sit at x 34, 52 and 70 with a
    // width of 12, so the last one ends at 82, inside the 89 width, and it is drawn in the open
    // colour.
    for (int i = 0; i < 3; ++i) {
        const double h = 8 + 7 * i;
        p.setBrush(i == 2 ? kOuvert : QColor(0x5B, 0x7F, 0xB5));
        p.drawRoundedRect(QRectF(34 + 18 * i, 28 - h, 12, h), 2, 2);
    }
    return pm;
}

QPixmap ImageProgramme() {
    QPixmap pm = Transparent(65, 57);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Two devices one above the other on their conductor, in a blue tile.
    QLinearGradient g(0, 0, 0, 57);
    g.setColorAt(0, QColor(0x5B, 0x7F, 0xB5));
    g.setColorAt(1, QColor(0x15, 0x42, 0x8B));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(4, 1, 57, 55), 10, 10);
    p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    // The gaps at 13 to 21 and 33 to 41 are the two devices. The white blade closes the upper
    // device, and the yellow blade leans from the lower contact.
    p.drawLine(QPointF(32.5, 6), QPointF(32.5, 13));
    p.drawLine(QPointF(32.5, 21), QPointF(32.5, 33));
    p.drawLine(QPointF(32.5, 41), QPointF(32.5, 51));
    p.drawLine(QPointF(32.5, 21), QPointF(37, 13.5));
    p.setPen(QPen(QColor(0xF5, 0xB4, 0x00), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(32.5, 41), QPointF(40, 34));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // A cross marks the upper device and a ring at 33 marks the lower one.
    p.drawLine(QPointF(29, 10), QPointF(36, 17));
    p.drawLine(QPointF(29, 17), QPointF(36, 10));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(32.5, 33), 3.0, 3.0);
    return pm;
}

QPixmap ImageResultat() {
    QPixmap pm = Transparent(90, 12);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Nine dots, 10 apart, with centres from 5 to 85. Their alpha rises from 0.25 to 0.89 in steps
    // of 0.08.
    for (int i = 0; i < 9; ++i) {
        QColor c(0x5B, 0x7F, 0xB5);
        c.setAlphaF(0.25f + 0.08f * static_cast<float>(i));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawEllipse(QPointF(5 + 10 * i, 6), 3.5, 3.5);
    }
    return pm;
}

}  // namespace trev
