/*
 * Draws and drives the main window's custom controls. Each panel tracks whether the mouse is over
 * the panel itself. It puts an event filter on each widget child added to it, so that moving into
 * a child clears its hover state and moving back raises mouseEntered again. The spinner keeps a
 * selected index and a shown position for each column. Every wheel, drag, click or key move goes
 * through UserMove or UserSelect, which clamp the index, start the column's animation and emit the
 * signal. The memo frame overlay takes the memo's frame settings, then redraws that frame in whole
 * device pixels above the memo.
 */
#include "app/Widgets.h"

#include <QChildEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "app/Echelle.h"

namespace trev {

// The two swaps run in order on the same name, so a bold "MS Sans Serif" on a scaled screen goes
// to "Tahoma" and then to "Liberation Sans" in one call. At the design resolution and a ratio of
// 1.0 it stays "MS Sans Serif", even when bold.
QString FaceDessinee(const QString& face, bool gras, int dpi, qreal ratio) {
    QString nom = face;
    if (nom == QStringLiteral("MS Sans Serif") && (dpi != kDpiConception || ratio != 1.0)) nom = QStringLiteral("Tahoma");
    if (gras && nom == QStringLiteral("Tahoma")) nom = QStringLiteral("Liberation Sans");
    return nom;
}

QFont PoliceConception(const QString& face, int pixelSize, int dpi, bool gras) {
    // Before a QGuiApplication exists qGuiApp is null, so the ratio counts as 1.0 and only the
    // resolution can cause a swap.
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QFont f(FaceDessinee(face, gras, dpi, ratio));
    f.setPixelSize(pixelSize);
    f.setBold(gras);
    // This face would join the "TM" of a reference into one sign.
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

// ---- TPanneauLisse ----------------------------------------------------------

TPanneauLisse::TPanneauLisse(QWidget* parent) : QWidget(parent) {
    // The caption starts in the widget's own font made bold. SetCaptionFont replaces it whole,
    // boldness included.
    captionFont_ = font();
    captionFont_.setBold(true);
    // The moves over the panel itself tell when the mouse comes back from
    // one of its controls.
    setMouseTracking(true);
}

void TPanneauLisse::SetCaption(const QString& text) {
    // The main window sets its caption after every action: the same text
    // draws nothing again.
    if (text == caption_) return;
    caption_ = text;
    update();
}

void TPanneauLisse::SetCaptionFont(const QFont& f) {
    captionFont_ = f;
    update();
}

void TPanneauLisse::SetColors(const QColor& fill, const QColor& caption) {
    fill_ = fill;
    captionColor_ = caption;
    update();
}

void TPanneauLisse::SetFillPicture(const QPixmap& picture, QSize size) {
    picture_ = picture;
    pictureSize_ = size;
    update();
}

int TPanneauLisse::CaptionHeight() const {
    if (caption_.isEmpty()) return 0;
    // The text is drawn 3 px below the top at the font's height, so the extra 6 leaves 3 px above
    // and 3 below; a font 13 px high gives 19.
    return QFontMetrics(captionFont_).height() + 6;
}

void TPanneauLisse::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px outline on pixel centres so it is not cut off at the
    // widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, fill_.lighter(112));
    g.setColorAt(1, fill_.darker(104));
    QPainterPath path;
    path.addRoundedRect(r, 6, 6);
    p.fillPath(path, g);
    p.setPen(QPen(fill_.darker(135), 1));
    p.drawPath(path);
    if (!caption_.isEmpty()) {
        p.setFont(captionFont_);
        p.setPen(captionColor_);
        const QFontMetrics fm(captionFont_);
        p.drawText(QRect(4, 3, width() - 8, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, caption_);
    }
    if (!picture_.isNull() && !pictureSize_.isEmpty()) {
        // The picture sits 8 px from the right edge and 5 px from the bottom, and it is scaled
        // into pictureSize_ whatever the pixmap's own size.
        const QRect target(width() - pictureSize_.width() - 8, height() - pictureSize_.height() - 5,
                           pictureSize_.width(), pictureSize_.height());
        p.drawPixmap(target, picture_);
    }
}

void TPanneauLisse::Survol(QPoint pos) {
    // childAt gives null only where no child widget lies, so this is true over the panel's own
    // fill. A signal goes out only on the change from not hovered to hovered, so later moves over
    // the fill stay silent.
    const bool dessus = childAt(pos) == nullptr;
    const bool arrive = dessus && !survole_;
    survole_ = dessus;
    if (arrive) emit mouseEntered();
}

void TPanneauLisse::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    Survol(e->position().toPoint());
}

void TPanneauLisse::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    // Clearing the flag here lets the next entry emit mouseEntered again.
    survole_ = false;
}

