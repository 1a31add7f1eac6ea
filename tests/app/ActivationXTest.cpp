// Which window is active once a data sheet is shown, under a real window
// manager (openbox on an X server of the test's own): a window manager
// gives the activation to a window that maps unless told not to, which the
// offscreen platform does not show. The keys are sent to the window that
// has the keyboard focus, as the X server sends them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <string>
#include <vector>

#include "sheets/UFicheInter.h"
#include "sheets/UListeProt.h"
#include "tests/app/FenetreFixture.h"
#include "tests/app/ServeurX.h"
#include "tools/Writer.h"

namespace {

using namespace trev;

class ActivationX : public test::FenetreTest {
protected:
    void SetUp() override {
        if (test::EcranX().empty()) GTEST_SKIP() << "Xvfb is not installed or did not start";
        gestionnaire = test::DemarreOpenbox(registre.Path());
        if (gestionnaire < 0) GTEST_SKIP() << "openbox is not installed or did not start";
        // Alpha with four moulded-case ratings, each its own device.
        namespace w = writer;
        w::EcritCatalogue(dir.Path() / "ALP.dug", w::Entete("Alpha", "2020"),
                          std::vector<TDisjoncteurRec>{
                              w::Disjoncteur("A-MC-100", "KLX100", 1, 100),
                              w::Disjoncteur("A-MC-160", "KLX160", 1, 160),
                              w::Disjoncteur("A-MC-250", "KLX250", 1, 250),
                              w::Disjoncteur("A-MC-400", "KLX400", 1, 400),
                          });
    }
    void TearDown() override { test::Arrete(gestionnaire); }

    // The window that the X server's keyboard focus is on, as Qt knows it.
    static QWindow* Focalisee() { return QGuiApplication::focusWindow(); }
    // The keyboard focus comes to `w` within five seconds. (A sheet counts
    // as an active window for Qt while its main window is: the focus
    // tells them apart.)
    static bool Focalise(const QWidget* w) {
        return QTest::qWaitFor([w] { return Focalisee() && Focalisee() == w->windowHandle(); }, 5000);
    }
    // Activates `w` through the window manager.
    static bool Active(QWidget* w) {
        w->activateWindow();
        return Focalise(w);
    }
    // The window manager's answer to a window that maps: the activation
    // moves away from `fenetre` then, or not within a second.
    static void LaisseAgir(const QWidget& fenetre) {
        [[maybe_unused]] const bool partie =
            QTest::qWaitFor([&] { return Focalisee() != fenetre.windowHandle(); }, 1000);
    }

    // Two sheets: the downstream sheet opened with its button (it takes
    // the activation) and closed again; the main window active. The sheet,
    // none when a step failed.
    QPointer<TFDisjoncteur> OuverteEtFermee(TForm1& f) {
        if (!QTest::qWaitForWindowExposed(&f) || !Active(&f)) return {};
        f.Action("Afficherdeuxfichesmatriel1")->trigger();
        QTest::mouseClick(f.JvSpeedButton1, Qt::LeftButton);
        const QPointer<TFDisjoncteur> fiche(FDisjoncteurAval);
        if (!fiche) return {};
        EXPECT_TRUE(Focalise(fiche));
        QTest::mouseClick(fiche->bOK, Qt::LeftButton);
        if (fiche->isVisible() || !Active(&f)) return {};
        return fiche;
    }
    // `fiche` shows, and the main window keeps the activation and its
    // focused control `liste`.
    static void ResteActive(TForm1& f, TFiche& fiche, const QWidget* liste) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fiche));
        LaisseAgir(f);
        EXPECT_TRUE(fiche.isVisible());
        EXPECT_EQ(Focalisee(), f.windowHandle());
        EXPECT_TRUE(f.isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), liste);
    }

    pid_t gestionnaire = -1;
};

