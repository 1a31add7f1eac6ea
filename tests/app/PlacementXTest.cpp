// The main window's placement on a real X server, with a window manager
// and without one: eleven starts and closes leave the window where it was.
// The data sheets and the about box under the window manager: where they
// show, and where a sheet's place is stored; the about box chosen from the
// menu shows on the screen what it paints.
// The test starts its own server (Xvfb) and window manager (openbox) when
// they are installed, and skips otherwise; it never uses the display it
// may have been started from.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "app/About.h"
#include "app/Echelle.h"
#include "app/Environnement.h"
#include "app/Programme.h"
#include "app/StockageRegistre.h"
#include "app/UTrevalonder.h"
#include "platform/Registry.h"
#include "sheets/UListeProt.h"
#include "tests/app/Fixture.h"
#include "tests/app/ServeurX.h"
#include "tests/support/TempDir.h"

namespace {

using namespace trev;

class PlacementX : public ::testing::Test {
protected:
    void SetUp() override {
        if (test::EcranX().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
        test::EcritBaseTest(base.Path());
        base.Write("Trevalonder7DB.inf", "");
        SetRegistryDir(hives.Dir());
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(kCleProgramme, true));
        reg.WriteString("DataBase", base.Dir());
        reg.WriteInteger("Placement.Left", 200);
        reg.WriteInteger("Placement.Top", 208);
    }
    void TearDown() override {
        test::Arrete(gestionnaire);
        SetRegistryDir("");
        RacineRegistre() = TRacine::CurrentUser;
    }

    // Starts openbox on the server; false when it is not installed or did
    // not get ready.
    bool DemarreGestionnaire() {
        gestionnaire = test::DemarreOpenbox(hives.Path());
        return gestionnaire > 0;
    }

