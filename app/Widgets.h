// The main window's own controls where Qt has none: the rounded gradient
// panels with their captions, the four-column function spinner, the on/off
// switch, the vertical side labels, the title label with its shadow, the
// directory edit with its folder button, and the frame of a memo drawn
// whole at any scale.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWidget>
#include <array>

namespace trev {

// A face the windows were designed with, at a pixel size, drawn as the
// system drew it: without ligatures. "MS Sans Serif" is a bitmap face of
// one size, the one it has at 96 dots per inch and a device pixel ratio of
// 1; at another resolution or ratio (a scaled screen) its outline successor
// "Tahoma" draws in its place, at the scaled size. Bold "Tahoma" is drawn
// with the bold face of "Liberation Sans", close to it in width: Debian's
// file of Tahoma's bold weight holds the regular strokes.
QFont PoliceConception(const QString& face, int pixelSize, int dpi, bool gras = false);
// The family that draws a designed face, bold or not, at a resolution and
// a device pixel ratio.
QString FaceDessinee(const QString& face, bool gras, int dpi, qreal ratio);

// A panel with a vertical gradient fill, rounded corners and an optional
// caption at its top left; a picture may be drawn in its fill, bottom right.
class TPanneauLisse : public QWidget {
    Q_OBJECT
public:
    explicit TPanneauLisse(QWidget* parent = nullptr);

    void SetCaption(const QString& text);
    QString Caption() const { return caption_; }
    QFont CaptionFont() const { return captionFont_; }
    void SetCaptionFont(const QFont& f);
    // Fill colour and caption start colour (the style colours).
    QColor FillColor() const { return fill_; }
    QColor CaptionColor() const { return captionColor_; }
    void SetColors(const QColor& fill, const QColor& caption);
    // The picture drawn in the fill, bottom right, at the given size.
    void SetFillPicture(const QPixmap& picture, QSize size);
    QSize FillPictureSize() const { return pictureSize_; }
    // Height of the caption band (0 without caption).
    int CaptionHeight() const;

signals:
    // The mouse came over the panel itself: from outside, or back from one
    // of the controls it holds (Qt tells a parent nothing when the mouse
    // comes back to it from a child).
    void mouseEntered();

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void childEvent(QChildEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // Whether the mouse is over the panel itself at `pos` (over none of
    // its controls); notes it and tells when it has just come there.
    void Survol(QPoint pos);

    bool survole_ = false;  // the mouse is over the panel itself
    QString caption_;
    QFont captionFont_;
    QColor fill_{0xC5, 0xD9, 0xF1};
    QColor captionColor_{0x15, 0x42, 0x8B};
    QPixmap picture_;
    QSize pictureSize_;
};

// The function spinner: four columns of fixed entries, each with one
// selected entry; hidden columns take no room. The wheel, a drag, a click
// on another entry or the arrow keys move a column; only such moves raise
// selectedValueChanged. SetSelection moves a column without notifying.
class TSpinnerFonction : public QWidget {
    Q_OBJECT
public:
    static constexpr int kColonnes = 4;
    explicit TSpinnerFonction(QWidget* parent = nullptr);

    void SetEntries(int column, const QStringList& entries);
    QStringList Entries(int column) const { return col(column).entries; }
    int Selection(int column) const { return col(column).selection; }
    void SetSelection(int column, int index);
    bool ColumnVisible(int column) const { return col(column).visible; }
    void SetColumnVisible(int column, bool visible);

    // Fonts of each column (the hovered column uses the hover font).
    QFont ColumnFont(int column) const { return col(column).font; }
    QFont ColumnHoverFont(int column) const { return col(column).hoverFont; }
    void SetColumnFonts(int column, const QFont& font, const QFont& hoverFont);
    // Height of the band of the selected row, and the distance between two
    // entries' texts.
    int SelectedRowHeight() const { return rowHeight_; }
    void SetSelectedRowHeight(int h);
    int TextSpacing() const { return spacing_; }
    void SetTextSpacing(int s);
    // Speed of the turning animation (higher is slower).
    void SetAnimationFactor(int f) { animationFactor_ = f; }
    // The column the keys move.
    int CurrentColumn() const { return current_; }

