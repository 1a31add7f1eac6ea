// The main window under the offscreen platform: its make-up, its layout at
// 96 and 120 dots per inch, and the cascade driven through the widgets as a
// user would.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWheelEvent>
#include <QtMath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include <sys/wait.h>

#include "app/Demarrage.h"
#include "app/Environnement.h"
#include "app/UTrevalonder.h"
#include "common/FormatSettings.h"
#include "platform/Application.h"
#include "platform/Registry.h"
#include "platform/TaskDialog.h"
#include "tests/app/FenetreFixture.h"
#include "tests/app/Fixture.h"
#include "tests/support/TempDir.h"

namespace trev {
namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

class WindowTest : public test::FenetreTest {
protected:
    static QStringList Items(const QComboBox* cb) {
        QStringList out;
        for (int i = 0; i < cb->count(); ++i) out << cb->itemText(i);
        return out;
    }
};

TEST_F(WindowTest, MakeUpOfTheWindow) {
    params.EtiquetteTitre = "TEST";
    TForm1 f(params, 96);
    EXPECT_EQ(f.windowTitle(), Q("Association et sélectivité[TEST]"));
    EXPECT_EQ(f.AdvSmoothLabel1->Text(), f.windowTitle());
    EXPECT_EQ(f.size(), QSize(649, 583));
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowMinimizeButtonHint);

    const struct {
        const char* nom;
        const char* bulle;
    } bulles[] = {
        {"JvDirectoryEdit1", "Emplacement de la base de données consultée"},
        {"SmoothSpinner", "Sélectionnez et faites tourner la molette \npour sélectionner une fonction"},
        {"Cmbx_Constructeur", "Catalogue de la protection"},
        {"CmbxNormeAmont", "Norme"},
        {"CmbxTypeAmont", "Type de protection"},
        {"CmbxCalibreAmont", "Calibre"},
        {"CmbxRefAmont", "Référence de la protection"},
        {"JvSpeedButton2", "Voir la fiche de la protection"},
        {"JvSpeedButton1", "Voir la fiche de la protection"},
        {"IInst", "I instantané"},
    };
    for (const auto& b : bulles) {
        const QWidget* w = f.findChild<QWidget*>(QString::fromLatin1(b.nom));
        ASSERT_NE(w, nullptr) << b.nom;
        EXPECT_EQ(w->toolTip(), Q(b.bulle)) << b.nom;
    }
    for (const char* nom : {"AdvSmoothPanel1", "LabRepBD", "JvSpeedButton3", "Image1", "Image2", "Image3", "Image4",
                            "Panel1", "Panel2", "Panel3", "dxfGroupBox1", "dxfGroupBox2", "JvLabel1", "JvLabel2",
                            "Label2", "Label7", "MmResultat", "Cmbx_ConstructeurAval", "CmbxNormeAval",
                            "CmbxTypeAval", "CmbxCalibreAval", "CmbxRefAval"})
        EXPECT_NE(f.findChild<QWidget*>(QString::fromLatin1(nom)), nullptr) << nom;

    EXPECT_EQ(f.LabRepBD->text(), Q("Base de données :"));
    EXPECT_EQ(f.Panel1->Caption(), Q("  Fonction"));
    EXPECT_EQ(f.Panel2->Caption(), Q("  Recherche"));
    EXPECT_EQ(f.Panel3->Caption(), Q("  Résultat"));
    EXPECT_EQ(f.JvLabel1->Text(), Q("Amont"));
    EXPECT_EQ(f.JvLabel2->Text(), Q("Aval"));
    EXPECT_EQ(f.JvDirectoryEdit1->DialogTitle(), Q("Répertoire de la base de données"));
    EXPECT_EQ(f.JvDirectoryEdit1->ButtonWidth(), 26);
    EXPECT_TRUE(f.MmResultat->isReadOnly());
    EXPECT_EQ(Items(f.CmbxTypeAmont), (QStringList{Q("Disj. boitier moulé"), Q("Disj. ouvert"), Q("modulaire C"),
                                                   Q("modulaire B"), Q("modulaire D"), Q("Disj. Moteur"),
                                                   Q("Disj. sans thermique")}));
    EXPECT_EQ(Items(f.CmbxTypeAval).size(), 8);  // with "Interrupteur" until the first show
    EXPECT_EQ(Items(f.CmbxNormeAval), (QStringList{Q("EN 60947-2"), Q("EN 60898")}));
    EXPECT_EQ(f.SmoothSpinner->Entries(2),
              (QStringList{Q("220 V"), Q("400 V"), Q("Renforcée (400 V)"), Q("440 V")}));
    for (const QComboBox* cb : f.findChildren<QComboBox*>()) {
        EXPECT_FALSE(cb->isEditable());
        EXPECT_EQ(cb->font().pixelSize(), 12);
        EXPECT_EQ(cb->font().family(), Q("MS Sans Serif"));
        EXPECT_EQ(QFontInfo(cb->font()).family(), Q("MS Sans Serif"));  // the face itself, not a stand-in
    }
    EXPECT_EQ(QFontInfo(f.AdvSmoothLabel1->font()).family(), Q("Tahoma"));
    EXPECT_EQ(f.StockageCle, "Software\\Vorn\\Trevalonder7");
    EXPECT_EQ(f.StockageRacine, IndexRacine(RacineRegistre()));
}