    // Waits until the window is shown and, under a window manager, framed;
    // then until it has stayed in place for a while, so that any move the
    // program asked for has been made.
    static void Pose(QWidget& w, bool cadre) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        if (cadre) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return w.geometry().topLeft() != w.pos(); }, 5000));
        }
        QRect avant = w.frameGeometry();
        for (int stable = 0, essai = 0; stable < 5 && essai < 100; ++essai) {
            QTest::qWait(50);
            stable = w.frameGeometry() == avant ? stable + 1 : 0;
            avant = w.frameGeometry();
        }
    }

    // A start of the program: the main window at `dpi` from the settings,
    // shown.
    std::unique_ptr<TForm1> Demarre(int dpi, bool cadre) {
        TDemarrage env = EnvironnementProgramme();
        env.TermineProcessus = [](int code) { ADD_FAILURE() << "exit " << code; };
        TParametresDemarrage& p = params.emplace_back();
        LitParametresDemarrage({}, env, p);
        auto f = std::make_unique<TForm1>(p, dpi);
        f->MontreErreur = [](const std::string& e) { ADD_FAILURE() << e; };
        f->show();
        Pose(*f, cadre);
        return f;
    }

    // Starts, shows and closes the main window `fois` times; the frame's
    // positions as shown, and as stored after each close.
    void Demarrages(int fois, bool cadre) {
        for (int run = 0; run < fois; ++run) {
            SCOPED_TRACE(run);
            auto f = Demarre(96, cadre);
            EXPECT_EQ(f->pos(), QPoint(200, 208));
            f->close();
            TStockageRegistre store(1, kCleProgramme);
            EXPECT_EQ(store.Lit("Placement.Left"), std::optional<TValeur>(int32_t{200}));
            EXPECT_EQ(store.Lit("Placement.Top"), std::optional<TValeur>(int32_t{208}));
        }
    }

    static void Place(const std::string& cle, int gauche, int haut) {
        TRegistry reg(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(cle, true));
        reg.WriteInteger("Placement.Left", gauche);
        reg.WriteInteger("Placement.Top", haut);
    }

    // Windows put back partly off the screen come back whole: the main
    // window placed at the right edge at one resolution and started at the
    // other, a sheet dragged below the screen, a window larger than the
    // screen. The frame counts; the size does not change; a place that
    // fits is kept exactly.
    void Entieres(bool cadre) {
        const std::string cleFiche = kCleProgramme + "\\FDisjoncteur";
        for (const auto& [avant, apres] : {std::pair{96, 120}, std::pair{120, 96}}) {
            SCOPED_TRACE(std::to_string(avant) + " dpi, then " + std::to_string(apres));
            auto f = Demarre(avant, cadre);
            const QRect zone = f->screen()->availableGeometry();
            const int gauche = zone.right() + 1 - f->frameGeometry().width(), haut = zone.top() + 40;
            f.reset();
            Place(kCleProgramme, gauche, haut);
            f = Demarre(apres, cadre);
            const QRect c = f->frameGeometry();
            EXPECT_EQ(f->size(), QSize(MetALEchelle(649, apres), MetALEchelle(583, apres)));
            if (apres > avant) {  // moved in by the difference of width
                EXPECT_EQ(c.right(), zone.right()) << c.left() << " " << c.width();
            } else {  // it fits: kept exactly
                EXPECT_EQ(c.left(), gauche);
            }
            EXPECT_EQ(c.top(), haut);
            EXPECT_TRUE(zone.contains(c));

            // The upstream sheet, its frame dragged 19 pixels below the
            // screen: it comes back with its bottom edge on the screen's.
            f->Action("Afficherdeuxfichesmatriel1")->trigger();
            QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
            ASSERT_NE(FDisjoncteurAmont, nullptr);
            Pose(*FDisjoncteurAmont, cadre);
            const QSize taille = FDisjoncteurAmont->frameGeometry().size();
            f.reset();
            Place(cleFiche, 100, zone.bottom() + 1 + 19 - taille.height());
            f = Demarre(apres, cadre);
            QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
            ASSERT_NE(FDisjoncteurAmont, nullptr);
            Pose(*FDisjoncteurAmont, cadre);
            const QRect fiche = FDisjoncteurAmont->frameGeometry();
            EXPECT_EQ(fiche.size(), taille);
            EXPECT_EQ(fiche.top(), zone.bottom() + 1 - taille.height());
            // Wider than the screen (at 120 dots per inch on a scaled
            // screen), a dialog is put against its left edge by the window
            // manager.
            if (taille.width() <= zone.width()) {
                EXPECT_EQ(fiche.left(), 100);
            } else {
                EXPECT_TRUE(zone.contains(fiche.topLeft()));
            }
            f.reset();
        }
        // Larger than the screen (at twice the design resolution): the top
        // left corner comes onto the screen, and stays where it is on it.
        Place(kCleProgramme, -40, -10);
        auto f = Demarre(192, cadre);
        const QRect zone = f->screen()->availableGeometry();
        ASSERT_GT(f->frameGeometry().height(), zone.height());
        EXPECT_EQ(f->frameGeometry().topLeft(), zone.topLeft());
        EXPECT_EQ(f->size(), QSize(MetALEchelle(649, 192), MetALEchelle(583, 192)));
        f.reset();
        Place(kCleProgramme, 100, 60);
        f = Demarre(192, cadre);
        EXPECT_EQ(f->frameGeometry().topLeft(), QPoint(100, 60));
    }

    // The place stored for the window name `cle` (the frame's top left
    // corner); none when there is none.
    static std::optional<QPoint> Stockee(const std::string& cle) {
        TStockageRegistre store(1, cle);
        const auto gauche = store.Lit("Placement.Left"), haut = store.Lit("Placement.Top");
        int32_t x = 0, y = 0;
        if (!gauche || !haut || !EntierDe(*gauche, x) || !EntierDe(*haut, y)) return std::nullopt;
        return QPoint(x, y);
    }

    // Gives the main window the activation and `liste` the focus, then
    // presses each key through the X server, `intervalle` milliseconds
    // apart, while the program goes on with its events.
    static void Touches(TForm1& f, QWidget* liste, const std::vector<unsigned long>& touches, int intervalle) {
        f.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == f.windowHandle(); }, 5000));
        liste->setFocus(Qt::TabFocusReason);
        for (unsigned long k : touches) {
            ASSERT_TRUE(test::FrappeX(k));
            QTest::qWait(intervalle);
        }
    }

    test::TempDir base, hives;
    // The start-up parameters of each start, which its window keeps.
    std::list<TParametresDemarrage> params;
    pid_t gestionnaire = -1;
};