void TPanneauLisse::mouseMoveEvent(QMouseEvent* e) {
    Survol(e->position().toPoint());
    QWidget::mouseMoveEvent(e);
}

void TPanneauLisse::childEvent(QChildEvent* e) {
    QWidget::childEvent(e);
    // Only direct widget children get the filter. A child's Enter then clears survole_, and the
    // panel's next own mouse move re-emits mouseEntered.
    if (e->added() && e->child()->isWidgetType()) e->child()->installEventFilter(this);
}

// The mouse went over one of the panel's controls.
bool TPanneauLisse::eventFilter(QObject* o, QEvent* e) {
    // The base result is returned, so the Enter event still reaches the child.
    if (e->type() == QEvent::Enter && o->parent() == this) survole_ = false;
    return QWidget::eventFilter(o, e);
}

// ---- TSpinnerFonction -------------------------------------------------------

TSpinnerFonction::TSpinnerFonction(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::WheelFocus);
    setMouseTracking(true);
    for (int c = 0; c < kColonnes; ++c) {
        Colonne& k = col(c);
        k.font = font();
        k.hoverFont = font();
        // Each column has its own animation, owned by the widget. The lambda captures the column
        // index by value and writes the animated value into that column's shown position.
        k.animation = new QVariantAnimation(this);
        connect(k.animation, &QVariantAnimation::valueChanged, this, [this, c](const QVariant& v) {
            col(c).position = v.toDouble();
            update();
        });
    }
}

void TSpinnerFonction::SetEntries(int column, const QStringList& entries) {
    Colonne& k = col(column);
    k.entries = entries;
    // Keeps the old selection inside the new list: selection 5 with 3 entries becomes 2, and an
    // empty list gives 0. The shown position jumps there with no animation.
    k.selection = std::clamp(k.selection, 0, std::max(0, static_cast<int>(entries.size()) - 1));
    k.position = k.selection;
    updateGeometry();
    update();
}

void TSpinnerFonction::SetSelection(int column, int index) {
    Colonne& k = col(column);
    // Unlike UserSelect, which clamps, a bad index throws. Stopping the animation first keeps a
    // running one from overwriting the position set here.
    if (index < 0 || index >= k.entries.size()) throw std::out_of_range("spinner entry out of range");
    k.animation->stop();
    k.selection = index;
    k.position = index;
    update();
}

void TSpinnerFonction::SetColumnVisible(int column, bool visible) {
    Colonne& k = col(column);
    if (k.visible == visible) return;
    k.visible = visible;
    // When the key column is hidden, the arrow keys fall back to column 0.
    if (!visible && current_ == column) current_ = 0;
    update();
}

void TSpinnerFonction::SetColumnFonts(int column, const QFont& font, const QFont& hoverFont) {
    col(column).font = font;
    col(column).hoverFont = hoverFont;
    updateGeometry();
    update();
}

void TSpinnerFonction::SetSelectedRowHeight(int h) {
    rowHeight_ = h;
    update();
}

void TSpinnerFonction::SetTextSpacing(int s) {
    // Kept at least 1 because the drag and click handlers divide by spacing_.
    spacing_ = std::max(1, s);
    update();
}

int TSpinnerFonction::ColumnWidth(int column) const {
    const Colonne& k = col(column);
    int w = 0;
    // The widest entry is measured in both fonts, so hovering with the other font never needs more
    // width than the column has.
    for (const QFont& f : {k.font, k.hoverFont}) {
        const QFontMetrics fm(f);
        for (const QString& e : k.entries) w = std::max(w, fm.horizontalAdvance(e));
    }
    // Adds two average character widths of the normal font plus 8 px; a widest entry of 60 px with
    // 6 px characters gives 80.
    return w + 2 * QFontMetrics(k.font).averageCharWidth() + 8;
}

