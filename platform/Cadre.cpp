#include "platform/Cadre.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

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

// Moves the frame of `w` to `p`, the window system told that `p` is the
// frame's position.
void Deplace(QWidget& w, const QPoint& p) {
    w.move(p);
    if (QWindow* fenetre = w.windowHandle()) fenetre->setFramePosition(p);
}

// The place of a window, as PlaceDe tells it. Qt's measure of the frame is
// taken at each move that the program makes, and at each move that the
// window system reports once the frame is known; between the window
// manager's framing and its report, Qt would subtract the new frame's
// margins from the inside's position before the framing. A place to keep
// is asked again of a window manager that put the window elsewhere, a few
// times at most.
class TSuiviPlace : public QObject {
public:
    static TSuiviPlace& De(QWidget& w) {
        if (auto* s = Existant(w)) return *s;
        return *new TSuiviPlace(w);
    }
    static TSuiviPlace* Existant(const QWidget& w) {
        return w.findChild<TSuiviPlace*>(Nom(), Qt::FindDirectChildrenOnly);
    }

    QPoint Place() const { return garde_ ? *garde_ : place_; }
    void Pose(const QPoint& p) {
        place_ = p;
        garde_.reset();
    }
    void Garde(const QPoint& p) {
        garde_ = p;
        essais_ = 0;
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Move) return false;
        auto& w = static_cast<QWidget&>(*o);
        const bool cadre = CadreConnu(w);
        if (e->spontaneous() && !cadre) return false;
        place_ = w.pos();
        if (garde_ && cadre) {
            if (place_ == *garde_ || essais_ >= 3) {
                garde_.reset();
            } else {
                ++essais_;
                QTimer::singleShot(0, this, [this, &w] {
                    if (garde_) Deplace(w, *garde_);
                });
            }
        }
        return false;
    }

private:
    explicit TSuiviPlace(QWidget& w) : QObject(&w), place_(w.pos()) {
        setObjectName(Nom());
        w.installEventFilter(this);
    }
    static QString Nom() { return QStringLiteral("trev-suivi-place"); }

    QPoint place_;
    std::optional<QPoint> garde_;
    int essais_ = 0;
};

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
    TSuiviPlace::De(w).Pose(p);
    Deplace(w, p);
}

QPoint PlaceDe(const QWidget& w) {
    if (const TSuiviPlace* suivi = TSuiviPlace::Existant(w)) return suivi->Place();
    return w.pos();
}

void GardePlace(QWidget& w, const QPoint& p) {
    PlaceCadre(w, p);
    TSuiviPlace::De(w).Garde(p);
}

QSize TailleCadre(const QWidget& w) {
    if (CadreConnu(w)) return w.frameGeometry().size();
    for (const QWidget* autre : QApplication::topLevelWidgets())
        if (autre != &w && autre->isVisible() && CadreConnu(*autre)) {
            const QRect dedans = autre->geometry(), cadre = autre->frameGeometry();
            return w.size() + QSize(cadre.width() - dedans.width(), cadre.height() - dedans.height());
        }
    return w.size();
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