TEST_F(WindowTest, ScalingAt120DotsPerInch) {
    TForm1 normal(params, 96), grand(params, 120);
    EXPECT_EQ(grand.size(), QSize(811, 729));
    EXPECT_EQ(normal.Panel1->CaptionFont().pixelSize(), 12);
    EXPECT_EQ(grand.Panel1->CaptionFont().pixelSize(), 15);
    EXPECT_EQ(grand.Panel3->CaptionFont().pixelSize(), 15);
    EXPECT_EQ(normal.SmoothSpinner->ColumnFont(1).pixelSize(), 11);
    EXPECT_EQ(grand.SmoothSpinner->ColumnFont(1).pixelSize(), 14);
    EXPECT_EQ(grand.SmoothSpinner->ColumnHoverFont(3).pixelSize(), 14);
    EXPECT_EQ(grand.SmoothSpinner->SelectedRowHeight(), 30);
    EXPECT_EQ(grand.SmoothSpinner->TextSpacing(), 28);  // 27.5 rounded away from zero
    EXPECT_EQ(normal.JvSpeedButton1->iconSize(), QSize(16, 16));
    EXPECT_EQ(grand.JvSpeedButton1->iconSize(), QSize(20, 20));
    EXPECT_EQ(grand.JvSpeedButton3->iconSize(), QSize(20, 20));
    EXPECT_EQ(grand.Panel3->FillPictureSize(), QSize(113, 15));
    EXPECT_EQ(normal.Panel3->FillPictureSize(), QSize(90, 12));
    EXPECT_EQ(grand.CmbxRefAval->font().pixelSize(), 15);
    // The bitmap face has its 96-dot size only: the lists' texts are drawn
    // at the scaled size all the same.
    EXPECT_EQ(QFontInfo(grand.CmbxRefAval->font()).pixelSize(), 15);
    EXPECT_EQ(QFontInfo(grand.AdvSmoothLabel1->font()).pixelSize(), 30);

    QPixmap glyphe(16, 16);
    glyphe.fill(Qt::red);
    const QPixmap copie = normal.AdapteGlyphe(glyphe);
    EXPECT_EQ(copie.size(), QSize(16, 16));
    EXPECT_EQ(copie.toImage(), glyphe.toImage());
    EXPECT_EQ(grand.AdapteGlyphe(glyphe).size(), QSize(20, 20));
    QPixmap large(15, 7);
    EXPECT_EQ(grand.AdapteGlyphe(large).size(), QSize(19, 9));  // 18.75 and 8.75
}

