#include "app/About.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <cmath>

#include "app/Echelle.h"
#include "app/Pictures.h"
#include "app/UTrevalonder.h"
#include "app/Widgets.h"
#include "common/UInfos.h"
#include "platform/Cadre.h"

namespace trev {

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent, int dpi)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      dpi_(dpi) {
    if (dpi_ <= 0) dpi_ = logicalDpiY() > 0 ? logicalDpiY() : kDpiConception;
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(QStringLiteral("A propos"));
    setModal(true);
    setFont(PoliceConception(QStringLiteral("MS Sans Serif"), Echelle(11), dpi_));
    setFixedSize(Echelle(298), Echelle(213));

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setGeometry(Echelle(8), Echelle(8), Echelle(281), Echelle(161));

    ProgramIcon = new QLabel(Panel1);
    ProgramIcon->setObjectName(QStringLiteral("ProgramIcon"));
    ProgramIcon->setScaledContents(true);
    ProgramIcon->setPixmap(ImageProgramme());
    ProgramIcon->setGeometry(Echelle(8), Echelle(8), Echelle(65), Echelle(57));

    auto label = [this](const char* nom, const QString& texte, int x, int y, int w, int h) {
        auto* l = new QLabel(texte, Panel1);
        l->setObjectName(QString::fromLatin1(nom));
        l->setGeometry(Echelle(x), Echelle(y), Echelle(w), Echelle(h));
        return l;
    };
    ProductName = label("ProductName", QStringLiteral("Nom du produit"), 88, 16, 185, 16);
    Version = label("Version", QStringLiteral("Version"), 88, 40, 185, 16);
    Copyright = label("Copyright", QStringLiteral("Copyright"), 8, 80, 265, 16);
    Comments = label("Comments", QStringLiteral("Commentaires :"), 8, 104, 265, 49);
    Comments->setWordWrap(true);
    Comments->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Comments->hide();

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(Echelle(111), Echelle(178), Echelle(75), Echelle(25));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

TAboutBox::~TAboutBox() {
    if (AboutBox == this) AboutBox = nullptr;
}

int TAboutBox::Echelle(int v) const { return MetALEchelle(v, dpi_); }

// The program's name, version and copyright from its version strings; a
// string the program file does not carry leaves the design text. Read at
// the box's first showing, not at its creation: the start does not read
// the program file for a box the user may never open.
void TAboutBox::LitTextesVersion() {
    auto texte = [](TVersionKey key) {
        std::string v;
        GetAppVersionString(key, v);
        return QString::fromStdString(v);
    };
    const QString nom = texte(vkProductName);
    const QString version = texte(vkFileVersion);
    const QString copyright = texte(vkLegalCopyright);
    if (!nom.isEmpty()) ProductName->setText(nom);
    if (!version.isEmpty()) Version->setText(QStringLiteral("Version ") + version);
    if (!copyright.isEmpty()) Copyright->setText(copyright);
}

void TAboutBox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return;
    if (!textesLus_) {
        textesLus_ = true;
        LitTextesVersion();
    }
    FormShow();
}

namespace {

// Relative luminance of a colour, as contrast is judged.
double Luminance(const QColor& c) {
    auto canal = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

}  // namespace

// Follows the current style, its texts in black or white, whichever stands
// out more from that background (the dark styles' top panel would hide
// black texts); centred on the screen.
void TAboutBox::FormShow() {
    if (Form1) {
        const QColor fond = Form1->AdvSmoothPanel1->FillColor();
        const double l = Luminance(fond);
        // Contrast with black (l + 0.05) / 0.05 against that with white
        // 1.05 / (l + 0.05).
        const QColor texte = (l + 0.05) * (l + 0.05) >= 0.05 * 1.05 ? QColor(Qt::black) : QColor(Qt::white);
        QPalette p = palette();
        p.setColor(QPalette::Window, fond);
        p.setColor(QPalette::WindowText, texte);
        setPalette(p);
        setAutoFillBackground(true);
    }
    // Its frame centred, the frame's position told to the window system:
    // the same place at the first showing, before the window manager has
    // framed the box, as at every later one.
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect zone = s->availableGeometry();
        const QSize cadre = TailleCadre(*this);
        PlaceCadre(*this, QPoint(zone.left() + (zone.width() - cadre.width()) / 2,
                                 zone.top() + (zone.height() - cadre.height()) / 2));
    }
}

}  // namespace trev