QSize TSpinnerFonction::sizeHint() const {
    int w = ColumnWidth(0);
    int v = 0;
    for (int c = 1; c < kColonnes; ++c) v = std::max(v, ColumnWidth(c));
    // Width is column 0 plus the widest of the other columns; height shows five entries, 110 px at
    // the default spacing of 22.
    return {w + v, 5 * spacing_};
}

QRect TSpinnerFonction::ColumnRect(int column) const {
    // A hidden column gets an empty rectangle, which contains no point, so ColumnAt never returns
    // it.
    if (!col(column).visible) return {};
    // Natural widths; the last visible column takes what is left.
    int last = -1;
    for (int c = 0; c < kColonnes; ++c)
        if (col(c).visible) last = c;
    int x = 0;
    for (int c = 0; c < kColonnes; ++c) {
        if (!col(c).visible) continue;
        // At width 300, with column 0 at 80, column 1 hidden and column 2 at 90, x reaches 170 and
        // column 3 gets 130. A width already used up gives 0, not a negative width.
        const int w = c == last ? std::max(0, width() - x) : ColumnWidth(c);
        if (c == column) return {x, 0, w, height()};
        x += w;
    }
    return {};
}

int TSpinnerFonction::ColumnAt(QPoint p) const {
    for (int c = 0; c < kColonnes; ++c)
        if (ColumnRect(c).contains(p)) return c;
    return -1;
}