// Every French text of the window is whole: labels as wide as their text,
// fixed list items within their list, the title within its label, and no
// two controls of a group overlap.
TEST_F(WindowTest, TextsAreWholeAndNothingOverlaps) {
    for (int dpi : {96, 120, 144}) {
        SCOPED_TRACE(dpi);
        auto f = Ouvre(dpi);
        for (const QLabel* l : f->findChildren<QLabel*>()) {
            if (l->text().isEmpty()) continue;
            EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance(l->text()), l->width())
                << l->objectName().toStdString();
            EXPECT_LE(QFontMetrics(l->font()).height(), l->height()) << l->objectName().toStdString();
        }
        for (const QComboBox* cb : {f->CmbxTypeAmont, f->CmbxTypeAval, f->CmbxNormeAmont, f->CmbxNormeAval})
            EXPECT_LE(cb->sizeHint().width(), cb->width()) << cb->objectName().toStdString();
        EXPECT_EQ(f->AdvSmoothLabel1->DrawnFont().pixelSize(), f->AdvSmoothLabel1->font().pixelSize());
        for (int c = 0; c < 4; ++c) {
            if (!f->SmoothSpinner->ColumnVisible(c)) continue;
            EXPECT_GE(f->SmoothSpinner->ColumnRect(c).width(), f->SmoothSpinner->ColumnWidth(c)) << c;
        }
        for (const QWidget* parent : {static_cast<QWidget*>(f.get()), static_cast<QWidget*>(f->Panel2),
                                      static_cast<QWidget*>(f->dxfGroupBox1), static_cast<QWidget*>(f->dxfGroupBox2),
                                      static_cast<QWidget*>(f->AdvSmoothPanel1)}) {
            const auto enfants = parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (int i = 0; i < enfants.size(); ++i)
                for (int j = i + 1; j < enfants.size(); ++j) {
                    const QWidget* a = enfants[i];
                    const QWidget* b = enfants[j];
                    if (a->isHidden() || b->isHidden() || a->objectName().isEmpty() || b->objectName().isEmpty())
                        continue;
                    // The title and the logo lie over the function panel.
                    if ((a == f->Panel1 || b == f->Panel1) &&
                        (a == f->AdvSmoothLabel1 || b == f->AdvSmoothLabel1 || a == f->Image4 || b == f->Image4))
                        continue;
                    EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                        << a->objectName().toStdString() << " / " << b->objectName().toStdString();
                }
            for (const QWidget* e : enfants)
                EXPECT_TRUE(parent->rect().contains(e->geometry())) << e->objectName().toStdString();
        }
        // The title and the logo stay clear of the spinner.
        const QRect spinner(f->Panel1->mapTo(f.get(), f->SmoothSpinner->geometry().topLeft()),
                            f->SmoothSpinner->size());
        EXPECT_FALSE(spinner.intersects(f->AdvSmoothLabel1->geometry()));
        EXPECT_FALSE(spinner.intersects(f->Image4->geometry()));
        EXPECT_FALSE(f->AdvSmoothLabel1->geometry().intersects(f->Image4->geometry()));
    }
}

// The result memo's frame shows whole on its four sides, at 96 dots per
// inch and at the fractional scales of a desktop set to 120 dots per inch
// (1.25) and others: the window drawn as the screen draws it, at that many
// device pixels per pixel. Going out from the memo's middle, the first
// pixels past the memo's white hold the frame, clearly darker than the
// panel beyond it.
TEST_F(WindowTest, TheResultMemoShowsItsWholeFrameAtEveryScale) {
    auto f = Ouvre();
    f->MmResultat->clear();
    const QColor blanc = f->MmResultat->viewport()->palette().color(QPalette::Base);
    const QRect memo(f->Panel3->mapTo(f.get(), f->MmResultat->pos()), f->MmResultat->size());
    for (const double echelle : {1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.25}) {
        SCOPED_TRACE(echelle);
        QImage image((QSizeF(f->size()) * echelle).toSize() + QSize(1, 1), QImage::Format_RGB32);
        image.setDevicePixelRatio(echelle);
        image.fill(Qt::black);
        f->render(&image);
        const QPoint milieu = (QPointF(memo.center()) * echelle).toPoint();
        for (const QPoint& sens : {QPoint(0, -1), QPoint(0, 1), QPoint(-1, 0), QPoint(1, 0)}) {
            QPoint p = milieu;
            while (image.rect().contains(p) && image.pixelColor(p) == blanc) p += sens;
            ASSERT_TRUE(image.rect().contains(p));
            int cadre = 255;
            for (int k = 0; k < qCeil(2 * echelle); ++k) cadre = std::min(cadre, qGray(image.pixel(p + sens * k)));
            const int panneau = qGray(image.pixel(p + sens * qCeil(4 * echelle)));
            EXPECT_LT(cadre + 20, panneau) << "side " << sens.x() << "," << sens.y() << " at " << p.x() << ","
                                           << p.y();
        }
    }
}