TEST_F(PlacementX, ElevenStartsUnderAWindowManagerLeaveTheWindowWhereItWas) {
    if (!DemarreGestionnaire()) GTEST_SKIP() << "openbox is not installed or did not start";
    Demarrages(11, true);
}

TEST_F(PlacementX, ElevenStartsWithoutAWindowManagerLeaveTheWindowWhereItWas) { Demarrages(11, false); }

TEST_F(PlacementX, WindowsPutBackPartlyOffTheScreenShowWholeUnderAWindowManager) {
    if (!DemarreGestionnaire()) GTEST_SKIP() << "openbox is not installed or did not start";
    Entieres(true);
}

TEST_F(PlacementX, WindowsPutBackPartlyOffTheScreenShowWholeWithoutAWindowManager) { Entieres(false); }

// Quick changes on the main window re-create the upstream sheet at each
// step, often before the window manager has framed the one before: each
// new sheet shows where the one it replaces stood, and the place stored is
// the place shown. The keys come through the X server, as a keyboard's
// do, so that each reaches the program in order with the window manager's
// answers about the sheet it replaces.
TEST_F(PlacementX, SheetsReplacedByQuickChangesShowWhereTheirPredecessorStood) {
    if (!DemarreGestionnaire()) GTEST_SKIP() << "openbox is not installed or did not start";
    if (!test::ClavierX()) GTEST_SKIP() << "no key presses through the X server (libX11, libXtst)";
    auto f = Demarre(96, true);
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    ASSERT_EQ(f->CmbxCalibreAmont->count(), 2);
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    ASSERT_NE(FDisjoncteurAmont, nullptr);
    Pose(*FDisjoncteurAmont, true);
    const QPoint place = FDisjoncteurAmont->pos();
    const QPointer<TFDisjoncteur> premiere(FDisjoncteurAmont);

    std::vector<unsigned long> touches;
    for (int i = 0; i < 16; ++i) touches.push_back(i % 2 == 0 ? test::kToucheBas : test::kToucheHaut);
    Touches(*f, f->CmbxCalibreAmont, touches, 40);
    ASSERT_NE(FDisjoncteurAmont, nullptr);
    EXPECT_TRUE(premiere.isNull());
    Pose(*FDisjoncteurAmont, true);
    const QPoint apres = FDisjoncteurAmont->pos();
    EXPECT_LE((apres - place).manhattanLength(), 3) << place.x() << "," << place.y() << " then " << apres.x() << ","
                                                    << apres.y();
    // Stored by the last sheet replaced, then by the one shown as it closes.
    EXPECT_EQ(Stockee(kCleProgramme + "\\FDisjoncteur"), std::optional<QPoint>(apres));
    QTest::mouseClick(FDisjoncteurAmont->bOK, Qt::LeftButton);
    EXPECT_EQ(Stockee(kCleProgramme + "\\FDisjoncteur"), std::optional<QPoint>(apres));
}