void TSpinnerFonction::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath frame;
    frame.addRoundedRect(r, 5, 5);
    // A turning drum: dark at the edges, light in the middle.
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(0x8C, 0x9A, 0xAD));
    g.setColorAt(0.35, QColor(0xF4, 0xF6, 0xF9));
    g.setColorAt(0.65, QColor(0xF4, 0xF6, 0xF9));
    g.setColorAt(1, QColor(0x8C, 0x9A, 0xAD));
    p.fillPath(frame, g);

    const double centre = height() / 2.0;
    const QRectF band(1, centre - rowHeight_ / 2.0, width() - 2, rowHeight_);
    p.setPen(QPen(QColor(0x5B, 0x7F, 0xB5), 1));
    p.setBrush(QColor(0xCF, 0xE0, 0xF7, 200));
    p.drawRect(band);

    // Clipping to the rounded frame keeps sliding text out of the corners. Clipping is turned off
    // before the outline so the whole outline shows.
    p.setClipPath(frame);
    for (int c = 0; c < kColonnes; ++c) {
        const Colonne& k = col(c);
        if (!k.visible) continue;
        const QRect cr = ColumnRect(c);
        // Every visible column that does not start at x 0 gets a separator on its left edge.
        if (cr.left() > 0) {
            p.setPen(QPen(QColor(0x9A, 0xA8, 0xBA), 1));
            p.drawLine(QPointF(cr.left() + 0.5, 2), QPointF(cr.left() + 0.5, height() - 2));
        }
        const QFont& f = c == hovered_ ? k.hoverFont : k.font;
        p.setFont(f);
        const QFontMetrics fm(f);
        for (int i = 0; i < k.entries.size(); ++i) {
            // The shown position is fractional while animating, so entries slide. With position
            // 2.5, entry 3, spacing 22 and height 110, y is 55 + 11 = 66.
            const double y = centre + (i - k.position) * spacing_;
            // Entries more than one spacing beyond the top or bottom are not drawn.
            if (y < -spacing_ || y > height() + spacing_) continue;
            // The distance from the centre, as a share of half the height and capped at 1, fades
            // the text from full opacity at the band to 0.25 at the edges.
            const double d = std::min(1.0, std::abs(y - centre) / (height() / 2.0));
            QColor tc = textColor_;
            tc.setAlphaF(static_cast<float>(1.0 - 0.75 * d));
            p.setPen(tc);
            const QRectF tr(cr.left() + 4, y - fm.height() / 2.0, cr.width() - 8, fm.height());
            p.drawText(tr, Qt::AlignCenter, k.entries[i]);
        }
        if (hasFocus() && c == current_) {
            p.setPen(QPen(QColor(0x5B, 0x7F, 0xB5), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            // The dotted focus box marks the key column inside the band, inset 2 px.
            p.drawRect(QRectF(band.left() + cr.left() + 2, band.top() + 2, cr.width() - 5, band.height() - 4));
        }
    }
    p.setClipping(false);
    p.setPen(QPen(QColor(0x6A, 0x7A, 0x90), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
}

void TSpinnerFonction::Animate(int column) {
    Colonne& k = col(column);
    k.animation->stop();
    // Starting from the shown position lets a new move in mid-animation continue from where the
    // drum is.
    k.animation->setStartValue(k.position);
    k.animation->setEndValue(static_cast<double>(k.selection));
    // 20 ms per factor step: the default of 14 gives 280 ms, and a negative factor gives an
    // instant jump.
    k.animation->setDuration(std::max(0, animationFactor_) * 20);
    k.animation->setEasingCurve(QEasingCurve::OutCubic);
    k.animation->start();
}

void TSpinnerFonction::UserSelect(int column, int index) {
    Colonne& k = col(column);
    // An empty column ignores moves. After clamping, moving past either end or onto the same entry
    // changes nothing and emits nothing.
    if (k.entries.isEmpty()) return;
    index = std::clamp(index, 0, static_cast<int>(k.entries.size()) - 1);
    if (index == k.selection) return;
    k.selection = index;
    Animate(column);
    emit selectedValueChanged(column, index);
}

void TSpinnerFonction::UserMove(int column, int delta) { UserSelect(column, col(column).selection + delta); }

void TSpinnerFonction::wheelEvent(QWheelEvent* e) {
    const int c = ColumnAt(e->position().toPoint());
    if (c < 0) return;
    // Wheel deltas come in eighths of a degree, 120 per notch, and each event is divided on its
    // own. A smaller delta is dropped and the event is left unaccepted. Wheeling up moves to a
    // lower index.
    const int steps = e->angleDelta().y() / 120;
    if (steps == 0) return;
    current_ = c;
    UserMove(c, -steps);
    e->accept();
}

void TSpinnerFonction::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // A press outside every column sets dragColumn_ to -1, so later moves and the release do
    // nothing to the selection.
    dragColumn_ = ColumnAt(e->position().toPoint());
    dragStartY_ = e->position().toPoint().y();
    dragMoved_ = 0;
    if (dragColumn_ >= 0) current_ = dragColumn_;
    update();
}

void TSpinnerFonction::mouseMoveEvent(QMouseEvent* e) {
    const int c = ColumnAt(e->position().toPoint());
    if (c != hovered_) {
        hovered_ = c;
        update();
    }
    if (dragColumn_ < 0 || !(e->buttons() & Qt::LeftButton)) return;
    const int dy = e->position().toPoint().y() - dragStartY_;
    // Division truncates toward zero, and the start point advances only by the whole steps used.
    // With spacing 22, a drag of 50 px moves 2 entries and carries the 6 px left over.
    const int steps = dy / spacing_;
    if (steps != 0) {
        // Dragging down brings the entries above into the band.
        UserMove(dragColumn_, -steps);
        dragStartY_ += steps * spacing_;
        dragMoved_ += std::abs(steps);
    }
}

void TSpinnerFonction::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || dragColumn_ < 0) return;
    // A press and release with no whole step counts as a click.
    if (dragMoved_ == 0) {
        // A click on an entry above or below the band turns to it.
        const double offset = (e->position().y() - height() / 2.0) / spacing_;
        UserSelect(dragColumn_, static_cast<int>(std::lround(col(dragColumn_).selection + offset)));
    }
    dragColumn_ = -1;
}

void TSpinnerFonction::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
        UserMove(current_, -1);
        break;
    case Qt::Key_Down:
        UserMove(current_, 1);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int step = e->key() == Qt::Key_Left ? -1 : 1;
        // Left and Right go to the nearest visible column in that direction. With none, the key
        // column stays as it is.
        for (int c = current_ + step; c >= 0 && c < kColonnes; c += step)
            if (col(c).visible) {
                current_ = c;
                break;
            }
        update();
        break;
    }
    default:
        // Other keys go to QWidget and are not accepted here.
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
}