// Every text that the demo database puts into a list shows whole in the
// closed list, at 96 and 120 dots per inch: each manufacturer, type and
// rating of both sides, the motor catalogue and the switches of
// coordination downstream.
TEST_F(WindowTest, DemoDatabaseTextsShowWholeInTheClosedLists) {
    test::TempDir demo;
    PrendBaseDemo(demo);
    for (int dpi : {96, 120}) {
        SCOPED_TRACE(dpi);
        auto f = Ouvre(dpi);
        TMainModel& m = f->Model();
        std::set<std::string> coupes, vus;
        auto verifie = [&](std::initializer_list<const QComboBox*> listes) {
            f->Reflete();
            for (const QComboBox* cb : listes) {
                QStyleOptionComboBox opt;
                opt.initFrom(cb);
                opt.editable = false;
                const QRect champ =
                    cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
                const QFontMetrics fm(cb->font());
                for (int i = 0; i < cb->count(); ++i) {
                    const std::string texte = cb->objectName().toStdString() + ": " + cb->itemText(i).toStdString();
                    vus.insert(texte);
                    // The label is drawn one pixel inside the field on each side.
                    if (fm.horizontalAdvance(cb->itemText(i)) > champ.width() - 2) coupes.insert(texte);
                }
            }
        };
        // Every type and rating of one side, for its current manufacturer.
        auto parcourt = [&](bool amont) {
            TListe<>& types = amont ? m.CmbxTypeAmont : m.CmbxTypeAval;
            TListe<>& calibres = amont ? m.CmbxCalibreAmont : m.CmbxCalibreAval;
            const bool fixe = !types.Enabled();  // coordination: the switch type alone
            for (int t = fixe ? types.ItemIndex() : 0; t < (fixe ? types.ItemIndex() + 1 : types.Count()); ++t) {
                types.SetItemIndex(t);
                amont ? m.CmbxTypeAmontChange(TControle::Aucun) : m.CmbxTypeAvalChange(TControle::Aucun);
                for (int r = 0; r < std::max(1, calibres.Count()); ++r) {
                    if (r < calibres.Count()) {
                        calibres.SetItemIndex(r);
                        amont ? m.CmbxCalibreAmontChange(TControle::Aucun) : m.CmbxCalibreAvalChange(TControle::Aucun);
                    }
                    if (amont)
                        verifie({f->Cmbx_Constructeur, f->CmbxNormeAmont, f->CmbxTypeAmont, f->CmbxCalibreAmont,
                                 f->CmbxRefAmont});
                    else
                        verifie({f->Cmbx_ConstructeurAval, f->CmbxNormeAval, f->CmbxTypeAval, f->CmbxCalibreAval,
                                 f->CmbxRefAval});
                }
            }
        };
        for (int code : {1, 101}) {
            m.CodeFonction = code;
            m.PlaceSpinner();
            for (int c = 0; c < m.Cmbx_Constructeur.Count(); ++c) {
                m.Cmbx_Constructeur.SetItemIndex(c);
                m.Cmbx_ConstructeurChange(TControle::Aucun);
                if (code == 1) parcourt(true);
                for (int d = 0; d < m.Cmbx_ConstructeurAval.Count(); ++d) {
                    m.Cmbx_ConstructeurAval.SetItemIndex(d);
                    m.Cmbx_ConstructeurAvalChange(TControle::Aucun);
                    parcourt(false);
                }
            }
        }
        EXPECT_TRUE(coupes.empty()) << *coupes.begin() << " and " << coupes.size() - 1 << " more";
        // The walk met the longest texts.
        EXPECT_EQ(vus.count("CmbxRefAmont: BM30D  1P1D, 2P1D, 3P3D, 4P3D+N"), 1u);
        EXPECT_EQ(vus.count("Cmbx_ConstructeurAval: Vorelec Moteurs 2024  "), 1u);
        EXPECT_EQ(vus.count("CmbxRefAval: VIO4000  3P"), 1u);
        EXPECT_TRUE(erreurs.empty());
    }
}

TEST_F(WindowTest, FirstShowLoadsBothSidesAndShowsTheVerdict) {
    auto f = Ouvre();
    EXPECT_TRUE(f->Model().Pret);
    EXPECT_EQ(Items(f->Cmbx_Constructeur), (QStringList{Q("Alpha 2020 "), Q("Beta 2021 ")}));
    EXPECT_EQ(f->Cmbx_Constructeur->currentIndex(), 0);
    EXPECT_EQ(Items(f->CmbxCalibreAmont), (QStringList{Q("100"), Q("160")}));
    EXPECT_EQ(f->CmbxTypeAval->count(), 7);
    EXPECT_FALSE(f->Cmbx_ConstructeurAval->isEnabled());
    EXPECT_EQ(f->Panel1->Caption(), Q("  Fonction : Association 240 V "));
    EXPECT_EQ(f->MmResultat->toPlainText(), Q("Table d'association inexistante\n"));
    EXPECT_EQ(f->JvDirectoryEdit1->Edit()->text().toStdString().back(), '/');
    EXPECT_TRUE(erreurs.empty());
}

