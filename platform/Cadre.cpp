#include "platform/Cadre.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace trev {

namespace {

// The screen whose available area holds the most of `cadre`; none when no
// screen holds any of it.
const QScreen* EcranDe(const QRect& cadre) {
    const QScreen* meilleur = nullptr;
    qint64 surface = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect commun = s->availableGeometry() & cadre;
        const qint64 aire = static_cast<qint64>(commun.width()) * commun.height();
        if (aire > surface) {
            surface = aire;
            meilleur = s;
        }
    }
    return meilleur;
}

// The frame known: a frame around the window, or its inside's position moved
// by the window manager.
bool CadreConnu(const QWidget& w) { return w.frameGeometry() != w.geometry(); }

void Rentre(QWidget& w) {
    const QRect cadre = w.frameGeometry();
    const QScreen* s = EcranDe(cadre);
    if (!s) return;
    const QPoint p = RentreDans(cadre, s->availableGeometry());
    if (p != cadre.topLeft()) PlaceCadre(w, p);
}

// Waits for the window manager's frame around a window shown before it had
// one: once the frame is known and the window has stayed in place for a
// moment (the window manager may report passing places on its way), the
// window is moved in again. The wait ends then, or when the window is
// hidden.
class TAttenteCadre : public QObject {
public:
    explicit TAttenteCadre(QWidget& w) : QObject(&w) {
        setObjectName(Nom());
        minuterie_.setSingleShot(true);
        minuterie_.setInterval(100);
        QObject::connect(&minuterie_, &QTimer::timeout, this, [this, &w] {
            Fin(w);
            Rentre(w);
        });
        w.installEventFilter(this);
    }
    static QString Nom() { return QStringLiteral("trev-attente-cadre"); }

    bool eventFilter(QObject* o, QEvent* e) override {
        auto& w = static_cast<QWidget&>(*o);
        if (e->type() == QEvent::Hide) {
            Fin(w);
        } else if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && CadreConnu(w)) {
            minuterie_.start();
        }
        return false;
    }

private:
    void Fin(QWidget& w) {
        minuterie_.stop();
        w.removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
    }

    QTimer minuterie_;
};

}  // namespace

void PlaceCadre(QWidget& w, const QPoint& p) {
    w.move(p);
    if (QWindow* fenetre = w.windowHandle()) fenetre->setFramePosition(p);
}

QPoint RentreDans(const QRect& cadre, const QRect& zone) {
    // In 64 bits: a frame may lie anywhere in the 32-bit range.
    auto axe = [](qint64 debut, qint64 taille, qint64 zoneDebut, qint64 zoneTaille) {
        const qint64 dernier = taille <= zoneTaille ? zoneDebut + zoneTaille - taille : zoneDebut + zoneTaille - 1;
        return static_cast<int>(std::clamp(debut, zoneDebut, std::max(dernier, zoneDebut)));
    };
    return QPoint(axe(cadre.left(), cadre.width(), zone.left(), zone.width()),
                  axe(cadre.top(), cadre.height(), zone.top(), zone.height()));
}

void RentreSurEcran(QWidget& w) {
    Rentre(w);
    if (!CadreConnu(w) && !w.findChild<QObject*>(TAttenteCadre::Nom(), Qt::FindDirectChildrenOnly))
        new TAttenteCadre(w);
}

}  // namespace trev
