// The data sheets opened from the main window under the offscreen
// platform: the sheet buttons in the one-sheet and the two-sheet modes,
// reuse and freeing, the refresh of a visible sheet after a change of its
// side, and the sheets' placement kept through the settings store.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <set>

#include <sys/wait.h>

#include "app/Demarrage.h"
#include "app/Styles.h"
#include "app/UTrevalonder.h"
#include "catalog/Catalogue.h"
#include "common/FormatSettings.h"
#include "platform/Application.h"
#include "platform/Registry.h"
#include "sheets/UFicheInter.h"
#include "sheets/UListeProt.h"
#include "tests/app/FenetreFixture.h"
#include "tests/app/Fixture.h"
#include "tests/support/TempDir.h"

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
    // The top panel's button drops its menu: no sheet.
    QTimer::singleShot(0, [&] { f->AdvPopupMenu1->close(); });
    QTest::mouseClick(f->JvSpeedButton3, Qt::LeftButton);
    EXPECT_EQ(FDisjoncteurAmont, nullptr);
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
    // The top panel's button is wired to the same handler: its click (here
    // the program's, which drops the menu first) shows the same sheet.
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
    ASSERT_TRUE(PrendBaseDemo(demo));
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
}

}  // namespace
}  // namespace trev