TEST_F(WindowTest, UserPicksThroughTheWidgets) {
    auto f = Ouvre();
    // Selectivity 400 V: the function column, then its voltage column, with
    // the keys as a user would.
    f->SmoothSpinner->setFocus();
    QTest::keyClick(f->SmoothSpinner, Qt::Key_Down);
    EXPECT_EQ(f->Model().CodeFonction, 11);
    EXPECT_TRUE(f->SmoothSpinner->ColumnVisible(2));
    EXPECT_FALSE(f->SmoothSpinner->ColumnVisible(1));
    QTest::keyClick(f->SmoothSpinner, Qt::Key_Right);
    QTest::keyClick(f->SmoothSpinner, Qt::Key_Down);
    EXPECT_EQ(f->Model().CodeFonction, 12);
    EXPECT_EQ(f->Panel1->Caption(), Q("  Fonction : Sélectivité 400 V "));
    EXPECT_EQ(f->MmResultat->toPlainText(), Q("Sélectivité totale\n"));

    // The second downstream reference: no selectivity.
    QTest::keyClick(f->CmbxRefAval, Qt::Key_Down);
    EXPECT_EQ(f->CmbxRefAval->currentText(), Q("KLX100B  "));
    EXPECT_EQ(f->MmResultat->toPlainText(), Q("Sélectivité nulle\n"));

    // The switch off: the upstream number for a disabled instantaneous trip.
    QTest::keyClick(f->CmbxRefAval, Qt::Key_Up);
    QTest::mouseClick(f->IInst, Qt::LeftButton);
    EXPECT_FALSE(f->Model().IInst.StateOn);
    EXPECT_EQ(f->Label7->text(), Q("Off"));
    EXPECT_EQ(f->MmResultat->toPlainText(), Q("Limite de sélectivité :1500 A"));
    QTest::mouseClick(f->IInst, Qt::LeftButton);
    EXPECT_EQ(f->Label7->text(), Q("On"));

    // Beta upstream: both sides and the downstream manufacturer list follow.
    QTest::keyClick(f->Cmbx_Constructeur, Qt::Key_Down);
    EXPECT_EQ(Items(f->CmbxCalibreAmont), QStringList{Q("250")});
    EXPECT_EQ(Items(f->Cmbx_ConstructeurAval), QStringList{Q("Beta 2021 ")});
    EXPECT_EQ(f->CmbxRefAval->currentText(), Q("BX250  "));
    EXPECT_EQ(f->MmResultat->toPlainText(), Q("Sélectivité totale\n"));

    // Back to Alpha and on to coordination with the wheel: the switch type
    // is forced and its list disabled.
    QTest::keyClick(f->Cmbx_Constructeur, Qt::Key_Up);
    const QRect c0 = f->SmoothSpinner->ColumnRect(0);
    QWheelEvent roue(QPointF(c0.center()), f->SmoothSpinner->mapToGlobal(QPointF(c0.center())), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f->SmoothSpinner, &roue);
    EXPECT_EQ(f->Model().CodeFonction, 101);
    EXPECT_EQ(f->CmbxTypeAval->currentText(), Q("Interrupteur"));
    EXPECT_FALSE(f->CmbxTypeAval->isEnabled());
    EXPECT_EQ(Items(f->CmbxCalibreAval), (QStringList{Q("63"), Q("100")}));
    EXPECT_EQ(f->Image1->pixmap().size(), QSize(96, 226));
    EXPECT_TRUE(erreurs.empty());
}

TEST_F(WindowTest, ProgrammaticChangesRunNoHandler) {
    auto f = Ouvre();
    int sheets = 0;
    f->Model().FicheAmontVisible = [] { return true; };
    f->Model().BtnCaracAmontClick = [&](TControle) { ++sheets; };
    QSignalSpy activated(f->CmbxCalibreAmont, &QComboBox::activated);
    QSignalSpy clicked(f->IInst, &QAbstractButton::clicked);
    const double calibre = f->Model().CalibreAmont;
    const std::string memo = f->Model().MmResultat.Text();

    f->Model().CmbxCalibreAmont.SetItemIndex(1);
    f->Model().IInst.StateOn = false;
    f->Model().SmoothSpinner.Colonnes[0].Selection = 2;
    f->Reflete();
    EXPECT_EQ(f->CmbxCalibreAmont->currentIndex(), 1);
    EXPECT_FALSE(f->IInst->isChecked());
    EXPECT_EQ(f->SmoothSpinner->Selection(0), 2);
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(sheets, 0);
    EXPECT_DOUBLE_EQ(f->Model().CalibreAmont, calibre);
    EXPECT_EQ(f->Model().MmResultat.Text(), memo);
    EXPECT_EQ(f->Model().CodeFonction, 1);

    // The same choice by the user runs the handler, which refreshes the
    // open upstream sheet.
    QTest::keyClick(f->CmbxCalibreAmont, Qt::Key_Up);
    QTest::keyClick(f->CmbxCalibreAmont, Qt::Key_Down);
    EXPECT_EQ(activated.count(), 2);
    EXPECT_EQ(sheets, 2);
    EXPECT_DOUBLE_EQ(f->Model().CalibreAmont, 160);
}