// A sheet put partly beyond the right edge of the screen in this run keeps
// that place when a change replaces it, and it is stored so; at the next
// start the stored place is moved in, so that the sheet shows whole.
TEST_F(PlacementX, ASheetPutPartlyOffTheScreenKeepsItsPlaceUntilTheNextStart) {
    if (!DemarreGestionnaire()) GTEST_SKIP() << "openbox is not installed or did not start";
    if (!test::ClavierX()) GTEST_SKIP() << "no key presses through the X server (libX11, libXtst)";
    const std::string cleFiche = kCleProgramme + "\\FDisjoncteur";
    auto f = Demarre(96, true);
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    ASSERT_NE(FDisjoncteurAmont, nullptr);
    Pose(*FDisjoncteurAmont, true);
    const QRect zone = FDisjoncteurAmont->screen()->availableGeometry();
    const QSize taille = FDisjoncteurAmont->frameGeometry().size();
    // Dragged by its title bar towards two thirds beyond the right edge;
    // the window manager's edge resistance holds it back a little.
    const QPoint prise = FDisjoncteurAmont->pos() + QPoint(taille.width() / 2, 8);
    const QPoint vers(zone.right() + 1 - taille.width() / 3, zone.top() + 50);
    ASSERT_TRUE(test::GlisseX(prise, prise + vers - FDisjoncteurAmont->pos()));
    Pose(*FDisjoncteurAmont, true);
    const QPoint dehors = FDisjoncteurAmont->pos();
    ASSERT_GT(FDisjoncteurAmont->frameGeometry().right(), zone.right() + taille.width() / 3)
        << dehors.x() << "," << dehors.y();

    const QPointer<TFDisjoncteur> premiere(FDisjoncteurAmont);
    Touches(*f, f->CmbxCalibreAmont, {test::kToucheBas}, 0);
    ASSERT_NE(FDisjoncteurAmont, nullptr);
    EXPECT_TRUE(premiere.isNull());
    Pose(*FDisjoncteurAmont, true);
    EXPECT_EQ(FDisjoncteurAmont->pos(), dehors);
    EXPECT_EQ(FDisjoncteurAmont->frameGeometry().size(), taille);
    EXPECT_EQ(Stockee(cleFiche), std::optional<QPoint>(dehors));
    f.reset();
    EXPECT_EQ(Stockee(cleFiche), std::optional<QPoint>(dehors));

    // The next start: moved in just enough, its top where it was.
    f = Demarre(96, true);
    QTest::mouseClick(f->JvSpeedButton2, Qt::LeftButton);
    ASSERT_NE(FDisjoncteurAmont, nullptr);
    Pose(*FDisjoncteurAmont, true);
    const QRect fiche = FDisjoncteurAmont->frameGeometry();
    EXPECT_EQ(fiche.size(), taille);
    if (taille.width() <= zone.width()) {
        EXPECT_EQ(fiche.right(), zone.right());
    }
    EXPECT_EQ(fiche.top(), dehors.y());
    EXPECT_TRUE(zone.contains(fiche.topLeft()));
}

// The about box opens at the same place each time, its frame centred on
// the screen.
TEST_F(PlacementX, TheAboutBoxOpensAtTheSamePlaceEachTime) {
    if (!DemarreGestionnaire()) GTEST_SKIP() << "openbox is not installed or did not start";
    auto f = Demarre(96, true);
    TAboutBox about(nullptr, 96);
    AboutBox = &about;
    std::vector<QRect> cadres;
    for (int fois = 0; fois < 2; ++fois) {
        QTimer::singleShot(0, [&] {
            Pose(about, true);
            cadres.push_back(about.frameGeometry());
            QTest::mouseClick(about.OKButton, Qt::LeftButton);
        });
        f->Action("Apropos1")->trigger();
        ASSERT_FALSE(about.isVisible());
    }
    AboutBox = nullptr;
    ASSERT_EQ(cadres.size(), 2u);
    EXPECT_EQ(cadres[0], cadres[1]);
    const QRect zone = about.screen()->availableGeometry();
    for (const QRect& c : cadres) {
        EXPECT_LE(std::abs(c.center().x() - zone.center().x()), 1) << c.x() << "," << c.y();
        EXPECT_LE(std::abs(c.center().y() - zone.center().y()), 1) << c.x() << "," << c.y();
    }
}

