// The data sheets opened from the main window under the offscreen
// platform: the sheet buttons in the one-sheet and the two-sheet modes,
// reuse and freeing, the refresh of a visible sheet after a change of its
// side, and the sheets' placement kept through the settings store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QListWidget>
#include <QImage>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <sys/wait.h>

#include "app/Demarrage.h"
#include "app/Echelle.h"
#include "app/Styles.h"
#include "app/UTrevalonder.h"
#include "app/Widgets.h"
#include "catalog/Catalogue.h"
#include "common/FormatSettings.h"
#include "platform/Application.h"
#include "platform/Registry.h"
#include "sheets/UFicheInter.h"
#include "sheets/UListeProt.h"
#include "tests/app/CheminsDemo.h"
#include "tests/app/FenetreFixture.h"
#include "tests/app/Fixture.h"
#include "tests/support/TempDir.h"
#include "tools/Writer.h"

namespace trev {
namespace {

class FichesTest : public test::FenetreTest {};

// The sheet of a device shows it: its title starts with the breaking
// unit's reference.
bool Montre(const TFiche* f, const char* coupure) {
    return f && f->stNom->text().startsWith(QString::fromLatin1(coupure) + QLatin1Char(' '));
}

// Runs `pendant` inside the modal loop that the click on `bouton` starts,
// then closes the sheet there with "Fermer".
template <class F>
void CliqueModal(QWidget* bouton, TFiche*& vue, F pendant) {
    vue = nullptr;
    QTimer::singleShot(0, [&] {
        vue = dynamic_cast<TFiche*>(QApplication::activeModalWidget());
        if (!vue) return;
        pendant(*vue);
        QTest::mouseClick(vue->bOK, Qt::LeftButton);
    });
    QTest::mouseClick(bouton, Qt::LeftButton);
}

TEST_F(FichesTest, OneSheetAtATimeIsModalAndFreedWhenItCloses) {
    auto f = Ouvre();
    ASSERT_TRUE(f->Model().FicheModale);
    TFiche* vue = nullptr;
    bool visible = false;
    CliqueModal(f->JvSpeedButton2, vue, [&](TFiche& s) {
        visible = s.isVisible() && &s == FDisjoncteurAmont && s.PageControl1->currentWidget() == s.tbData;
        EXPECT_TRUE(Montre(&s, "KLX100"));
        EXPECT_EQ(s.parentWidget(), f.get());
    });
    ASSERT_NE(vue, nullptr);
    EXPECT_TRUE(visible);
    EXPECT_EQ(FDisjoncteurAmont, nullptr);
    // The next press opens a new sheet; so does the downstream button.
    CliqueModal(f->JvSpeedButton2, vue, [&](TFiche& s) { visible = &s == FDisjoncteurAmont; });
    EXPECT_TRUE(visible);
    EXPECT_EQ(FDisjoncteurAmont, nullptr);
    CliqueModal(f->JvSpeedButton1, vue, [&](TFiche& s) {
        visible = &s == FDisjoncteurAval;
        EXPECT_TRUE(Montre(&s, "KLX100"));
    });
    EXPECT_TRUE(visible);
    EXPECT_EQ(FDisjoncteurAval, nullptr);
    // In coordination the downstream button shows the switch.
    f->Model().CodeFonction = 101;
    f->Model().PlaceSpinner();
    f->Reflete();
    CliqueModal(f->JvSpeedButton1, vue, [&](TFiche& s) {
        visible = &s == FInterrupteur;
        EXPECT_TRUE(Montre(&s, "INS100")) << s.stNom->text().toStdString();
    });
    EXPECT_TRUE(visible);
    EXPECT_EQ(FInterrupteur, nullptr);
    EXPECT_TRUE(erreurs.empty());
}

TEST_F(FichesTest, TwoSheetsAreKeptForTheSameDeviceAndReplacedForAnother) {
    auto f = Ouvre();
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    const QPointer<TFDisjoncteur> amont(FDisjoncteurAmont), aval(FDisjoncteurAval);
    ASSERT_TRUE(amont && aval);
    EXPECT_TRUE(amont->isVisible() && aval->isVisible());
    EXPECT_FALSE(amont->isModal());
    EXPECT_TRUE(Montre(amont, "KLX100") && Montre(aval, "KLX100"));

    // Pressed again for the same device: the same sheet, its contents kept.
    amont->edTechno->setText(QStringLiteral("mark"));
    QTest::mouseClick(amont->bOK, Qt::LeftButton);
    EXPECT_FALSE(amont->isVisible());
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    EXPECT_EQ(FDisjoncteurAmont, amont);
    EXPECT_TRUE(amont->isVisible());
    EXPECT_EQ(amont->edTechno->text(), QStringLiteral("mark"));
    // The top panel's button runs the same handler once its menu has
    // closed: the same sheet, for the program's click as for the user's.
    QTimer::singleShot(0, [&] { f->AdvPopupMenu1->close(); });
    f->JvSpeedButton3->click();
    EXPECT_EQ(FDisjoncteurAmont, amont);

    // Another upstream reference: the visible upstream sheet shows it, the
    // downstream sheet stays, the focus goes back to the list.
    QTest::keyClick(f->CmbxRefAmont, Qt::Key_Down);
    EXPECT_TRUE(amont.isNull());
    ASSERT_NE(FDisjoncteurAmont, nullptr);
    EXPECT_TRUE(FDisjoncteurAmont->isVisible());
    EXPECT_TRUE(Montre(FDisjoncteurAmont, "KLX100B"));
    EXPECT_EQ(FDisjoncteurAval, aval);
    EXPECT_TRUE(Montre(aval, "KLX100"));
    EXPECT_EQ(f->focusWidget(), f->CmbxRefAmont);

    // Another downstream reference: the same for the downstream side.
    const QPointer<TFDisjoncteur> amont2(FDisjoncteurAmont);
    QTest::keyClick(f->CmbxRefAval, Qt::Key_Down);
    EXPECT_TRUE(aval.isNull());
    EXPECT_TRUE(Montre(FDisjoncteurAval, "KLX100B"));
    EXPECT_EQ(FDisjoncteurAmont, amont2);

    // A hidden sheet is not refreshed.
    QTest::mouseClick(amont2->bOK, Qt::LeftButton);
    QTest::keyClick(f->CmbxRefAmont, Qt::Key_Up);
    EXPECT_EQ(FDisjoncteurAmont, amont2);
    EXPECT_TRUE(Montre(amont2, "KLX100B"));
    EXPECT_FALSE(amont2->isVisible());
    EXPECT_TRUE(erreurs.empty());
}

// The top panel's button drops its menu when it is clicked; once the menu
// has closed, whatever was chosen there, the click opens the upstream
// sheet, after the item chosen has done its own work.
TEST_F(FichesTest, TopPanelButtonOpensTheUpstreamSheetOnceItsMenuHasClosed) {
    auto f = Ouvre();
    // What the user does in the menu, once it shows: Escape, or a click on
    // the item of that name; an item of the styles' submenu is reached with
    // the arrow keys and chosen with Enter.
    std::string choix;
    std::vector<std::string> vus;
    int modales = 0;
    QTimer pas;
    pas.setInterval(0);
    QObject::connect(&pas, &QTimer::timeout, [&] {
        if (auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            if (m != f->AdvPopupMenu1 || !vus.empty()) return;
            vus.push_back(m->objectName().toStdString());
            QAction* a = choix.empty() ? nullptr : f->Action(choix);
            if (!a) {
                QTest::keyClick(m, Qt::Key_Escape);
            } else if (!f->MenuApparence->actions().contains(a)) {
                QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
            } else {
                for (int k = 0; k < 10 && m->activeAction() != f->MenuApparence->menuAction(); ++k)
                    QTest::keyClick(m, Qt::Key_Down);
                QTest::keyClick(m, Qt::Key_Right);
                QMenu* sous = f->MenuApparence;
                if (!sous->isVisible()) return;
                vus.push_back(sous->objectName().toStdString());
                for (int k = 0; k < 10 && sous->activeAction() != a; ++k) QTest::keyClick(sous, Qt::Key_Down);
                QTest::keyClick(sous, Qt::Key_Return);
            }
        } else if (auto* s = dynamic_cast<TFiche*>(QApplication::activeModalWidget())) {
            ++modales;
            QTest::mouseClick(s->bOK, Qt::LeftButton);
        }
    });
    auto clic = [&](const char* item) {
        choix = item;
        vus.clear();
        modales = 0;
        pas.start();
        QTest::mouseClick(f->JvSpeedButton3, Qt::LeftButton);
        pas.stop();
    };

    // One sheet at a time: Escape closes the menu, then the sheet shows
    // modally, once, and is freed when it closes.
    clic("");
    EXPECT_EQ(vus, std::vector<std::string>{"AdvPopupMenu1"});
    ASSERT_EQ(modales, 1);
    EXPECT_EQ(FDisjoncteurAmont, nullptr);
    EXPECT_FALSE(f->AdvPopupMenu1->isVisible());

    // "Afficher deux fiches matériel" chosen there: the mode changes first,
    // so the sheet shows beside the window.
    clic("Afficherdeuxfichesmatriel1");
    EXPECT_EQ(modales, 0);
    EXPECT_FALSE(f->Model().FicheModale);
    ASSERT_NE(FDisjoncteurAmont, nullptr);
    EXPECT_TRUE(FDisjoncteurAmont->isVisible());
    EXPECT_FALSE(FDisjoncteurAmont->isModal());
    EXPECT_TRUE(Montre(FDisjoncteurAmont, "KLX100"));

    // A style chosen in the submenu: the style is applied first, so the new
    // sheet takes its page colour.
    delete FDisjoncteurAmont;
    clic("WindowsXP1");
    EXPECT_EQ(vus, (std::vector<std::string>{"AdvPopupMenu1", "MenuApparence"}));
    EXPECT_EQ(f->Model().AdvFormStyler1.Style, tsWindowsXP);
    ASSERT_NE(FDisjoncteurAmont, nullptr);
    const TCouleur& c = PaletteStyle(tsWindowsXP)->Page;
    EXPECT_EQ(FDisjoncteurAmont->palette().color(QPalette::Window), QColor(c.R, c.G, c.B));

    // Once more for the same device: the same sheet, shown again.
    const QPointer<TFDisjoncteur> amont(FDisjoncteurAmont);
    amont->hide();
    clic("");
    EXPECT_EQ(FDisjoncteurAmont, amont);
    EXPECT_TRUE(amont->isVisible());
    EXPECT_TRUE(erreurs.empty());
}

TEST_F(FichesTest, CoordinationShowsTheSwitchSheetAndOneSheetModeKeepsIt) {
    auto f = Ouvre();
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(FDisjoncteurAval && FDisjoncteurAmont);

    // Coordination forces the downstream type "Interrupteur": the visible
    // downstream breaker sheet gives way to the switch sheet.
    f->Model().CodeFonction = 101;
    f->Model().PlaceSpinner();
    f->Reflete();
    EXPECT_EQ(FDisjoncteurAval, nullptr);
    ASSERT_NE(FInterrupteur, nullptr);
    EXPECT_TRUE(FInterrupteur->isVisible());
    EXPECT_TRUE(Montre(FInterrupteur, "INS100"));
    EXPECT_EQ(FInterrupteur->dxEConstr->text(), QStringLiteral("ALP.itr"));
    const QPointer<TFInterrupteur> inter(FInterrupteur);
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    EXPECT_EQ(FInterrupteur, inter);

    // One sheet at a time: both breaker sheets go, the switch sheet stays.
    f->Action("Afficherunefichematriel1")->trigger();
    EXPECT_EQ(FDisjoncteurAmont, nullptr);
    EXPECT_EQ(FInterrupteur, inter);
    EXPECT_TRUE(inter->isVisible());

    // Back to a breaker downstream (in the one-sheet mode): the switch sheet
    // is freed, and the refresh shows the breaker's sheet modally.
    TFiche* vue = nullptr;
    QTimer::singleShot(0, [&] {
        vue = dynamic_cast<TFiche*>(QApplication::activeModalWidget());
        if (vue) QTest::mouseClick(vue->bOK, Qt::LeftButton);
    });
    f->Model().CodeFonction = 12;
    f->Model().PlaceSpinner();
    f->Reflete();
    EXPECT_TRUE(inter.isNull());
    EXPECT_NE(vue, nullptr);
    EXPECT_EQ(FDisjoncteurAval, nullptr);
    EXPECT_TRUE(erreurs.empty());
}

TEST_F(FichesTest, ASideWithoutDeviceFreesItsSheets) {
    auto f = Ouvre();
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    ASSERT_TRUE(FDisjoncteurAmont && FDisjoncteurAval);
    // Alpha has no modular breaker: the lists of that type are empty.
    QTest::keyClick(f->CmbxTypeAmont, Qt::Key_Down);
    QTest::keyClick(f->CmbxTypeAmont, Qt::Key_Down);
    ASSERT_EQ(f->CmbxCalibreAmont->count(), 0);
    EXPECT_EQ(FDisjoncteurAmont, nullptr);
    EXPECT_NE(FDisjoncteurAval, nullptr);
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    EXPECT_EQ(FDisjoncteurAmont, nullptr);
    EXPECT_TRUE(erreurs.empty());
}

// The catalogue file of a motor breaker, offered downstream beside its
// manufacturer's catalogue.
TEST_F(FichesTest, MotorBreakerSheetNamesTheMotorCatalogue) {
    test::TempDir moteurs;
    test::EcritBaseMoteurs(moteurs.Path());
    params.BaseDonnees = moteurs.Dir();
    auto f = Ouvre();
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    QTest::keyClick(f->Cmbx_ConstructeurAval, Qt::Key_Down);
    ASSERT_EQ(f->Cmbx_ConstructeurAval->currentText(), QStringLiteral("Delta Moteurs 2024  "));
    for (int i = 0; i < 5; ++i) QTest::keyClick(f->CmbxTypeAval, Qt::Key_Down);
    ASSERT_EQ(f->CmbxTypeAval->currentText(), QStringLiteral("Disj. Moteur"));
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    ASSERT_NE(FDisjoncteurAval, nullptr);
    EXPECT_EQ(FDisjoncteurAval->dxEConstr->text(), QStringLiteral("tl125.dmt"));
    EXPECT_EQ(FDisjoncteurAval->dxEFabriq->text(), QStringLiteral("Delta Moteurs"));
    EXPECT_EQ(FDisjoncteurAval->edTechno->text(), QStringLiteral("Moteur"));
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    EXPECT_EQ(FDisjoncteurAmont->dxEConstr->text(), QStringLiteral("DEL125.dug"));
    EXPECT_TRUE(erreurs.empty());
}

// The walks of tests/app/CheminsDemo.h with the arrow keys on the window's
// lists, every step a choice of the user; then each side's sheet.
class CheminsTest : public FichesTest {
protected:
    // Moves the list with the arrow keys to the entry of that text.
    static void Va(QComboBox* cb, const char* texte) {
        const int cible = cb->findText(QString::fromUtf8(texte));
        ASSERT_GE(cible, 0) << texte;
        for (int n = cb->count(); cb->currentIndex() != cible && n > 0; --n)
            QTest::keyClick(cb, cible > cb->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(cb->currentIndex(), cible) << texte;
    }
    static void Va(TForm1& f, const test::TChoixDemo& c) {
        using L = test::TListeDemo;
        QComboBox* const listes[] = {f.Cmbx_Constructeur,    f.CmbxTypeAmont, f.CmbxCalibreAmont,
                                     f.Cmbx_ConstructeurAval, f.CmbxTypeAval,  f.CmbxCalibreAval};
        static_assert(static_cast<int>(L::CalibreAval) == 5);
        Va(listes[static_cast<int>(c.liste)], c.texte);
    }
    static std::string Memo(const TForm1& f) { return f.MmResultat->toPlainText().toStdString(); }

    void Parcourt(const test::TCheminDemo& c) {
        test::TempDir demo;
        PrendBaseDemo(demo);
        auto f = Ouvre();
        f->Action("Afficherdeuxfichesmatriel1")->trigger();
        // Selectivity at 400 V, from association at 240 V.
        f->SmoothSpinner->setFocus();
        QTest::keyClick(f->SmoothSpinner, Qt::Key_Down);
        QTest::keyClick(f->SmoothSpinner, Qt::Key_Right);
        QTest::keyClick(f->SmoothSpinner, Qt::Key_Down);
        ASSERT_EQ(f->Model().CodeFonction, 12);
        for (const test::TChoixDemo& choix : c.paire) ASSERT_NO_FATAL_FAILURE(Va(*f, choix));
        ASSERT_EQ(Memo(*f), c.memo);

        const bool amont = c.aller.liste == test::TListeDemo::TypeAmont;
        ASSERT_NO_FATAL_FAILURE(Va(*f, c.aller));
        ASSERT_EQ((amont ? f->CmbxCalibreAmont : f->CmbxCalibreAval)->count(), 0);
        ASSERT_NO_FATAL_FAILURE(Va(*f, c.retour));
        EXPECT_EQ(Memo(*f), c.memo);
        QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
        EXPECT_TRUE(Montre(FDisjoncteurAval, c.coupureAval));
        QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
        EXPECT_TRUE(Montre(FDisjoncteurAmont, c.coupureAmont));
        EXPECT_TRUE(erreurs.empty());
    }
};

TEST_F(CheminsTest, UpstreamTypeThereAndBackKeepsTheDownstreamDevice) { Parcourt(test::CheminsDemo()[0]); }
TEST_F(CheminsTest, DownstreamTypeThereAndBackKeepsTheUpstreamDevice) { Parcourt(test::CheminsDemo()[1]); }

// A new sheet takes the page colour of the style chosen.
TEST_F(FichesTest, SheetsTakeThePageColourOfTheStyle) {
    auto f = Ouvre();
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    for (const auto& [item, style] : {std::pair{"WindowsXP1", tsWindowsXP}, {"Office2007Obsidian1", tsOffice2007Obsidian}}) {
        f->Action(item)->trigger();
        QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
        ASSERT_NE(FDisjoncteurAmont, nullptr);
        const TCouleur& c = PaletteStyle(style)->Page;
        const QColor page(c.R, c.G, c.B);
        EXPECT_EQ(FDisjoncteurAmont->palette().color(QPalette::Window), page) << item;
        EXPECT_EQ(FDisjoncteurAmont->Panel10->palette().color(QPalette::Window), page) << item;
        EXPECT_TRUE(FDisjoncteurAmont->PageControl1->tabBar()->styleSheet().contains(page.name())) << item;
        delete FDisjoncteurAmont;
    }
}

// How dark a text is drawn in a font: the ink of its pixels, 0 to 255
// each.
long Encre(const QFont& f, const QString& texte) {
    const QFontMetrics fm(f);
    QImage image(fm.horizontalAdvance(texte) + 8, fm.height() + 8, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(4, 4 + fm.ascent(), texte);
    p.end();
    long encre = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) encre += 255 - qGray(image.pixel(x, y));
    return encre;
}

// The titles of both pages are drawn bold: much darker than the same text
// in the regular weight of their face, at every resolution.
TEST_F(FichesTest, SheetTitlesAreDrawnBold) {
    for (int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        auto f = Ouvre(dpi);
        f->Action("Afficherdeuxfichesmatriel1")->trigger();
        QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
        ASSERT_NE(FDisjoncteurAmont, nullptr);
        for (const QLabel* titre : {FDisjoncteurAmont->stNom, FDisjoncteurAmont->lbTitreConstr}) {
            QFont regulier = titre->font();
            regulier.setBold(false);
            const QString texte = QStringLiteral("Disjoncteurs NX630");
            EXPECT_GT(Encre(titre->font(), texte), Encre(regulier, texte) * 5 / 4) << titre->objectName().toStdString();
        }
        delete FDisjoncteurAmont;
    }
}

// "MS Sans Serif" has one size, that of 96 dots per inch on a screen of
// device pixel ratio 1: elsewhere its outline successor draws in its place.
// Bold Tahoma is drawn with a bold face that is bold.
TEST_F(FichesTest, TheFaceThatDrawsADesignedFace) {
    const struct {
        const char* face;
        bool gras;
        int dpi;
        qreal ratio;
        const char* dessinee;
    } cas[] = {
        {"MS Sans Serif", false, 96, 1.0, "MS Sans Serif"},  {"MS Sans Serif", false, 120, 1.0, "Tahoma"},
        {"MS Sans Serif", false, 96, 1.25, "Tahoma"},        {"MS Sans Serif", false, 96, 2.0, "Tahoma"},
        {"MS Sans Serif", true, 120, 1.0, "Liberation Sans"}, {"Tahoma", false, 96, 1.0, "Tahoma"},
        {"Tahoma", true, 96, 1.0, "Liberation Sans"},         {"Tahoma", true, 144, 1.5, "Liberation Sans"},
        {"Arial", true, 96, 1.25, "Arial"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(FaceDessinee(QString::fromLatin1(c.face), c.gras, c.dpi, c.ratio), QString::fromLatin1(c.dessinee))
            << c.face << " " << c.gras << " " << c.dpi << " " << c.ratio;
    // The bold face is there and bold.
    const QFontInfo gras(PoliceConception(QStringLiteral("Tahoma"), 19, 96, true));
    EXPECT_EQ(gras.family(), QStringLiteral("Liberation Sans"));
    EXPECT_TRUE(gras.bold());
}

// Each sheet comes back where it was last put, at the next show of a new
// sheet and after a restart; each side's breaker sheet has its own place.
TEST_F(FichesTest, PlacementComesBackAtTheNextShow) {
    auto f = Ouvre();
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    ASSERT_NE(FDisjoncteurAmont, nullptr);
    const QPoint centre = FDisjoncteurAmont->pos();
    FDisjoncteurAmont->move(150, 90);
    QTest::mouseClick(FDisjoncteurAmont->bOK, Qt::LeftButton);
    {
        TRegistry u(HKEY_CURRENT_USER);
        ASSERT_TRUE(u.OpenKeyReadOnly(kCleProgramme + "\\FDisjoncteur"));
        EXPECT_EQ(u.ReadInteger("Placement.Left"), 150);
        EXPECT_EQ(u.ReadInteger("Placement.Top"), 90);
        EXPECT_EQ(u.ReadInteger("Placement.State"), 0);
    }
    // A new sheet (another device) opens there.
    QTest::keyClick(f->CmbxRefAmont, Qt::Key_Down);
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    ASSERT_TRUE(Montre(FDisjoncteurAmont, "KLX100B"));
    EXPECT_EQ(FDisjoncteurAmont->pos(), QPoint(150, 90));
    // The downstream sheet has its own place: centred the first time.
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    EXPECT_EQ(FDisjoncteurAval->pos(), centre);
    FDisjoncteurAval->move(300, 40);
    // Freed while shown (the program ends): the place is kept too.
    f->close();
    f.reset();
    EXPECT_EQ(FDisjoncteurAmont, nullptr);

    f = Ouvre();
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    EXPECT_EQ(FDisjoncteurAmont->pos(), QPoint(150, 90));
    EXPECT_EQ(FDisjoncteurAval->pos(), QPoint(300, 40));
    EXPECT_TRUE(erreurs.empty());
}

// A sheet dragged below the screen keeps that place for the rest of the
// run: the next sheet (another device) opens exactly there. At the next
// start it comes back whole: moved up just enough, its left edge where it
// was, its size unchanged.
TEST_F(FichesTest, ASheetDraggedBelowTheScreenStaysThereInTheRunAndComesBackWhole) {
    auto f = Ouvre();
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    ASSERT_NE(FDisjoncteurAmont, nullptr);
    const QRect zone = FDisjoncteurAmont->screen()->availableGeometry();
    const QSize taille = FDisjoncteurAmont->frameGeometry().size();
    const QPoint dessous(150, zone.bottom() + 1 + 19 - taille.height());
    FDisjoncteurAmont->move(dessous);
    QTest::mouseClick(FDisjoncteurAmont->bOK, Qt::LeftButton);
    QTest::keyClick(f->CmbxRefAmont, Qt::Key_Down);
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    ASSERT_TRUE(Montre(FDisjoncteurAmont, "KLX100B"));
    EXPECT_EQ(FDisjoncteurAmont->pos(), dessous);
    f->close();
    f.reset();

    f = Ouvre();
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    ASSERT_TRUE(Montre(FDisjoncteurAmont, "KLX100B"));
    EXPECT_EQ(FDisjoncteurAmont->frameGeometry().size(), taille);
    EXPECT_EQ(FDisjoncteurAmont->pos(), QPoint(150, zone.bottom() + 1 - taille.height()));
    EXPECT_TRUE(erreurs.empty());
}

// What does not show whole on the active page of a sheet: a text cut in
// its edit, label, check box or list, a list item out of sight, a control
// outside its parent (or over its group's title) or over a sibling.
std::vector<std::string> Defauts(const TFiche& f) {
    std::vector<std::string> defauts;
    const QWidget* page = f.PageControl1->currentWidget();
    auto nom = [](const QWidget* w) {
        return w->objectName().toStdString() + " \"" + w->property("text").toString().toStdString() + "\"";
    };
    for (const QWidget* w : page->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(page) || dynamic_cast<const TFSpread7*>(w) || w->parentWidget()->inherits("QAbstractScrollArea"))
            continue;
        const QFontMetrics fm(w->font());
        if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            QStyleOptionFrame opt;
            opt.initFrom(e);
            opt.lineWidth = e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e);
            const QRect r = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
            if (fm.horizontalAdvance(e->text()) > r.width() - 4 || fm.height() > r.height())
                defauts.push_back("cut edit " + nom(w) + ": " + e->text().toStdString());
        } else if (const auto* l = qobject_cast<const QLabel*>(w)) {
            const QRect besoin = fm.boundingRect(l->contentsRect(), static_cast<int>(l->alignment()) |
                                                                        (l->wordWrap() ? Qt::TextWordWrap : 0),
                                                 l->text());
            if (!l->contentsRect().contains(besoin)) defauts.push_back("cut label " + nom(w));
        } else if (const auto* c = qobject_cast<const QCheckBox*>(w)) {
            if (c->sizeHint().width() > c->width() || c->sizeHint().height() > c->height())
                defauts.push_back("cut check box " + nom(w));
        } else if (const auto* l = qobject_cast<const QListWidget*>(w)) {
            const int marge = dynamic_cast<const TListeCochee*>(w)
                                  ? l->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 8
                                  : 4;
            for (int i = 0; i < l->count(); ++i) {
                const QRect r = l->visualItemRect(l->item(i));
                if (!l->viewport()->rect().contains(r) || fm.horizontalAdvance(l->item(i)->text()) + marge > r.width())
                    defauts.push_back("cut list item " + l->objectName().toStdString() + ": " +
                                      l->item(i)->text().toStdString());
            }
        }
        const QWidget* parent = w->parentWidget();
        if (parent == page || parent->inherits("QAbstractScrollArea")) continue;
        QRect dedans = parent->rect();
        if (const auto* g = qobject_cast<const QGroupBox*>(parent)) {
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            dedans.setTop(g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g).bottom() + 1);
        }
        if (!dedans.contains(w->geometry())) defauts.push_back("outside its parent: " + nom(w));
        for (const QObject* o : parent->children()) {
            const auto* frere = qobject_cast<const QWidget*>(o);
            if (!frere || frere == w || !frere->isVisibleTo(page) || dynamic_cast<const TFSpread7*>(frere) ||
                frere->objectName() > w->objectName())
                continue;
            // Groups may share their edge rows (the frames lie inside).
            const QRect commun = frere->geometry() & w->geometry();
            const bool groupes = qobject_cast<const QGroupBox*>(w) && qobject_cast<const QGroupBox*>(frere);
            if (!commun.isEmpty() && !(groupes && std::min(commun.width(), commun.height()) <= 2))
                defauts.push_back("over each other: " + nom(w) + ", " + nom(frere));
        }
    }
    return defauts;
}

// Every device of the demo database shows whole on its sheet, both pages,
// at 96 and 120 dots per inch.
TEST_F(FichesTest, DemoDatabaseShowsWholeOnTheSheets) {
    test::TempDir demo;
    PrendBaseDemo(demo);
    for (int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        auto f = Ouvre(dpi);
        std::set<std::string> defauts;
        int vus = 0;
        auto verifie = [&](TFiche& fiche, const std::string& fichier) {
            for (QWidget* page : {fiche.tbInfos, fiche.tbData}) {
                fiche.PageControl1->setCurrentWidget(page);
                for (const std::string& d : Defauts(fiche)) defauts.insert(fichier + ": " + d);
            }
        };
        for (const auto& e : std::filesystem::directory_iterator(demo.Path())) {
            const std::string fichier = e.path().filename().string(), ext = e.path().extension().string();
            TEnteteFichier entete{};
            if (ext == ".itr") {
                TListeInterrupteurs liste;
                const int n = LitFichierAppareils(e.path().string(), sizeof(TInterrupteurRec), liste, entete);
                for (int k = 1; k <= n; ++k, ++vus) {
                    CreeFicheInterrupteur(7, 0, *liste.Get(k), entete);
                    FInterrupteur->show();
                    verifie(*FInterrupteur, fichier);
                    delete FInterrupteur;
                }
            } else if (ext == ".dug" || ext == ".dmi" || ext == ".dmd" || ext == ".dmt" || ext == ".dst") {
                TListeDisjoncteurs liste;
                const int n = LitFichierAppareils(e.path().string(), sizeof(TDisjoncteurRec), liste, entete);
                for (int k = 1; k <= n; ++k, ++vus) {
                    CreeFicheDisjoncteur(0, 0, *liste.Get(k), entete, true);
                    FDisjoncteurAmont->show();
                    verifie(*FDisjoncteurAmont, fichier);
                    delete FDisjoncteurAmont;
                }
            }
        }
        EXPECT_GT(vus, 100);
        for (const std::string& d : defauts) ADD_FAILURE() << d;
    }
}

// A breaker and a switch whose lists and title hold the widest texts their
// columns allow: every value at its column's bound with all its decimals,
// three references of 25 wide letters.
TDisjoncteurRec DisjoncteurLarge() {
    TDisjoncteurRec r = writer::Disjoncteur("LARGE", std::string(25, 'W'), 1, 9999.99);
    r.Ref_Decl.Set(std::string(25, 'M'));
    r.Ref_DR.Set(std::string(25, 'W'));
    r.Icm60 = r.Icm133 = r.Icm240 = r.Icm415 = r.Icm440 = r.Icm500 = r.Icm660 = r.Icm1000 = 2147483647.0f;
    r.Icu60 = r.Icu133 = r.Icu240 = r.Icu415 = r.Icu500 = 499999.99;
    r.Icu440 = 499.99, r.Icu660 = 49999.99, r.Icu1000 = 49999.99;
    r.IcuIT60 = r.IcuIT133 = r.IcuIT240 = r.IcuIT415 = r.IcuIT440 = r.IcuIT500 = r.IcuIT660 = r.IcuIT1000 = 49999.99;
    r.Cal20 = r.Cal25 = r.Cal30 = r.Cal35 = r.Cal40 = r.Cal45 = r.Cal50 = r.Cal55 = r.Cal60 = r.Cal65 = r.Cal70 = 9999.99;
    return r;
}
TInterrupteurRec InterrupteurLarge() {
    TInterrupteurRec r = writer::Interrupteur("LARGE", std::string(25, 'W'), 1, 99999.9);
    r.RefDecl.Set(std::string(25, 'M'));
    r.RefDR.Set(std::string(25, 'W'));
    r.Icm60 = r.Icm133 = r.Icm240 = r.Icm415 = r.Icm440 = r.Icm500 = r.Icm660 = r.Icm1000 = 2147483646.9;
    r.Tcw1 = r.Tcw2 = r.Tcw3 = r.Tcw4 = r.Tcw5 = 99.9f;
    r.Icw1 = r.Icw2 = r.Icw3 = r.Icw4 = r.Icw5 = 1000;
    r.Cal20 = r.Cal25 = r.Cal30 = r.Cal35 = r.Cal40 = r.Cal45 = r.Cal50 = r.Cal55 = r.Cal60 = r.Cal65 = r.Cal70 = 99999.9;
    return r;
}

// The widest values show whole in the lists and the title, at 96 and 120
// dots per inch, within the sheets' fixed sizes.
TEST_F(FichesTest, WidestValuesShowWholeInTheListsAndTheTitle) {
    for (int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        auto f = Ouvre(dpi);
        const TEnteteFichier entete = writer::Entete("Vorelec", "2024");
        CreeFicheDisjoncteur(0, 0, DisjoncteurLarge(), entete, true);
        CreeFicheInterrupteur(7, 0, InterrupteurLarge(), entete);
        for (TFiche* fiche : {static_cast<TFiche*>(FDisjoncteurAmont), static_cast<TFiche*>(FInterrupteur)}) {
            fiche->show();
            const QSize taille = fiche->size();
            ASSERT_TRUE(fiche->stNom->text().contains(QString(25, QLatin1Char('M'))));
            EXPECT_TRUE(fiche->findChild<QListWidget*>(QStringLiteral("liPdF"))->item(0)->text().contains(QStringLiteral("214748364")));
            for (const std::string& d : Defauts(*fiche))
                if (d.rfind("cut list item", 0) == 0 || d.rfind("cut label stNom", 0) == 0)
                    ADD_FAILURE() << fiche->objectName().toStdString() << ": " << d;
            EXPECT_EQ(fiche->size(), taille);
        }
        // Back to an ordinary device: the designed sizes again.
        delete FDisjoncteurAmont;
        CreeFicheDisjoncteur(0, 0, writer::Disjoncteur("R", "NX630", 1, 630), entete, true);
        FDisjoncteurAmont->show();
        EXPECT_EQ(FDisjoncteurAmont->stNom->font().pixelSize(), MetALEchelle(19, dpi));
        EXPECT_EQ(FDisjoncteurAmont->liIcu->font(), FDisjoncteurAmont->Panel10->font());
        delete FDisjoncteurAmont;
        delete FInterrupteur;
    }
}

// Pictures of both sheets on both pages to look at, not a test: CTest does
// not list it (run build/tests/app/app_FichesTest
// --gtest_filter=FichesTest.Capture); skipped unless TREV_CAPTURE_FICHES
// names the folder to write them into. On the
// database of TREV_CAPTURE_DB (the demo database, for instance), at the
// resolution TREV_CAPTURE_DPI.
TEST_F(FichesTest, Capture) {
    const char* sortie = std::getenv("TREV_CAPTURE_FICHES");
    if (!sortie) GTEST_SKIP() << "TREV_CAPTURE_FICHES names no folder to write into";
    if (const char* base = std::getenv("TREV_CAPTURE_DB")) params.BaseDonnees = base;
    const char* dpiTexte = std::getenv("TREV_CAPTURE_DPI");
    const int dpi = dpiTexte ? std::atoi(dpiTexte) : 96;
    auto f = Ouvre(dpi);
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    auto capture = [&](TFiche* fiche, const char* nom) {
        ASSERT_NE(fiche, nullptr) << nom;
        const QString d = QString::fromLocal8Bit(sortie) + QStringLiteral("/%1-%2-").arg(QString::fromLatin1(nom)).arg(dpi);
        EXPECT_TRUE(fiche->grab().save(d + QStringLiteral("fiche.png"), "PNG"));
        fiche->PageControl1->setCurrentWidget(fiche->tbInfos);
        EXPECT_TRUE(fiche->grab().save(d + QStringLiteral("informations.png"), "PNG"));
    };
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    capture(FDisjoncteurAmont, "disjoncteur-amont");
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    capture(FDisjoncteurAval, "disjoncteur-aval");
    f->Model().CodeFonction = 102;
    f->Model().PlaceSpinner();
    f->Reflete();
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    capture(FInterrupteur, "interrupteur");
    // The bold title's face beside the regular one, line under line.
    {
        const QFont gras = FDisjoncteurAmont->stNom->font();
        QFont regulier = gras;
        regulier.setBold(false);
        const QFont page = FDisjoncteurAmont->Panel10->font();
        const QFontMetrics fm(gras);
        QImage image(fm.horizontalAdvance(FDisjoncteurAmont->stNom->text()) + 420, 4 * fm.height() + 16,
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        int y = 4;
        for (const auto& [f, nom] : {std::pair{gras, "bold"}, {regulier, "regular"}, {page, "page"}}) {
            p.setFont(f);
            y += QFontMetrics(f).height();
            p.drawText(4, y, FDisjoncteurAmont->stNom->text() + QStringLiteral("  (%1 %2 %3px)")
                                                                     .arg(QString::fromLatin1(nom), QFontInfo(f).family())
                                                                     .arg(f.pixelSize()));
        }
        p.end();
        EXPECT_TRUE(image.save(QString::fromLocal8Bit(sortie) + QStringLiteral("/gras-%1.png").arg(dpi), "PNG"));
    }
    // The widest values.
    const TEnteteFichier entete = writer::Entete("Vorelec", "2024");
    delete FDisjoncteurAmont;
    CreeFicheDisjoncteur(0, 0, DisjoncteurLarge(), entete, true);
    FDisjoncteurAmont->show();
    capture(FDisjoncteurAmont, "disjoncteur-large");
    delete FInterrupteur;
    CreeFicheInterrupteur(7, 0, InterrupteurLarge(), entete);
    FInterrupteur->show();
    capture(FInterrupteur, "interrupteur-large");
}

}  // namespace
}  // namespace trev