void TSpinnerFonction::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    emit mouseEntered();
}

void TSpinnerFonction::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    // Clearing the hovered column drops the hover font once the mouse is gone.
    hovered_ = -1;
    update();
    emit mouseLeft();
}

// ---- TInterrupteurBascule ---------------------------------------------------

TInterrupteurBascule::TInterrupteurBascule(QWidget* parent) : QAbstractButton(parent) {
    // Being checkable lets QAbstractButton flip the checked state on each click; the painting
    // reads only isChecked.
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
}

QSize TInterrupteurBascule::sizeHint() const { return {40, 20}; }

void TInterrupteurBascule::SetBackground(const QColor& c) {
    background_ = c;
    update();
}

void TInterrupteurBascule::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (background_.isValid()) p.fillRect(rect(), background_);
    // At the default 40×20 the track is 37×15 with a 7.5 px radius, so it is a pill shape.
    const QRectF track = QRectF(rect()).adjusted(1.5, 2.5, -1.5, -2.5);
    const double radius = track.height() / 2;
    const QColor on(0xC2, 0x39, 0x36), off(0xA0, 0xA0, 0xA0);
    QColor c = isChecked() ? on : off;
    if (!isEnabled()) c = c.lighter(140);
    p.setPen(QPen(c.darker(130), 1));
    p.setBrush(c);
    p.drawRoundedRect(track, radius, radius);
    const double d = track.height() + 2;
    // The knob is 2 px wider than the track is high and overhangs it by 1 px. At 40×20 it is 17 px
    // across, with its left edge at 22.5 when on and 0.5 when off.
    const double x = isChecked() ? track.right() - d + 1 : track.left() - 1;
    const QRectF knob(x, track.center().y() - d / 2, d, d);
    QLinearGradient g(knob.topLeft(), knob.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xD8, 0xD8, 0xD8));
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    p.setBrush(g);
    p.drawEllipse(knob);
    if (hasFocus()) {
        p.setPen(QPen(QColor(0x5B, 0x7F, 0xB5), 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
}

// ---- TLabelVertical ---------------------------------------------------------

TLabelVertical::TLabelVertical(const QString& text, QWidget* parent) : QWidget(parent), text_(text) {}

void TLabelVertical::SetColor(const QColor& c) {
    color_ = c;
    update();
}

QSize TLabelVertical::sizeHint() const {
    const QFontMetrics fm(font());
    // Width and height are swapped from the text's size because the text is drawn turned.
    return {fm.height() + 4, fm.horizontalAdvance(text_) + 8};
}

void TLabelVertical::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Moving to the bottom-left corner and turning -90 degrees makes x run upward, so the drawing
    // box is height by width.
    p.translate(0, height());
    p.rotate(-90);
    p.setPen(color_);
    p.setFont(font());
    p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text_);
}

// ---- TLabelTitre ------------------------------------------------------------

TLabelTitre::TLabelTitre(QWidget* parent) : QWidget(parent) {}

void TLabelTitre::SetText(const QString& text) {
    text_ = text;
    update();
}

QFont TLabelTitre::DrawnFont() const {
    QFont f = font();
    // The loop shrinks the pixel size one step at a time but stops at 8 even if the text is still
    // too wide. A font set in points reports a pixel size of -1, so it is never shrunk.
    const int avail = width() - 6;
    while (f.pixelSize() > 8 && QFontMetrics(f).horizontalAdvance(text_) > avail) f.setPixelSize(f.pixelSize() - 1);
    return f;
}

void TLabelTitre::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont f = DrawnFont();
    p.setFont(f);
    const QRect r = rect().adjusted(2, 0, -4, -2);
    p.setPen(QColor(0, 0, 0, 60));
    // The translucent black shadow goes first, 2 px right and down, so the blue text covers it.
    p.drawText(r.translated(2, 2), Qt::AlignCenter, text_);
    p.setPen(QColor(0x15, 0x42, 0x8B));
    p.drawText(r, Qt::AlignCenter, text_);
}