TEST_F(WindowTest, AnErrorEndingAHandlerIsShownAfterTheWindowIsMirrored) {
    auto f = Ouvre();
    f->Model().CmbxCalibreAval.Clear();
    f->Model().CmbxCalibreAval.Add("x");
    f->Model().CmbxCalibreAval.Add("y");
    f->Reflete();
    QTest::keyClick(f->CmbxCalibreAval, Qt::Key_Down);
    // The list had no selection: the first item is chosen, the handler
    // fails on its text, and the window still shows the choice.
    ASSERT_EQ(erreurs.size(), 1u);
    EXPECT_EQ(f->Model().CmbxCalibreAval.ItemIndex(), 0);
    EXPECT_EQ(f->CmbxCalibreAval->currentText(), Q("x"));
}

TEST_F(WindowTest, TheSpinnerTakesTheFocusWhileTheMouseIsOverIt) {
    auto f = Ouvre();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->CmbxRefAval->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), f->CmbxRefAval);
    QEnterEvent entre(QPointF(5, 5), QPointF(5, 5), f->SmoothSpinner->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(f->SmoothSpinner, &entre);
    EXPECT_EQ(QApplication::focusWidget(), f->SmoothSpinner);
    EXPECT_EQ(f->Model().ControleActif, TControle::CmbxRefAval);
    QEvent sort(QEvent::Leave);
    QApplication::sendEvent(f->SmoothSpinner, &sort);
    EXPECT_EQ(QApplication::focusWidget(), f->CmbxRefAval);

    // Entering the panel around the spinner while it has the focus: the
    // noted list gets it back; when that list was disabled meanwhile, the
    // upstream manufacturer list does.
    QApplication::sendEvent(f->SmoothSpinner, &entre);
    QEnterEvent panneau(QPointF(2, 2), QPointF(2, 2), f->Panel1->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(f->Panel1, &panneau);
    EXPECT_EQ(QApplication::focusWidget(), f->CmbxRefAval);
    QApplication::sendEvent(f->SmoothSpinner, &entre);
    f->CmbxRefAval->setEnabled(false);
    QApplication::sendEvent(f->Panel1, &panneau);
    EXPECT_EQ(QApplication::focusWidget(), f->Cmbx_Constructeur);
}

// The same rules with the mouse moved through the event system. Back from
// the spinner onto the panel around it, the panel's rule runs although Qt
// sends the panel no enter event of its own: when the noted list was
// disabled meanwhile, the upstream manufacturer list takes the focus.
TEST_F(WindowTest, TheMouseBackFromTheSpinnerOntoItsPanel) {
    auto f = Ouvre();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->CmbxRefAval->setFocus();
    const QPoint surPanneau(4, f->Panel1->height() / 2);  // left of the spinner
    ASSERT_EQ(f->Panel1->childAt(surPanneau), nullptr);
    QTest::mouseMove(f->Panel1, surPanneau);
    QTest::mouseMove(f->SmoothSpinner);
    EXPECT_EQ(QApplication::focusWidget(), f->SmoothSpinner);
    EXPECT_EQ(f->Model().ControleActif, TControle::CmbxRefAval);
    QTest::mouseMove(f->Panel1, surPanneau);
    EXPECT_EQ(QApplication::focusWidget(), f->CmbxRefAval);

    QTest::mouseMove(f->SmoothSpinner);
    ASSERT_EQ(QApplication::focusWidget(), f->SmoothSpinner);
    f->Model().CmbxRefAval.SetEnabled(false);
    f->Reflete();
    QTest::mouseMove(f->Panel1, surPanneau);
    EXPECT_EQ(QApplication::focusWidget(), f->Cmbx_Constructeur);
}

// The cascade that the spinner runs with the window as its sender leaves
// the focus where it was: the user goes on turning with the keys.
TEST_F(WindowTest, TheWindowAsSenderTakesNoFocus) {
    auto f = Ouvre();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->SmoothSpinner->setFocus();
    QTest::keyClick(f->SmoothSpinner, Qt::Key_Down);
    QTest::keyClick(f->SmoothSpinner, Qt::Key_Down);  // coordination: the downstream cascade runs
    EXPECT_EQ(f->Model().CodeFonction, 101);
    EXPECT_EQ(QApplication::focusWidget(), f->SmoothSpinner);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // back to selectivity
    EXPECT_EQ(f->Model().CodeFonction, 11);
    EXPECT_EQ(QApplication::focusWidget(), f->SmoothSpinner);
}

// The refusal of a directory typed in the edit: its box, whose only button
// is OK, closes on Escape pressed there, and the previous directory shows
// again.
TEST_F(WindowTest, EscapeClosesTheRefusalOfADirectory) {
    test::TempDir refuse;
    // The directory stored, not given on the command line: the edit is
    // not locked.
    params.BaseDonnees.clear();
    {
        TRegistry u(HKEY_CURRENT_USER);
        ASSERT_TRUE(u.OpenKey(kCleProgramme, true));
        u.WriteString("DataBase", dir.Dir());
    }
    auto f = Ouvre();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    const std::string avant = f->Model().Base;
    std::vector<std::string> contenus;
    bool ferme = false;
    TTaskDialog::SetShownHook([&](TTaskDialog& d) {
        contenus.push_back(d.ContentLabel()->text().toStdString());
        // The key goes where the user's would: to the box once it has the
        // keyboard focus.
        EXPECT_TRUE(QTest::qWaitFor([&d] { return QGuiApplication::focusWindow() == d.windowHandle(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ferme = !d.isVisible();
        if (!ferme) d.Buttons().front()->click();
    });
    QLineEdit* edit = f->JvDirectoryEdit1->Edit();
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromStdString(refuse.Dir()));
    f->CmbxTypeAmont->setFocus(Qt::TabFocusReason);
    TTaskDialog::SetShownHook({});
    EXPECT_EQ(contenus, std::vector<std::string>{"Le répertoire '" + refuse.Dir() +
                                                 "' n'est pas valide. Choisissez un autre répertoire pour les "
                                                 "fichiers de constructeurs"});
    EXPECT_TRUE(ferme);
    EXPECT_EQ(f->Model().Base, avant);
    EXPECT_EQ(edit->text().toStdString(), f->Model().ShortenPathHook(avant));
}

// The start-up over the registry stand-in's hive files.
TEST_F(WindowTest, StartUpReadsTheHivesOfTheRegistry) {
    test::TempDir reg;
    SetRegistryDir(reg.Dir());
    {
        TRegistry m(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(m.OpenKey(kCleProgramme, true));
        m.WriteString("DataBase", "\"" + dir.Dir() + "\"");
    }
    TDemarrage env = EnvironnementProgramme();
    std::vector<std::string> messages;
    std::vector<int> sorties;
    env.MessageInstallation = [&](const std::string& t) { messages.push_back(t); };
    env.TermineProcessus = [&](int code) { sorties.push_back(code); };
    TParametresDemarrage p;
    EXPECT_TRUE(LitParametresDemarrage({}, env, p));
    EXPECT_EQ(RacineRegistre(), TRacine::LocalMachine);
    EXPECT_EQ(p.BaseDonnees, "");
    // The stored directory itself is read unchanged, quotes included.
    EXPECT_EQ(BaseStockee(TRacine::LocalMachine), "\"" + dir.Dir() + "\"");
    {
        TRegistry u(HKEY_CURRENT_USER);
        ASSERT_TRUE(u.OpenKey(kCleProgramme, true));
        u.WriteString("DataBase", dir.Dir());
    }
    EXPECT_TRUE(LitParametresDemarrage({}, env, p));
    EXPECT_EQ(RacineRegistre(), TRacine::CurrentUser);
    EXPECT_TRUE(messages.empty());

    // The first show reads the stored directory from the hive found.
    auto f = std::make_unique<TForm1>(p, 96);
    f->show();
    EXPECT_EQ(f->Cmbx_Constructeur->count(), 2);

    {
        TRegistry u(HKEY_CURRENT_USER);
        ASSERT_TRUE(u.OpenKey(kCleProgramme, true));
        u.WriteString("DataBase", "");
        TRegistry m(HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(m.OpenKey(kCleProgramme, true));
        m.DeleteValue("DataBase");
    }
    EXPECT_FALSE(LitParametresDemarrage({}, env, p));
    EXPECT_EQ(sorties, std::vector<int>{255});
    EXPECT_EQ(messages.size(), 1u);
    f.reset();
    SetRegistryDir(registre.Dir());
}

// The demo database made and registered as scripts/run.sh does on a first
// start, with the demo's first selection: the first window shows a
// reference on each side and a verdict, not "Non étudié dans les tables".
TEST_F(WindowTest, TheDemoRegisteredForTheFirstTimeShowsAVerdict) {
    test::TempDir demo, hives;
    SetRegistryDir(hives.Dir());
    const char* ancien = std::getenv("TREVALONDER_REGISTRY_DIR");
    const std::string garde = ancien ? ancien : "";
    setenv("TREVALONDER_REGISTRY_DIR", hives.Path().c_str(), 1);
    const std::string sortie = (demo.Path() / "selection.txt").string();
    std::string commande = std::string("'") + TREV_MAKE_DEMO_DB + "' '" + demo.Dir() + "' > /dev/null && '" +
                           TREV_MAKE_DEMO_DB + "' --selection > '" + sortie + "'";
    int etat = std::system(commande.c_str());
    ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);
    // Each line one argument, as run.sh passes them.
    commande = std::string("'") + TREV_REGISTER_DB + "' '" + demo.Dir() + "'";
    std::ifstream lignes(sortie);
    for (std::string l; std::getline(lignes, l);) commande += " '" + l + "'";
    commande += " > /dev/null";
    etat = std::system(commande.c_str());
    ancien ? setenv("TREVALONDER_REGISTRY_DIR", garde.c_str(), 1) : unsetenv("TREVALONDER_REGISTRY_DIR");
    ASSERT_TRUE(WIFEXITED(etat) && WEXITSTATUS(etat) == 0);

    TDemarrage env = EnvironnementProgramme();
    env.MessageInstallation = [](const std::string& t) { ADD_FAILURE() << t; };
    env.TermineProcessus = [](int code) { ADD_FAILURE() << "exit " << code; };
    TParametresDemarrage p;
    LitParametresDemarrage({}, env, p);
    params = p;
    auto f = Ouvre();
    EXPECT_EQ(f->Model().Base, demo.Dir());
    EXPECT_EQ(f->Cmbx_Constructeur->currentText(), Q("Vorelec 2024 "));
    EXPECT_EQ(f->Cmbx_ConstructeurAval->currentText(), Q("Vorelec 2024 "));
    EXPECT_EQ(f->CmbxRefAmont->currentText(), Q("VX250H  EV2.2  3P3D, 4P4D"));
    EXPECT_EQ(f->CmbxRefAval->currentText(), Q("VX125N  TMV  3P3D, 4P3D, 4P4D"));
    EXPECT_EQ(f->CmbxCalibreAmont->currentText(), Q("250"));
    EXPECT_EQ(f->CmbxCalibreAval->currentText(), Q("63"));
    EXPECT_TRUE(f->MmResultat->toPlainText().startsWith(Q("Limite de sélectivité :")))
        << f->MmResultat->toPlainText().toStdString();
}

// A picture of the window to look at, not a test: CTest does not list it
// (run build/tests/app/app_WindowTest --gtest_filter=WindowTest.Capture);
// skipped unless TREV_CAPTURE_PNG names the file to write. On the database of
// TREV_CAPTURE_DB (the demo database, for instance), the function
// TREV_CAPTURE_CODE, at the resolution TREV_CAPTURE_DPI, in the appearance
// style of the menu item TREV_CAPTURE_STYLE ("WindowsXP1", for instance).
TEST_F(WindowTest, Capture) {
    const char* sortie = std::getenv("TREV_CAPTURE_PNG");
    if (!sortie) GTEST_SKIP() << "TREV_CAPTURE_PNG names no picture to write";
    const char* base = std::getenv("TREV_CAPTURE_DB");
    const char* dpi = std::getenv("TREV_CAPTURE_DPI");
    if (base) params.BaseDonnees = base;
    auto f = Ouvre(dpi ? std::atoi(dpi) : 96);
    if (const char* code = std::getenv("TREV_CAPTURE_CODE")) {
        f->Model().CodeFonction = std::atoi(code);
        f->Model().PlaceSpinner();
        f->Reflete();
    }
    if (const char* style = std::getenv("TREV_CAPTURE_STYLE")) {
        QAction* a = f->Action(style);
        ASSERT_NE(a, nullptr) << style;
        a->trigger();
    }
    EXPECT_TRUE(f->grab().save(QString::fromLocal8Bit(sortie), "PNG"));
}

}  // namespace
}  // namespace trev