// The about box chosen from the menu by real clicks shows on the screen what
// it paints: the screen's pixels over the box, read back from the server,
// are those of the box's own rendering, at its first showing and at the
// next. The windows are made as the program makes them (the box created at
// start-up, before the main window shows). After the box, the top panel's
// button opens the upstream sheet, as the menu's closing ends its press.
TEST_F(PlacementX, TheAboutBoxChosenFromTheMenuShowsWhatItPaints) {
    if (!DemarreGestionnaire()) GTEST_SKIP() << "openbox is not installed or did not start";
    if (!test::ClavierX()) GTEST_SKIP() << "no clicks through the X server (libX11, libXtst)";
    TDemarrage env = EnvironnementProgramme();
    env.TermineProcessus = [](int code) { ADD_FAILURE() << "exit " << code; };
    LitParametresDemarrage({}, env);
    AvecFenetresProgramme([&](TForm1& f) {
        f.MontreErreur = [](const std::string& e) { ADD_FAILURE() << e; };
        f.show();
        Pose(f, true);
        EXPECT_NE(AboutBox, nullptr);
        if (!AboutBox) return 0;
        TAboutBox& about = *AboutBox;
        for (int fois = 0; fois < 2; ++fois) {
            SCOPED_TRACE(fois);
            f.activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == f.windowHandle(); }, 5000));
            // Each step runs from the loop of the moment (the menu's, the
            // box's, the sheet's): the clicks go through the server.
            double accord = -1;
            bool fini = false;
            int etape = 0, attente = 0;
            QRect avant;
            QTimer pas;
            pas.setInterval(50);
            QObject::connect(&pas, &QTimer::timeout, [&] {
                if (++attente > 200) {
                    ADD_FAILURE() << "stuck at step " << etape;
                    fini = true;
                    pas.stop();
                    return;
                }
                switch (etape) {
                case 0:  // drop the menu
                    test::CliqueX(f.JvSpeedButton3->mapToGlobal(f.JvSpeedButton3->rect().center()));
                    ++etape;
                    break;
                case 1:  // choose "A propos ..."
                    if (!f.AdvPopupMenu1->isVisible()) break;
                    if (const QRect r = f.AdvPopupMenu1->actionGeometry(f.Action("Apropos1")); r.isValid()) {
                        test::CliqueX(f.AdvPopupMenu1->mapToGlobal(r.center()));
                        ++etape;
                    }
                    break;
                case 2:  // the box shown, framed and still
                    if (!about.isVisible() || !about.windowHandle() || !about.windowHandle()->isExposed() ||
                        about.frameGeometry() == about.geometry())
                        break;
                    if (about.frameGeometry() != avant) {
                        avant = about.frameGeometry();
                        attente = std::min(attente, 150);
                        break;
                    }
                    {
                        const QImage attendu = about.grab().toImage().convertToFormat(QImage::Format_RGB32);
                        const QRect g = about.geometry();
                        const QImage vu = about.screen()
                                              ->grabWindow(0, g.x(), g.y(), g.width(), g.height())
                                              .toImage()
                                              .convertToFormat(QImage::Format_RGB32);
                        const int w = std::min(attendu.width(), vu.width()), h = std::min(attendu.height(), vu.height());
                        qint64 memes = 0;
                        for (int y = 0; y < h; ++y)
                            for (int x = 0; x < w; ++x) memes += attendu.pixel(x, y) == vu.pixel(x, y);
                        accord = w > 0 && h > 0 ? double(memes) / (double(w) * h) : 0;
                    }
                    test::CliqueX(about.OKButton->mapToGlobal(about.OKButton->rect().center()));
                    ++etape;
                    break;
                case 3:  // the upstream sheet that follows, closed
                    if (about.isVisible() || !FDisjoncteurAmont || !FDisjoncteurAmont->isVisible()) break;
                    FDisjoncteurAmont->close();
                    ++etape;
                    break;
                default:
                    if (FDisjoncteurAmont) break;
                    fini = true;
                    pas.stop();
                }
            });
            pas.start();
            EXPECT_TRUE(QTest::qWaitFor([&] { return fini; }, 20000));
            pas.stop();
            EXPECT_GE(accord, 0.9) << "share of the box's pixels shown on the screen";
        }
        return 0;
    });
}

}  // namespace

int main(int argc, char** argv) { return trev::test::MainServeurX(argc, argv); }