// ---- TEditRepertoireWidget --------------------------------------------------

TEditRepertoireWidget::TEditRepertoireWidget(QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), button_(new QToolButton(this)) {
    button_->setAutoRaise(true);
    button_->setFocusPolicy(Qt::NoFocus);
    // Focusing the composite focuses the edit, and the button never takes focus.
    setFocusProxy(edit_);
    edit_->installEventFilter(this);
}

bool TEditRepertoireWidget::eventFilter(QObject* o, QEvent* e) {
    if (o == edit_ && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<const QKeyEvent*>(e);
        // Only the keypad flag is masked out, so Alt+Down from the keypad arrow counts, but Alt
        // with any other modifier does not. Returning true keeps the edit from seeing the key.
        if (k->key() == Qt::Key_Down && (k->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
            // A disabled button stays unpressed.
            button_->click();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TEditRepertoireWidget::SetButtonWidth(int w) {
    buttonWidth_ = w;
    // resizeEvent reads no argument, so calling it with nullptr lays the children out again at
    // once.
    resizeEvent(nullptr);
}

void TEditRepertoireWidget::resizeEvent(QResizeEvent*) {
    // Capping at the widget's width keeps the edit's width from going negative.
    const int bw = std::min(buttonWidth_, width());
    edit_->setGeometry(0, 0, width() - bw, height());
    button_->setGeometry(width() - bw, 0, bw, height());
}

// ---- TCadreEntier -----------------------------------------------------------

TCadreEntier::TCadreEntier(QPlainTextEdit* memo)
    : QWidget(memo),
      memo_(memo),
      forme_(memo->frameShape()),
      ombre_(memo->frameShadow()),
      largeur_(memo->lineWidth()),
      milieu_(memo->midLineWidth()) {
    // The frame width has to be read before NoFrame sets it to 0. Adding it to the document margin
    // keeps the text where the frame left it.
    const int bord = memo->frameWidth();
    memo->setFrameShape(QFrame::NoFrame);
    memo->document()->setDocumentMargin(memo->document()->documentMargin() + bord);
    // The overlay takes no clicks and no focus, so the memo below still gets them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(memo->rect());
    memo->installEventFilter(this);
    // Raising puts the overlay above the memo's viewport, which would otherwise cover it.
    raise();
}

bool TCadreEntier::eventFilter(QObject* o, QEvent* e) {
    if (o == memo_ && e->type() == QEvent::Resize) {
        setGeometry(memo_->rect());
        // Raised again on each resize so the overlay stays on top as the memo changes.
        raise();
    }
    return QWidget::eventFilter(o, e);
}

void TCadreEntier::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The device pixels that the frame covers: Qt rounds each edge of a
    // widget to the nearest device pixel. Then drawn one device pixel for
    // one.
    const QTransform appareil = p.deviceTransform();
    const QPointF debut = appareil.map(QPointF(0, 0)), fin = appareil.map(QPointF(width(), height()));
    // Corners are rounded as Qt rounds widget edges, and 1 is taken off for the last pixel inside.
    // At scale 1.25 with no offset, a width of 101 maps to 126.25, which becomes 126, so the last
    // column is 125.
    const QRect pixels(QPoint(qRound(debut.x()), qRound(debut.y())), QPoint(qRound(fin.x()) - 1, qRound(fin.y()) - 1));
    // The world transform undoes the device transform, so the painter draws in plain device
    // pixels.
    p.setWorldTransform(appareil.inverted());
    QStyleOptionFrame opt;
    opt.initFrom(memo_);
    opt.rect = pixels;
    opt.frameShape = forme_;
    opt.lineWidth = largeur_;
    opt.midLineWidth = milieu_;
    // A Plain shadow sets neither state.
    if (ombre_ == QFrame::Sunken) opt.state |= QStyle::State_Sunken;
    if (ombre_ == QFrame::Raised) opt.state |= QStyle::State_Raised;
    // Passing the memo as the widget lets the style draw the frame as it would for the memo
    // itself.
    style()->drawControl(QStyle::CE_ShapedFrame, &opt, &p, memo_);
}

}  // namespace trev