    // Width each column needs for its longest entry.
    int ColumnWidth(int column) const;
    QSize sizeHint() const override;
    // The area of a visible column (empty when hidden).
    QRect ColumnRect(int column) const;

signals:
    void selectedValueChanged(int column, int selectedIndex);
    void mouseEntered();
    void mouseLeft();

protected:
    void paintEvent(QPaintEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    struct Colonne {
        QStringList entries;
        int selection = 0;
        bool visible = true;
        QFont font, hoverFont;
        double position = 0;  // shown position, animated towards selection
        QVariantAnimation* animation = nullptr;
    };
    const Colonne& col(int c) const { return cols_.at(static_cast<std::size_t>(c)); }
    Colonne& col(int c) { return cols_.at(static_cast<std::size_t>(c)); }
    int ColumnAt(QPoint p) const;
    // A user's move of a column by `delta` entries.
    void UserMove(int column, int delta);
    void UserSelect(int column, int index);
    void Animate(int column);

    std::array<Colonne, kColonnes> cols_;
    int rowHeight_ = 26;
    int spacing_ = 22;
    int animationFactor_ = 14;
    int hovered_ = -1;
    int current_ = 0;
    int dragColumn_ = -1;
    int dragStartY_ = 0;
    int dragMoved_ = 0;
    QColor textColor_{0x20, 0x20, 0x20};
};

// The on/off switch: a rounded track with a knob, on at the right. A click
// toggles it (clicked); setChecked under a signal blocker moves it silently.
class TInterrupteurBascule : public QAbstractButton {
    Q_OBJECT
public:
    explicit TInterrupteurBascule(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QColor Background() const { return background_; }
    void SetBackground(const QColor& c);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor background_;
};

// A text turned 90 degrees, read from bottom to top.
class TLabelVertical : public QWidget {
    Q_OBJECT
public:
    explicit TLabelVertical(const QString& text, QWidget* parent = nullptr);
    QString Text() const { return text_; }
    QColor Color() const { return color_; }
    void SetColor(const QColor& c);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
    QColor color_{0x15, 0x42, 0x8B};
};

// The large title with a soft shadow. When the text does not fit the
// width, the font is made smaller until it does.
class TLabelTitre : public QWidget {
    Q_OBJECT
public:
    explicit TLabelTitre(QWidget* parent = nullptr);
    void SetText(const QString& text);
    QString Text() const { return text_; }
    // The font the text is drawn with (the design font, made smaller when
    // the text would not fit).
    QFont DrawnFont() const;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString text_;
};

// A line edit with a folder button at its right. Alt+Down in the edit
// presses the button, which stays out of the Tab order.
class TEditRepertoireWidget : public QWidget {
    Q_OBJECT
public:
    explicit TEditRepertoireWidget(QWidget* parent = nullptr);
    QLineEdit* Edit() const { return edit_; }
    QToolButton* Button() const { return button_; }
    void SetButtonWidth(int w);
    int ButtonWidth() const { return buttonWidth_; }
    // Title of the folder dialog.
    QString DialogTitle() const { return dialogTitle_; }
    void SetDialogTitle(const QString& t) { dialogTitle_ = t; }

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* edit_;
    QToolButton* button_;
    int buttonWidth_ = 26;
    QString dialogTitle_;
};

// The frame of a memo (the result memo), drawn over it on the outermost
// device pixels that it covers. On a screen scaled by a fraction (1.25 at
// 120 dots per inch) the frame that the memo draws itself falls where the
// device pixels do not match the pixels of the design: a side may land
// outside the memo's pixels or under its text area and not show. The memo
// then draws no frame of its own; its text stays where the frame left it.
class TCadreEntier : public QWidget {
public:
    explicit TCadreEntier(QPlainTextEdit* memo);

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPlainTextEdit* memo_;
    QFrame::Shape forme_;
    QFrame::Shadow ombre_;
    int largeur_, milieu_;
};

}  // namespace trev