// Two sheets: the downstream sheet opened with its button is activated;
// then each Down on the downstream ratings re-creates it for the new
// device, and the main window stays active, so the next Down steps on
// through the ratings. The sheet shown so, closed and opened again with its
// button, is activated.
TEST_F(ActivationX, ASheetRefreshedByAChangeOnTheMainWindowLeavesItActive) {
    auto f = Ouvre();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    ASSERT_TRUE(Active(f.get()));
    f->Action("Afficherdeuxfichesmatriel1")->trigger();
    ASSERT_GE(f->CmbxCalibreAval->count(), 3);
    ASSERT_EQ(f->CmbxCalibreAval->currentIndex(), 0);

    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    ASSERT_NE(FDisjoncteurAval, nullptr);
    EXPECT_TRUE(Focalise(FDisjoncteurAval));

    ASSERT_TRUE(Active(f.get()));
    f->CmbxCalibreAval->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), f->CmbxCalibreAval);
    const char* montres[] = {"KLX160", "KLX250"};
    for (int pas = 1; pas <= 2; ++pas) {
        SCOPED_TRACE(pas);
        const QPointer<TFDisjoncteur> avant(FDisjoncteurAval);
        QWindow* cible = Focalisee();
        ASSERT_NE(cible, nullptr);
        QTest::keyClick(cible, Qt::Key_Down);
        ASSERT_NE(FDisjoncteurAval, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FDisjoncteurAval));
        LaisseAgir(*f);
        EXPECT_EQ(f->CmbxCalibreAval->currentIndex(), pas);
        EXPECT_TRUE(avant.isNull());
        EXPECT_TRUE(FDisjoncteurAval->stNom->text().startsWith(QString::fromLatin1(montres[pas - 1])))
            << FDisjoncteurAval->stNom->text().toStdString();
        EXPECT_TRUE(FDisjoncteurAval->isVisible());
        EXPECT_EQ(Focalisee(), f->windowHandle());
        EXPECT_TRUE(f->isActiveWindow());
        EXPECT_EQ(QApplication::focusWidget(), f->CmbxCalibreAval);
    }

    const QPointer<TFDisjoncteur> fiche(FDisjoncteurAval);
    QTest::mouseClick(fiche->bOK, Qt::LeftButton);
    ASSERT_FALSE(fiche->isVisible());
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    EXPECT_EQ(FDisjoncteurAval, fiche);
    EXPECT_TRUE(Focalise(fiche));
    EXPECT_TRUE(erreurs.empty());
}

// Two sheets: the downstream breaker sheet that the user opened and closed,
// the switch sheet opened for a coordination, then the breaker's type back
// on the main window: the breaker's sheet shown for that change leaves the
// main window active, with the keyboard focus where it was.
TEST_F(ActivationX, ABreakerSheetShownAgainForAChangeBackLeavesTheMainWindowActive) {
    auto f = Ouvre();
    const QPointer<TFDisjoncteur> disjoncteur = OuverteEtFermee(*f);
    ASSERT_FALSE(disjoncteur.isNull());

    // Coordination: the downstream type becomes "Interrupteur"; the switch
    // sheet opened with its button.
    f->Model().CodeFonction = 101;
    f->Model().PlaceSpinner();
    f->Reflete();
    ASSERT_EQ(f->CmbxTypeAval->currentIndex(), 7);
    QTest::mouseClick(f->JvSpeedButton1, Qt::LeftButton);
    ASSERT_NE(FInterrupteur, nullptr);
    EXPECT_TRUE(Focalise(FInterrupteur));
    EXPECT_TRUE(disjoncteur.isNull());

    ASSERT_TRUE(Active(f.get()));
    f->CmbxRefAval->setFocus(Qt::TabFocusReason);
    // Back to selectivity: the breaker's type comes back, and its sheet.
    f->Model().CodeFonction = 12;
    f->Model().PlaceSpinner();
    f->Reflete();
    ASSERT_NE(FDisjoncteurAval, nullptr);
    EXPECT_EQ(FInterrupteur, nullptr);
    ResteActive(*f, *FDisjoncteurAval, f->CmbxRefAval);
    EXPECT_TRUE(erreurs.empty());
}

// The sheet buttons' handler run for a change on the main window (the
// window as sender) when the side's sheet of the same device was opened by
// the user, then closed: the sheet shown again leaves the main window
// active, as a new sheet shown so does. (The window system was told at the
// sheet's first show that it takes the activation.)
TEST_F(ActivationX, AHiddenSheetShownAgainForAChangeLeavesTheMainWindowActive) {
    auto f = Ouvre();
    const QPointer<TFDisjoncteur> fiche = OuverteEtFermee(*f);
    ASSERT_FALSE(fiche.isNull());
    f->CmbxCalibreAval->setFocus(Qt::TabFocusReason);
    f->BtnCaracAvalClick(TControle::Fenetre);
    ASSERT_EQ(FDisjoncteurAval, fiche);
    ResteActive(*f, *fiche, f->CmbxCalibreAval);
    EXPECT_TRUE(erreurs.empty());
}

}  // namespace

int main(int argc, char** argv) { return trev::test::MainServeurX(argc, argv); }
